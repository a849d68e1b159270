/*
 * Holds the player's options in memory, moves them to and from the preference store, and turns
 * them into volumes and slider positions. Awake keeps the built-in values as defaults, loads the
 * stored ones over them and hands the volumes to SoundManager. Loading and saving go key by key
 * through LoadValue and SaveValue, whose overload is picked by the member's type. The normalized
 * accessors map each option to the 0 to 1 range of a slider, and the SetDefaultValue methods copy
 * groups of options back from the captured defaults.
 */
#include "framework/user_settings_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/round.h"
#include "engine/platform/preference_store.h"
#include "framework/debug.h"
#include "framework/framework_services.h"
#include "framework/sound_manager.h"
#include "framework/storage_failure.h"

namespace core {

using engine::platform::PreferenceStore;

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Ties go to the even number: 2.5 gives 2 and 3.5 gives 4.
int NearestEven(float v) { return static_cast<int>(base::RoundHalfToEven(v)); }

// An index outside the list, negative ones included, gets the last entry: with three entries, both
// 7 and -1 give entry 2. The fallback is used only for an empty list.
template <class T>
T EntryOrLast(const std::vector<T>& list, int index, T fallback) {
  if (list.empty()) return fallback;
  if (index >= 0 && index < static_cast<int>(list.size())) return list[index];
  return list.back();
}

// A list is stored as one key per entry, such as "CharacterVoiceMuteList0" and
// "CharacterVoiceMuteList1".
std::string EntryKey(const std::string& key, std::size_t index) { return key + std::to_string(index); }

}  // namespace

void UserSettingsManager::Awake() {
  // Must come before loading: the members still hold their initial values here, and afterwards the
  // player's stored choices would be taken for the defaults.
  CaptureDefaults();
  LoadAllSettings();
  Instance = this;
  // The music and voice volumes go through their getters, which turn a level into a volume; the
  // effect volumes are passed as they are. SEVolume serves both the ADV and the stream channels.
  SoundManager::SetBGMVolume(BGMVolume());
  SoundManager::SetADVSEVolume(SEVolume);
  SoundManager::SetBattleSEVolume(BattleSEVolume);
  SoundManager::SetSystemSEVolume(SystemSEVolume);
  SoundManager::SetStreamSEVolume(SEVolume);
  SoundManager::SetVoiceVolume(VoiceVolume());
}

void UserSettingsManager::OnDestroy() {
  // Clears the pointer only if it is still this object, so a manager that has since taken its
  // place stays registered.
  if (Instance == this) Instance = nullptr;
}

void UserSettingsManager::CaptureDefaults() {
  // The values fill Snapshot by position, so their order must follow its fields; two swapped
  // values of the same type would still compile. SaveDataScrollPosition is loaded and saved but
  // has no place among the defaults.
  _default = Snapshot{BGMVolumeImpl,
                      VoiceVolumeImpl,
                      SEVolume,
                      BattleSEVolume,
                      SystemSEVolume,
                      VoiceCut,
                      BGMAutoAdjust,
                      TextShowInterval,
                      SkipSpeed,
                      AutoModeWaitTimeBasic,
                      AutoModeWaitTimeChar,
                      WindowTransparency,
                      IsSetOutlineText,
                      IsSetAlreadyReadTextColor,
                      SkipType,
                      IsCancelSkipAfterShowChoices,
                      AutoQuickSave,
                      IsVibrate,
                      CharacterVoiceVolumeList,
                      CharacterVoiceMuteList,
                      ForceTouchBehaviour,
                      AutoTapStop,
                      AutoShowNextText,
                      ChoiceAutoContinue,
                      IsActive3DTouch,
                      IsVoiceLink};
}

// --- effective volumes ---

float UserSettingsManager::BGMVolume() const {
  // While a story runs, its own table turns the level into a volume. Otherwise each level is worth
  // 0.1, so level 5 gives 0.5.
  if (Services().StoryRunning()) {
    return Services().StoryBgmVolume(BGMVolumeImpl);
  }
  return static_cast<float>(BGMVolumeImpl) * 0.1f;
}

float UserSettingsManager::VoiceVolume() const {
  if (Services().StoryRunning()) {
    return Services().StoryVoiceVolume(VoiceVolumeImpl);
  }
  // A voice level is worth 0.2 outside a story, so level 5 gives the full 1.0.
  return static_cast<float>(VoiceVolumeImpl) * 0.2f;
}

