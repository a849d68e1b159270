/*
 * Stores typed preferences in one SQLite table, and holds in memory those values that the file
 * refused and the writer asked to keep. Store calls get the connection from Database(), which
 * opens the file at first use and again after a root change; reads then look at the kept values
 * before the file. A write first forgets the kept value, then tries the file, and may keep the new
 * value only on failure. The store's mutex guards the shared connection pointer and the kept
 * values, the database's mutex guards the use of the connection, and the first is released before
 * the second is taken.
 */
#include "engine/platform/preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <variant>

#include "base/log.h"
#include "engine/platform/file_syscalls.h"
#include "engine/platform/paths.h"
#include "engine/platform/storage_error.h"
#include "base/reset_registry.h"

namespace engine::platform {
namespace {

// Finalises a statement on every path out of a call.
class Statement {
 public:
  // A failed prepare leaves the statement null. Callers test for that and call Fail, which reads
  // the error from the connection.
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) _stmt = nullptr;
  }
  ~Statement() { sqlite3_finalize(_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return _stmt; }
  explicit operator bool() const { return _stmt != nullptr; }
  // Parameters count from 1. The length is passed, so embedded NULs survive, and SQLITE_TRANSIENT
  // makes SQLite copy the bytes, so the view need not outlive the call.
  void BindText(int i, std::string_view s) {
    sqlite3_bind_text(_stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }

 private:
  sqlite3_stmt* _stmt = nullptr;
};

}  // namespace

// One row as read; only the field that matches kind carries the value.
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
  // Without O_EXCL an existing file is opened as it is. The mode given here applies only to a new
  // file, so the fchmod below also narrows an older one.
  int fd = Syscalls().open(_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    throw StorageError(std::error_code(errno, std::generic_category()), _file,
                       "cannot create preference file " + _file.string());
  }
  ::fchmod(fd, 0600);
  ::close(fd);
  // NOMUTEX turns off SQLite's own lock on the connection, so the methods that use it must hold
  // _mutex.
  if (sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfs) !=
      SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. The message and the cause are
    // read from it before it is closed.
    std::string msg = _db ? sqlite3_errmsg(_db) : "out of memory";
    const std::error_code cause = Cause();
    sqlite3_close(_db);
    _db = nullptr;
    throw StorageError(cause, _file, "cannot open preference file " + _file.string() + ": " + msg);
  }
  // Waits up to 5000 ms for a lock held by another connection before a call fails as busy.
  sqlite3_busy_timeout(_db, 5000);
  // The destructor does not run for an object whose constructor throws, so the connection has to
  // be closed here.
  try {
    {
      // The pragma answers the mode in force, which stays the old one when WAL is refused.
      Statement st(_db, "PRAGMA journal_mode=WAL");
      if (!st || sqlite3_step(st.get()) != SQLITE_ROW) Fail("journal mode");
      // The text belongs to the statement, so it is copied before the block ends and finalises it.
      const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
      _journalMode = mode ? mode : "";
    }
    if (_journalMode != "wal") {
      base::LogWarning("preference file " + _file.string() + " cannot use WAL (journal mode \"" + _journalMode +
                       "\"): writes keep a rollback journal");
    }
    // With FULL, SQLite also flushes the log at each commit in WAL mode, so a write that returned
    // survives a power loss.
    Exec("PRAGMA synchronous=FULL");
    // The value column has no declared type, so text, integers and floating-point numbers are
    // stored as they were bound.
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
    // SQLite allocated the message, so it is copied and freed before the throw.
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw StorageError(Cause(), _file, "preference file " + _file.string() + ": " + msg);
  }
}

// Reads the connection's latest error, so it has to run before any other SQLite call on that
// connection.
void PreferenceDatabase::Fail(std::string_view what) {
  throw StorageError(Cause(), _file,
                     "preference file " + _file.string() + ": " + std::string(what) + ": " + sqlite3_errmsg(_db));
}

