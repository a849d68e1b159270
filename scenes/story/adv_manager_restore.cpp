// The story manager's records: the backlog entry, the snapshot and its screenshot, the load of
// a save or of a backlog entry, and the story's sounds.
#include "scenes/story/adv_manager.h"

#include <chrono>

#include "engine/task/when_all.h"
#include "framework/bgm_controller.h"
#include "framework/debug.h"
#include "framework/save_manager.h"
#include "framework/sound_controller.h"
#include "framework/sound_manager.h"
#include "scenes/story/click_observer.h"

namespace adv::manager {
namespace {

// Restoring and stopping use the same tag, so StopStorySounds can reach the voices that
// RestoreSounds started.
const core::SoundTag kAdvTag = std::string("ADV");

BGMState ToRecord(const core::BGMController::BGMState& s) {
  // The record has no optional tag, so a missing one is written as an empty string. FromRecord
  // turns an empty string back into no tag, which means a tag that was set but empty comes back
  // unset.
  return BGMState{s.FileName, s.IsPause, s.IsLoop, s.FadeInTime, s.StartPos, s.volumeRatio, s.Tag.value_or("")};
}

std::shared_ptr<core::BGMController::BGMState> FromRecord(const BGMState& s) {
  auto state = std::make_shared<core::BGMController::BGMState>();
  state->FileName = s.FileName;
  state->IsPause = s.IsPause;
  state->IsLoop = s.IsLoop;
  state->FadeInTime = s.FadeInTime;
  state->StartPos = s.StartPos;
  state->volumeRatio = s.volumeRatio;
  if (!s.Tag.empty()) state->Tag = s.Tag;
  return state;
}
// Music, the looping sound and the voices of a backlog entry, as the resume target restores them.
// A coroutine of the story (its first parameter): it ends at a wait once the story is gone.
engine::Task<void> RestoreSounds(ADVManager& self, LogItemPtr item) {
  if (core::SoundManager::Instance) {
    if (core::BGMController* bgm = core::SoundManager::GetBGM(0)) {
      auto state = FromRecord(item->BGMState);
      co_await bgm->LoadSoundState(std::move(state), kAdvTag);
    }
    if (core::SoundController* stream = core::SoundManager::GetStreamSE(0)) {
      core::SoundController::SoundState state;
      state.FileName = item->streamSEState.FileName;
      state.IsPause = item->streamSEState.IsPause;
      co_await stream->LoadSoundState(std::move(state));
    }
  }
  // Put back even when there is no sound manager, because the next backlog entry takes its voice
  // names from here.
  self.CurrentVoiceFileName = item->VoiceFileName;
  if (!self.CurrentVoiceFileName.empty() && core::SoundManager::Instance) {
    // The player gets a copy, since the member has to keep the names and may change while the
    // playback is awaited.
    std::vector<std::string> voices = self.CurrentVoiceFileName;
    co_await core::SoundManager::PlayVoices(std::move(voices), kAdvTag);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Restore

LogItemPtr ADVManager::MakeCurrentLogItemAndAddLogList(std::string name, std::string message,
                                                       std::string choiceSelect, std::string choiceAnswer) {
  const int line = continueTextStartLine.value_or(scriptParser.ProgramCounter);
  continueTextStartLine.reset();
  auto item = std::make_shared<LogItem>();
  while (!name.empty() && name.back() == '-') name.pop_back();
  // Trailing hyphens are already gone at this point: "Captain--" is kept as "Captain", and a name
  // made only of hyphens becomes empty.
  item->CharaName = std::move(name);
  item->Text = std::move(message);
  item->ScriptFileName = scriptParser.CurrentScriptPath;
  item->LineNumber = line;
  item->StartLineNumber = PrevSceneLineNumber;
  item->VoiceFileName = GetCurrentVoiceFile();
  item->StackFrames = StackFrames;
  if (core::SoundManager::Instance) {
    if (auto* bgm = core::SoundManager::GetBGM(0)) item->BGMState = ToRecord(bgm->GetBGMState());
    if (auto* stream = core::SoundManager::GetStreamSE(0)) {
      auto state = stream->GetSoundState();
      item->streamSEState = SoundState{state.FileName, state.IsPause};
    }
  }
  item->Choices = Choices;
  item->MessageMode = MessageMode;
  item->ChoiceSelect = std::move(choiceSelect);
  item->ChoiceAnswer = std::move(choiceAnswer);
  Log.push_back(item);
  if (presentation.backlog) presentation.backlog->SetItemHeight(static_cast<int>(Log.size()) - 1);
  // -1 means no limit.
  if (MaxLogItemCount != -1) {
    while (static_cast<int>(Log.size()) > MaxLogItemCount && !Log.empty()) {
      // The oldest entry takes the directly following entries with the same name along, so the log
      // can end up below the limit. With a limit of 3 and the names A, A, B, C, the second A goes
      // first, then the first, leaving B and C. An entry without a name goes alone.
      while (!Log[0]->CharaName.empty() && Log.size() > 1 && Log[1]->CharaName == Log[0]->CharaName) {
        Log.erase(Log.begin() + 1);
      }
      Log.erase(Log.begin());
    }
  }
  PlanToPlayVoiceList.clear();
  return item;
}

std::vector<std::string> ADVManager::GetCurrentVoiceFile() {
  // Hands the names over, so they are recorded with one entry only and a second call in a row
  // returns none. The clear is needed because a moved-from vector is not guaranteed to be empty.
  std::vector<std::string> voices = std::move(CurrentVoiceFileName);
  CurrentVoiceFileName.clear();
  return voices;
}

int64_t ADVManager::Now() const {
  if (localNow) return localNow();
  using namespace std::chrono;
  constexpr int64_t kUnixEpochTicks = 621355968000000000;
  // A tick is a tenth of a microsecond, hence the factor 10: one second past the epoch is
  // 1,000,000 microseconds and adds 10,000,000 ticks.
  return kUnixEpochTicks + duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() * 10;
}

void ADVManager::MakeCurrentSaveData(int64_t dateTime, Callback next, bool isTakeScreenShot) {
  auto data = std::make_shared<SaveData>();
  data->Scenario = Scenario::GetClone(CurrentScenario ? *CurrentScenario : Scenario{});
  data->lflg = globals.lflg.Clone();
  data->lwrk = globals.lwrk.Clone();
  // The list is copied but its entries are shared pointers, so the snapshot and the live log refer
  // to the same items.
  data->Log = Log;
  data->SaveDateTime = dateTime;
  data->StartLabel = _startLabel;
  // The snapshot becomes current before its picture exists. The capture callback holds the same
  // object and adds the image later, so code that needs the image has to wait for `next`.
  SetCurrentSaveData(data);
  if (!isTakeScreenShot) {
    if (next) next();
    return;
  }
  TakeScreenShot([this, data, next] {
    if (presentation.scene) data->ScreenShot = presentation.scene->CapturedImage();
    if (next) next();
  });
}

void ADVManager::TakeScreenShot(Callback afterTakeAction) {
  auto capture = [this, afterTakeAction] {
    if (presentation.scene) {
      presentation.scene->Capture(afterTakeAction ? afterTakeAction : Callback([] {}));
    } else if (afterTakeAction) {
      afterTakeAction();
    }
  };
  // The window is hidden first to keep it out of the picture, and the capture starts from the
  // hide's callback. Nothing here shows the window again.
  if (presentation.window) {
    presentation.window->Hide(capture, true, 0.2f);
  } else {
    capture();
  }
}

SaveDataPtr ADVManager::SaveState(SaveDataPtr saveData, int slotNum) {
  // The table is updated before the write, because SaveFile receives the whole table along with
  // the slot number.
  SaveManager::SaveDatas()[slotNum] = saveData;
  SaveManager::SaveFile(SaveManager::SaveDatas(), slotNum);
  return saveData;
}

engine::Task<void> ADVManager::LoadState(SaveDataPtr saveData) {
  if (clickObserver) clickObserver->Clear();
  if (presentation.systemOverlay) presentation.systemOverlay->ShowOpaque();
  if (presentation.film) presentation.film->SetTime(0);
  IsHideDefaltCharacterName = false;
  if (presentation.background) co_await presentation.background->Init();
  globals.lflg = saveData->lflg.Clone();
  globals.lwrk = saveData->lwrk.Clone();
  // Leaves the newest entry out, so that resuming at its line does not list it twice: of five
  // saved entries, four come back. The empty log is handled separately because stepping back from
  // its end would be invalid.
  Log.assign(saveData->Log.begin(), saveData->Log.empty() ? saveData->Log.end() : saveData->Log.end() - 1);
  // Iterates over a copy, so a callback may change OnLoad without invalidating the loop.
  for (const auto& callback : std::vector<Callback>(OnLoad)) {
    if (callback) callback();
  }
  LogItemPtr last = saveData->GetLogItem();
  if (!last) {
    // Never written to a file; a snapshot built in memory may still lack one.
    core::Debug::LogWarning("Story snapshot without a resume point");
    Exit("", nullptr);
    co_return;
  }
  co_await LoadLogItem(last, [this] {
    if (presentation.choices) {
      presentation.choices->SetActive(false);
      presentation.choices->DestroyChildren();
    }
    if (presentation.window) presentation.window->ShowTexts();
    if (presentation.systemOverlay) presentation.systemOverlay->FadeIn(nullptr);
  });
}

engine::Task<void> ADVManager::LoadLogItem(LogItemPtr logItem, Callback next) {
  // Turns the callback of SetMessageMode into something that can be awaited. The source is shared,
  // so it works whether the callback fires before the wait begins or long after.
  auto promise = std::make_shared<engine::TaskCompletionSource<void>>();
  SetMessageMode(logItem->MessageMode, [promise] { promise->TrySetResult(); });
  co_await promise->GetTask();
  Choices = logItem->Choices;
  ChoicesCount = 0;
  Callback target = [this, logItem, next] {
    if (presentation.choices) {
      presentation.choices->SetActive(false);
      presentation.choices->DestroyChildren();
    }
    if (presentation.window) presentation.window->ShowTexts();
    if (presentation.scene) presentation.scene->InitializeMenu();
    // Set in the continuation and not before Run, so return points changed while Run was under way
    // are replaced by the recorded ones.
    StackFrames = logItem->StackFrames;
    if (next) next();
    // Started last and not awaited, so the screen is restored without waiting for the sounds to
    // load.
    engine::Forget(RestoreSounds(*this, logItem));
  };
  // An entry with LineNumber 40 and StartLineNumber 25 passes 40 as the program counter and 25 as
  // the start. The label stays empty because the line numbers give the position.
  co_await Run(logItem->ScriptFileName, logItem->LineNumber, "", logItem->StartLineNumber, true, std::move(target));
}

void ADVManager::ChoiseSelect(int chooseNum) {
  if (presentation.choices) presentation.choices->SetActive(false);
  if (presentation.window) presentation.window->ShowTexts();
  if (presentation.choices) presentation.choices->DestroyChildren();
  // The script receives the choice through slot 0 of lwrk, so it is stored before the fresh
  // continuation from Next is called.
  globals.lwrk.Set(0, chooseNum);
  Next()();
}

void ADVManager::OnApplicationPause(bool paused) {
  // A gallery replay must not overwrite the story's real resume point.
  if (!paused || Skip == 0 || StoryStatics::Get().SceneReplayMode) return;
  // Without a screenshot the snapshot is complete when this call returns, so the next line can
  // write it at once. It also becomes the current snapshot.
  MakeCurrentSaveData(Now(), nullptr, false);
  SaveManager::SaveInstantSaveData(CurrentSaveData());
}

// Stops stream sounds, story effects and voices by tag. Music is not touched here, so it plays on
// unless something else stops it.
void ADVManager::StopStorySounds() {
  if (!core::SoundManager::Instance) return;
  core::SoundManager::StopStreamSEs(kAdvTag);
  core::SoundManager::StopADVSEs(kAdvTag);
  core::SoundManager::StopVoices(kAdvTag);
}

}  // namespace adv::manager
