/*
 * Checks which lines a log capture keeps, given its level, its size limit and whether it follows
 * the log's own threshold. The tests create captures, write lines through the static Log functions
 * and read back what was stored. The threshold is process-wide, so the fixture turns it Off for
 * the test and restores it afterwards. Captures still receive lines meanwhile, unless told to
 * follow it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

namespace {

class LogCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::Log::Threshold();
    engine::Log::SetThreshold(engine::LogLevel::Off);
  }
  void TearDown() override { engine::Log::SetThreshold(previous_); }
  engine::LogLevel previous_ = engine::LogLevel::Info;
};

TEST_F(LogCaptureTest, ARingKeepsTheNewestLinesAndEverythingSinceAMark) {
  engine::LogCapture log(engine::LogCapture::Options{engine::LogLevel::Debug, 100});
  for (int i = 0; i < 1000; ++i) engine::Log::Debug("line " + std::to_string(i));
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines.front().text, "line 900");
  EXPECT_FALSE(log.Contains("line 899"));
  EXPECT_TRUE(log.Contains("line 999"));

  // A mark outranks the limit of 100: the 500 lines logged after it are all kept until a later
  // mark is taken.
  const size_t mark = log.Mark();
  for (int i = 0; i < 500; ++i) engine::Log::Debug("after " + std::to_string(i));
  auto since = log.Since(mark);
  ASSERT_EQ(since.size(), 500u);
  EXPECT_EQ(since.front().text, "after 0");
  EXPECT_EQ(since.back().text, "after 499");

  // A later mark lets the ring forget what came before it.
  const size_t next = log.Mark();
  engine::Log::Debug("last");
  EXPECT_EQ(log.Lines().size(), 100u);
  ASSERT_EQ(log.Since(next).size(), 1u);
  EXPECT_EQ(log.Since(next).front().text, "last");
}

TEST_F(LogCaptureTest, NothingIsStoredBelowTheCapturesLevel) {
  // Each capture filters by its own level: this one takes "w" and "e", the Off one nothing, and
  // the default one all four lines.
  engine::LogCapture warnings(engine::LogCapture::Options{engine::LogLevel::Warning, 0});
  engine::LogCapture nothing(engine::LogCapture::Options{engine::LogLevel::Off, 0});
  engine::LogCapture all;
  engine::Log::Debug("d");
  engine::Log::Info("i");
  engine::Log::Warning("w");
  engine::Log::Error("e");
  EXPECT_EQ(warnings.Texts(), (std::vector<std::string>{"w", "e"}));
  EXPECT_TRUE(nothing.Lines().empty());
  EXPECT_EQ(all.Lines().size(), 4u);
}

TEST_F(LogCaptureTest, ACaptureThatFollowsTheRunKeepsOnlyWhatTheRunLogs) {
  // The last option ties the capture to the threshold. "d" falls below Info and "e" comes while
  // logging is Off, so just "i" stays, although the capture's own level is Debug.
  engine::LogCapture run(engine::LogCapture::Options{engine::LogLevel::Debug, 10, true});
  engine::Log::SetThreshold(engine::LogLevel::Info);
  engine::Log::Debug("d");
  engine::Log::Info("i");
  engine::Log::SetThreshold(engine::LogLevel::Off);
  engine::Log::Error("e");
  EXPECT_EQ(run.Texts(), (std::vector<std::string>{"i"}));
}

}  // namespace
