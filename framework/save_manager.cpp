/*
 * Keeps saves as files in the SaveData folder and holds the loaded slots, the current story save
 * and the global data in one process-wide state. Reads go through ReadRecord, and those of .sav
 * records through ReadValid on top, so a missing, empty or undecodable file comes back as an empty
 * result. Writes go through WriteRecord, which turns a failure into a log entry and false. Story
 * and battle names are checked before they become part of a path. Battle data is handed straight
 * to the caller and not held here.
 */
#include "framework/save_manager.h"

#include <system_error>

#include "base/reset_registry.h"
#include "engine/media/png.h"
#include "engine/platform/paths.h"
#include "framework/debug.h"
#include "story/save_format.h"

namespace adv::manager {
namespace {

using engine::platform::FileExists;
namespace fs = std::filesystem;

struct State {
  SaveSlots saveDatas;
  SaveDataPtr instantSaveData;
  GlobalDataItemPtr globalData;
};

// Built on first use, so it is ready whatever the order in which static initializers run.
State& S() {
  static State state;
  return state;
}

fs::path FileOf(std::string_view name, std::string_view extension) {
  return SaveManager::SavePath() / (std::string(name) + std::string(extension));
}

void Log(const std::string& message) { core::Debug::LogWarning(message); }

// The bytes of a record file; nullopt when it is missing, unreadable or empty.
std::optional<std::vector<uint8_t>> ReadRecord(const fs::path& path) {
  if (!FileExists(path)) return std::nullopt;
  auto bytes = engine::platform::ReadBytes(path);
  if (!bytes || bytes->empty()) return std::nullopt;
  return bytes;
}

// `read` returns something that tests false when it fails, such as a null pointer or an empty
// optional, and that type is the result here too. A missing or empty file gives the same empty
// result without a log entry; only bytes that `read` rejects are logged.
template <class Read>
auto ReadValid(const fs::path& path, Read read) -> decltype(read(std::span<const uint8_t>(), nullptr)) {
  auto bytes = ReadRecord(path);
  if (!bytes) return {};
  std::string error;
  auto record = read(std::span<const uint8_t>(*bytes), &error);
  if (!record) Log("Save file " + path.filename().string() + " is not readable: " + error);
  return record;
}

// Writes the file `name` + `extension` of the save folder. Every failure, the folder's included,
// is logged and answers false: a save never stops the screen that makes it.
bool WriteRecord(std::string_view name, std::string_view extension, const std::vector<uint8_t>& bytes) {
  const std::string file = std::string(name) + std::string(extension);
  try {
    // The path is built inside the try as well, so an exception from SavePath also ends as a
    // logged false.
    engine::platform::WriteBytes(FileOf(name, extension), bytes);
    return true;
  } catch (const engine::platform::NotDurableError& e) {
    // The new record is in place and reads back; only a crash now could lose it.
    core::Debug::LogError("Save file " + file + " was written but is not yet durable: " + e.what());
    return true;
  } catch (const std::exception& e) {
    core::Debug::LogError("Save file " + file + " could not be written: " + e.what());
    return false;
  }
}

// A folder that exists but could not be flushed takes no write either (the write flushes it
// first), so a failed flush fails here too.
bool EnsureSavePath() {
  try {
    engine::platform::Paths::EnsureDirectory(SaveManager::SavePath());
    return true;
  } catch (const std::exception& e) {
    core::Debug::LogError(std::string("Save folder could not be created: ") + e.what());
    return false;
  }
}

bool CheckInstantName(const std::string& name) {
  if (SaveManager::IsInstantSaveName(name)) return true;
  Log("Story save name refused: \"" + name + "\"");
  return false;
}

// The names of the global and slots records are refused because all records share one folder and
// extension, and a battle save under such a name would overwrite them. kBattleName is allowed here
// but refused for stories.
bool CheckBattleName(const std::string& name) {
  if (SaveManager::IsSafeName(name) && name != SaveManager::kGlobalName && name != SaveManager::kSlotsName) {
    return true;
  }
  Log("Battle save name refused: \"" + name + "\"");
  return false;
}

}  // namespace

// These accessors return references to the held members themselves, so a caller can replace what
// is held. Reset assigns over the same object, so the references stay valid and then show empty
// values.
SaveSlots& SaveManager::SaveDatas() { return S().saveDatas; }
SaveDataPtr& SaveManager::InstantSaveData() { return S().instantSaveData; }
GlobalDataItemPtr& SaveManager::GlobalData() { return S().globalData; }

fs::path SaveManager::SavePath() { return engine::platform::Paths::PersistentDataPath() / "SaveData"; }

bool SaveManager::IsSafeName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 puts the NUL character into the searched set; without it the literal
  // would end there and only the two slashes would be looked for.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool SaveManager::IsInstantSaveName(std::string_view name) {
  return IsSafeName(name) && name != kGlobalName && name != kSlotsName && name != kBattleName;
}

// LoadFile only returns the slots; storing them here is what replaces the held ones.
void SaveManager::Initialize() {
  S().saveDatas = LoadFile();
  LoadGlobalData();
}

