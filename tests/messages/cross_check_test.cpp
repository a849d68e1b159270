// Our message classes against protoc's own codec, run as a subprocess.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kavro/types/rpc.msg.h"
#include "kavro_test.msg.h"
#include "messages/message.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, with no error raised, so callers for whom
// that matters must check for emptiness themselves.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces what the file held. The stream closes on return, so a command started afterwards sees
// all of the data.
void WriteAll(const fs::path& p, const std::string& data) {
  std::ofstream out(p, std::ios::binary);
  out << data;
}

// The status is the exit code, or -1 when the pipe could not be opened or the shell did not exit
// normally.
struct Outcome {
  int status;
  std::string out;
};

// Drains the pipe to its end before pclose waits for the child, since a child with more output
// than the pipe holds would otherwise block. Only standard output is captured, so a command that
// needs its error text in the result adds 2>&1 itself.
Outcome Shell(const std::string& command) {
  Outcome r{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
  int status = pclose(pipe);
  // WEXITSTATUS means something only after a normal exit.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The quotes keep spaces and shell characters in a path from splitting the command. The path must
// hold no single quote of its own.
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Gives each test a scratch directory and the helpers that run protoc and list the fixtures.
class CrossCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The environment wins over the paths compiled in, so the same binary can be pointed at
    // another tree.
    const char* bin = std::getenv("KAVRO_BINARY_DIR");
    const char* src = std::getenv("KAVRO_SOURCE_DIR");
    if (!bin) bin = KAVRO_TEST_BINARY_DIR;
    if (!src) src = KAVRO_TEST_SOURCE_DIR;
    _bin = bin;
    _src = src;
    // The process id keeps test processes running side by side out of each other's files.
    _tmp = fs::temp_directory_path() / ("kavro_cross_" + std::to_string(::getpid()));
    fs::create_directories(_tmp);
  }
  void TearDown() override {
    // With an error_code, a failed removal is ignored and does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(_tmp, ec);
  }

  // Mode is encode or decode, and protoFile is found relative to protoRoot. Input and output pass
  // through two files in the scratch directory that each call overwrites, so the result is
  // returned by value. Error output goes into the same file as the result, which puts protoc's
  // complaint in the failure message. A nonzero exit fails the test even if the caller asks for
  // the status.
  std::string Protoc(const std::string& mode, const std::string& type, const fs::path& protoRoot,
                     const std::string& protoFile, const std::string& input, int* status = nullptr) {
    fs::path in = _tmp / "in", out = _tmp / "out";
    WriteAll(in, input);
    Outcome r = Shell(std::string(KAVRO_PROTOC_PATH) + " --" + mode + "=" + type + " -I" + Quote(protoRoot) + " -I" +
                  Quote(KAVRO_PROTOBUF_INCLUDE) + " " + protoFile + " < " + Quote(in) + " > " + Quote(out) + " 2>&1");
    if (status) *status = r.status;
    EXPECT_EQ(r.status, 0) << ReadAll(out);
    return ReadAll(out);
  }

  // Reads pairs of name and type separated by whitespace. A missing manifest gives an empty list.
  std::vector<std::pair<std::string, std::string>> Fixtures() {
    std::vector<std::pair<std::string, std::string>> list;
    std::ifstream in(_bin / "tests/fixtures/manifest.txt");
    std::string name, type;
    while (in >> name >> type) list.emplace_back(name, type);
    return list;
  }

  fs::path _bin, _src, _tmp;
};

TEST_F(CrossCheckTest, FixturesParseAndWriteBackTheSameBytes) {
  auto fixtures = Fixtures();
  // Without this a missing manifest would pass, as the loop would have nothing to do.
  ASSERT_FALSE(fixtures.empty());
  for (const auto& [name, type] : fixtures) {
    std::string bytes = ReadAll(_bin / "tests/fixtures" / (name + ".bin"));
    // Also catches a fixture listed in the manifest whose file is absent, because ReadAll returns
    // an empty string for it.
    ASSERT_FALSE(bytes.empty()) << name;
    auto factory = kavro::messages::Registry::Find(type);
    ASSERT_NE(factory, nullptr) << type;
    auto message = factory();
    message->MergeFromBytes(bytes);
    std::string ours = message->ToBytes();
    // The two protoc runs are spent only on a mismatch. Their texts can still agree when just the
    // encoding differs, so the byte comparison below is what decides.
    if (ours != bytes) {
      // Say where, in protoc's own words.
      EXPECT_EQ(Protoc("decode", type, _src / "proto", "kavro/api.proto", ours),
                Protoc("decode", type, _src / "proto", "kavro/api.proto", bytes))
          << name;
    }
    EXPECT_EQ(ours, bytes) << name;
    auto copy = message->CloneMessage();
    EXPECT_TRUE(copy->EqualsMessage(*message)) << name;
    EXPECT_EQ(copy->GetHashCode(), message->GetHashCode()) << name;
  }
}

