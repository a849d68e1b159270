// Durable key-value preferences: strings, ints and floats.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/platform/storage_error.h"

struct sqlite3;

namespace engine::platform {

// One preference file (SQLite, WAL, synchronous=FULL): every write is committed before it
// returns. A file that cannot use WAL keeps a rollback journal (as durable, slower) and says so
// in the log. A key holds one value of one kind; reading it as another kind gives the default.
// Throws StorageError when the file cannot be opened, read or written.
class PreferenceDatabase {
 public:
  explicit PreferenceDatabase(std::filesystem::path file);
  ~PreferenceDatabase();
  PreferenceDatabase(const PreferenceDatabase&) = delete;
  PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

  const std::filesystem::path& file() const { return _file; }
  // The journal mode SQLite answered: "wal" unless the file cannot use it.
  const std::string& JournalMode() const { return _journalMode; }

  bool HasKey(std::string_view key);
  std::string GetString(std::string_view key, std::string_view defaultValue = "");
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0);
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes are already durable; this checkpoints the log into the main file.
  void Save();

 private:
  enum Kind : int { kString = 0, kInt = 1, kFloat = 2 };
  struct Stored;
  std::optional<Stored> Read(std::string_view key);
  void Write(std::string_view key, Kind kind, const std::string* text, int64_t i, double d);
  void Exec(const char* sql);
  [[noreturn]] void Fail(std::string_view what);
  std::error_code Cause() const;

  std::filesystem::path _file;
  std::string _journalMode;
  sqlite3* _db = nullptr;
  std::mutex _mutex;
};

// The process's preferences in <data root>/prefs.sqlite3, opened on first use and reopened
// when the data root changes.
class PreferenceStore {
 public:
  // What a write the file does not take leaves behind. Either way the failure is thrown.
  enum class IfNotStored {
    Forget,
    // The value reads back in this process until the key is written or deleted again, the
    // store is reset or the data root changes: an option a player set holds for the run.
    KeepForThisRun,
  };

  static bool HasKey(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static void SetString(std::string_view key, std::string_view value, IfNotStored ifNotStored = IfNotStored::Forget);
  static void SetInt(std::string_view key, int32_t value, IfNotStored ifNotStored = IfNotStored::Forget);
  static void SetFloat(std::string_view key, float value, IfNotStored ifNotStored = IfNotStored::Forget);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();

  // Closes the file once no call uses it (the next call opens it again) and forgets the kept
  // values.
  static void Reset();
  // The open file; holding it keeps it open across a concurrent Reset.
  static std::shared_ptr<PreferenceDatabase> Database();
};

}  // namespace engine::platform