// Global data already in memory survives a missing or empty file, is replaced by a record that
// decodes, and is replaced by a fresh one when the file has bytes that do not decode. In every
// case the last step fills in what is still absent.
void SaveManager::LoadGlobalData() {
  const fs::path path = FileOf(kGlobalName, ".sav");
  if (!FileExists(path)) {
    EnsureSavePath();
  } else if (auto record = ReadValid(path, [](auto b, std::string* e) { return SaveFormat::ReadGlobal(b, e); })) {
    S().globalData = std::move(record);
  } else if (auto bytes = ReadRecord(path)) {
    // A record that cannot be read starts a fresh one rather than leaving the story without.
    S().globalData = std::make_shared<GlobalDataItem>();
  }
  IntializeGlobalDataWhenNull();
}

bool SaveManager::SaveGlobalData() {
  // Guarantees that the pointer dereferenced on the next line is not null.
  IntializeGlobalDataWhenNull();
  return WriteRecord(kGlobalName, ".sav", SaveFormat::Write(*S().globalData));
}

// Fills only members that are absent, so it can run after every load and before every save without
// touching existing data. A favorite voice list that is present keeps its size, whatever the
// constants say.
void SaveManager::IntializeGlobalDataWhenNull() {
  auto& g = S().globalData;
  if (!g) g = std::make_shared<GlobalDataItem>();
  if (!g->AlreadyReadDic) g->AlreadyReadDic.emplace();
  if (!g->FavoriteVoiceLists) {
    std::vector<std::vector<LogItemPtr>> lists(FavoriteVoiceListCount);
    for (auto& list : lists) {
      // Each place gets a LogItem of its own; filling the list with one shared pointer would make
      // an edit to one entry show in all of them.
      for (int i = 0; i < FavoriteVoiceListItemCount; ++i) list.push_back(std::make_shared<LogItem>());
    }
    g->FavoriteVoiceLists = std::move(lists);
  }
  if (!g->AlreadyReadSceneList) g->AlreadyReadSceneList.emplace();
  if (!g->AlreadySawCGList) g->AlreadySawCGList.emplace();
  if (!g->AlreadySawMovieList) g->AlreadySawMovieList.emplace();
  if (!g->AppearedCharacterList) g->AppearedCharacterList.emplace();
}

// Uses the first stack frame not named "global": frames "global", "ch01" give "ch01". If that
// frame's name is empty, or there is no such frame, the script file name is used. Without a log
// item the result is empty, which SaveInstantSaveData takes as nothing to write.
std::string SaveManager::InstantSaveName(const SaveData& saveData) {
  LogItemPtr item = saveData.GetLogItem();
  if (!item) return {};
  for (const auto& frame : item->StackFrames) {
    if (frame.Name != "global") return frame.Name.empty() ? item->ScriptFileName : frame.Name;
  }
  return item->ScriptFileName;
}

// The held save is replaced before anything is written, so it is the new copy even when this
// returns false. A null argument leaves an empty SaveData held, not a null pointer.
bool SaveManager::SaveInstantSaveData(const SaveDataPtr& saveData) {
  auto copy = std::make_shared<SaveData>();
  if (!saveData) {
    S().instantSaveData = copy;
    return false;
  }
  // Scenario and both variable sets are cloned so that the running story can go on changing its
  // own without altering the held save.
  if (saveData->Scenario) copy->Scenario = Scenario::GetClone(*saveData->Scenario);
  copy->lflg = saveData->lflg.Clone();
  copy->lwrk = saveData->lwrk.Clone();
  copy->Log = saveData->Log;
  copy->SaveDateTime = saveData->SaveDateTime;
  copy->StartLabel = saveData->StartLabel;
  S().instantSaveData = copy;
  const std::string name = InstantSaveName(*saveData);
  if (name.empty() || !CheckInstantName(name)) return false;
  return WriteRecord(name, ".sav", SaveFormat::Write(*copy));
}

void SaveManager::LoadInstantSaveData(const std::string& name) {
  // Cleared first, so a refused name, a missing file or an unreadable record leaves null and not
  // the previous story.
  S().instantSaveData = nullptr;
  if (!CheckInstantName(name)) return;
  const fs::path path = FileOf(name, ".sav");
  if (!FileExists(path)) {
    EnsureSavePath();
    return;
  }
  S().instantSaveData = ReadValid(path, [](auto b, std::string* e) { return SaveFormat::ReadStory(b, e); });
}

// Deletes only the file; the story save held in memory stays.
void SaveManager::RemoveInstantSaveData(const std::string& name) {
  if (name.empty() || !CheckInstantName(name)) return;
  try {
    engine::platform::DeleteFile(FileOf(name, ".sav"));
  } catch (const std::exception& e) {
    core::Debug::LogError(std::string("Story save could not be deleted: ") + e.what());
  }
}

