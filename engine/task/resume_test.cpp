/*
 * Walks the source tree named by an environment variable and lists the C++ files outside
 * engine/task whose text contains a member call to resume(). The match is purely textual, so such
 * a call quoted in a comment or string counts too.
 */
#include "engine/task/resume.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// Every suspended coroutine is resumed through detail::Resume: a resume() call anywhere but
// engine/task would bypass the hand-over queue and the owner rules.
TEST(ResumeTest, NoCodeOutsideTheTaskRuntimeResumesACoroutine) {
  const char* root = std::getenv("KAVRO_SOURCE_DIR");
  if (root == nullptr) GTEST_SKIP() << "KAVRO_SOURCE_DIR is not set";
  namespace fs = std::filesystem;
  const fs::path source(root);
  std::vector<std::string> offenders;
  for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& path = it->path();
    const std::string name = path.filename().string();
    // Build output and dot directories are pruned. The recursion must be disabled before the loop
    // increments the iterator, since the increment is what descends.
    if (it->is_directory() && (name == "build" || name.starts_with("."))) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = path.extension().string();
    if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".cc")) continue;
    // The generic form uses forward slashes on every platform, which the prefix test below relies
    // on.
    const std::string relative = fs::relative(path, source).generic_string();
    if (relative.starts_with("engine/task/")) continue;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    if (content.find(".resume()") != std::string::npos || content.find("->resume()") != std::string::npos) {
      offenders.push_back(relative);
    }
  }
  EXPECT_TRUE(offenders.empty()) << "resume() called in " << ::testing::PrintToString(offenders);
}

}  // namespace
}  // namespace engine