std::error_code PreferenceDatabase::Cause() const {
  // A full disk answers SQLITE_FULL without a system error; the system's error is recorded for
  // the I/O and open failures only (and stays from an earlier one otherwise).
  int e = EIO;
  if (_db) {
    // The low byte is the primary code: SQLITE_IOERR_FSYNC, 1034, becomes 10, which is
    // SQLITE_IOERR.
    const int code = sqlite3_errcode(_db) & 0xff;
    if (code == SQLITE_FULL) {
      e = ENOSPC;
    } else if ((code == SQLITE_IOERR || code == SQLITE_CANTOPEN) && sqlite3_system_errno(_db) != 0) {
      e = sqlite3_system_errno(_db);
    }
  }
  return {e, std::generic_category()};
}

std::optional<PreferenceDatabase::Stored> PreferenceDatabase::Read(std::string_view key) {
  Statement st(_db, "SELECT kind, value FROM prefs WHERE key = ?1");
  if (!st) Fail("read");
  st.BindText(1, key);
  int rc = sqlite3_step(st.get());
  // No row means the key is not stored, which is kept apart from a failed read.
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) Fail("read");
  Stored s{static_cast<Kind>(sqlite3_column_int(st.get(), 0)), {}};
  switch (s.kind) {
    case kString: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
      // The byte count is asked for after the text, so it measures the text form, and it keeps
      // values with embedded NULs whole.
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
  // Replaces the whole row for the key, kind included, so a key can change from one kind to
  // another. Only the argument that matches kind is used, and text must not be null for kString.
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
  // No transaction is open here, so the statement commits by itself and SQLITE_DONE means that the
  // commit succeeded.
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
  // The column holds 64 bits, but SetInt stores only 32-bit values, so the cast gives back what
  // was written.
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
  // Widening to double is exact, so GetFloat's cast back yields the same float.
  Write(key, kFloat, nullptr, 0, value);
}

void PreferenceDatabase::DeleteKey(std::string_view key) {
  std::lock_guard lock(_mutex);
  Statement st(_db, "DELETE FROM prefs WHERE key = ?1");
  if (!st) Fail("delete");
  st.BindText(1, key);
  // Deleting a key that has no row also ends in SQLITE_DONE, so it is not an error.
  if (sqlite3_step(st.get()) != SQLITE_DONE) Fail("delete");
}

void PreferenceDatabase::DeleteAll() {
  std::lock_guard lock(_mutex);
  Exec("DELETE FROM prefs");
}

void PreferenceDatabase::Save() {
  std::lock_guard lock(_mutex);
  // Copies what it can from the log into the main file without waiting for other connections.
  // Writes do not depend on it to be durable.
  Exec("PRAGMA wal_checkpoint(PASSIVE)");
}

namespace {

using KeptValue = std::variant<std::string, int32_t, float>;

struct StoreState {
  std::mutex mutex;
  std::shared_ptr<PreferenceDatabase> db;
  // The root generation db was opened for; a different current value means the data root was set
  // again.
  uint64_t generation = 0;
  // Values whose write failed but which hold for this process (IfNotStored::KeepForThisRun).
  std::map<std::string, KeptValue, std::less<>> kept;
};

StoreState& store_state() {
  static StoreState s;
  return s;
}

// The kept value of `key` as a T; nothing when none is kept. A value of another kind reads as
// `fallback`, as the file's values do.
template <class T>
std::optional<T> Kept(std::string_view key, const T& fallback) {
  StoreState& s = store_state();
  std::lock_guard lock(s.mutex);
  auto it = s.kept.find(key);
  if (it == s.kept.end()) return std::nullopt;
  // Null when the kept value has another type.
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : fallback;
}

void Forget(std::string_view key) {
  StoreState& s = store_state();
  std::lock_guard lock(s.mutex);
  if (auto it = s.kept.find(key); it != s.kept.end()) s.kept.erase(it);
}

// Writes through `write`; a failure keeps `value` for this process when asked to, and is thrown.
template <class T, class Write>
void Store(std::string_view key, const T& value, PreferenceStore::IfNotStored ifNotStored, Write write) {
  // Done before the attempt, so a failure without keeping uncovers the file's value: with 2 kept
  // and 1 in the file, a failed write of 3 reads as 1.
  Forget(key);
  try {
    write();
  } catch (...) {
    if (ifNotStored == PreferenceStore::IfNotStored::KeepForThisRun) {
      StoreState& s = store_state();
      // Locked only after the write has ended, because the write calls Database(), which takes
      // this same non-recursive mutex.
      std::lock_guard lock(s.mutex);
      s.kept.insert_or_assign(std::string(key), KeptValue(value));
    }
    throw;
  }
}

}  // namespace

