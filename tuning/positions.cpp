// The positions of a game, on the engine's own board and threat map (apart
// from games.cpp: the match driver's cell type and the engine's share a name).
#include "mozek/engine.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/search/four_search.h"
#include "mozek/search/think.h"
#include "mozek/types.h"
#include "tuning/games.h"

namespace tarvik::tuning {
namespace {

// The evaluation search's horizon (mozek/search/alphabeta.cpp): a win by at
// most LeafFours fours within LeafFourNodes positions decides the position
// for the side to move, and costs it WaitingFourWinPenalty when the side
// that waits has one.
constexpr int LeafFours = 10;
constexpr std::uint32_t LeafFourNodes = 80;
constexpr double WaitingFourWinPenalty = 1200;

bool FourWin(std::uint8_t attacker) {
  std::uint32_t nodes = 0;
  return FindFourWin(attacker, LeafFours, nodes, LeafFourNodes);
}

}  // namespace

std::vector<Sample> PositionsOf(const GameRecord& game, GameRule rule, int size) {
  std::vector<Sample> samples;
  static const bool prepared = (engine::Prepare(), true);
  (void)prepared;
  engine::Start(size);
  // Black's stones are code 1 and Black is player One under every rule.
  SetGameRules({rule, Player::One});
  const std::uint8_t restricted = rule == GameRule::Renju ? CellOwn : 0;
  for (std::size_t i = 0; i < game.moves.size(); ++i) {
    const std::uint8_t mover = i % 2 == 0 ? CellOwn : CellOther;
    if (static_cast<int>(i) >= game.openingStones) {
      RefreshEvaluation();
      if (!FourOnBoard(mover) && !FourWin(mover)) {
        const double result = game.winner == 0 ? 0.5 : (game.winner == mover ? 1.0 : 0.0);
        const double offset = FourWin(Opponent(mover)) ? -WaitingFourWinPenalty : 0;
        RefreshEvaluation();
        Sample sample{PositionFeatures(mover, restricted), result, offset};
        sample.features[ColourFeature] = mover == CellOwn ? 1 : -1;
        samples.push_back(sample);
      }
    }
    engine::Place({game.moves[i].x, game.moves[i].y}, mover);
  }
  SetGameRules({});
  return samples;
}

}  // namespace tarvik::tuning
