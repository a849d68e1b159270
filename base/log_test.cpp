/*
 * Exercises the replaceable log sink and LogCapture: message routing through nested captures, then
 * logging from several threads at once.
 */
#include "base/log.h"

#include <gtest/gtest.h>

#include <thread>

namespace base {
namespace {

TEST(LogTest, CaptureCollectsAndRestores) {
  std::vector<std::string> outer;
  // The sink holds a reference to the local vector outer, so the previous sink must be put back
  // before this test returns.
  LogSink previous = SetLogSink([&](Level level, std::string_view msg) {
    outer.push_back(std::string(LevelName(level)) + ":" + std::string(msg));
  });
  {
    LogCapture capture;
    LogWarning("low fuel");
    Log(Level::kException, "boom");
    {
      LogCapture inner;
      LogInfo("inner only");
      EXPECT_EQ(inner.Lines(), std::vector<std::string>{"inner only"});
    }
    LogError("after inner");
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"low fuel", "boom", "after inner"}));
    EXPECT_TRUE(capture.Contains(Level::kException, "boo"));
    EXPECT_FALSE(capture.Contains(Level::kInfo, "boom"));
    EXPECT_TRUE(capture.Contains("fuel"));
    EXPECT_EQ(capture.Count(Level::kWarning), 1u);
    capture.Clear();
    EXPECT_TRUE(capture.Entries().empty());
  }
  LogInfo("to outer");
  // Exactly one entry shows that the messages logged during the captures never reached this sink.
  EXPECT_EQ(outer, std::vector<std::string>{"Info:to outer"});
  SetLogSink(std::move(previous));
}

TEST(LogTest, ConcurrentLoggingLosesNothing) {
  LogCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 250; ++i) LogInfo("tick");
    });
  }
  // Joining first ensures that all 4 * 250 = 1000 messages are logged before the count is read.
  for (auto& th : threads) th.join();
  EXPECT_EQ(capture.Count(Level::kInfo), 1000u);
}

}  // namespace
}  // namespace base