float UserSettingsManager::GetCharacterVoiceVolume(int characterNumber) const {
  // With an empty list a character speaks at full volume and, by the method below, is not muted.
  return EntryOrLast(CharacterVoiceVolumeList, characterNumber, 1.0f);
}

bool UserSettingsManager::GetCharacterVoiceIsMute(int characterNumber) const {
  return EntryOrLast(CharacterVoiceMuteList, characterNumber, false);
}

// --- slider values ---

float UserSettingsManager::NormalizedBGMVolume() const { return Clamp01(BGMVolumeImpl / 5.0f); }
// The slider snaps to levels 0 to 5: 0.5 becomes 2.5, is stored as 2 and reads back as 0.4. Code
// that shows the slider should expect the value to move.
void UserSettingsManager::SetNormalizedBGMVolume(float v) { BGMVolumeImpl = NearestEven(5 * Clamp01(v)); }
float UserSettingsManager::NormalizedVoiceVolume() const { return Clamp01(VoiceVolumeImpl / 5.0f); }
void UserSettingsManager::SetNormalizedVoiceVolume(float v) { VoiceVolumeImpl = NearestEven(5 * Clamp01(v)); }
// The three effect volumes and the window transparency are kept as fractions, so their sliders
// have no steps; the clamp on reading covers a stored value out of range.
float UserSettingsManager::NormalizedSEVolume() const { return Clamp01(SEVolume); }
void UserSettingsManager::SetNormalizedSEVolume(float v) { SEVolume = Clamp01(v); }
float UserSettingsManager::NormalizedBattleSEVolume() const { return Clamp01(BattleSEVolume); }
void UserSettingsManager::SetNormalizedBattleSEVolume(float v) { BattleSEVolume = Clamp01(v); }
float UserSettingsManager::NormalizedSystemSEVolume() const { return Clamp01(SystemSEVolume); }
void UserSettingsManager::SetNormalizedSystemSEVolume(float v) { SystemSEVolume = Clamp01(v); }
float UserSettingsManager::NormalizedTextShowInterval() const { return Clamp01(TextShowInterval / 4.0f); }
// Five steps, 0 to 4: a slider at 0.6 gives 2.4 and is stored as 2.
void UserSettingsManager::SetNormalizedTextShowInterval(float v) { TextShowInterval = NearestEven(4 * Clamp01(v)); }
// Speeds run from 1 to 9, so 1 is taken off before scaling: speed 5 sits at 0.5.
float UserSettingsManager::NormalizedSkipSpeed() const { return Clamp01((SkipSpeed - 1) / 8.0f); }
// The inverse of the getter: 0.3 gives 1 + 2.4 = 3.4, stored as 3.
void UserSettingsManager::SetNormalizedSkipSpeed(float v) { SkipSpeed = NearestEven(1 + 8 * Clamp01(v)); }
float UserSettingsManager::NormalizedAutoModeWaitTimeBasic() const {
  return Clamp01((AutoModeWaitTimeBasic - 0.1f) / 1.9f);
}
void UserSettingsManager::SetNormalizedAutoModeWaitTimeBasic(float v) {
  // Covers 0.1 to 2.0 without steps, so the wait never reaches zero from the slider: 0.5 gives
  // 1.05.
  AutoModeWaitTimeBasic = 0.1f + 1.9f * Clamp01(v);
}
float UserSettingsManager::NormalizedAutoModeWaitTimeChar() const { return Clamp01(AutoModeWaitTimeChar / 4.0f); }
void UserSettingsManager::SetNormalizedAutoModeWaitTimeChar(float v) {
  AutoModeWaitTimeChar = NearestEven(4 * Clamp01(v));
}
float UserSettingsManager::NormalizedWindowTransparency() const { return Clamp01(WindowTransparency); }
void UserSettingsManager::SetNormalizedWindowTransparency(float v) { WindowTransparency = Clamp01(v); }

// --- storage ---

// A preference file that cannot be read or written leaves the options as they are in memory:
// the screen that loads or stores them goes on, and the failure is logged (and, for a store,
// told to the player).
void UserSettingsManager::LoadAllSettings() {
  try {
    // Members are filled one after another, so a failure partway keeps what was read before it and
    // leaves the rest at their earlier values.
    LoadEverySetting();
  } catch (const std::exception& e) {
    Debug::LogError(std::string("User settings not loaded: ") + e.what());
  }
}

