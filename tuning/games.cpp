/*
 * Plays a batch of engine games in parallel and turns each result into a record told by colour
 * instead of by player. Openings are drawn up front from the seed, and a game's index alone
 * decides its opening and who has Black, so the order in which games finish does not affect the
 * records.
 */
#include "tuning/games.h"

#include <algorithm>

#include "soak/parallel_runs.h"
#include "support/match_game.h"

namespace tarvik::tuning {

int InfoRule(GameRule rule) {
  switch (rule) {
    case GameRule::Freestyle:
      return 0;
    case GameRule::ExactFive:
      return 1;
    case GameRule::Renju:
      return 4;
  }
  return 0;
}

std::vector<GameRecord> PlayGames(const GameOptions& options) {
  const bool selfPlay = options.opponent.empty();
  // Two games share an opening against an opponent, rounded up: 7 games need 4 openings, the last
  // played once.
  const int openingCount = selfPlay ? options.games : (options.games + 1) / 2;
  const std::vector<Opening> openings =
      MatchOpenings(options.seed, openingCount, options.size, options.minStones, options.maxStones);
  MatchSettings settings;
  settings.size = options.size;
  settings.rule = InfoRule(options.rule);
  // Limits that a fixed-node search never reaches: the node count alone
  // ends every search.
  settings.timeoutTurn = 100000000;
  settings.timeoutMatch = 2000000000;
  settings.startupAllowance = 0;
  settings.maxNode = options.maxNode;
  settings.searchType[0] = options.searchType;
  if (selfPlay) settings.searchType[1] = options.searchType;
  settings.outside[1] = !selfPlay;
  const std::string& other = selfPlay ? options.engine : options.opponent;
  // Fewer openings than asked for shorten the batch.
  const int count =
      std::min<int>(options.games, static_cast<int>(openings.size()) * (selfPlay ? 1 : 2));
  // Sized before the run so that each game writes only its own element.
  std::vector<GameRecord> games(static_cast<std::size_t>(count));
  RunInParallel(count, options.jobs, [&](int index) {
    const Opening& opening = openings[static_cast<std::size_t>(selfPlay ? index : index / 2)];
    const int black = selfPlay || index % 2 == 0 ? 1 : 2;
    const MatchGameResult result = PlayMatchGame(settings, options.engine, other, opening, black);
    GameRecord& record = games[static_cast<std::size_t>(index)];
    for (const Cell& cell : result.game) record.moves.push_back({cell.x, cell.y});
    record.openingStones = static_cast<int>(opening.size());
    // The winner comes as a player number: in game 1 against an opponent, black is 2, so winner 2
    // is recorded as 1, Black.
    record.winner = result.winner == 0 ? 0 : (result.winner == black ? 1 : 2);
    record.forbidden = result.outcome == MatchOutcome::Forbidden;
    // The text must not be empty, since a non-empty fault is what marks the game as unusable.
    if (result.outcome == MatchOutcome::Fault)
      record.fault = result.fault.empty() ? "a fault" : result.fault;
  });
  return games;
}

}  // namespace tarvik::tuning
