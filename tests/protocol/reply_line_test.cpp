/*
 * Checks how a reply is built up by Set and the appends, then ended by Finish; a later Set starts
 * the text afresh.
 */
#include "protocol/reply_line.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvik {
namespace {

TEST(ReplyLine, EndsWithCrLf) {
  ReplyLine reply;
  reply.Set("9");
  reply.Append(",");
  reply.AppendNumber(10);
  EXPECT_EQ(reply.Finish(), "9,10\r\n");
  reply.Set("OK");
  EXPECT_EQ(reply.Finish(), "OK\r\n");
}

// The 80 a's leave room for 10 of the 20 b's and no digit of the number; CR LF comes on top of the
// 90.
TEST(ReplyLine, KeepsAtMost90Characters) {
  ReplyLine reply;
  reply.Set(std::string(80, 'a'));
  reply.Append(std::string(20, 'b'));
  reply.AppendNumber(4294967295u);
  EXPECT_EQ(reply.Finish(), std::string(80, 'a') + std::string(10, 'b') + "\r\n");
}

TEST(ReplyLine, AnEmptyTextIsAnEmptyLine) {
  ReplyLine reply;
  reply.Set({});
  reply.Append({});
  EXPECT_TRUE(reply.Present());
  EXPECT_EQ(reply.Finish(), "\r\n");
}

TEST(ReplyLine, ClearedMeansNoReply) {
  ReplyLine reply;
  reply.Set("OK");
  EXPECT_TRUE(reply.Present());
  reply.Clear();
  EXPECT_FALSE(reply.Present());
}

}  // namespace
}  // namespace tarvik
