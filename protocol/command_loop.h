// The command loop: reads the manager's command lines, carries them out on
// the position and the match settings, and writes at most one reply line per
// command, ended by CR LF and delivered at once. Before the reply to a move
// request may come MESSAGE lines: the search's detail (INFO show_detail),
// and once a game the word that the memory limit is below the least pool.
//
// Commands (the first exact match of the upper-cased command word wins):
// BOARD, INFO, START, TURN, BEGIN, PLAY, TAKEBACK, RESTART, END, ABOUT,
// YXSHOWFORBID; anything else is answered "UNKNOWN".
//
// START marks the search stores for sizing: the game's first search asks
// for the pool that the memory limit then in force gives (MatchPool).
//
// Rules of this engine for input the commands cannot act on. Nothing is
// changed and, where the command has a reply, a one-line "ERROR <reason>"
// takes its place:
// - BEGIN, TURN, PLAY, TAKEBACK, RESTART and BOARD before the first
//   successful START: "ERROR No board: START comes first". BOARD still reads
//   its stone lines up to DONE and answers once, after DONE.
// - TURN or PLAY on a cell outside the board, or on a stone. Sizes and
//   coordinates are checked at their full value, never cut to 16 bits
//   first, so that no large number wraps around onto the board.
// - TAKEBACK with no stone on the board.
// - A move request when no empty cell is left, or when the search gives a
//   cell that is not an empty inside cell: the engine never plays an illegal
//   move. The stones that came with the request (an accepted TURN stone,
//   the lines of an accepted BOARD block) stay on the board: the manager's
//   board has them too.
// - A BOARD stone line outside the board, on a stone, or with a who other
//   than 1 or 2: the whole block is refused. The stones it had placed are
//   taken back, the lines up to DONE are read and ignored, and after DONE
//   the one reply names the first refused line. The board is as before BOARD.
// - Since no stone goes on an occupied cell, at most 400 stones are ever on
//   the board, and MoveList (401 entries) cannot overflow.
// - An INFO value that is not a complete number in the signed 32-bit range
//   is not stored (for max_node it means no node limit); INFO never
//   replies, so a manager waiting for another answer never reads a stray
//   line.
// - End of input (also inside a BOARD block) ends the loop as END would,
//   without a reply and without a search.
#pragma once

#include "mozek/engine.h"
#include "protocol/byte_source.h"
#include "protocol/reply_sink.h"

namespace tarvik {

// The engine's move choice as the loop calls it, with the limits of the
// match: engine::Think in the engine, a stand-in where the loop itself is
// under test.
using MoveChooser = engine::Point (*)(const SearchLimits& limits);

enum class LoopStatus {
  Running,    // a command was handled; more may follow
  Ended,      // END was answered
  InputOver,  // the input ended before the next command was complete
};

// Reads and carries out one command; a BOARD block with its DONE counts as
// one. Writes at most one reply.
LoopStatus HandleNextCommand(ByteSource& input, ReplySink& output,
                             MoveChooser choose = engine::Think);

// Handles commands until END or the end of input.
LoopStatus RunCommandLoop(ByteSource& input, ReplySink& output, MoveChooser choose = engine::Think);

// Back to the front end's state in a fresh process: no board until the next
// successful START, and the initial match settings. The hash keys, filled
// once at process start, are not touched.
void ResetFrontEnd();

}  // namespace tarvik
