#include "support/stand_in_engine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace tarvik {

namespace {

// A stand-in engine in awk: it plays the first empty cell of @CELLS@ ("x,y"
// separated by spaces), else the first empty cell in row order, and
// answers ERROR when the driver's commands do not fit the position it holds
// (a TURN on a stone, a TAKEBACK of another stone than the last, a bad BOARD
// line). @FAULT@ runs at its second move, with m the cell about to be
// played; @STATUS@ is its exit status after END; @INFO@ runs at every INFO
// line.
constexpr const char* StandInEngine = R"AWK(
function reply(s) { printf "%s\r\n", s; fflush() }
function key(x, y) { return x "," y }
function place(x, y, who) {
  if (x < 0 || y < 0 || x >= n || y >= n || (key(x, y) in cell) || (who != 1 && who != 2)) return 0
  cell[key(x, y)] = who
  stack[++top] = key(x, y)
  return 1
}
function move(   x, y, m, i, f, count) {
  count = split("@CELLS@", listed, " ")
  for (i = 1; i <= count && m == ""; i++) if (!(listed[i] in cell)) m = listed[i]
  for (y = 0; y < n && m == ""; y++) for (x = 0; x < n && m == ""; x++) if (!(key(x, y) in cell)) m = key(x, y)
  if (m == "") { reply("ERROR full"); return }
  split(m, f, ",")
  place(f[1] + 0, f[2] + 0, 1)
  if (++moves == 1) first = m
  if (moves == 2) { @FAULT@ }
  reply(m)
}
inboard {
  if ($0 == "DONE") { inboard = 0; if (bad) reply("ERROR board"); else move() }
  else { split($0, f, ","); if (!place(f[1] + 0, f[2] + 0, f[3] + 0)) bad = 1 }
  next
}
$1 == "START" { n = $2 + 0; split("", cell); top = 0; reply("OK"); next }
$1 == "RESTART" { split("", cell); top = 0; reply("OK"); next }
$1 == "INFO" { @INFO@; next }
$1 == "BEGIN" { move(); next }
$1 == "TURN" { split($2, f, ","); if (place(f[1] + 0, f[2] + 0, 2)) move(); else reply("ERROR turn " $2); next }
$1 == "TAKEBACK" {
  if (top == 0 || stack[top] != $2) { reply("ERROR takeback " $2); next }
  delete cell[stack[top--]]
  reply("OK")
  next
}
$1 == "BOARD" { inboard = 1; bad = 0; next }
$1 == "END" { reply("MESSAGE See you in hell!"); exit @STATUS@ }
{ reply("UNKNOWN") }
)AWK";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string WriteStandIn(const std::string& name, const std::string& fault,
                         const std::string& status, const std::string& info,
                         const std::string& cells) {
  std::string program = StandInEngine;
  ReplaceAll(program, "@FAULT@", fault);
  ReplaceAll(program, "@STATUS@", status);
  ReplaceAll(program, "@INFO@", info);
  ReplaceAll(program, "@CELLS@", cells);
  // Test processes run side by side (and two builds' tests may share the
  // temporary folder): each process writes its own files, so that none
  // rewrites a script another one is running.
  const std::string stem = testing::TempDir() + name + "." + std::to_string(getpid());
  const std::string awkPath = stem + ".awk";
  const std::string scriptPath = stem + ".sh";
  std::ofstream(awkPath) << program;
  // mawk reads a pipe line by line only in its interactive mode.
  std::ofstream(scriptPath) << "#!/bin/sh\n"
                               "if awk -W version 2>/dev/null | grep -q mawk; then\n"
                               "  exec awk -W interactive -f '"
                            << awkPath
                            << "'\n"
                               "fi\n"
                               "exec awk -f '"
                            << awkPath << "'\n";
  chmod(scriptPath.c_str(), 0755);
  return scriptPath;
}

}  // namespace tarvik
