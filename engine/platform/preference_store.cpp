#include "engine/platform/preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "base/log.h"
#include "engine/platform/file_syscalls.h"
#include "engine/platform/paths.h"
#include "base/reset_registry.h"

namespace engine::platform {
namespace {

// Finalises a statement on every path out of a call.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) _stmt = nullptr;
  }
  ~Statement() { sqlite3_finalize(_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return _stmt; }
  explicit operator bool() const { return _stmt != nullptr; }
  void BindText(int i, std::string_view s) {
    sqlite3_bind_text(_stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }

 private:
  sqlite3_stmt* _stmt = nullptr;
};

}  // namespace

struct PreferenceDatabase::Stored {
  Kind kind;
  std::string text;
  int64_t i = 0;
  double d = 0;
};

PreferenceDatabase::PreferenceDatabase(std::filesystem::path file) : _file(std::move(file)) {
  if (_file.has_parent_path()) Paths::EnsureDirectory(_file.parent_path());
  // Create the file readable only by its user before SQLite opens it; its log files take
  // the same mode.
  const char* vfs = RouteDatabaseSyscalls();
  int fd = Syscalls().open(_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create preference file " + _file.string());
  ::fchmod(fd, 0600);
  ::close(fd);
  if (sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfs) !=
      SQLITE_OK) {
    std::string msg = _db ? sqlite3_errmsg(_db) : "out of memory";
    sqlite3_close(_db);
    _db = nullptr;
    throw std::runtime_error("cannot open preference file " + _file.string() + ": " + msg);
  }
  sqlite3_busy_timeout(_db, 5000);
  try {
    {
      // The pragma answers the mode in force, which stays the old one when WAL is refused.
      Statement st(_db, "PRAGMA journal_mode=WAL");
      if (!st || sqlite3_step(st.get()) != SQLITE_ROW) Fail("journal mode");
      const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
      _journalMode = mode ? mode : "";
    }
    if (_journalMode != "wal") {
      base::LogWarning("preference file " + _file.string() + " cannot use WAL (journal mode \"" + _journalMode +
                       "\"): writes keep a rollback journal");
    }
    Exec("PRAGMA synchronous=FULL");
    Exec(
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
        "value) WITHOUT ROWID");
  } catch (...) {
    sqlite3_close(_db);
    _db = nullptr;
    throw;
  }
}

PreferenceDatabase::~PreferenceDatabase() { sqlite3_close(_db); }

void PreferenceDatabase::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw std::runtime_error("preference file " + _file.string() + ": " + msg);
  }
}

void PreferenceDatabase::Fail(std::string_view what) {
  throw std::runtime_error("preference file " + _file.string() + ": " + std::string(what) + ": " +
                           sqlite3_errmsg(_db));
}

std::optional<PreferenceDatabase::Stored> PreferenceDatabase::Read(std::string_view key) {
  Statement st(_db, "SELECT kind, value FROM prefs WHERE key = ?1");
  if (!st) Fail("read");
  st.BindText(1, key);
  int rc = sqlite3_step(st.get());
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) Fail("read");
  Stored s{static_cast<Kind>(sqlite3_column_int(st.get(), 0)), {}};
  switch (s.kind) {
    case kString: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
      s.text.assign(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st.get(), 1)));
      break;
    }
    case kInt: s.i = sqlite3_column_int64(st.get(), 1); break;
    case kFloat: s.d = sqlite3_column_double(st.get(), 1); break;
  }
  return s;
}

void PreferenceDatabase::Write(std::string_view key, Kind kind, const std::string* text, int64_t i,
                               double d) {
  Statement st(_db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
  if (!st) Fail("write");
  st.BindText(1, key);
  sqlite3_bind_int(st.get(), 2, kind);
  if (kind == kString) {
    st.BindText(3, *text);
  } else if (kind == kInt) {
    sqlite3_bind_int64(st.get(), 3, i);
  } else {
    sqlite3_bind_double(st.get(), 3, d);
  }
  if (sqlite3_step(st.get()) != SQLITE_DONE) Fail("write");
}

bool PreferenceDatabase::HasKey(std::string_view key) {
  std::lock_guard lock(_mutex);
  return Read(key).has_value();
}

std::string PreferenceDatabase::GetString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard lock(_mutex);
  auto s = Read(key);
  return s && s->kind == kString ? s->text : std::string(defaultValue);
}

int32_t PreferenceDatabase::GetInt(std::string_view key, int32_t defaultValue) {
  std::lock_guard lock(_mutex);
  auto s = Read(key);
  return s && s->kind == kInt ? static_cast<int32_t>(s->i) : defaultValue;
}

float PreferenceDatabase::GetFloat(std::string_view key, float defaultValue) {
  std::lock_guard lock(_mutex);
  auto s = Read(key);
  return s && s->kind == kFloat ? static_cast<float>(s->d) : defaultValue;
}

void PreferenceDatabase::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(_mutex);
  const std::string text(value);
  Write(key, kString, &text, 0, 0);
}

void PreferenceDatabase::SetInt(std::string_view key, int32_t value) {
  std::lock_guard lock(_mutex);
  Write(key, kInt, nullptr, value, 0);
}

void PreferenceDatabase::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(_mutex);
  Write(key, kFloat, nullptr, 0, value);
}

void PreferenceDatabase::DeleteKey(std::string_view key) {
  std::lock_guard lock(_mutex);
  Statement st(_db, "DELETE FROM prefs WHERE key = ?1");
  if (!st) Fail("delete");
  st.BindText(1, key);
  if (sqlite3_step(st.get()) != SQLITE_DONE) Fail("delete");
}

void PreferenceDatabase::DeleteAll() {
  std::lock_guard lock(_mutex);
  Exec("DELETE FROM prefs");
}

void PreferenceDatabase::Save() {
  std::lock_guard lock(_mutex);
  Exec("PRAGMA wal_checkpoint(PASSIVE)");
}

namespace {

struct StoreState {
  std::mutex mutex;
  std::shared_ptr<PreferenceDatabase> db;
  uint64_t generation = 0;
};

StoreState& store_state() {
  static StoreState s;
  return s;
}

}  // namespace

std::shared_ptr<PreferenceDatabase> PreferenceStore::Database() {
  StoreState& s = store_state();
  std::lock_guard lock(s.mutex);
  const uint64_t gen = Paths::RootGeneration();
  if (!s.db || s.generation != gen) {
    s.db.reset();
    s.db = std::make_shared<PreferenceDatabase>(Paths::DataRoot() / "prefs.sqlite3");
    s.generation = gen;
  }
  return s.db;
}

void PreferenceStore::Reset() {
  StoreState& s = store_state();
  std::lock_guard lock(s.mutex);
  s.db.reset();
}

bool PreferenceStore::HasKey(std::string_view key) { return Database()->HasKey(key); }
std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
  return Database()->GetString(key, defaultValue);
}
int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) {
  return Database()->GetInt(key, defaultValue);
}
float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
  return Database()->GetFloat(key, defaultValue);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Database()->SetString(key, value);
}
void PreferenceStore::SetInt(std::string_view key, int32_t value) { Database()->SetInt(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) {
  Database()->SetFloat(key, value);
}
void PreferenceStore::DeleteKey(std::string_view key) { Database()->DeleteKey(key); }
void PreferenceStore::DeleteAll() { Database()->DeleteAll(); }
void PreferenceStore::Save() { Database()->Save(); }

}  // namespace engine::platform

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EnginePlatform, "PreferenceStore", [] { ::engine::platform::PreferenceStore::Reset(); });
}  // namespace