// Decodes the whole record, so a file that exists but cannot be read counts as absent. The held
// story save is not touched.
bool SaveManager::ExistInstantSaveData(const std::string& name) {
  if (!CheckInstantName(name)) return false;
  return ReadValid(FileOf(name, ".sav"), [](auto b, std::string* e) { return SaveFormat::ReadStory(b, e); }) !=
         nullptr;
}

// The record with all slots is written on every call; `slotNum` only selects the thumbnails. A
// negative number writes those of all slots, and a number not in the map writes none. Slot 3 goes
// to thumbnail3.png.
bool SaveManager::SaveFile(const SaveSlots& slots, int slotNum) {
  bool ok = WriteRecord(kSlotsName, ".sav", SaveFormat::Write(slots));
  auto writeThumbnail = [&](int slot, const SaveDataPtr& data) {
    auto shot = data ? std::dynamic_pointer_cast<TextureScreenShot>(data->ScreenShot) : nullptr;
    // SaveImage stands before `&& ok` so that it still runs after an earlier failure; the other
    // way round, one failed write would skip the remaining thumbnails.
    if (shot && shot->texture) ok = SaveImage(shot->texture, "thumbnail" + std::to_string(slot)) && ok;
  };
  if (slotNum < 0) {
    for (const auto& [slot, data] : slots) writeThumbnail(slot, data);
  } else if (auto it = slots.find(slotNum); it != slots.end()) {
    writeThumbnail(slotNum, it->second);
  }
  return ok;
}

SaveSlots SaveManager::LoadFile() {
  auto slots = ReadValid(FileOf(kSlotsName, ".sav"), [](auto b, std::string* e) { return SaveFormat::ReadSlots(b, e); });
  if (!slots) return {};
  for (auto& [slot, data] : *slots) {
    auto texture = LoadImage("thumbnail" + std::to_string(slot));
    // A missing or invalid thumbnail only leaves the slot without a screenshot; the slot itself is
    // kept.
    data->ScreenShot = texture ? std::make_shared<TextureScreenShot>(texture) : nullptr;
  }
  return std::move(*slots);
}

bool SaveManager::SaveImage(const engine::media::TexturePtr& screenShot, const std::string& fileName) {
  if (!screenShot) return false;
  auto bytes = engine::media::EncodePng(*screenShot);
  // No file is written for an empty encoding; ReadRecord would treat an empty file as missing
  // anyway.
  if (bytes.empty()) return false;
  return WriteRecord(fileName, ".png", bytes);
}

engine::media::TexturePtr SaveManager::LoadImage(const std::string& fileName) {
  auto bytes = ReadRecord(FileOf(fileName, ".png"));
  if (!bytes) return nullptr;
  auto texture = engine::media::DecodePng(*bytes);
  if (!texture) Log("Thumbnail " + fileName + ".png is not a valid PNG");
  return texture;
}

// Works from the bottom up, because fs::remove takes a directory only once it is empty. Without an
// argument it deletes the save folder itself, not just its contents.
void SaveManager::DeleteAll(std::optional<fs::path> targetDirectoryPath) {
  const fs::path path = targetDirectoryPath.value_or(SavePath());
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return;
  for (const auto& entry : fs::directory_iterator(path, ec)) {
    // A link to a directory is removed as a link and not descended into, so the files it points to
    // outside the folder stay.
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
      DeleteAll(entry.path());
    } else {
      fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
      fs::remove(entry.path(), ec);
    }
  }
  fs::remove(path, ec);
}

// Shares the effects of LoadBattleData: an undecodable record is logged and counts as absent, and
// a missing file makes sure the save folder exists.
bool SaveManager::ExistBattleData(const std::string& name) { return LoadBattleData(name) != nullptr; }

BattleDataPtr SaveManager::LoadBattleData(const std::string& name) {
  if (!CheckBattleName(name)) return nullptr;
  const fs::path path = FileOf(name, ".sav");
  if (!FileExists(path)) {
    EnsureSavePath();
    return nullptr;
  }
  return ReadValid(path, [](auto b, std::string* e) { return SaveFormat::ReadBattle(b, e); });
}

bool SaveManager::SaveBattleData(const BattleData& data, const std::string& name) {
  if (!CheckBattleName(name)) return false;
  if (!EnsureSavePath()) {
    core::Debug::LogError("Battle save not written: no save folder");
    return false;
  }
  return WriteRecord(name, ".sav", SaveFormat::Write(data));
}

void SaveManager::DeleteBattleData(const std::string& name) {
  if (!CheckBattleName(name)) return;
  try {
    engine::platform::DeleteFile(FileOf(name, ".sav"));
  } catch (const std::exception& e) {
    core::Debug::LogError(std::string("Battle save could not be deleted: ") + e.what());
  }
}

void SaveManager::Reset() { S() = State(); }

}  // namespace adv::manager

// Static state this file owns, reset by the test environment after each test.
namespace {
// The constant exists only for its initializer, which registers the reset during static
// initialization; nothing reads its value.
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::Game, "SaveManager", [] { ::adv::manager::SaveManager::Reset(); });
}  // namespace
