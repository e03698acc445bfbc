#include "mozek/search/playing_budget.h"

#include <algorithm>

namespace tarvik {

std::uint32_t Share(std::uint32_t whole, std::uint32_t percent) {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole) * percent / 100);
}

std::uint32_t MoveBudget::Elapsed() const {
  return static_cast<std::uint32_t>(limits->clock() - start);
}

std::uint32_t MoveBudget::TimeUntil(std::uint32_t percent) const {
  const std::uint32_t end = Share(timeMs, percent), now = Elapsed();
  return end > now ? end - now : 0;
}

std::uint32_t MoveBudget::NodesUntil(std::uint32_t percent) const {
  const std::uint32_t end = Share(nodes, percent);
  return end > used ? end - used : 0;
}

std::uint32_t EvaluationStopMs(std::uint32_t timeMs) {
  const std::uint32_t verificationEnd = Share(timeMs, VerificationEnd);
  const std::uint32_t reserved =
      verificationEnd > VerificationReserveMs ? verificationEnd - VerificationReserveMs : 0;
  return std::max(Share(timeMs, EvaluationEnd), reserved);
}

// Without a node limit, the shares of the nodes are shares of no limit: the
// pool bounds the proof search and the solver by itself, and the evaluation
// search, which takes nothing from the pool, runs on time. (Shares of the
// pool would end it after some 1.5 s in the tournament build, whatever the
// turn time.)
std::uint32_t PlayingNodeBudget(const SearchLimits& limits) {
  const std::uint32_t nodeLimit = std::min(limits.nodeLimit, limits.newNodeLimit);
  return nodeLimit >= NodeCap ? NoNewNodeLimit : nodeLimit;
}

}  // namespace tarvik