// Map entries stay out of these cases where key or value is empty: we leave the empty part out
// of the entry, protoc writes it.
TEST_F(CrossCheckTest, EdgeValuesAgreeWithProtoc) {
  // Each pair is a message type and its text form. The numbers sit at their limits: -2^63, 2^32-1,
  // 2^64-1 and 2^31-1. Empty parts such as child {}, rows {} and the "" in names must survive as
  // present, because dropping one would change the bytes.
  const std::pair<const char*, const char*> cases[] = {
      {"kavro.test.Scalars",
       "i32: -1 i64: -9223372036854775808 flag: true ratio: -1.5 name: \"日本語\" data: \"\\000\\377\" tag: TAG_TYPE_NEGATIVE "
       "u32: 4294967295 u64: 18446744073709551615 dbl: 1e300 params_value_level2: 2147483647"},
      {"kavro.test.Scalars", "ratio: nan tag: 12345"},
      {"kavro.test.Lists", "ids: [-1, 0, 1] big: [5] tags: [TAG_TYPE_FACTION_ALL, 77] names: [\"\", \"a\"] rows {} rows { i32: 1 } "
                           "ratios: [0.25] flags: [true, false]"},
      {"kavro.test.Holder", "child {} time { seconds: -1 nanos: 5 } guild { } items { key: \"k\" value: \"v\" } next { next { guild { value: -3 } } }"},
      {"kavro.test.ChangeAttribute", "id: [1, -1] lock: LOCK_STATUS_UNLOCKED"},
      {"kavro.test.Choice", "row {} after: 1"},
  };
  fs::path root = _src / "messages/testdata";
  for (const auto& [type, text] : cases) {
    std::string bytes = Protoc("encode", type, root, "kavro_test.proto", text);
    std::shared_ptr<kavro::messages::Message> m;
    // The class is picked by hand here, not through the registry, so a case with a new type needs
    // its own line or the assertion below stops the test.
    if (std::string(type) == "kavro.test.Scalars") m = std::make_shared<kavro::test::Scalars>();
    if (std::string(type) == "kavro.test.Lists") m = std::make_shared<kavro::test::Lists>();
    if (std::string(type) == "kavro.test.Holder") m = std::make_shared<kavro::test::Holder>();
    if (std::string(type) == "kavro.test.ChangeAttribute") m = std::make_shared<kavro::test::ChangeAttribute>();
    if (std::string(type) == "kavro.test.Choice") m = std::make_shared<kavro::test::Choice>();
    ASSERT_NE(m, nullptr);
    m->MergeFromBytes(bytes);
    EXPECT_EQ(m->ToBytes(), bytes) << text;
  }
}

TEST_F(CrossCheckTest, WhatWeWriteProtocReadsBack) {
  kavro::api::types::ChangeAttribute c;
  c.Id() = {5, -2};
  // LockStatus{} is the value 0, yet the expected text contains it: lock belongs to a oneof, where
  // being set counts and not the value.
  c.SetLock(kavro::api::types::user::LockStatus{});
  std::string text = Protoc("decode", "kavro.api.types.ChangeAttribute", _src / "proto", "kavro/api.proto", c.ToBytes());
  EXPECT_EQ(text, "id: 5\nid: -2\nlock: LOCK_STATUS_UNLOCKED\n");
}

