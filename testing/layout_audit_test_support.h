// The layout audit at a fixture's settle step: every fault in the live tree fails the test that
// shows it, named by screen, control path and reason.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/layout.h"
#include "engine/ui/layout_audit.h"

namespace kavro::testing {

inline std::string FaultText(const engine::ui::LayoutFault& fault) {
  std::ostringstream text;
  text << fault;
  return text.str();
}

// The faults of the live tree.
inline std::vector<std::string> LayoutFaults(const engine::ui::AuditOptions& options = {}) {
  std::vector<std::string> out;
  // What the next frame lays out is what the player sees.
  engine::ui::LayoutRebuilder::RebuildMarked();
  for (const engine::ui::LayoutFault& fault : engine::ui::AuditLayout(options)) out.push_back(FaultText(fault));
  return out;
}

// Fails the running test once for each fault.
inline void ExpectSoundLayout(const engine::ui::AuditOptions& options = {}) {
  for (const std::string& fault : LayoutFaults(options)) ADD_FAILURE() << "layout audit: " << fault;
}

}  // namespace kavro::testing
