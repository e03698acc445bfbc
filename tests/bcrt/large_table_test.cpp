#include "bcrt/large_table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace tarvik {
namespace {

// Large enough for whole huge pages inside it, with ragged ends on both
// sides, so that the advice and the page walk meet every kind of page.
constexpr std::size_t TableBytes = 5 * 1024 * 1024 + 123;
TARVIK_LARGE_TABLE std::uint8_t Table[TableBytes];

TEST(LargeTable, PreparingKeepsEveryByte) {
  for (std::size_t i = 0; i < TableBytes; ++i) Table[i] = static_cast<std::uint8_t>(i * 131 + 7);
  PrepareLargeTable(Table + 1, TableBytes - 1);
  PrepareLargeTable(Table, TableBytes);
  for (std::size_t i = 0; i < TableBytes; ++i) {
    ASSERT_EQ(Table[i], static_cast<std::uint8_t>(i * 131 + 7)) << "byte " << i;
  }
}

TEST(LargeTable, EmptyAndTinyTablesAreFine) {
  std::uint8_t one = 42;
  PrepareLargeTable(&one, 0);
  PrepareLargeTable(&one, 1);
  EXPECT_EQ(one, 42);
}

}  // namespace
}  // namespace tarvik
