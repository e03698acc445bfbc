#include "tuning/order_facts.h"

#include "mozek/engine.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/search/think.h"
#include "mozek/types.h"

namespace tarvik::tuning {
namespace {

struct At {
  int x, y;
};

// Stones of Black (code 1, the player restricted under renju) and White.
struct Stones {
  std::vector<At> black;
  std::vector<At> white;
};

Stones Joined(Stones a, const Stones& b) {
  a.black.insert(a.black.end(), b.black.begin(), b.black.end());
  a.white.insert(a.white.end(), b.white.begin(), b.white.end());
  return a;
}

// The features of the stones' position for `player` (1 or 2), `mover` to
// move: what the player's score is the dot product of.
Features FeaturesFor(const Stones& stones, GameRule rule, std::uint8_t player, std::uint8_t mover) {
  static const bool prepared = (engine::Prepare(), true);
  (void)prepared;
  engine::Start(15);
  SetGameRules({rule, Player::One});
  for (const At at : stones.black) engine::Place({at.x, at.y}, CellOwn);
  for (const At at : stones.white) engine::Place({at.x, at.y}, CellOther);
  RefreshEvaluation();
  Features features = PositionFeatures(mover, rule == GameRule::Renju ? CellOwn : std::uint8_t{0});
  SetGameRules({});
  if (player != mover)
    for (double& x : features) x = -x;
  return features;
}

Features Difference(const Features& a, const Features& b) {
  Features d{};
  for (int i = 0; i < FeatureCount; ++i) d[i] = a[i] - b[i];
  return d;
}

const char* Side(std::uint8_t player) { return player == CellOwn ? "Black" : "White"; }

// The positions of the evaluation's tests (position_score_test.cpp), kept
// apart from them: the tests judge the tables this tool writes. Corner
// stones stand for moves that made nothing.
const Stones OpenThree{{{5, 7}, {6, 7}, {7, 7}}, {{0, 14}, {14, 14}, {14, 0}}};
const Stones ClosedThree{{{5, 7}, {6, 7}, {7, 7}}, {{4, 7}, {14, 14}, {14, 0}}};
const Stones OpenTwo{{{5, 7}, {6, 7}, {11, 11}}, {{0, 14}, {14, 14}, {14, 0}}};
const Stones ClosedFour{{{5, 7}, {6, 7}, {7, 7}, {8, 7}}, {{4, 7}, {0, 14}, {14, 14}, {14, 0}}};
const Stones OpenAndClosedThree{{{5, 7}, {6, 7}, {7, 7}, {5, 11}, {6, 11}, {7, 11}},
                                {{0, 14}, {14, 14}, {14, 0}, {4, 11}, {0, 0}}};
// White's four on row 3 has its five cell at 7,3, where Black's stone would
// make two open threes; with Black's diagonal pair moved away Black may
// block there.
const Stones WhiteFourOntoForbiddenBlock{{{2, 3}, {7, 5}, {7, 6}, {8, 4}, {9, 5}},
                                         {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {13, 13}}};
const Stones WhiteFourOntoLegalBlock{{{2, 3}, {7, 5}, {7, 6}, {11, 10}, {12, 11}},
                                     {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {13, 13}}};
// White's four on row 7 whose five cell makes a Black six.
const Stones WhiteFourOntoOverlineBlock{{{7, 4}, {7, 5}, {7, 6}, {2, 7}, {7, 8}, {7, 9}},
                                        {{14, 0}, {3, 7}, {4, 7}, {5, 7}, {6, 7}, {0, 14}}};
// A four against the other side's open three.
const Stones BlackFourWhiteThree{{{4, 5}, {5, 5}, {6, 5}, {7, 5}},
                                 {{3, 5}, {5, 9}, {6, 9}, {7, 9}}};
const Stones WhiteFourBlackThree{{{3, 5}, {5, 9}, {6, 9}, {7, 9}},
                                 {{4, 5}, {5, 5}, {6, 5}, {7, 5}}};

// Two shapes of one owner whose lines cross on 7,7, with the other side's
// blocks.
struct Crossing {
  const char* name;
  std::vector<At> first, firstBlocks, second, secondBlocks;
  bool forbiddenToBlack;
};

const Crossing Crossings[] = {
    {"double three", {{5, 7}, {6, 7}}, {}, {{8, 8}, {9, 9}}, {}, true},
    {"four-three", {{4, 7}, {5, 7}, {6, 7}}, {{3, 7}}, {{8, 8}, {9, 9}}, {}, false},
    {"double four",
     {{4, 7}, {5, 7}, {6, 7}},
     {{3, 7}},
     {{8, 8}, {9, 9}, {10, 10}},
     {{11, 11}},
     true},
};

Stones OwnedBy(std::uint8_t owner, const std::vector<At>& own, const std::vector<At>& others) {
  return owner == CellOwn ? Stones{own, others} : Stones{others, own};
}

}  // namespace

std::vector<OrderFact> OrderFacts(GameRule rule) {
  const bool renju = rule == GameRule::Renju;
  std::vector<OrderFact> facts;
  struct Ranking {
    const char* name;
    const Stones& better;
    const Stones& worse;
    std::uint8_t player;
  };
  std::vector<Ranking> rankings = {
      {"open three over closed three", OpenThree, ClosedThree, CellOwn},
      {"closed four over closed three", ClosedFour, ClosedThree, CellOwn},
      {"open three over open two", OpenThree, OpenTwo, CellOwn},
      {"open and closed three over open three", OpenAndClosedThree, OpenThree, CellOwn},
  };
  if (renju)
    rankings.push_back({"white four onto a forbidden block over one onto a legal block",
                        WhiteFourOntoForbiddenBlock, WhiteFourOntoLegalBlock, CellOther});
  for (const Ranking& r : rankings) {
    for (const std::uint8_t mover : {CellOwn, CellOther}) {
      facts.push_back({std::string(r.name) + ", " + Side(mover) + " to move",
                       Difference(FeaturesFor(r.better, rule, r.player, mover),
                                  FeaturesFor(r.worse, rule, r.player, mover))});
    }
  }
  // Who stands better: the side to move, or the side that waits.
  struct Standing {
    const char* name;
    Stones stones;
    std::uint8_t mover, better;
  };
  const std::vector<At> three = {{6, 7}, {7, 7}, {8, 7}};
  std::vector<Standing> standings = {
      {"black open three", {three, {{0, 0}, {14, 0}, {0, 14}}}, CellOwn, CellOwn},
      {"black open three", {three, {{0, 0}, {14, 0}}}, CellOther, CellOwn},
      {"white open three", {{{0, 0}, {14, 0}, {0, 14}, {14, 14}}, three}, CellOther, CellOther},
      {"white open three", {{{0, 0}, {14, 0}, {0, 14}}, three}, CellOwn, CellOther},
      {"black four against white open three", BlackFourWhiteThree, CellOwn, CellOwn},
      {"white four against black open three", Joined(WhiteFourBlackThree, {{{14, 14}}, {}}),
       CellOther, CellOther},
  };
  if (renju) {
    standings.push_back(
        {"white four onto a forbidden block", WhiteFourOntoForbiddenBlock, CellOwn, CellOther});
    standings.push_back(
        {"white four onto an overline block", WhiteFourOntoOverlineBlock, CellOwn, CellOther});
  }
  for (const Standing& s : standings) {
    facts.push_back(
        {std::string(s.name) + ", " + Side(s.mover) + " to move, " + Side(s.better) + " better",
         FeaturesFor(s.stones, rule, s.better, s.mover)});
  }
  // On move the four makes five; off move it is blocked while the other
  // side's open three becomes an open four.
  facts.push_back({"black four against white open three, better on move",
                   Difference(FeaturesFor(BlackFourWhiteThree, rule, CellOwn, CellOwn),
                              FeaturesFor(Joined(BlackFourWhiteThree, {{{14, 14}}, {}}), rule,
                                          CellOwn, CellOther))});
  facts.push_back({"white four against black open three, better on move",
                   Difference(FeaturesFor(Joined(WhiteFourBlackThree, {{{14, 14}}, {}}), rule,
                                          CellOther, CellOther),
                              FeaturesFor(WhiteFourBlackThree, rule, CellOther, CellOwn))});
  for (const Crossing& c : Crossings) {
    for (const std::uint8_t owner : {CellOwn, CellOther}) {
      const bool lost = renju && owner == CellOwn && c.forbiddenToBlack;
      for (const std::uint8_t mover : {owner, Opponent(owner)}) {
        const Stones first = OwnedBy(owner, c.first, c.firstBlocks);
        const Stones second = OwnedBy(owner, c.second, c.secondBlocks);
        Features d = Difference(FeaturesFor(Joined(first, second), rule, owner, mover),
                                FeaturesFor(first, rule, owner, mover));
        d = Difference(d, FeaturesFor(second, rule, owner, mover));
        if (lost)
          for (double& x : d) x = -x;
        facts.push_back({std::string(c.name) + " of " + Side(owner) + (lost ? ", less" : ", more") +
                             " than its parts, " + (mover == owner ? "on move" : "waiting"),
                         d});
      }
    }
  }
  // A five cell that Black may not block is worth the open four of White's
  // role above a five.
  for (const int side : {0, 1}) {
    Features d{};
    d[side * ShapeCount + 1] = 1;
    facts.push_back(
        {side == 0 ? "the mover's open four above 0" : "the waiting side's open four above 0", d});
  }
  return facts;
}

}  // namespace tarvik::tuning
