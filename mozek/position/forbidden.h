#pragma once
#include <cstdint>
namespace tarvik {
bool IsForbidden(std::uint16_t cell, std::uint8_t black);
}