void UserSettingsManager::SaveAllSettings() const {
  // Only a StorageError is handled inside Write; another exception still reaches the caller. The
  // text names the settings in the log line. The result is dropped, as the options in memory stay
  // valid either way.
  StorageFailure::Write("the user settings", [this] { SaveEverySetting(); });
}

// Each key must match the one in SaveEverySetting, and so must the member's type, since the type
// decides how the entry is read. An option added to one list needs the same line in the other.
void UserSettingsManager::LoadEverySetting() {
  LoadValue("BGMVolume", BGMVolumeImpl);
  LoadValue("VoiceVolume", VoiceVolumeImpl);
  LoadValue("SEVolume", SEVolume);
  LoadValue("BattleSEVolume", BattleSEVolume);
  LoadValue("SystemSEVolume", SystemSEVolume);
  LoadValue("VoiceCut", VoiceCut);
  LoadValue("BGMAutoAdjust", BGMAutoAdjust);
  LoadValue("TextShowInterval", TextShowInterval);
  LoadValue("SkipSpeed", SkipSpeed);
  LoadValue("AutoModeWaitTimeBasic", AutoModeWaitTimeBasic);
  LoadValue("AutoModeWaitTimeChar", AutoModeWaitTimeChar);
  LoadValue("WindowTransparency", WindowTransparency);
  LoadValue("IsSetOutlineText", IsSetOutlineText);
  LoadValue("IsSetAlreadyReadTextColor", IsSetAlreadyReadTextColor);
  LoadValue("SkipType", SkipType);
  LoadValue("IsCancelSkipAfterShowChoices", IsCancelSkipAfterShowChoices);
  LoadValue("AutoQuickSave", AutoQuickSave);
  LoadValue("IsVibrate", IsVibrate);
  LoadValue("CharacterVoiceVolumeList", CharacterVoiceVolumeList);
  LoadValue("CharacterVoiceMuteList", CharacterVoiceMuteList);
  LoadValue("SaveDataScrollPosition", SaveDataScrollPosition);
  LoadValue("ForceTouchBehaviour", ForceTouchBehaviour);
  LoadValue("AutoTapStop", AutoTapStop);
  LoadValue("AutoShowNextText", AutoShowNextText);
  LoadValue("ChoiceAutoContinue", ChoiceAutoContinue);
  LoadValue("IsActive3DTouch", IsActive3DTouch);
  LoadValue("IsVoiceLink", IsVoiceLink);
}

void UserSettingsManager::SaveEverySetting() const {
  // The raw level is stored, not the volume from BGMVolume(), which depends on whether a story is
  // running.
  SaveValue("BGMVolume", BGMVolumeImpl);
  SaveValue("VoiceVolume", VoiceVolumeImpl);
  SaveValue("SEVolume", SEVolume);
  SaveValue("BattleSEVolume", BattleSEVolume);
  SaveValue("SystemSEVolume", SystemSEVolume);
  SaveValue("VoiceCut", VoiceCut);
  SaveValue("BGMAutoAdjust", BGMAutoAdjust);
  SaveValue("TextShowInterval", TextShowInterval);
  SaveValue("SkipSpeed", SkipSpeed);
  SaveValue("AutoModeWaitTimeBasic", AutoModeWaitTimeBasic);
  SaveValue("AutoModeWaitTimeChar", AutoModeWaitTimeChar);
  SaveValue("WindowTransparency", WindowTransparency);
  SaveValue("IsSetOutlineText", IsSetOutlineText);
  SaveValue("IsSetAlreadyReadTextColor", IsSetAlreadyReadTextColor);
  SaveValue("SkipType", SkipType);
  SaveValue("IsCancelSkipAfterShowChoices", IsCancelSkipAfterShowChoices);
  SaveValue("AutoQuickSave", AutoQuickSave);
  SaveValue("IsVibrate", IsVibrate);
  SaveValue("CharacterVoiceVolumeList", CharacterVoiceVolumeList);
  SaveValue("CharacterVoiceMuteList", CharacterVoiceMuteList);
  SaveValue("SaveDataScrollPosition", SaveDataScrollPosition);
  SaveValue("ForceTouchBehaviour", ForceTouchBehaviour);
  SaveValue("AutoTapStop", AutoTapStop);
  SaveValue("AutoShowNextText", AutoShowNextText);
  SaveValue("ChoiceAutoContinue", ChoiceAutoContinue);
  SaveValue("IsActive3DTouch", IsActive3DTouch);
  SaveValue("IsVoiceLink", IsVoiceLink);
}

