// The layout audit at a fixture's settle step: every fault in the live tree fails the test that
// shows it, named by screen, control path and reason, unless testing/known_layout_faults.txt
// lists it (one "screen: path: reason" a line, or a shorter prefix of one; the list shrinks to
// nothing as the layouts are mended).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/layout.h"
#include "engine/ui/layout_audit.h"

namespace kavro::testing {

inline const std::vector<std::string>& KnownLayoutFaults() {
  static const std::vector<std::string> known = [] {
    std::vector<std::string> out;
    const char* root = std::getenv("KAVRO_SOURCE_DIR");
    std::ifstream in(std::filesystem::path(root ? root : ".") / "testing" / "known_layout_faults.txt");
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.front() != '#') out.push_back(line);
    }
    return out;
  }();
  return known;
}

// KAVRO_KNOWN_FAULTS_SEEN names a file that gets each known line a test still meets, so the
// lines no test meets any more can be deleted.
inline bool IsKnownLayoutFault(const std::string& text) {
  for (const std::string& k : KnownLayoutFaults()) {
    if (!text.starts_with(k)) continue;
    if (const char* seen = std::getenv("KAVRO_KNOWN_FAULTS_SEEN")) std::ofstream(seen, std::ios::app) << k << "\n";
    return true;
  }
  return false;
}

inline std::string FaultText(const engine::ui::LayoutFault& fault) {
  std::ostringstream text;
  text << fault;
  return text.str();
}

// The faults of the live tree that the known list does not name.
inline std::vector<std::string> NewLayoutFaults(const engine::ui::AuditOptions& options = {}) {
  std::vector<std::string> out;
  // What the next frame lays out is what the player sees.
  engine::ui::LayoutRebuilder::RebuildMarked();
  for (const engine::ui::LayoutFault& fault : engine::ui::AuditLayout(options)) {
    const std::string text = FaultText(fault);
    if (!IsKnownLayoutFault(text)) out.push_back(text);
  }
  return out;
}

// Fails the running test once for each new fault.
inline void ExpectSoundLayout(const engine::ui::AuditOptions& options = {}) {
  for (const std::string& fault : NewLayoutFaults(options)) ADD_FAILURE() << "layout audit: " << fault;
}

}  // namespace kavro::testing
