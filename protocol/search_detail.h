// The show_detail line: what a search did, as one MESSAGE line before the
// move (INFO show_detail 1).
//
//   MESSAGE <type> [depth D] [pn P dn Q] score S nodes N nps R ms T pv M ...
//
// type is proof or alphabeta; depth is the evaluation search's (alphabeta
// only, 0 when it did not run); pn and dn are the proof search's root
// numbers, a count or inf (proof, and alphabeta when its proof search alone
// decided). S is "win in K" or "loss in K" once the position is decided (K
// plies from the root to the position known won or lost), else the
// evaluation score for the engine, else "none". nps is nodes per second
// over ms. The principal variation follows as x,y moves, the engine's move
// first, at most ReportPvCapacity of them. The line ends with CR LF.
#pragma once

#include <cstddef>
#include <string_view>

#include "mozek/search/search_limits.h"

namespace tarvik {

// The longest line, CR LF aside: the longest numbers and a full line of
// moves fit.
constexpr std::size_t DetailLineCapacity = 320;

class DetailLine {
 public:
  // The line of the report, with its CR LF.
  std::string_view Format(const SearchReport& report);

 private:
  void Append(std::string_view text);
  void AppendNumber(std::uint64_t value);
  char text_[DetailLineCapacity + 2];
  std::size_t length_ = 0;
};

}  // namespace tarvik