// Numbers 0 to 3 reset one group, and any other, such as -1 or 4, resets all four. Only the
// members change: nothing is stored or passed to SoundManager here, so the caller has to do both
// if the reset is to last and be heard.
void UserSettingsManager::SetDefaultValue(int windowNum) {
  switch (windowNum) {
    case 0:
      SetDefaultValueSound();
      break;
    case 1:
      SetDefaultValueVoice();
      break;
    case 2:
      SetDefaultValueText();
      break;
    case 3:
      SetDefaultValueBehaviour();
      break;
    default:
      SetDefaultValueSound();
      SetDefaultValueVoice();
      SetDefaultValueText();
      SetDefaultValueBehaviour();
      break;
  }
}

void UserSettingsManager::SetDefaultValueSound() {
  BGMVolumeImpl = _default.BGMVolumeImpl;
  // The overall voice volume belongs to the sound group; the voice group holds only the
  // per-character lists.
  VoiceVolumeImpl = _default.VoiceVolumeImpl;
  SEVolume = _default.SEVolume;
  BattleSEVolume = _default.BattleSEVolume;
  SystemSEVolume = _default.SystemSEVolume;
  VoiceCut = _default.VoiceCut;
  BGMAutoAdjust = _default.BGMAutoAdjust;
}

void UserSettingsManager::SetDefaultValueVoice() {
  // The whole list is replaced, so its length returns to that of the defaults as well.
  CharacterVoiceVolumeList = _default.CharacterVoiceVolumeList;
  CharacterVoiceMuteList = _default.CharacterVoiceMuteList;
}

void UserSettingsManager::SetDefaultValueText() {
  TextShowInterval = _default.TextShowInterval;
  SkipSpeed = _default.SkipSpeed;
  AutoModeWaitTimeBasic = _default.AutoModeWaitTimeBasic;
  AutoModeWaitTimeChar = _default.AutoModeWaitTimeChar;
  WindowTransparency = _default.WindowTransparency;
  IsSetOutlineText = _default.IsSetOutlineText;
  IsSetAlreadyReadTextColor = _default.IsSetAlreadyReadTextColor;
}

// Covers the skip, save, touch and advance options. A new option of this kind needs its line here
// and a place in the snapshot.
void UserSettingsManager::SetDefaultValueBehaviour() {
  SkipType = _default.SkipType;
  IsCancelSkipAfterShowChoices = _default.IsCancelSkipAfterShowChoices;
  AutoQuickSave = _default.AutoQuickSave;
  IsVibrate = _default.IsVibrate;
  ForceTouchBehaviour = _default.ForceTouchBehaviour;
  AutoTapStop = _default.AutoTapStop;
  AutoShowNextText = _default.AutoShowNextText;
  ChoiceAutoContinue = _default.ChoiceAutoContinue;
  IsActive3DTouch = _default.IsActive3DTouch;
  IsVoiceLink = _default.IsVoiceLink;
}

// --- single keys ---

void UserSettingsManager::SaveValue(const std::string& key, int value) { PreferenceStore::SetInt(key, value); }
void UserSettingsManager::SaveValue(const std::string& key, float value) { PreferenceStore::SetFloat(key, value); }
// Booleans are stored as the integers 1 and 0; on loading, only 1 counts as true.
void UserSettingsManager::SaveValue(const std::string& key, bool value) { PreferenceStore::SetInt(key, value ? 1 : 0); }
void UserSettingsManager::SaveValue(const std::string& key, const std::string& value) {
  PreferenceStore::SetString(key, value);
}
void UserSettingsManager::SaveValue(const std::string& key, SkipModeType value) {
  // Stored as text, so the enum's numbers can change without altering what saved entries mean. A
  // value other than All is written as "ReadTextOnly".
  PreferenceStore::SetString(key, value == SkipModeType::All ? "All" : "ReadTextOnly");
}
void UserSettingsManager::SaveValue(const std::string& key, AutoQuickSaveType value) {
  // Indexed by the enum's number, so the names must keep the order of AutoQuickSaveType. A number
  // outside 0 to 3 is written as "All".
  static const char* const kNames[] = {"None", "SaveAtChoice", "SaveAtChapter", "All"};
  const int index = static_cast<int>(value);
  PreferenceStore::SetString(key, index >= 0 && index < 4 ? kNames[index] : "All");
}
void UserSettingsManager::SaveValue(const std::string& key, const std::vector<float>& value) {
  // The length is not stored, and an empty list writes nothing. Keys left by an earlier, longer
  // list are not removed.
  for (std::size_t i = 0; i < value.size(); ++i) SaveValue(EntryKey(key, i), value[i]);
}
void UserSettingsManager::SaveValue(const std::string& key, const std::vector<int>& value) {
  for (std::size_t i = 0; i < value.size(); ++i) SaveValue(EntryKey(key, i), value[i]);
}
void UserSettingsManager::SaveValue(const std::string& key, const std::vector<bool>& value) {
  // The cast makes a plain bool of what vector<bool> hands out, so the bool overload is chosen.
  for (std::size_t i = 0; i < value.size(); ++i) SaveValue(EntryKey(key, i), static_cast<bool>(value[i]));
}

