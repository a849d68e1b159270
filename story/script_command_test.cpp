/*
 * Sets operands by hand on single commands and checks the values read back. The fixture catches
 * script errors in _reports, so a test can also check how many failures were reported and for
 * which line. The file list test works on static members and a temporary folder, and the last test
 * exercises SparseArray without the fixture.
 */
#include "story/script_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "story/script_diagnostics.h"
#include "story/sparse_array.h"

namespace adv {
namespace {

// Holds copies, because the handler receives views of text that may be gone once the call returns.
struct Report {
  std::string message;
  std::string code;
};

class ScriptCommandTest : public ::testing::Test {
 protected:
  // Installed for one test at a time; the previous handler returns when the fixture is destroyed.
  ScopedScriptErrorHandler _handler{[this](std::string_view m, std::string_view c) {
    _reports.push_back({std::string(m), std::string(c)});
  }};
  std::vector<Report> _reports;
};

TEST_F(ScriptCommandTest, NewRecordHasCodeAndDefaults) {
  ScriptCommand c(12, "bg room");
  EXPECT_EQ(c.code, "[12] bg room");
  EXPECT_EQ(c.line, "bg room");
  EXPECT_EQ(c.lineNumber, 12);
  EXPECT_EQ(c.number, 0);
  EXPECT_FALSE(c.async);
  EXPECT_TRUE(c.action.empty());
  EXPECT_TRUE(c.operand.empty());
}

// The current value is 100 in each row. "@<" loses its "@" and then mirrors 100 into -100, "_@20"
// adds 20, and an empty value gives 0 where an absent key keeps 100.
TEST_F(ScriptCommandTest, GetAbsoluteForms) {
  struct Case {
    const char* written;  // nullptr: key absent
    int expected;
  } cases[] = {
      {"20", 20}, {"@20", 120}, {"<20", -20}, {"^20", -20}, {"<@20", 80}, {"<", -100},
      {">20", 20}, {"_@20", 120}, {"", 0},    {nullptr, 100}, {"@<", -100}, {">", 100},
  };
  for (const Case& k : cases) {
    // A new command per row, so the nullptr row really has no "X".
    ScriptCommand c(1, "x");
    if (k.written) c.Set("X", std::string(k.written));
    EXPECT_EQ(c.GetAbsolute("X", 100), k.expected) << (k.written ? k.written : "(absent)");
  }
  ScriptCommand c(1, "x");
  c.Set("X", std::string("@20"));
  // The absolute result is 120, so the change is 20.
  EXPECT_EQ(c.GetLocal("X", 100), 20);
  EXPECT_TRUE(_reports.empty());
}

TEST_F(ScriptCommandTest, GetAbsoluteWrapsAndReportsBadNumbers) {
  ScriptCommand c(3, "x");
  c.Set("X", std::string("@1"));
  EXPECT_EQ(c.GetAbsolute("X", INT32_MAX), INT32_MIN);
  // Without "@" and "<" the rest is "abc", which fails to parse and leaves the current 7.
  c.Set("X", std::string("<@abc"));
  EXPECT_EQ(c.GetAbsolute("X", 7), 7);
  ASSERT_EQ(_reports.size(), 1u);
  EXPECT_EQ(_reports[0].code, "[3] x");
}

TEST_F(ScriptCommandTest, TimeAlphaRotation) {
  ScriptCommand c(1, "x");
  EXPECT_FLOAT_EQ(c.GetTime(500), 0.5f);
  c.Set("TIME", std::string("500"));
  EXPECT_FLOAT_EQ(c.GetTime(0), 0.5f);
  EXPECT_FLOAT_EQ(c.GetAlpha(), 1.0f);
  c.Set("TP", std::string("128"));
  // 1 - 128 / 256 = 0.5.
  EXPECT_FLOAT_EQ(c.GetAlpha(), 0.5f);
  c.Set("TP", std::string("256"));
  EXPECT_FLOAT_EQ(c.GetAlpha(), 0.0f);
  c.Set("BANK", std::string("@-45.5"));
  EXPECT_FLOAT_EQ(c.GetRotation(0), -45.5f);
  // The failed "@" form returns at once without trying the plain read, hence the single report
  // checked below.
  c.Set("BANK", std::string("@x"));
  EXPECT_FLOAT_EQ(c.GetRotation(9), 9.0f);
  EXPECT_EQ(_reports.size(), 1u);
}

TEST_F(ScriptCommandTest, AddStacksIntegersAndJoinsText) {
  ScriptCommand c(1, "x");
  c.Add("A", "10");
  c.Add("A", "5");
  EXPECT_EQ(c.Get("A"), "15");
  c.Set("B", std::string("a"));
  // "a" is not an integer, so the 5 is joined as text instead of added.
  c.Add("B", "5");
  EXPECT_EQ(c.Get("B"), "a+5");
}

TEST_F(ScriptCommandTest, NumberKeySetsSlot) {
  ScriptCommand c(1, "x");
  c.Set("NUMBER", std::string("3"));
  EXPECT_EQ(c.number, 3);
  EXPECT_EQ(c.Get("NUMBER"), "3");
  c.Set("NUMBER", std::string("three"));
  EXPECT_EQ(c.number, 3);
  EXPECT_EQ(c.Get("NUMBER"), "three");
  EXPECT_EQ(_reports.size(), 1u);
}

TEST_F(ScriptCommandTest, TypedReadsFallBackToDefaultWithOneReport) {
  ScriptCommand c(8, "bustshot X:abc");
  c.Set("X", std::string("abc"));
  // Upper case for the boolean and spaces around the float are both accepted.
  c.Set("B", std::string("TRUE"));
  c.Set("F", std::string(" 2.5 "));
  EXPECT_EQ(c.Get<int32_t>("X", 7), 7);
  ASSERT_EQ(_reports.size(), 1u);
  EXPECT_EQ(_reports[0].code, "[8] bustshot X:abc");
  EXPECT_TRUE(c.Get<bool>("B", false));
  EXPECT_FLOAT_EQ(c.Get<float>("F", 0), 2.5f);
  EXPECT_EQ(c.Get<std::string>("missing", "d"), "d");
  EXPECT_EQ(c.Get<int32_t>("missing", 4), 4);
  // Still the one report from "abc": reading a missing key is not an error.
  EXPECT_EQ(_reports.size(), 1u);
}

TEST_F(ScriptCommandTest, OrderPositionArrayAndUnset) {
  ScriptCommand c(1, "x");
  c.Set("ORDER", std::string("4"));
  EXPECT_EQ(c.GetOrder(9), 4);
  // A "change" command ignores its ORDER and keeps the order passed in.
  c.subAction = "change";
  EXPECT_EQ(c.GetOrder(9), 9);
  c.Set("X", std::string("-101"));
  // -101 * 0.5 is -50.5, which truncates to -50; rounding down would give -51.
  EXPECT_EQ(c.GetPosition("X", 5, 0.5f), -50);
  EXPECT_EQ(c.GetPosition("Y", 5, 0.5f), 5);
  c.Set("L", std::string("a,b,,c"));
  // The empty piece between the two commas is kept.
  EXPECT_EQ(*c.GetArray("L", U','), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_FALSE(c.GetArray("none", U',').has_value());
  EXPECT_TRUE(c.Unset("L"));
  EXPECT_FALSE(c.Unset("L"));
  EXPECT_FALSE(c.IsSet("L"));
}

TEST_F(ScriptCommandTest, SetFileListIndexesFilesAndSkipsMetadata) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("adv_files_" + std::to_string(::getpid()));
  fs::create_directories(root / "Adv" / "Bg");
  for (const char* f : {"Adv/Bg/room.png", "Adv/Bg/room.png.meta", "Adv/.DS_Store", "Adv/x.db"}) {
    std::ofstream(root / f) << "x";
  }
  const std::string oldPath = ScriptCommand::resourcesPath;
  // Set to root rather than root/Adv, so the indexed path below starts with "Adv/".
  ScriptCommand::resourcesPath = root.string();
  ScriptCommand::fileList.clear();
  ScriptCommand::SetFileList((root / "Adv").string());
  // Only room.png is left; the .meta, .DS_Store and .db files are skipped.
  EXPECT_EQ(ScriptCommand::fileList.size(), 1u);
  EXPECT_EQ(ScriptCommand::fileList["room"], "Adv/Bg/room");
  // Both statics outlive this test, so the list is emptied and the old path put back.
  ScriptCommand::fileList.clear();
  ScriptCommand::resourcesPath = oldPath;
  fs::remove_all(root);
}

TEST(SparseArrayTest, UnwrittenReadsDefaultAndClonesAreIndependent) {
  SparseArray<int> a;
  EXPECT_EQ(a[99], 0);
  // Reading index 99 above must not create an entry.
  EXPECT_EQ(a.Count(), 0u);
  // The two ends of the int32_t range and a negative index must all work as keys.
  a.Set(INT32_MIN, 1);
  a.Set(-5, 2);
  a.Set(INT32_MAX, 3);
  EXPECT_EQ(a[INT32_MIN], 1);
  EXPECT_EQ(a[-5], 2);
  EXPECT_EQ(a[INT32_MAX], 3);
  SparseArray<int> b = a.Clone();
  b.Set(-5, 9);
  EXPECT_EQ(a[-5], 2);
  EXPECT_EQ(b[-5], 9);
}

}  // namespace
}  // namespace adv
