// The message command: one line of dialogue shown in the message window, marked as read,
// entered in the backlog, and waited on by tap, auto mode or skip mode.
#pragma once

#include <optional>
#include <string>

#include "framework/observable.h"
#include "scenes/story/command.h"

namespace adv::commands {

class Message : public ICommand {
 public:
  void Call(const CommandPtr& command, std::function<void()> next, int skip) override;
};

// The auto mode's decision for one shown message, evaluated once per frame. The stages pass in
// order: the voice has ended, the wait after it, the text is complete and the base wait has
// passed, the auto-click wait, auto mode on. The two timed ends are fixed when first reached.
class AutoAdvance {
 public:
  // `waitTime` is the base wait; with voices the after-voice wait replaces it; an auto-click
  // wait (>= 0) replaces both.
  AutoAdvance(float start, float waitTime, bool hasVoices, float waitAfterVoice, float autoClickWait);

  struct Frame {
    float now = 0;
    bool voicePlaying = false;
    bool textFinished = true;
    // Auto mode is on and the story manager active.
    bool autoOn = true;
  };
  // True once every stage has passed.
  bool Ready(const Frame& frame);

 private:
  float _start;
  float _waitTime;
  bool _hasVoices;
  bool _afterVoiceArmed;
  float _waitAfterVoice;
  bool _autoClickArmed;
  float _autoClickWait;
  std::optional<float> _afterVoiceEnd;
  std::optional<float> _autoClickEnd;
};

// The end of a command's wait on several sources: the first to fire finishes it once and
// disposes the others.
struct CommandWait {
  bool done = false;
  core::Disposable taps;
  core::Disposable frames;
  std::function<void()> finish;
  void Finish() {
    if (done) return;
    done = true;
    taps.Dispose();
    frames.Dispose();
    auto f = std::move(finish);
    if (f) f();
  }
};

// The waits of a shown text (messages and captions). `finish` runs once.
// After `frames` frame updates of the manager.
void FinishAfterFrames(manager::ADVManager* manager, int frames, std::function<void()> finish);
// On the first tap that passes the message controller, or the first frame on which
// `condition` holds (none: taps only). The click observer holds the wait as its click event.
void FinishOnTapOr(manager::ADVManager* manager, std::function<bool()> condition, std::function<void()> finish);
// The auto mode's per-frame condition for `rawText`, started now.
std::function<bool()> AutoAdvanceCondition(manager::ADVManager* manager, const std::string& rawText, bool hasVoices,
                                           float autoClickWait);

}  // namespace adv::commands
