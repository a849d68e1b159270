// Replays every input the fuzz targets once failed on (story/testdata/<target>/).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "story/fuzz_entry.h"

namespace adv {
namespace {

// Without the environment variable the path is relative, so the test then has to run from the
// source root.
std::filesystem::path TestData() {
  const char* root = std::getenv("KAVRO_SOURCE_DIR");
  return std::filesystem::path(root ? root : ".") / "story" / "testdata";
}

// Returns how many files were run; a missing folder counts as 0 and is no failure by itself. The
// trace names the input when a check fails inside run.
template <typename F>
int ReplayAll(const std::string& folder, F run) {
  int count = 0;
  const auto dir = TestData() / folder;
  if (!std::filesystem::exists(dir)) return 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    SCOPED_TRACE(entry.path().filename().string());
    run(buffer.str());
    ++count;
  }
  return count;
}

TEST(FuzzRegressionTest, SavedInputsRunCleanly) {
  // The sum is tested, so a single absent folder passes but finding no input at all fails. The
  // save_format inputs serve the flag formula target as well.
  EXPECT_GT(ReplayAll("filter_compiler", fuzz::RunFilterCompiler) +
                ReplayAll("script_parser", fuzz::RunScriptParser) +
                ReplayAll("save_format", [](const std::string& bytes) {
                  fuzz::RunSaveFormat(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
                  fuzz::RunFlagFormula(bytes);
                }),
            0);
}

TEST(FuzzRegressionTest, LoneOpenBracketDoesNotCompile) {
  // RunFilterCompiler() catches just this exception type from the compiler.
  EXPECT_THROW(tessalin::FilterCompiler::Parse("(\n\n\n"), std::invalid_argument);
  EXPECT_FALSE(ConditionEvaluator::Evaluate("(", FlagLookup()).value.has_value());
}

}  // namespace
}  // namespace adv
