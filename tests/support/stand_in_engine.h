// A stand-in for the engine executable, for tests of the game drivers: a
// small awk program that plays the first empty cell of a list, then in row
// order, and answers ERROR when the driver's commands do not fit the position it holds. One
// fault at a time can be planted in it.
#pragma once

#include <string>

namespace tarvik {

// Writes the stand-in as an executable script in the test's temporary
// directory and gives its path. `fault` is awk code run at its second move,
// with m the cell about to be played; `status` its exit status after END;
// `info` awk code run at every INFO line (its key in $2, its value in $3);
// `cells` the cells ("x,y x,y ...") it plays first, each while it is empty.
std::string WriteStandIn(const std::string& name, const std::string& fault,
                         const std::string& status, const std::string& info = "",
                         const std::string& cells = "");

}  // namespace tarvik
