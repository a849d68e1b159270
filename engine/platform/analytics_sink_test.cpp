/*
 * Checks that a failed or half-finished write to the analytics log leaves whole JSON lines behind
 * and does not stop later records. One test makes writing fail for two records between two good
 * ones; the other starts from a file that already ends in a torn line. Both read the file back
 * through LoggedNames and compare the event names in order.
 */
#include "engine/platform/analytics_sink.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/platform/full_disk_test_support.h"
#include "engine/platform/json.h"
#include "engine/platform/paths.h"
#include "engine/platform/scoped_data_root.h"

namespace engine::platform {
namespace {

// The event names of the file's lines; a line that is not a JSON object fails the test.
std::vector<std::string> LoggedNames(const std::filesystem::path& file) {
  std::vector<std::string> names;
  std::istringstream in(ReadText(file).value_or(""));
  std::string line;
  // getline also hands back a last piece without a newline, so a torn tail reaches the parser too.
  while (std::getline(in, line)) {
    auto json = ParseJson(line);
    if (!json || !json->is_object()) {
      ADD_FAILURE() << "not a whole line: " << line;
      continue;
    }
    names.push_back((*json)["name"].get<std::string>());
  }
  return names;
}

TEST(AnalyticsSinkTest, EachRecordIsAppendedWholeOrNotAtAll) {
  const struct {
    const char* name;
    // Calls a row does not name stay the real ones, so the file still opens while writes fail.
    FileSyscalls calls;
  } faults[] = {
      {"short write", {.write = &testing::ShortWrite}},
      {"no space", {.write = &testing::NoSpaceWrite}},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    ScopedDataRoot root;
    const auto file = root.path() / "persistent" / "analytics.jsonl";
    AnalyticsSink::SetOutputFile(file);
    base::LogCapture capture;
    AnalyticsSink::LogEvent("before");
    {
      ScopedSyscalls seam(fault.calls);
      // Through ShortWrite a write of 300 bytes puts 150 in the file, so a long message leaves a
      // real fragment to clean up.
      AnalyticsSink::LogEvent("lost", {{"message[0]", std::string(300, 'x')}});
      AnalyticsSink::CrashLog("lost too");
    }
    AnalyticsSink::LogEvent("after");
    EXPECT_EQ(LoggedNames(file), (std::vector<std::string>{"before", "after"}));
    // Reporting goes on: the records stay in memory, the failure is logged once.
    EXPECT_EQ(AnalyticsSink::Records().size(), 4u);
    // "lost" and "lost too" both fail, so a count of 1 shows that the second failure added no
    // warning.
    EXPECT_EQ(capture.Count(base::Level::kWarning), 1u);
    EXPECT_TRUE(capture.Contains(base::Level::kWarning, "analytics log not written: cannot append to " + file.string()));
    // The sink's state is static and outlives a pass; the next one must start without records for
    // its count of 4 to hold.
    AnalyticsSink::Reset();
  }
}

TEST(AnalyticsSinkTest, AHalfLineLeftBeforeIsCutBeforeTheNextRecord) {
  ScopedDataRoot root;
  const auto file = root.path() / "analytics.jsonl";
  // The second line has no closing newline; a record appended straight after it would join it into
  // one unparsable line.
  WriteText(file, "{\"kind\":\"event\",\"name\":\"whole\"}\n{\"kind\":\"ev");
  AnalyticsSink::SetOutputFile(file);
  AnalyticsSink::LogEvent("next");
  EXPECT_EQ(LoggedNames(file), (std::vector<std::string>{"whole", "next"}));
  AnalyticsSink::Reset();
}

}  // namespace
}  // namespace engine::platform
