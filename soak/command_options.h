// Number fields of the drivers' command-line options.
#pragma once

#include <cstdint>
#include <string>

namespace tarvik {

// A whole number (decimal, or hexadecimal with 0x), nothing after it.
bool ParseNumber(const std::string& text, long long& value);

// A seed: an unsigned 64-bit number.
bool ParseSeed(const std::string& text, std::uint64_t& seed);

// A whole number from low to high.
bool ParseInteger(const std::string& text, long long low, long long high, int& value);

}  // namespace tarvik
