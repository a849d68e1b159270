// The layout audit: a check on the live tree that every control a player can press now lies on
// the screen, is the first hit at its centre, and does something, by a persistent call where a
// layout's builder wired it (a run-time listener added while a layout was built is missing from
// its copies); and that no two rows copied from one template share a rectangle. A control
// behind a full-screen blocker (a dialog, the loading screen) is waiting, not faulty, and so is
// a row scrolled out of its viewport's mask (a control off the screen with no mask around it
// stays a fault; a scroll view whose viewport has no mask is one).
//
//   for (const auto& fault : engine::ui::AuditLayout({.displays = true})) ADD_FAILURE() << fault;
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/vector.h"

namespace engine::ui {

struct LayoutFault {
  std::string screen;  // the root the control belongs to
  std::string path;    // from that root, the root's name first
  std::string reason;
  friend bool operator==(const LayoutFault&, const LayoutFault&) = default;
};
std::ostream& operator<<(std::ostream& out, const LayoutFault& fault);

struct AuditOptions {
  // Also reports what shows nothing once the data is there: a shown text left empty or at an
  // unresolved binding template, a shown untinted picture with no sprite that is no control's,
  // and a blank control: a shown button or toggle that takes hits and has neither a caption nor
  // a picture on it or under it (a backdrop that spans the screen excepted).
  bool displays = false;
  // Displays meant to be blank: a node name, or the tail of a path ("Gauge", "Home/Gauge").
  std::vector<std::string> blank = {};
  // Also reports each animator that code asked for a parameter or a state it lacks
  // ("animator lacks: sets \"Open\""): the set or the wait changes nothing on the screen.
  bool animators = false;
};

// Audits the active roots of every loaded scene, the persistent scene's included.
std::vector<LayoutFault> AuditLayout(const AuditOptions& options = {});
// Audits the tree under one root.
std::vector<LayoutFault> AuditLayout(const Node& root, const AuditOptions& options = {});

// "Root/child/..." from the root.
std::string PathOf(const Node* node);
// The screen point at the centre of the node's rectangle (through its canvas's camera, if any).
Vector2 CentreOf(const Node& node);
// True when the node's rectangle lies wholly outside the screen (a panel parked off it); a node
// without a rectangle (drawn in the world) never is.
bool WhollyOffScreen(const Node& node);
// True when `hit` is `node`, inside it, or holds it (a hit on the graphic of the control the
// node belongs to).
bool HitBelongsTo(const Node* hit, const Node* node);
// Why a press at the node's centre does not reach it, "" when it does.
std::string WhyUnreachable(const Node* node);

}  // namespace engine::ui