// With --write the tool must give back the input bytes, and without it a text that starts with a
// brace. Three kinds of bad call must then exit with 1: broken data, an unknown type and no type
// at all.
TEST_F(CrossCheckTest, KavroMsgRoundTripsAndFailsCleanly) {
  for (const auto& [name, type] : Fixtures()) {
    fs::path in = _bin / "tests/fixtures" / (name + ".bin");
    fs::path out = _tmp / "written.bin";
    Outcome w = Shell(std::string(KAVRO_MSG_PATH) + " --write " + type + " < " + Quote(in) + " > " + Quote(out));
    EXPECT_EQ(w.status, 0) << name;
    EXPECT_EQ(ReadAll(out), ReadAll(in)) << name;
    Outcome j = Shell(std::string(KAVRO_MSG_PATH) + " " + type + " < " + Quote(in));
    EXPECT_EQ(j.status, 0) << name;
    EXPECT_EQ(j.out.substr(0, 2), "{ ") << name;
  }
  fs::path bad = _tmp / "bad.bin";
  // 0x0A is field 1 with a length, and 0x05 promises five bytes that never follow, so parsing must
  // fail.
  WriteAll(bad, std::string("\x0A\x05", 2));
  EXPECT_EQ(Shell(std::string(KAVRO_MSG_PATH) + " kavro.api.types.master.All < " + Quote(bad) + " 2>/dev/null").status, 1);
  EXPECT_EQ(Shell(std::string(KAVRO_MSG_PATH) + " no.such.Type < " + Quote(bad) + " 2>/dev/null").status, 1);
  EXPECT_EQ(Shell(std::string(KAVRO_MSG_PATH) + " 2>/dev/null < /dev/null").status, 1);
}

TEST_F(CrossCheckTest, ToolsAnswerHelpWithTheirUsage) {
  for (const auto& [tool, path] : {std::pair<std::string, std::string>{"kavro-msg", KAVRO_MSG_PATH},
                                   {"kavro-devserver", (_bin / "tools/devserver/kavro-devserver").string()}}) {
    // Empty standard input keeps a tool that reads it from waiting.
    Outcome r = Shell(Quote(path) + " --help < /dev/null");
    EXPECT_EQ(r.status, 0) << tool;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The usage has to arrive on standard output, the only stream captured here.
    EXPECT_EQ(r.out.rfind("usage: " + tool + " ", 0), 0u) << tool << ": " << r.out;
  }
}

}  // namespace

namespace {

// The generator refuses hand-written members it would clash with, and declarations kept outside
// the message layer.
TEST_F(CrossCheckTest, GeneratorRefusesClashingOrMisplacedHandWrittenMembers) {
  // The include is used twice: as the path of the fragment below the scratch directory and as the
  // header named in partials.txt.
  struct Case {
    const char* name;
    std::string include;
    std::string fragment;
    std::string error;  // empty: generates
  };
  // Only declarations may count as clashes. The third case names NotificationCount in a comment
  // and in a call, and must still generate.
  const std::vector<Case> cases = {
      {"a declared accessor name", "messages/row.h", " public:\n  int32_t NotificationCount() const;\n",
       "kavro.clash.Row.notification_count: the generated member NotificationCount clashes with a hand-written member"},
      {"a declared setter name", "messages/row.h", " public:\n  void SetNotificationCount(int32_t v);\n",
       "the generated member SetNotificationCount clashes"},
      {"a call inside a body", "messages/row.h",
       " public:\n  // NotificationCount() doubled\n  int32_t Twice() const { return NotificationCount() * 2; }\n", ""},
      {"a header above the message layer", "data/row.h", " public:\n  int32_t Twice() const;\n",
       "include=data/row.h is outside messages/"},
  };
  WriteAll(_tmp / "clash.proto", "syntax = \"proto3\";\npackage kavro.clash;\nmessage Row { int32 notification_count = 1; }\n");
  for (const Case& c : cases) {
    fs::create_directories((_tmp / c.include).parent_path());
    WriteAll(_tmp / c.include, c.fragment);
    WriteAll(_tmp / "partials.txt", "kavro.clash.Row include=" + c.include + "\n");
    // protoc does not create its output directory, so it must exist before the run.
    fs::create_directories(_tmp / "gen");
    // The plugin option ties the name kavro to the binary, which makes --kavro_out work.
    // Parameters stand before the colon and the output directory after it.
    Outcome r = Shell(std::string(KAVRO_PROTOC_PATH) + " --plugin=protoc-gen-kavro=" + KAVRO_PLUGIN_PATH +
                      " '--kavro_out=root=" + _tmp.string() + ",partials=" + (_tmp / "partials.txt").string() +
                      ":" + (_tmp / "gen").string() + "' -I" + Quote(_tmp) + " clash.proto 2>&1");
    if (c.error.empty()) {
      EXPECT_EQ(r.status, 0) << c.name << ": " << r.out;
    } else {
      EXPECT_NE(r.status, 0) << c.name;
      // The exit code alone could come from some other failure, so the message is checked too.
      EXPECT_NE(r.out.find(c.error), std::string::npos) << c.name << ": " << r.out;
    }
  }
}

}  // namespace
