#include "mozek/position/forbidden.h"
namespace tarvik {
bool IsForbidden(std::uint16_t, std::uint8_t) { return false; }
}
