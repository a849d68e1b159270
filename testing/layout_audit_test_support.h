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

// The dialogs whose layouts still wire their buttons at run time (the dialog box's Initialize
// called by a builder); each leaves the list once its builder wires it by persistent calls.
inline const std::vector<std::string>& RunTimeWiredDialogs() {
  static const std::vector<std::string> names = {
      "AdditionalDataDeleteDialog", "AdmiralLimitDialog", "AllDataDeleteDialog", "BirthdayDialog",
      "BlueprintLimit",             "DoNotReceiveDialog", "DockFast",            "FastBuilding",
      "FavoriteDialog",             "FriendLimit",        "FriendLimitDialog",   "GameOptionDialog",
      "IdDialog",                   "InformationDialog",  "ItemCountSelectDialog", "LackTicket",
      "MaterialLimit",              "NormalBadgeDialog",  "PasswordDialog",      "ReceiveAllDialog",
      "SearchFriendDialog",         "ShipBuildingDetailDialog", "SimpleDialog"};
  return names;
}

// The faults of the live tree.
inline std::vector<std::string> LayoutFaults(const engine::ui::AuditOptions& options = {}) {
  std::vector<std::string> out;
  // What the next frame lays out is what the player sees.
  engine::ui::LayoutRebuilder::RebuildMarked();
  engine::ui::AuditOptions audited = options;
  audited.runTimeWired.insert(audited.runTimeWired.end(), RunTimeWiredDialogs().begin(), RunTimeWiredDialogs().end());
  for (const engine::ui::LayoutFault& fault : engine::ui::AuditLayout(audited)) out.push_back(FaultText(fault));
  return out;
}

// Fails the running test once for each fault.
inline void ExpectSoundLayout(const engine::ui::AuditOptions& options = {}) {
  for (const std::string& fault : LayoutFaults(options)) ADD_FAILURE() << "layout audit: " << fault;
}

}  // namespace kavro::testing
