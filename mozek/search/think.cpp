// Placeholder until the search lands: gives no move (column and row 0, which
// is never an inside cell), so the command loop refuses the request.
#include "mozek/search/think.h"

namespace tarvik {

std::uint32_t SearchBudget;

MovePair Think() { return {0, 0}; }

}  // namespace tarvik
