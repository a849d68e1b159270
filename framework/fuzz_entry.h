// Bodies of the framework's fuzz targets, shared with the test that replays saved inputs.
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/platform/preference_store.h"
#include "engine/platform/scoped_data_root.h"
#include "framework/dictionary_json.h"
#include "framework/scene_data.h"
#include "framework/scene_state.h"
#include "framework/user_settings_manager.h"

namespace core::fuzz {

// Both dictionary kinds read leniently; what one reads writes back to the same dictionary.
inline void RunDictionaryJson(std::string_view text) {
  // The round trip compares dictionaries rather than texts, because lenient reading drops pieces
  // without exactly one colon: `x,a:1` reads as a single entry and is written as {"a": "1"}. Each
  // kind has its own try block, so a repeated key that ends the first does not skip the second.
  try {
    auto texts = DictionaryJson::FromJson<std::string, std::string>(text);
    if (DictionaryJson::FromJson<std::string, std::string>(DictionaryJson::ToJson(texts)) != texts) std::abort();
  } catch (const std::invalid_argument&) {
  }
  try {
    auto numbers = DictionaryJson::FromJson<std::string, int32_t>(text);
    if (DictionaryJson::FromJson<std::string, int32_t>(DictionaryJson::ToJson(numbers)) != numbers) std::abort();
  } catch (const std::invalid_argument&) {
  } catch (const std::out_of_range&) {
  }
}

// A scene address with its query, and a bare query, read through every typed getter.
inline void RunSceneAddress(std::string_view text) {
  SceneState state(text, nullptr);
  (void)state.Name();
  (void)state.SubName();
  SceneData bare(text);
  // The query is reached both through a full address and on its own. Results of the typed getters
  // are dropped, as only their returning normally matters here; GetString alone has an exact
  // answer, the entry's own text.
  for (const SceneData* data : {state.Data.get(), &bare}) {
    for (const auto& [key, value] : data->Entries()) {
      (void)data->GetInt(key);
      (void)data->GetLong(key);
      (void)data->GetFloat(key);
      (void)data->GetDouble(key);
      (void)data->GetBool(key);
      if (data->GetString(key) != value->Text()) std::abort();
    }
  }
  // Reading the same text twice must split it into the same names, and a state must equal itself.
  SceneState again(text, nullptr);
  if (!state.Equals(&state) || state.Names != again.Names) std::abort();
}

// Preference rows as a damaged or foreign file may hold them (any kind, any stored type),
// read back through the store and the settings that live in it.
inline void RunPreferenceValues(std::string_view data) {
  static const char* const kKeys[] = {
      "BGMVolume",          "VoiceVolume",          "SEVolume",           "TextShowInterval",
      "SkipSpeed",          "AutoModeWaitTimeChar", "WindowTransparency", "SkipType",
      "AutoQuickSave",      "IsVibrate",            "ForceTouchBehaviour", "CharacterVoiceVolumeList0",
      "CharacterVoiceVolumeList1", "CharacterVoiceMuteList0", "SaveDataScrollPosition", "AutoModeWaitTimeBasic"};
  constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];
  // The data root is set up before the database, whose path lies under it. Both are static, so the
  // file is created once per process and each run only replaces the rows.
  static engine::platform::ScopedDataRoot root;
  static sqlite3* db = [] {
    engine::platform::PreferenceStore::DeleteAll();  // creates the file and its table
    sqlite3* handle = nullptr;
    if (sqlite3_open((root.path() / "prefs.sqlite3").c_str(), &handle) != SQLITE_OK) std::abort();
    sqlite3_exec(handle, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    return handle;
  }();
  // One transaction holds the whole batch. It has to be committed before the reads below, since
  // other connections do not see uncommitted rows.
  sqlite3_exec(db, "BEGIN; DELETE FROM prefs", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
  // Each row: key index, kind, stored type, value length, value bytes.
  size_t at = 0;
  // A row needs its four header bytes; fewer left over are ignored. The length is capped by what
  // remains: with 6 bytes left and a length byte of 200, the value is 2 bytes. `at` grows by at
  // least 4 each time, so the loop ends.
  while (at + 4 <= data.size()) {
    const char* key = kKeys[static_cast<unsigned char>(data[at]) % kKeyCount];
    // The remainder keeps the sign, so kinds run from -3 to 3: a byte read as -5 gives -1.
    const int kind = static_cast<signed char>(data[at + 1]) % 4;
    const int type = static_cast<unsigned char>(data[at + 2]) % 5;
    const size_t length = std::min<size_t>(static_cast<unsigned char>(data[at + 3]), data.size() - at - 4);
    const std::string_view value = data.substr(at + 4, length);
    at += 4 + length;
    sqlite3_bind_text(insert, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_int(insert, 2, kind);
    int64_t i = 0;
    double d = 0;
    // Copies at most eight bytes over a zeroed number, so a shorter value leaves the remaining
    // bytes zero.
    std::memcpy(&i, value.data(), std::min(value.size(), sizeof i));
    std::memcpy(&d, value.data(), std::min(value.size(), sizeof d));
    switch (type) {
      case 0: sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); break;
      case 1: sqlite3_bind_int64(insert, 3, i); break;
      case 2: sqlite3_bind_double(insert, 3, d); break;
      case 3: sqlite3_bind_blob(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); break;
      default: sqlite3_bind_null(insert, 3); break;
    }
    // The reset makes the statement ready for the next row. Bindings survive a reset, but all
    // three are set again for each row.
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);

  using engine::platform::PreferenceStore;
  for (const char* key : kKeys) {
    (void)PreferenceStore::GetString(key);
    (void)PreferenceStore::GetInt(key);
    (void)PreferenceStore::GetFloat(key);
  }
  UserSettingsManager settings;
  settings.LoadAllSettings();
  (void)settings.BGMVolume();
  (void)settings.VoiceVolume();
  // Goes from below zero to 2, past the volume lists 0 and 1 that the rows can fill.
  for (int n = -1; n < 3; ++n) {
    (void)settings.GetCharacterVoiceVolume(n);
    (void)settings.GetCharacterVoiceIsMute(n);
  }
  (void)settings.NormalizedBGMVolume();
  (void)settings.NormalizedVoiceVolume();
  (void)settings.NormalizedTextShowInterval();
  (void)settings.NormalizedSkipSpeed();
  (void)settings.NormalizedAutoModeWaitTimeBasic();
  (void)settings.NormalizedAutoModeWaitTimeChar();
  (void)settings.NormalizedWindowTransparency();
}

}  // namespace core::fuzz
