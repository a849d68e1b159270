// The records the story keeps between runs: the global record, story snapshots with their
// backlog, and the battle resume record. Their byte form is in save_format.h.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "story/sparse_array.h"

namespace adv::manager {

// A return point of a called script.
struct StackFrame {
  std::string Name;
  int32_t ProgramCounter = 0;
  friend bool operator==(const StackFrame&, const StackFrame&) = default;
};

struct Scenario {
  std::string Name;
  std::string Title;
  std::string Subtitle;
  std::string Route;
  static std::shared_ptr<Scenario> GetClone(const Scenario& org) { return std::make_shared<Scenario>(org); }
  friend bool operator==(const Scenario&, const Scenario&) = default;
};

// The saved state of a music channel (its clip is not saved).
struct BGMState {
  std::string FileName;
  bool IsPause = false;
  bool IsLoop = false;
  float FadeInTime = 0;
  float StartPos = 0;
  float volumeRatio = 1;
  std::string Tag;
  friend bool operator==(const BGMState&, const BGMState&) = default;
};

// The saved state of a sound channel.
struct SoundState {
  std::string FileName;
  bool IsPause = false;
  friend bool operator==(const SoundState&, const SoundState&) = default;
};

// One backlog entry, also the resume point of a snapshot.
struct LogItem {
  std::string CharaName;
  std::string Text;
  std::string ScriptFileName;
  int32_t StartLineNumber = 0;
  int32_t LineNumber = 0;
  std::vector<std::string> VoiceFileName;
  // The call stack at the entry, outermost caller first.
  std::vector<StackFrame> StackFrames;
  adv::manager::BGMState BGMState;
  SoundState streamSEState;
  float ItemHeight = 0;
  std::string ChoiceSelect;
  std::string ChoiceAnswer;
  std::vector<int32_t> Choices;
  int32_t MessageMode = 1;
  friend bool operator==(const LogItem&, const LogItem&) = default;
};
using LogItemPtr = std::shared_ptr<LogItem>;

// A screenshot kept with a snapshot; its type belongs to whoever takes it. Never serialised.
struct ScreenShotImage {
  virtual ~ScreenShotImage() = default;
};

// A snapshot of one running story.
struct SaveData {
  int64_t SaveDateTime = 0;  // ticks of the local time
  std::shared_ptr<ScreenShotImage> ScreenShot;
  SparseArray<int32_t> lflg;
  SparseArray<int32_t> lwrk;
  std::vector<LogItemPtr> Log;
  std::string StartLabel;
  std::shared_ptr<adv::manager::Scenario> Scenario;

  // The last backlog entry, or null.
  LogItemPtr GetLogItem() const { return Log.empty() ? nullptr : Log.back(); }
};
using SaveDataPtr = std::shared_ptr<SaveData>;

// Story state shared by every script. Fields other than the two banks stay unset until the
// save manager fills them.
struct GlobalDataItem {
  std::optional<std::vector<std::vector<LogItemPtr>>> FavoriteVoiceLists;
  SparseArray<int32_t> gflg;
  SparseArray<int32_t> gwrk;
  std::optional<std::map<std::string, std::vector<int32_t>>> AlreadyReadDic;
  std::optional<std::vector<std::string>> AlreadyReadSceneList;
  std::optional<std::vector<std::string>> AlreadySawCGList;
  std::optional<std::vector<std::string>> AlreadySawMovieList;
  std::optional<std::map<int32_t, bool>> AppearedCharacterList;
};
using GlobalDataItemPtr = std::shared_ptr<GlobalDataItem>;

enum class StageStoryType : int32_t { StoryOnly = 0, StoryBattle = 1, BattleOnly = 2 };

// The stage in progress. The battle state is kept as the battle engine's own serialised bytes.
struct BattleData {
  bool ExistAfterADV = false;
  std::optional<std::vector<uint8_t>> battleSystem;
  StageStoryType StoryType = StageStoryType::StoryOnly;
  int32_t DeckNo = 0;
  int64_t SupportUserFriendCode = 0;
  int32_t SupportNpcId = 0;
  bool FinishBeforeBattleADV = false;
  bool FinishBattle = false;
  int32_t StageNo = 0;
  bool Continue = false;
  std::vector<int32_t> Turn;
  friend bool operator==(const BattleData&, const BattleData&) = default;
};
using BattleDataPtr = std::shared_ptr<BattleData>;

using SaveSlots = std::map<int32_t, SaveDataPtr>;

}  // namespace adv::manager
