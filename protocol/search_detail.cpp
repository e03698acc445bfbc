/*
 * Builds the line piece by piece in one fixed buffer. Format empties the buffer, and its helpers
 * then append text and numbers at length_, which moves forward with them. The returned view points
 * into the object, so it holds until the next Format or the end of the DetailLine.
 */
#include "protocol/search_detail.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tarvik {

void DetailLine::Append(std::string_view text) {
  // Text that does not fit is cut, so length_ stays within DetailLineCapacity.
  const std::size_t count = std::min(text.size(), DetailLineCapacity - length_);
  if (count == 0) return;
  std::memcpy(text_ + length_, text.data(), count);
  length_ += count;
}

void DetailLine::AppendNumber(std::uint64_t value) {
  // The largest 64-bit value, 18446744073709551615, has exactly 20 digits.
  char digits[20];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  Append({digits, static_cast<std::size_t>(end - digits)});
}

std::string_view DetailLine::Format(const SearchReport& report) {
  length_ = 0;
  Append(report.type == SearchType::AlphaBeta ? "MESSAGE alphabeta" : "MESSAGE proof");
  if (report.type == SearchType::AlphaBeta) {
    Append(" depth ");
    AppendNumber(static_cast<std::uint64_t>(std::max(report.depth, 0)));
  }
  if (report.hasNumbers) {
    const auto number = [this](std::string_view name, std::uint32_t value) {
      Append(name);
      if (value == ReportInfinity) {
        Append("inf");
      } else {
        AppendNumber(value);
      }
    };
    number(" pn ", report.proofNumber);
    number(" dn ", report.disproofNumber);
  }
  Append(" score ");
  if (report.verdict != ReportVerdict::Open) {
    Append(report.verdict == ReportVerdict::Win ? "win in " : "loss in ");
    AppendNumber(static_cast<std::uint64_t>(std::max(report.distance, 0)));
  } else if (report.depth > 0) {
    if (report.score < 0) Append("-");
    // Widened before the sign changes, so that even -2147483648 can be negated.
    AppendNumber(static_cast<std::uint64_t>(report.score < 0 ? -std::int64_t{report.score}
                                                             : std::int64_t{report.score}));
  } else {
    Append("none");
  }
  Append(" nodes ");
  AppendNumber(report.nodes);
  Append(" nps ");
  // The 64-bit product cannot overflow, and a search of 0 ms counts as 1 ms: 50000 nodes in 200 ms
  // give 250000.
  AppendNumber(std::uint64_t{report.nodes} * 1000 / std::max<std::uint32_t>(report.ms, 1));
  Append(" ms ");
  AppendNumber(report.ms);
  Append(" pv");
  const unsigned moves = std::min(report.pvLength, ReportPvCapacity);
  for (unsigned k = 0; k < moves; ++k) {
    Append(" ");
    AppendNumber(report.pv[k].x);
    Append(",");
    AppendNumber(report.pv[k].y);
  }
  // The array has two bytes beyond the capacity, so CR LF fits even after a cut line.
  text_[length_] = '\r';
  text_[length_ + 1] = '\n';
  return {text_, length_ + 2};
}

}  // namespace tarvik
