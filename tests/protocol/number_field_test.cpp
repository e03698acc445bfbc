/*
 * Checks how the text of a command's arguments becomes numbers. The first table fixes the rules
 * for a single field, both its value and whether the whole text was used. The later tests cover
 * what is built on such fields: coordinate pairs, stone lines with an owner, and INFO values,
 * which are refused rather than cut short.
 */
#include "protocol/number_field.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace tarvik {
namespace {

// The value counts even when complete is false: it is what was read before the stop, without the
// sign, so "-5X" gives 5.
struct FieldCase {
  const char* text;
  std::int64_t value;
  bool complete;
};

const FieldCase FieldCases[] = {
    {"", 0, false},
    {"   ", 0, false},
    {"15", 15, true},
    {"   15", 15, true},
    {"15 ", 15, false},  // stops at the space
    {"007", 7, true},
    {"0", 0, true},
    {"+15", 15, true},
    {"-15", -15, true},
    {" -7", -7, true},
    {"-15 ", 15, false},  // stopped early: the minus is not applied
    {"-5X", 5, false},
    {"-", 0, false},
    {"- 7", 0, false},
    {"+", 0, false},
    {"1-2", 1, false},
    {"7,8", 7, false},
    {"8ABC", 8, false},
    {"\t5", 0, false},  // only spaces are skipped
    {"$1F", 31, true},
    {"X1F", 31, true},
    {"0X1F", 31, true},
    {"  $A", 10, true},
    {"$1G", 1, false},
    {"$", 0, false},
    {"X", 0, false},
    {"0X", 0, false},
    {"$G", 0, false},
    {"-$10", 0, false},   // no hexadecimal after a sign
    {"+0X10", 0, false},  // decimal 0, then the X stops it
    {"X-1", 0, false},
    {"$FFFFFFFF", 4294967295, true},
    {"65551", 65551, true},  // not cut to 16 bits
    {"99999999999999999999", NumberLimit, true},
    {"-99999999999999999999", -NumberLimit, true},
    {"$FFFFFFFFFFFFFFFFFFFF", NumberLimit, true},
};

TEST(NumberField, ReadsEveryFormOfField) {
  for (const FieldCase& c : FieldCases) {
    const NumberField field = ReadNumberField(c.text);
    EXPECT_EQ(field.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(field.complete, c.complete) << '"' << c.text << '"';
  }
}

// Without a comma the whole text goes to y and x is 0, so "7" gives 0 and 7. In "3,4,5" the second
// part is "4,5", which stops at its comma and gives 4.
TEST(NumberField, CoordinatePairsSplitAtTheFirstComma) {
  struct PairCase {
    const char* text;
    std::int64_t x, y;
  } cases[] = {
      {"7,8", 7, 8},   {"7,8ABC", 7, 8}, {"7", 0, 7},     {"", 0, 0},         {",", 0, 0},
      {"3,4,5", 3, 4}, {" 3 , 4", 3, 4}, {"-1,2", -1, 2}, {"$A,0XB", 10, 11}, {",9", 0, 9},
  };
  for (const PairCase& c : cases) {
    const CoordinatePair pair = ReadCoordinatePair(c.text);
    EXPECT_EQ(pair.x.value, c.x) << '"' << c.text << '"';
    EXPECT_EQ(pair.y.value, c.y) << '"' << c.text << '"';
  }
}

// The text after the last split goes to who, so with one comma y is the part left at 0: "3,4"
// gives x 3, y 0, who 4. A third comma only stops the who field, as in "3,4,1,9".
TEST(NumberField, StoneLinesSplitAtTwoCommas) {
  struct StoneCase {
    const char* text;
    std::int64_t x, y, who;
  } cases[] = {
      {"3,4,1", 3, 4, 1}, {"3,4,2 ", 3, 4, 2},  {"3,4", 3, 0, 4},  {"5", 0, 0, 5},
      {"", 0, 0, 0},      {"3,4,1,9", 3, 4, 1}, {"3,,2", 3, 0, 2}, {",,", 0, 0, 0},
  };
  for (const StoneCase& c : cases) {
    const StoneLine stone = ReadStoneLine(c.text);
    EXPECT_EQ(stone.x.value, c.x) << '"' << c.text << '"';
    EXPECT_EQ(stone.y.value, c.y) << '"' << c.text << '"';
    EXPECT_EQ(stone.who.value, c.who) << '"' << c.text << '"';
  }
}

// A value out of range is refused, not wrapped: "$FFFFFFFF" is 4294967295 and does not turn into
// -1. Unlike a coordinate, "5000 " is refused for its trailing space. Hexadecimal is accepted:
// "$1F4" is 256 + 240 + 4 = 500.
TEST(NumberField, InfoValuesAreCompleteSigned32BitNumbers) {
  struct InfoCase {
    const char* text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"5000", 5000},
      {"  5000", 5000},
      {"0", 0},
      {"-1000", -1000},
      {"+7", 7},
      {"$1F4", 500},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"$FFFFFFFF", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"5000 ", std::nullopt},
      {"50X", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
  };
  for (const InfoCase& c : cases) EXPECT_EQ(ReadInfoValue(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace tarvik