std::shared_ptr<PreferenceDatabase> PreferenceStore::Database() {
  StoreState& s = store_state();
  std::lock_guard lock(s.mutex);
  const uint64_t gen = Paths::RootGeneration();
  if (s.generation != gen) s.kept.clear();  // another root: another store
  if (!s.db || s.generation != gen) {
    s.db.reset();
    // Recorded before the open, which may throw. The pointer is then still null, so the next call
    // tries again.
    s.generation = gen;
    s.db = std::make_shared<PreferenceDatabase>(Paths::DataRoot() / "prefs.sqlite3");
  }
  return s.db;
}

void PreferenceStore::Reset() {
  StoreState& s = store_state();
  std::lock_guard lock(s.mutex);
  // A caller that still holds the shared pointer keeps its connection open; the next Database()
  // call opens a new one.
  s.db.reset();
  s.kept.clear();
}

bool PreferenceStore::HasKey(std::string_view key) {
  // Comes before the look at the kept values, because after a root change this call clears those
  // of the old root.
  auto db = Database();
  // Tests whether there is a result, not its number: a kept value of another kind yields the
  // fallback 0, which still counts as present.
  if (Kept<int32_t>(key, 0)) return true;
  return db->HasKey(key);
}
std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
  auto db = Database();
  if (auto kept = Kept<std::string>(key, std::string(defaultValue))) return *kept;
  return db->GetString(key, defaultValue);
}
int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) {
  auto db = Database();
  if (auto kept = Kept<int32_t>(key, defaultValue)) return *kept;
  return db->GetInt(key, defaultValue);
}
float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
  auto db = Database();
  if (auto kept = Kept<float>(key, defaultValue)) return *kept;
  return db->GetFloat(key, defaultValue);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value, IfNotStored ifNotStored) {
  Store(key, std::string(value), ifNotStored, [&] { Database()->SetString(key, value); });
}
void PreferenceStore::SetInt(std::string_view key, int32_t value, IfNotStored ifNotStored) {
  Store(key, value, ifNotStored, [&] { Database()->SetInt(key, value); });
}
void PreferenceStore::SetFloat(std::string_view key, float value, IfNotStored ifNotStored) {
  Store(key, value, ifNotStored, [&] { Database()->SetFloat(key, value); });
}
void PreferenceStore::DeleteKey(std::string_view key) {
  // The kept value goes first, so it is gone even when the deletion in the file throws.
  Forget(key);
  Database()->DeleteKey(key);
}
void PreferenceStore::DeleteAll() {
  {
    // The inner block releases the mutex before Database() locks it again; holding it across that
    // call would deadlock.
    StoreState& s = store_state();
    std::lock_guard lock(s.mutex);
    s.kept.clear();
  }
  Database()->DeleteAll();
}
void PreferenceStore::Save() { Database()->Save(); }

}  // namespace engine::platform

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EnginePlatform, "PreferenceStore", [] { ::engine::platform::PreferenceStore::Reset(); });
}  // namespace
