/*
 * Checks how raw input bytes become command lines. Each table row is fed through a TextSource and
 * read to its end by ReadAllLines, and the collected lines are compared with the expected ones. A
 * separate test inspects the source after one read to see how far the reader went.
 */
#include "protocol/line_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tarvik {
namespace {

// One InputLine serves every read, so each line is copied out before the next read, and text left
// over from a longer line would show up in the result.
std::vector<std::string> ReadAllLines(std::string_view input) {
  TextSource source(input);
  InputLine line;
  std::vector<std::string> lines;
  while (ReadInputLine(source, line)) lines.emplace_back(line.View());
  // The end of input stays the end of input.
  EXPECT_FALSE(ReadInputLine(source, line));
  return lines;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. The input is a std::string so that a NUL byte inside it counts.
struct LineCase {
  const char* name;
  std::string input;
  std::vector<std::string> lines;
};

// Must stay above LineCases, which copies it during static initialisation. The cut at 90 falls
// among the b's: 60 a's and 30 of the 40 b's remain.
const std::string Long100 = std::string(60, 'a') + std::string(40, 'b');

const LineCase LineCases[] = {
    {"plain", "ABOUT\n", {"ABOUT"}},
    {"upper_cased_whole_line", "turn 9,9\n", {"TURN 9,9"}},
    {"cr_before_lf_dropped", "start 15\r\n", {"START 15"}},
    {"cr_elsewhere_dropped", "st\rart\r 15\r\r\n", {"START 15"}},
    {"lone_cr_is_no_line_break", "A\rB\n", {"AB"}},
    {"empty_lines", "\n\r\n", {"", ""}},
    {"last_line_without_lf", "BEGIN\nEND", {"BEGIN", "END"}},
    {"nothing", "", {}},
    {"only_a_cr_before_the_end", "\r", {""}},
    {"long_line_cut_rest_discarded",
     Long100 + "\nnext\n",
     {std::string(60, 'A') + std::string(30, 'B'), "NEXT"}},
    {"exactly_90_kept", std::string(90, 'x') + "\n", {std::string(90, 'X')}},
    {"91_cut_to_90", std::string(91, 'x') + "\n", {std::string(90, 'X')}},
    {"cr_takes_no_place",
     std::string(45, 'a') + "\r" + std::string(46, 'b') + "\n",
     {std::string(45, 'A') + std::string(45, 'B')}},
    {"long_last_line_without_lf", std::string(200, 'z'), {std::string(90, 'Z')}},
    {"only_ascii_letters_upper_cased", "\xe9t\xe9 {x}\n", {"\xe9T\xe9 {X}"}},
    {"nul_is_an_ordinary_byte", std::string("a\0b\n", 4), {std::string("A\0B", 3)}},
};

void PrintTo(const LineCase& c, std::ostream* out) {
  *out << testing::PrintToString(c.input) << " reads as " << testing::PrintToString(c.lines);
}

class LineReaderCases : public testing::TestWithParam<LineCase> {};

TEST_P(LineReaderCases, ReadsTheLines) {
  EXPECT_EQ(ReadAllLines(GetParam().input), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(LineReader, LineReaderCases, testing::ValuesIn(LineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reading stops at the line feed: the next line's bytes stay in the source
// until they are asked for, so a command is acted on as soon as it arrives.
TEST(LineReader, TakesNoByteBeyondTheLineFeed) {
  TextSource source("END\nSTART 15\n");
  InputLine line;
  ASSERT_TRUE(ReadInputLine(source, line));
  EXPECT_EQ(line.View(), "END");
  EXPECT_EQ(source.NextByte(), 'S');
}

}  // namespace
}  // namespace tarvik
