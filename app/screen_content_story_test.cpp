// What the story screen shows, against its golden files.
#include "app/screen_content_test_support.h"

namespace kavro::app::content {
namespace {

// The chapter's story stage read story-only to its end, as the main road does.
void BuildStoryRoad() {
  ReachHome();
  AddStoryLeg();
}

TEST_F(ScreenContentTest, Story) { PlayAndCheck(BuildStoryRoad, {}); }

}  // namespace
}  // namespace kavro::app::content
