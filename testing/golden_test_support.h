// Golden files: a test's text compared with a file kept beside the test. A difference fails the
// test with the lines removed (-) and added (+); KAVRO_UPDATE_GOLDEN=1 rewrites the files for
// review instead.
//
//   kavro::testing::ExpectGolden("app/golden/Shop.txt", engine::ui::DumpScene("Shop"));
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kavro::testing {

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A line diff of two texts (longest common subsequence): "-" lines only in `expected`, "+" lines
// only in `actual`, "  " the lines around them.
inline std::string LineDiff(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> a = SplitLines(expected);
  const std::vector<std::string> b = SplitLines(actual);
  std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (std::size_t i = a.size(); i-- > 0;) {
    for (std::size_t j = b.size(); j-- > 0;)
      common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  }
  std::string out;
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      out += "  " + a[i] + "\n";
      ++i, ++j;
    } else if (j < b.size() && (i == a.size() || common[i][j + 1] >= common[i + 1][j])) {
      out += "+ " + b[j++] + "\n";
    } else {
      out += "- " + a[i++] + "\n";
    }
  }
  return out;
}

// Replaces what changes from run to run (a clock, an id) before the comparison.
using GoldenMask = std::pair<std::regex, std::string>;
inline std::string Masked(std::string text, const std::vector<GoldenMask>& masks) {
  for (const auto& [pattern, replacement] : masks) text = std::regex_replace(text, pattern, replacement);
  return text;
}

// `relative` is the golden file's path from the source folder.
inline void ExpectGolden(const std::string& relative, const std::string& actual, const std::vector<GoldenMask>& masks = {}) {
  const char* root = std::getenv("KAVRO_SOURCE_DIR");
  const std::filesystem::path file = std::filesystem::path(root ? root : ".") / relative;
  const std::string text = Masked(actual, masks);
  if (const char* update = std::getenv("KAVRO_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "no golden file " << relative << " (KAVRO_UPDATE_GOLDEN=1 writes it); the text:\n" << text;
    return;
  }
  std::stringstream golden;
  golden << in.rdbuf();
  if (golden.str() != text) ADD_FAILURE() << relative << " differs (- golden, + now):\n" << LineDiff(golden.str(), text);
}

}  // namespace kavro::testing
