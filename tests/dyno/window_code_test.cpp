#include "dyno/window_code.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace tarvik {
namespace {

// Window strings from offset -5 to +5: '.' or '+' empty, X 1, O 2, # 3 (the
// centre may hold anything).
std::uint32_t CodeOf(const std::string& window) {
  std::uint32_t code = 0;
  for (char c : window) code = code * 4 + (c == 'X' ? 1 : c == 'O' ? 2 : c == '#' ? 3 : 0);
  return code;
}

TEST(WindowCode, DigitsAndShiftIn) {
  const std::uint32_t code = CodeOf("#X.O.+..X.O");
  EXPECT_EQ(WindowDigit(code, -5), 3u);
  EXPECT_EQ(WindowDigit(code, -4), 1u);
  EXPECT_EQ(WindowDigit(code, -2), 2u);
  EXPECT_EQ(WindowDigit(code, 0), 0u);
  EXPECT_EQ(WindowDigit(code, 3), 1u);
  EXPECT_EQ(WindowDigit(code, 5), 2u);
  EXPECT_EQ(CodeOf(".....+X...."), 256u);
  EXPECT_EQ(WindowCentreMask, 3u << 10);
  // One cell further along: the cell at -5 drops out, the new one enters at +5.
  EXPECT_EQ(ShiftIntoWindow(code, 3), CodeOf("X.O..+.X.O#"));
  EXPECT_LT(ShiftIntoWindow(0x3FFFFF, 0), WindowCount);
}

// The reader out of line: the tests' constant indices would otherwise let
// the compiler follow the cases that the cut never takes, and warn about
// their reads.
[[gnu::noinline]] std::uint32_t Read(const std::uint8_t* cells, int low, int high, int centre,
                                     int step) {
  return ReadWindowCode(cells, low, high, centre, step);
}

// A line of 9 cells with its two border cells at indices 10 .. 20 (step 1)
// of a cell array; everything else of the array holds stones that must not
// be read.
struct Line {
  std::array<std::uint8_t, 40> cells;
  Line(const std::string& line) {  // 11 characters: border, 9 cells, border
    cells.fill(1);
    for (int i = 0; i < 11; ++i) {
      const char c = line[static_cast<std::size_t>(i)];
      cells[static_cast<std::size_t>(10 + i)] = c == 'X' ? 1 : c == 'O' ? 2 : c == '#' ? 3 : 0;
    }
  }
  std::uint32_t Window(int centre, int step = 1) const {
    return Read(cells.data(), 10, 20, centre, step);
  }
};

TEST(WindowCode, ReaderReadsTheRangeAndEmptyBeyond) {
  const Line line("#X..O.XX.O#");
  EXPECT_EQ(line.Window(15), CodeOf("#X..O+XX.O#"));
  EXPECT_EQ(line.Window(11), CodeOf("....#X..O.X"));
  EXPECT_EQ(line.Window(10), CodeOf(".....#X..O."));  // the border cell's own window
  EXPECT_EQ(line.Window(19), CodeOf("O.XX.O#...."));
  EXPECT_EQ(line.Window(20), CodeOf(".XX.O#....."));
  EXPECT_EQ(line.Window(25), CodeOf("#.........."));
  EXPECT_EQ(line.Window(40), 0u);  // wholly outside
  // A longer step reads every other cell.
  EXPECT_EQ(line.Window(14, 2), CodeOf("...#.OX.#.."));
}

// The reader of a window whose first cells lie before the range is the one
// that skips that many cells.
TEST(WindowCode, CutReaderSkipsTheFirstCells) {
  const Line line("#X..O.XX.O#");
  for (int cut = 0; cut <= 11; ++cut) {
    const int centre = 15, low = centre + (cut - 5);
    EXPECT_EQ(ReadWindowCodeAfterCut(line.cells.data(), centre, 1, cut),
              Read(line.cells.data(), low, 20, centre, 1))
        << cut;
  }
  EXPECT_EQ(ReadWindowCodeAfterCut(line.cells.data(), 15, 1, 3), CodeOf("....O+XX.O#"));
}

// A slide's start is the cut reader's window of the cell before, less the
// digit the first shift-in drops, wherever on the line a slide may start (up
// to four cells before the far border); the cells before the line's border
// hold stones that must not count.
TEST(WindowCode, SlideStartIsTheWindowBeforeTheCell) {
  for (const char* text : {"#X..O.XX.O#", "#XXXXOXXXX#", "#.X.X.X.X.#"}) {
    const Line line(text);
    for (unsigned from = 11; from <= 16; ++from) {
      const int cut = from - 11 < 5 ? 5 - static_cast<int>(from - 11) : 0;
      const std::uint32_t before =
          ReadWindowCodeAfterCut(line.cells.data(), static_cast<int>(from) - 1, 1, cut);
      EXPECT_EQ(SlideStartCode(line.cells.data(), 11, 1, from), before & WindowKeepMask)
          << text << " from " << from;
    }
  }
  const Line line("#X..O.XX.O#");
  EXPECT_EQ(SlideStartCode(line.cells.data(), 11, 1, 11), CodeOf(".....#X..O."));
  EXPECT_EQ(SlideStartCode(line.cells.data(), 11, 1, 13), CodeOf("...#X..O.XX") & WindowKeepMask);
  EXPECT_EQ(SlideStartCode(line.cells.data(), 11, 1, 16), CodeOf("#X..O.XX.O#") & WindowKeepMask);
}

// Pointers into the middle of storage and signed indices, as the board uses.
TEST(WindowCode, ReaderTakesSignedIndices) {
  std::array<std::uint8_t, 30> storage{};
  const std::uint8_t* cells = storage.data() + 10;  // indices -10 .. 19
  storage[0] = 2;                                   // index -10
  storage[29] = 1;                                  // index 19
  EXPECT_EQ(Read(cells, -10, 19, -6, 1), CodeOf(".O...+....."));
  EXPECT_EQ(Read(cells, -9, 19, -6, 1), 0u);
  EXPECT_EQ(Read(cells, -10, 19, 15, 1), CodeOf(".....+...X."));
  EXPECT_EQ(Read(cells, -10, 18, 15, 1), 0u);
}

// Each shape for both players; a stone of the other player or a border in
// the seven middle cells, or a shape not in the list, selects nothing.
TEST(WindowCode, LineShapesByPlayer) {
  EXPECT_EQ(LineShapeMarks(CodeOf(".....+X...."), 1),
            StepBit(-2) | StepBit(-1) | StepBit(2) | StepBit(3));
  EXPECT_EQ(LineShapeMarks(CodeOf(".....+O...."), 2), LineShapeMarks(CodeOf(".....+X...."), 1));
  EXPECT_EQ(LineShapeMarks(CodeOf("..X..+..X.."), 1),
            StepBit(-2) | StepBit(-1) | StepBit(1) | StepBit(2));
  EXPECT_EQ(LineShapeMarks(CodeOf("X...O+X...X"), 1), 0);  // the other stone at -1
  EXPECT_EQ(LineShapeMarks(CodeOf(".....+O...."), 1), 0);
  EXPECT_EQ(LineShapeMarks(CodeOf(".....+X...."), 2), 0);
  EXPECT_EQ(LineShapeMarks(CodeOf("...#.+X...."), 1), 0);
  EXPECT_EQ(LineShapeMarks(CodeOf(".....+XX..."), 1), 0);  // two stones: no such shape
  EXPECT_EQ(LineShapeMarks(CodeOf("X....+X...X"), 1), LineShapeMarks(CodeOf(".....+X...."), 1));
  int shapes = 0;
  for (const LineShape& shape : LineShapes) {
    EXPECT_EQ(LineShapeMarks(shape.code, 1), shape.marks);
    EXPECT_EQ(LineShapeMarks(shape.code << 1, 2), shape.marks);
    EXPECT_EQ(shape.marks & StepBit(0), 0);
    ++shapes;
  }
  EXPECT_EQ(shapes, 9);
}

}  // namespace
}  // namespace tarvik
