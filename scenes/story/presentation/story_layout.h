// Layouts of the story's text pieces, built in code: the message window with a name plate and a
// message text per message mode, and the backlog panel with its scroll list and templates.
// Screens outside stories build the window alone.
#pragma once

#include <vector>

#include "engine/core/node.h"
#include "engine/ui/controls.h"
#include "scenes/story/presentation/backlog_controller.h"
#include "scenes/story/presentation/backlog_scroll_controller.h"
#include "scenes/story/presentation/bustshot_manager.h"
#include "scenes/story/presentation/message_controller.h"
#include "scenes/story/presentation/name_controller.h"
#include "scenes/story/presentation/video_controller.h"
#include "scenes/story/presentation/window_manager.h"

namespace adv {

struct MessageWindowLayout {
  WindowManager* window = nullptr;
  std::vector<MessageController*> texts;
  std::vector<NameController*> plates;
};

// The number of message modes a story window lays out (0 to 4).
inline constexpr int kMessageModes = 5;

// Builds the window under `parent`; components wake when `parent` is active.
MessageWindowLayout BuildMessageWindow(engine::Node* parent, int modes = kMessageModes);
// A window outside stories has no frame pictures: its frames and name plates are plain panels.
void PlainPanels(const MessageWindowLayout& window, engine::Color color = {0.05f, 0.08f, 0.15f, 0.85f});

struct BacklogLayout {
  BacklogController* panel = nullptr;
  BacklogScrollController* list = nullptr;
  engine::ui::ScrollRect* view = nullptr;
};

// Builds the panel and its measuring area under `parent`. The panel is left shown so that it
// registers when `parent` activates; hide it then.
BacklogLayout BuildBacklog(engine::Node* parent);

// The slots a story stage lays out.
inline constexpr int kPortraitSlots = 10;
inline constexpr int kSpriteSlots = 10;

// The sprite layer and, over it, the portrait layer under `stage`, each slot in a holder the
// size of `stage`; the manager sits on the portrait layer. Slots hide themselves on their first
// frame.
BustshotManager* BuildBustshots(engine::Node* stage, int portraits = kPortraitSlots, int sprites = kSpriteSlots);

// The movie under `parent`, inactive until it plays: the player, its image and sound on one
// object and over the image the input area that takes every tap while a movie plays.
VideoController* BuildMovie(engine::Node* parent);

}  // namespace adv
