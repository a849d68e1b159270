// Replays the seed inputs and the once-failing inputs of a fuzz target in a normal test:
// fuzz/corpus/<target>/ and fuzz/regressions/<target>/ below the source root.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace kavro::testing {

inline std::filesystem::path FuzzFolder() {
  const char* root = std::getenv("KAVRO_SOURCE_DIR");
  return std::filesystem::path(root ? root : ".") / "fuzz";
}

// The bytes of one saved input, e.g. "regressions/png_fuzz/huge"; empty when it is missing.
inline std::string FuzzInput(const std::string& path) {
  std::ifstream in(FuzzFolder() / path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs `run` on every saved input of `target`; answers how many ran.
template <class F>
int ReplayFuzzInputs(const std::string& target, F run) {
  const std::filesystem::path fuzz = FuzzFolder();
  int count = 0;
  for (const char* kind : {"corpus", "regressions"}) {
    const auto dir = fuzz / kind / target;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      SCOPED_TRACE(entry.path().string());
      run(bytes);
      ++count;
    }
  }
  return count;
}

}  // namespace kavro::testing
