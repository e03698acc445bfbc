// Placeholder until the search store lands.
#include "mozek/search/node_store.h"

namespace tarvik {

void FollowMove(std::uint8_t, std::uint16_t) {}
void ClearRootNode() {}
void ClearNodeStamps() {}
void ClearUpdateQueue() {}

}  // namespace tarvik
