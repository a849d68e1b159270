// The user's sound, text and story-behaviour options: kept in the preference store, restored
// to their start values per options tab, and turned into the volumes the sound channels use.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace core {

class UserSettingsManager : public engine::Component {
 public:
  enum class SkipModeType { All = 0, ReadTextOnly = 1 };
  enum class AutoQuickSaveType { None = 0, SaveAtChoice = 1, SaveAtChapter = 2, All = 3 };

  static inline UserSettingsManager* Instance = nullptr;

  // Options with the values the component is created with; a layout may change them before
  // the component starts.
  int BGMVolumeImpl = 4;
  int VoiceVolumeImpl = 4;
  float SEVolume = 1;
  float BattleSEVolume = 1;
  float SystemSEVolume = 1;
  bool VoiceCut = false;
  bool BGMAutoAdjust = false;
  int TextShowInterval = 4;
  int SkipSpeed = 5;
  float AutoModeWaitTimeBasic = 0.5f;
  int AutoModeWaitTimeChar = 1;
  float WindowTransparency = 1;
  bool IsSetOutlineText = true;
  bool IsSetAlreadyReadTextColor = true;
  SkipModeType SkipType = SkipModeType::ReadTextOnly;
  bool IsCancelSkipAfterShowChoices = false;
  AutoQuickSaveType AutoQuickSave = AutoQuickSaveType::All;
  bool IsVibrate = false;
  std::vector<float> CharacterVoiceVolumeList{1};
  std::vector<bool> CharacterVoiceMuteList{false};
  float SaveDataScrollPosition = 0;
  std::string ForceTouchBehaviour;  // empty stands for none
  bool AutoTapStop = false;
  bool AutoShowNextText = false;
  bool ChoiceAutoContinue = false;
  bool IsActive3DTouch = true;
  bool IsVoiceLink = true;

  // Freed with its node but never destroyed (a world reset), it is no longer the instance.
  ~UserSettingsManager() override {
    if (Instance == this) Instance = nullptr;
  }
  void Awake() override;
  void OnDestroy() override;

  // Effective volumes.
  float BGMVolume() const;
  float VoiceVolume() const;
  float GetCharacterVoiceVolume(int characterNumber) const;
  bool GetCharacterVoiceIsMute(int characterNumber) const;

  // Slider values, 0 to 1.
  float NormalizedBGMVolume() const;
  void SetNormalizedBGMVolume(float value);
  float NormalizedVoiceVolume() const;
  void SetNormalizedVoiceVolume(float value);
  float NormalizedSEVolume() const;
  void SetNormalizedSEVolume(float value);
  float NormalizedBattleSEVolume() const;
  void SetNormalizedBattleSEVolume(float value);
  float NormalizedSystemSEVolume() const;
  void SetNormalizedSystemSEVolume(float value);
  float NormalizedTextShowInterval() const;
  void SetNormalizedTextShowInterval(float value);
  float NormalizedSkipSpeed() const;
  void SetNormalizedSkipSpeed(float value);
  float NormalizedAutoModeWaitTimeBasic() const;
  void SetNormalizedAutoModeWaitTimeBasic(float value);
  float NormalizedAutoModeWaitTimeChar() const;
  void SetNormalizedAutoModeWaitTimeChar(float value);
  float NormalizedWindowTransparency() const;
  void SetNormalizedWindowTransparency(float value);

  // Neither throws: a store that fails is logged and the options stay as they are; a failed
  // save also tells the player (StorageFailure).
  void LoadAllSettings();
  void SaveAllSettings() const;
  // 0 sound, 1 voice, 2 text, 3 behaviour; any other number restores every tab.
  void SetDefaultValue(int windowNum);
  void SetDefaultValueSound();
  void SetDefaultValueVoice();
  void SetDefaultValueText();
  void SetDefaultValueBehaviour();

  static void SaveValue(const std::string& key, int value);
  static void SaveValue(const std::string& key, float value);
  static void SaveValue(const std::string& key, bool value);
  static void SaveValue(const std::string& key, const std::string& value);
  static void SaveValue(const std::string& key, SkipModeType value);
  static void SaveValue(const std::string& key, AutoQuickSaveType value);
  static void SaveValue(const std::string& key, const std::vector<float>& value);
  static void SaveValue(const std::string& key, const std::vector<int>& value);
  static void SaveValue(const std::string& key, const std::vector<bool>& value);
  static int LoadValue(const std::string& key, int& value);
  static float LoadValue(const std::string& key, float& value);
  static bool LoadValue(const std::string& key, bool& value);
  static std::string LoadValue(const std::string& key, std::string& value);
  static SkipModeType LoadValue(const std::string& key, SkipModeType& value);
  static AutoQuickSaveType LoadValue(const std::string& key, AutoQuickSaveType& value);
  static std::vector<float> LoadValue(const std::string& key, std::vector<float>& value);
  static std::vector<int> LoadValue(const std::string& key, std::vector<int>& value);
  static std::vector<bool> LoadValue(const std::string& key, std::vector<bool>& value);

 private:
  void CaptureDefaults();
  void LoadEverySetting();
  void SaveEverySetting() const;

  struct Snapshot {
    int BGMVolumeImpl, VoiceVolumeImpl;
    float SEVolume, BattleSEVolume, SystemSEVolume;
    bool VoiceCut, BGMAutoAdjust;
    int TextShowInterval, SkipSpeed;
    float AutoModeWaitTimeBasic;
    int AutoModeWaitTimeChar;
    float WindowTransparency;
    bool IsSetOutlineText, IsSetAlreadyReadTextColor;
    SkipModeType SkipType;
    bool IsCancelSkipAfterShowChoices;
    AutoQuickSaveType AutoQuickSave;
    bool IsVibrate;
    std::vector<float> CharacterVoiceVolumeList;
    std::vector<bool> CharacterVoiceMuteList;
    std::string ForceTouchBehaviour;
    bool AutoTapStop, AutoShowNextText, ChoiceAutoContinue, IsActive3DTouch, IsVoiceLink;
  };
  Snapshot _default{};
};

}  // namespace core