// The argument is both input and output: a missing key leaves it as it was, which is how an option
// never saved keeps its default. The result repeats the final value. The other overloads for
// single values work the same way.
int UserSettingsManager::LoadValue(const std::string& key, int& value) {
  if (PreferenceStore::HasKey(key)) value = PreferenceStore::GetInt(key, value);
  return value;
}
float UserSettingsManager::LoadValue(const std::string& key, float& value) {
  if (PreferenceStore::HasKey(key)) value = PreferenceStore::GetFloat(key, value);
  return value;
}
bool UserSettingsManager::LoadValue(const std::string& key, bool& value) {
  if (PreferenceStore::HasKey(key)) value = PreferenceStore::GetInt(key, 0) == 1;
  return value;
}
std::string UserSettingsManager::LoadValue(const std::string& key, std::string& value) {
  if (PreferenceStore::HasKey(key)) value = PreferenceStore::GetString(key, value);
  return value;
}
UserSettingsManager::SkipModeType UserSettingsManager::LoadValue(const std::string& key, SkipModeType& value) {
  if (PreferenceStore::HasKey(key)) {
    // Text other than "All" is read as ReadTextOnly.
    value = PreferenceStore::GetString(key) == "All" ? SkipModeType::All : SkipModeType::ReadTextOnly;
  }
  return value;
}
UserSettingsManager::AutoQuickSaveType UserSettingsManager::LoadValue(const std::string& key,
                                                                      AutoQuickSaveType& value) {
  if (PreferenceStore::HasKey(key)) {
    const std::string text = PreferenceStore::GetString(key);
    // The last branch takes "SaveAtChoice" and also any text not listed above it.
    value = text == "All"             ? AutoQuickSaveType::All
            : text == "None"          ? AutoQuickSaveType::None
            : text == "SaveAtChapter" ? AutoQuickSaveType::SaveAtChapter
                                      : AutoQuickSaveType::SaveAtChoice;
  }
  return value;
}

namespace {
template <class T>
std::vector<T> LoadList(const std::string& key, std::vector<T>& value) {
  // Entry 0 stands for the whole list: without its key, later entries are not looked at.
  if (!PreferenceStore::HasKey(EntryKey(key, 0))) return value;
  // The current list sets the length, not the store. With three entries in memory and five stored,
  // the last two are ignored; with only two stored, the third keeps its value.
  std::vector<T> loaded(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    T entry = value[i];
    UserSettingsManager::LoadValue(EntryKey(key, i), entry);
    loaded[i] = entry;
  }
  // The list is replaced only once all entries are read, so an exception midway leaves it
  // untouched.
  value = std::move(loaded);
  return value;
}
}  // namespace

std::vector<float> UserSettingsManager::LoadValue(const std::string& key, std::vector<float>& value) {
  return LoadList(key, value);
}
std::vector<int> UserSettingsManager::LoadValue(const std::string& key, std::vector<int>& value) {
  return LoadList(key, value);
}
// Follows the same rules as LoadList: entry 0 must exist, and the length stays that of the current
// list.
std::vector<bool> UserSettingsManager::LoadValue(const std::string& key, std::vector<bool>& value) {
  if (!PreferenceStore::HasKey(EntryKey(key, 0))) return value;
  std::vector<bool> loaded(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A local bool is needed because LoadValue takes a bool reference, which cannot bind to an
    // element of vector<bool>.
    bool entry = value[i];
    LoadValue(EntryKey(key, i), entry);
    loaded[i] = entry;
  }
  value = std::move(loaded);
  return value;
}

}  // namespace core
