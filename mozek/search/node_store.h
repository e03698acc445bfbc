// The search tree store (nodes, edges, parent links, update queue).
// Placeholder interface: the search module fills this in.
#pragma once

#include <cstdint>

namespace tarvik {

// Follows a stone of player p on cell c in the search graph: RootNode moves
// to the child already made for it, or becomes none.
void FollowMove(std::uint8_t player, std::uint16_t cell);

// Per-game clears, run by ResetGame and TakeBack.
void ClearRootNode();     // RootNode := none
void ClearNodeStamps();   // every NodeStamp := 0
void ClearUpdateQueue();  // every UpdateQueue entry := 0

}  // namespace tarvik
