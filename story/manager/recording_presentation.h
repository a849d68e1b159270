// A story presentation that does nothing but record: each call is logged with its arguments,
// and its callbacks run at once or when the test says. The story scene uses it (completing at
// once) until the real presentation exists; tests read its log.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "story/manager/story_presentation.h"

namespace adv::manager {

class RecordingPresentation {
 public:
  RecordingPresentation();
  RecordingPresentation(const RecordingPresentation&) = delete;
  RecordingPresentation& operator=(const RecordingPresentation&) = delete;
  ~RecordingPresentation();

  StoryPresentation Bundle();

  // True (the default): callbacks run during the call. False: they wait in `pending`.
  bool completeAtOnce = true;
  std::vector<std::string> calls;
  struct Pending {
    std::string call;
    Callback callback;
  };
  std::deque<Pending> pending;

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
  bool windowActive = false;
  float windowAlpha = 1;
  bool saveInstantSaveData = false;
  bool afterContinueText = false;
  bool movingByLastEvent = false;
  bool backlogShown = false;
  bool dialogShown = false;
  int maxChooseCount = 7;
  std::string backgroundImage;
  std::vector<std::pair<int, std::string>> choices;

  void Record(std::string call, Callback callback = nullptr);

 private:
  struct Controllers;
  std::unique_ptr<Controllers> _controllers;
};

}  // namespace adv::manager
