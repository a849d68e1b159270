// What the story manager drives of the story presentation (message window, name plate,
// background, portraits, choices, overlays, backlog, menu). The presentation itself is built
// elsewhere; the manager reaches it only through these controllers. Every `onNext` is run by
// the controller when its work is done, possibly later.
#pragma once

#include "scenes/story/background_controller.h"
#include "scenes/story/bustshot_controllers.h"
#include "scenes/story/message_window_controllers.h"
#include "scenes/story/screen_effect_controllers.h"
#include "scenes/story/story_scene_controllers.h"

namespace adv::manager {

// The controllers of one story scene. Any may be missing; the manager then skips what it
// would have asked of it.
struct StoryPresentation {
  IBackgroundController* background = nullptr;
  IWindowManager* window = nullptr;
  IBustshotManager* bustshots = nullptr;
  IChooseManager* choices = nullptr;
  ISystemOverlay* systemOverlay = nullptr;
  IFilmController* film = nullptr;
  IBacklogController* backlog = nullptr;
  ITutorialMask* tutorialMask = nullptr;
  IStoryScene* scene = nullptr;
  IZoomController* zoom = nullptr;
  ITelopController* telop = nullptr;
  IVideoController* video = nullptr;
  IDialogController* dialog = nullptr;
};

}  // namespace adv::manager
