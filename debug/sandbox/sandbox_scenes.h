// The developer sandbox scenes, each opened by its name with `--scene`: "MemoryTest",
// "UIEngineTest", "TestData", "ScrollRepeaterTest", "EventTest", "ChangeAnimationClip",
// "MoveOnceTest", "MoveTest" and "TimelineTest".
#pragma once

#include "engine/timeline/timeline_asset.h"
#include "framework/scene_behaviour.h"

namespace kavro::sandbox {

// The screen behaviour of the scenes whose parts are plain behaviours.
class SandboxScene : public engine::CloneableComponent<SandboxScene, core::SceneBehaviour> {};

inline constexpr int kMoveTestImages = 100;

// The timeline of "TimelineTest": a track with the test clip from 0 to `clipEnd` seconds
// showing `message` in the text element named "Text", and a control track over the node named
// "Interaction".
engine::timeline::TimelineAssetPtr BuildTestTimeline(const char* message, double clipEnd);

// Registers every sandbox scene that is not registered yet.
void RegisterSandboxScenes();

}  // namespace kavro::sandbox
