// What the story screen shows, against its golden files.
#include "app/screen_content_test_support.h"

namespace kavro::app::content {
namespace {

const std::vector<std::string> kStoryStates = {"StoryLine",   "StoryMenu",    "StoryOptions", "StoryChoice",
                                               "StoryChoiceHighlighted", "StoryBacklog", "StoryDialog"};

// The chapter's story stage read story-only to its end, as the main road does, stopping at each
// of its states.
void BuildStoryRoad() {
  ReachHome();
  // A slot's text and a speaker's English name are blank unless the script gives them.
  AddStoryLeg([](Road::Leg& leg, const std::string& name) {
    Capture(leg, name, "ADVScene", {"Slot/Text", "EnglishName"});
  });
}

TEST_F(ScreenContentTest, Story) { PlayAndCheck(BuildStoryRoad, kStoryStates); }

}  // namespace
}  // namespace kavro::app::content
