// A story presentation that does nothing but record: each call is logged with its arguments,
// and its callbacks run at once or when the test says. The story scene uses it (completing at
// once) until the real presentation exists; tests read its log.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "scenes/story/story_presentation.h"

namespace adv::manager {

class RecordingPresentation {
 public:
  RecordingPresentation();
  RecordingPresentation(const RecordingPresentation&) = delete;
  RecordingPresentation& operator=(const RecordingPresentation&) = delete;
  ~RecordingPresentation();

  StoryPresentation Bundle();
  // A message receiver that records what it is told.
  commands::IMessageReceiver* Receiver();

  // True (the default): callbacks run during the call. False: they wait in `pending`.
  bool completeAtOnce = true;
  std::vector<std::string> calls;
  struct Pending {
    std::string call;
    Callback callback;
  };
  std::deque<Pending> pending;

  // The tutorial overlay's hole: what it calls on a tap there, kept while it is shown.
  Callback maskHoleTap;
  bool maskHidesOnTap = false;
  // A tap in the hole (the overlay goes with it when shown with `hide`); false when none is shown.
  bool TapMaskHole();
  // Runs the oldest pending callback; false when none waits.
  bool FireNext();
  // Runs pending callbacks (also those queued meanwhile) until none is left.
  int FireAll();
  // Calls whose text starts with `prefix`.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
  bool Called(const std::string& call) const;
  void ClearCalls() { calls.clear(); }

  // State the controllers report, set by tests.
  bool messageActive = true;
  bool messageFinished = true;
  // A new message is completely typed at once (else it types until the test says).
  bool textTypedAtOnce = true;
  bool windowActive = false;
  float windowAlpha = 1;
  bool saveInstantSaveData = false;
  bool afterContinueText = false;
  bool movingByLastEvent = false;
  bool backlogShown = false;
  bool dialogShown = false;
  // The answer the story dialog gets: Yes (true) or No.
  bool dialogAnswerYes = true;
  int maxChooseCount = 7;
  std::string backgroundImage;
  std::string nameText;
  std::vector<std::pair<int, std::string>> choices;

  // The state of one portrait or sprite slot, as the commands left it.
  struct Slot {
    bool active = false;
    int posX = 0, posY = 0, lastScaleZ = 0;
    float lastRotation = 0, alpha = 1;
    int order = 0, flipType = 0;
    std::vector<std::string> textures;
    engine::Vector2 size{1, 1};
    // A route movement runs (tests end it).
    bool moving = false;
    // Asynchronous changes held for the next Execute.
    int held = 0;
  };
  // Slot state by key ("bust1", "sprite0").
  std::map<std::string, Slot> slots;
  Slot& SlotState(const std::string& key);
  // Ends the movie that plays: its end-of-movie stream fires.
  void EndMovie();

  void Record(std::string call, Callback callback = nullptr);

 private:
  struct Controllers;
  std::unique_ptr<Controllers> _controllers;
};

}  // namespace adv::manager
