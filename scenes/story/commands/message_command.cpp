/*
 * Shows one message and decides how the script gets past it. Message::Call settles the read mark,
 * the speaker and the text, hands them to the window and then picks one wait: none, a number of
 * frames, a tap, or a tap combined with a per-frame condition. Auto mode supplies such a condition
 * through AutoAdvance, which keeps its timers between frames. The waits share a CommandWait, so
 * whichever source fires first runs the finish step and ends the others.
 */
#include "scenes/story/commands/message_command.h"

#include <algorithm>

#include "engine/loop/time.h"
#include "framework/observable_extension.h"
#include "framework/sound_manager.h"
#include "framework/user_settings_manager.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/click_observer.h"
#include "scenes/story/commands/flag_commands.h"
#include "scenes/story/commands/message_markup.h"

namespace adv::commands {
namespace {

using extensions::ObservableExtension;
using manager::ADVManager;

// The longest clip among the voice channels that hold one of `voices`.
float VoiceTime(const std::vector<std::string>& voices) {
  // Stays 0 without a sound manager, without voices, or when no matching channel has a clip; clips
  // of 2.1 and 3.4 seconds give 3.4.
  float longest = 0;
  if (!core::SoundManager::Instance || voices.empty()) return longest;
  for (core::SoundController* channel : core::SoundManager::GetVoices()) {
    const auto& name = channel->GetSoundState().FileName;
    if (std::find(voices.begin(), voices.end(), name) == voices.end()) continue;
    if (channel->audioSource && channel->audioSource->clip) {
      longest = std::max(longest, channel->audioSource->clip->Length());
    }
  }
  return longest;
}

}  // namespace

AutoAdvance::AutoAdvance(float start, float waitTime, bool hasVoices, float waitAfterVoice, float autoClickWait)
    : _start(start),
      _waitTime(waitTime),
      _hasVoices(hasVoices),
      _afterVoiceArmed(hasVoices),
      _waitAfterVoice(waitAfterVoice),
      _autoClickArmed(autoClickWait >= 0),
      _autoClickWait(autoClickWait) {
  // The waits override one another in this order. With a base wait of 5, voices and an auto-click
  // wait of 1.5, the base drops to 0, the after-voice wait is disarmed and 1.5 remains.
  // `_hasVoices` stays set, so a playing voice still holds the first stage.
  if (_hasVoices) _waitTime = 0;
  if (_autoClickArmed) {
    _afterVoiceArmed = false;
    _waitTime = 0;
  }
}

bool AutoAdvance::Ready(const Frame& f) {
  if (f.voicePlaying && _hasVoices) return false;
  // A disarmed wait gets the end 0, which has already passed. An armed one is fixed once: a voice
  // that ends at 3 with a wait of 0.5 gives 3.5, and later frames do not push it back.
  if (!_afterVoiceEnd) _afterVoiceEnd = _afterVoiceArmed ? f.now + _waitAfterVoice : 0.0f;
  if (f.now < *_afterVoiceEnd) return false;
  if (!f.textFinished || f.now < _start + _waitTime) return false;
  // This clock starts only when the text is complete and the base wait is over, so slow typing
  // does not use it up.
  if (!_autoClickEnd) _autoClickEnd = _autoClickArmed ? f.now + _autoClickWait : 0.0f;
  if (f.now < *_autoClickEnd) return false;
  // Tested last, so the timers run on while auto mode is off and switching it back on can advance
  // at once.
  return f.autoOn;
}

void Message::Call(const CommandPtr& command, std::function<void()> next, int skip) {
  ADVManager* m = Manager;
  auto* window = m->presentation.window;
  if (window) window->Show(nullptr, 0.5f, false, true);
  // A copy, so that the receivers told of the show are the ones told of the end, even if the
  // manager's list changes during the wait.
  const auto receivers = m->MessageReceivers;
  for (auto* receiver : receivers) receiver->OnMessageShow();

  // Read marks.
  auto& readDic = *GlobalRecord().AlreadyReadDic;
  auto read = readDic.find(m->ScriptName);
  const bool isRead = read != readDic.end() &&
                      std::find(read->second.begin(), read->second.end(), command->lineNumber) != read->second.end();
  auto* settings = core::UserSettingsManager::Instance;
  // Lowers the manager's Skip for the commands that follow; this message still uses its own `skip`
  // argument and passes after that many frames. A restore, with Skip at 0, is not touched.
  if (!m->ForceSkip && settings && settings->SkipType == core::UserSettingsManager::SkipModeType::ReadTextOnly &&
      !isRead && m->Skip > 0) {
    m->Skip = -1;
  }
  // Has to follow the lookup above, or each line would count as read on its first showing.
  readDic[m->ScriptName].push_back(command->lineNumber);

  const std::string rawMessage = command->Get("MESSAGE").value_or("");
  std::string text = RewriteMessageMarkup(rawMessage);

  // A continued block keeps the name on the plate.
  std::optional<std::string> name = command->Get("NAME");
  manager::INameController* plate = m->CurrentNameController();
  if (m->continueTextStartLine) {
    name = plate ? plate->Text() : std::string();
  } else if (name && name->empty()) {
    name = m->IsHideDefaltCharacterName ? std::string() : m->DefaultCharacterName;
  }
  // The hiding lasts over a run of empty names and ends at the first line that names a speaker or
  // has no name part.
  if (!name || !name->empty()) m->IsHideDefaltCharacterName = false;

  LineEnd end = SplitLineEnd(std::move(text));
  const std::vector<std::string> voices = m->CurrentVoiceFileName;
  manager::IMessageController* message = m->CurrentMessageController();
  // Restored lines and the later lines of a continued block get no backlog entry.
  if (skip != 0 && m->IsLoadEnd() && !(message && message->AfterContinueText())) {
    m->MakeCurrentLogItemAndAddLogList(name.value_or(""), end.text, "", "");
  }
  const float voiceTime = VoiceTime(voices);
  if (window) {
    window->SetMessage(name, end.text, isRead, end.continueText, end.clickWait, std::nullopt, voiceTime);
  }
  // Set after the name was chosen, so the first line of a block still uses its own NAME; later
  // lines keep the recorded start.
  if (end.continueText && !m->continueTextStartLine) m->continueTextStartLine = command->lineNumber - 1;
  const float autoClickWait = m->AutoClickWait;
  // Cleared on every path, so a skipped message uses up the auto-click wait too.
  m->AutoClickWait = -1;

  auto finish = [receivers, next = std::move(next)] {
    // Receivers hear of the end before `next`, which may already show the following message.
    for (auto* receiver : receivers) receiver->OnMessageNext();
    next();
  };
  if (skip == 0) {
    finish();
  } else if (skip > 0) {
    FinishAfterFrames(m, skip, std::move(finish));
  } else if (!end.clickWait) {
    auto* bustshots = m->presentation.bustshots;
    FinishOnTapOr(m, [bustshots] { return !bustshots || !bustshots->AreBustShotsMovingByMovementEvent(); },
                  std::move(finish));
  } else if (m->AutoMode && m->Active) {
    // Auto mode is checked here once to choose the wait, and again by the condition on each frame.
    FinishOnTapOr(m, AutoAdvanceCondition(m, rawMessage, !voices.empty(), autoClickWait), std::move(finish));
  } else {
    FinishOnTapOr(m, nullptr, std::move(finish));
  }
}

void FinishAfterFrames(ADVManager* manager, int frames, std::function<void()> finish) {
  auto wait = std::make_shared<CommandWait>();
  wait->finish = std::move(finish);
  // The callback owns the wait and the wait owns the subscription; Finish disposes it and so
  // breaks the circle.
  wait->frames = ObservableExtension::SubscribeWithoutException<int64_t>(
      ObservableExtension::EveryUpdate(manager), [wait, frames](const int64_t& frame) {
        if (frame >= frames) wait->Finish();
      });
}

void FinishOnTapOr(ADVManager* manager, std::function<bool()> condition, std::function<void()> finish) {
  auto wait = std::make_shared<CommandWait>();
  wait->finish = std::move(finish);
  if (manager->clickObserver) {
    wait->taps = ObservableExtension::SubscribeWithoutException<int64_t>(
        manager->clickObserver->Observe(1), [wait](const int64_t&) { wait->Finish(); });
  }
  // A tap source may fire while it is being subscribed. Going on would add a frame subscription
  // that nothing disposes.
  if (wait->done) return;
  if (condition) {
    wait->frames = ObservableExtension::SubscribeWithoutException<int64_t>(
        ObservableExtension::EveryUpdate(manager), [wait, condition](const int64_t&) {
          if (condition()) wait->Finish();
        });
  }
  // Disposing the click event drops both sources without running `finish`. After a finished wait
  // it must not be set, since `next` may have installed the event of a later command.
  if (manager->clickObserver && !wait->done) {
    manager->clickObserver->Clickevent = core::Disposable([wait] {
      wait->taps.Dispose();
      wait->frames.Dispose();
    });
  }
}

std::function<bool()> AutoAdvanceCondition(ADVManager* m, const std::string& rawText, bool hasVoices,
                                           float autoClickWait) {
  float waitTime = 0;
  if (!m->TextWaitTimeList.empty()) {
    auto* settings = core::UserSettingsManager::Instance;
    // Keeps the setting inside the list: 7 with five entries picks index 4.
    const int index = std::clamp(settings ? settings->AutoModeWaitTimeChar : 0, 0,
                                 static_cast<int>(m->TextWaitTimeList.size()) - 1);
    waitTime = m->TextWaitTimeList[static_cast<size_t>(index)];
  }
  // Five letters at 0.1 seconds each on a base of 0.5 give a wait of 1 second.
  waitTime += m->TextCharWaitTime * static_cast<float>(std::max(GetMessageLength(rawText), 0));
  // Shared, because copies of the returned function must go on with the same timers.
  auto advance = std::make_shared<AutoAdvance>(engine::Time::time(), waitTime, hasVoices, m->WaitTimeAffterVoice,
                                               autoClickWait);
  return [m, advance] {
    manager::IMessageController* current = m->CurrentMessageController();
    AutoAdvance::Frame frame;
    frame.now = engine::Time::time();
    frame.voicePlaying = core::SoundManager::Instance && core::SoundManager::IsPlayingVoice();
    frame.textFinished = !current || current->IsFinish();
    frame.autoOn = m->AutoMode && m->Active;
    return advance->Ready(frame);
  };
}

}  // namespace adv::commands
