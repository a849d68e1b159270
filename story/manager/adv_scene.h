// The story scene "ADVScene": the story manager with its input surface, the character tables
// and a presentation. Until the story's own presentation exists, the scene carries one that
// records each call and completes it at once, so stories run to their end.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "story/manager/recording_presentation.h"

namespace adv::manager {

class ADVManager;

class ADVScene : public engine::Component {
 public:
  static constexpr const char* kSceneName = "ADVScene";

  std::unique_ptr<RecordingPresentation> presentation = std::make_unique<RecordingPresentation>();
  ADVManager* manager = nullptr;

  // Registers the scene's layout under "ADVScene" (replacing an earlier one).
  static void Register();
};

}  // namespace adv::manager
