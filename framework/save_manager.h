// The story's save files: the global record "Global.sav", a story's instant save
// "<script>.sav", the numbered slots "SaveDatas.sav" with PNG thumbnails, and the battle resume
// record "LastBattle.sav". Records are written whole through the platform's atomic file write;
// a file that is empty, truncated or not a valid record of its kind counts as absent.
// File names taken from scripts must be one plain path segment and may not take a reserved
// name; otherwise nothing is read, written or deleted. Main thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/media/texture.h"
#include "story/save_records.h"

namespace adv::manager {

// A screenshot kept as a texture.
struct TextureScreenShot : ScreenShotImage {
  explicit TextureScreenShot(engine::media::TexturePtr texture) : texture(std::move(texture)) {}
  engine::media::TexturePtr texture;
};

class SaveManager {
 public:
  static constexpr int FavoriteVoiceListCount = 10;
  static constexpr int FavoriteVoiceListItemCount = 50;
  static constexpr std::string_view kGlobalName = "Global";
  static constexpr std::string_view kSlotsName = "SaveDatas";
  static constexpr std::string_view kBattleName = "LastBattle";

  static SaveSlots& SaveDatas();
  static SaveDataPtr& InstantSaveData();
  static GlobalDataItemPtr& GlobalData();
  // The persistent data folder's "SaveData".
  static std::filesystem::path SavePath();

  static void Initialize();
  static void LoadGlobalData();
  static bool SaveGlobalData();
  static void IntializeGlobalDataWhenNull();

  static bool SaveInstantSaveData(const SaveDataPtr& saveData);
  static void LoadInstantSaveData(const std::string& name);
  static void RemoveInstantSaveData(const std::string& name);
  static bool ExistInstantSaveData(const std::string& name);

  static bool SaveFile(const SaveSlots& slots, int slotNum);
  static SaveSlots LoadFile();
  static bool SaveImage(const engine::media::TexturePtr& screenShot, const std::string& fileName);
  // Null when the file is missing or not a valid PNG.
  static engine::media::TexturePtr LoadImage(const std::string& fileName);
  // An empty path means the save folder.
  static void DeleteAll(std::optional<std::filesystem::path> targetDirectoryPath = std::nullopt);

  static bool ExistBattleData(const std::string& name);
  static BattleDataPtr LoadBattleData(const std::string& name);
  // False (and logged) when nothing was written.
  static bool SaveBattleData(const BattleData& data, const std::string& name);
  static void DeleteBattleData(const std::string& name);

  // One plain path segment: not empty, no "/", "\" or NUL, not "." or "..".
  static bool IsSafeName(std::string_view name);
  // A name a story instant save may take: safe and none of the reserved names.
  static bool IsInstantSaveName(std::string_view name);

  // The name of the top-level script of a snapshot's resume point: the first frame that is not
  // the config script, else the entry's own script; empty when there is none.
  static std::string InstantSaveName(const SaveData& saveData);

  // Forgets every record in memory (tests).
  static void Reset();
};

}  // namespace adv::manager
