#include "engine/platform/paths.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <system_error>

#include "base/reset_registry.h"
#include "engine/platform/file_syscalls.h"

namespace engine::platform {
namespace fs = std::filesystem;
namespace {

struct RootState {
  std::mutex mutex;
  fs::path root;  // empty: from the environment
  std::atomic<uint64_t> generation{0};
};

RootState& root_state() {
  static RootState s;
  return s;
}

[[noreturn]] void ThrowErrno(const std::string& what, const fs::path& path) {
  throw StorageError(std::error_code(errno, std::generic_category()), path, what + " " + path.string());
}

fs::path FromEnvironment() {
  if (const char* v = std::getenv("KAVRO_DATA_ROOT"); v && *v) return v;
  if (const char* v = std::getenv("XDG_DATA_HOME"); v && *v) return fs::path(v) / "kavro";
  if (const char* v = std::getenv("HOME"); v && *v) return fs::path(v) / ".local" / "share" / "kavro";
  return fs::temp_directory_path() / "kavro";
}

fs::path Folder(const char* name) {
  fs::path dir = Paths::DataRoot() / name;
  Paths::EnsureDirectory(dir);
  return dir;
}

// Flushes a folder so that a rename or a new entry inside it is on disk. A file system that
// cannot sync folders (EINVAL) has nothing to flush. Throws StorageError.
void SyncDirectory(const fs::path& dir) {
  int fd = Syscalls().open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) ThrowErrno("cannot open folder", dir);
  const int rc = Syscalls().fsync(fd);
  const int e = errno;
  ::close(fd);
  if (rc != 0 && e != EINVAL) {
    errno = e;
    ThrowErrno("cannot flush folder", dir);
  }
}

fs::path FolderOf(const fs::path& path) {
  fs::path dir = path.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

// Folders whose entry this process has flushed into their parent. A folder that exists but
// is not listed may have been made by a process killed before its flush, or by a call whose
// flush failed: its parent is flushed (again) before a write relies on it.
struct DurableFolders {
  std::mutex mutex;
  std::set<fs::path> folders;
};

DurableFolders& durable_folders() {
  static DurableFolders s;
  return s;
}

bool IsDurable(const fs::path& dir) {
  std::lock_guard lock(durable_folders().mutex);
  return durable_folders().folders.contains(dir);
}

void MarkDurable(const fs::path& dir) {
  std::lock_guard lock(durable_folders().mutex);
  durable_folders().folders.insert(dir);
}

[[maybe_unused]] const bool kReset = base::RegisterReset(base::Layer::EnginePlatform, "DurableFolders", [] {
  std::lock_guard lock(durable_folders().mutex);
  durable_folders().folders.clear();
});

// Names of the temporary files of writes in progress in this process (unique by their
// counter), so that cleaning never takes one.
struct InFlight {
  std::mutex mutex;
  std::set<std::string> names;
};

InFlight& in_flight() {
  static InFlight s;
  return s;
}

class InFlightMark {
 public:
  explicit InFlightMark(const fs::path& path) : _name(path.filename().string()) {
    std::lock_guard lock(in_flight().mutex);
    in_flight().names.insert(_name);
  }
  ~InFlightMark() {
    std::lock_guard lock(in_flight().mutex);
    in_flight().names.erase(_name);
  }
  InFlightMark(const InFlightMark&) = delete;
  InFlightMark& operator=(const InFlightMark&) = delete;

 private:
  std::string _name;
};

bool IsDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The writer's process id when `entry` is a temporary file of a write of `name`
// ("<name>.tmp<pid>-<n>-<r>").
std::optional<pid_t> TemporaryOwner(std::string_view entry, std::string_view name) {
  constexpr std::string_view kTmp = ".tmp";
  if (entry.size() <= name.size() + kTmp.size() || !entry.starts_with(name)) return std::nullopt;
  std::string_view rest = entry.substr(name.size());
  if (!rest.starts_with(kTmp)) return std::nullopt;
  rest.remove_prefix(kTmp.size());
  const size_t first = rest.find('-');
  const size_t second = first == std::string_view::npos ? first : rest.find('-', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view pid = rest.substr(0, first);
  if (!IsDigits(pid) || !IsDigits(rest.substr(first + 1, second - first - 1)) || !IsDigits(rest.substr(second + 1))) {
    return std::nullopt;
  }
  if (pid.size() > 9) return std::nullopt;
  return static_cast<pid_t>(std::stol(std::string(pid)));
}

bool ProcessAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Deletes what interrupted writes of `path` left: this process's temporary files that no
// write is using, and those of processes that are gone. Best effort.
void CleanTemporaries(const fs::path& path) {
  const std::string name = path.filename().string();
  const pid_t self = ::getpid();
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path entry = it->path();
    const std::string entryName = entry.filename().string();
    const auto owner = TemporaryOwner(entryName, name);
    if (!owner) continue;
    if (*owner == self) {
      std::lock_guard lock(in_flight().mutex);
      if (in_flight().names.contains(entryName)) continue;
    } else if (ProcessAlive(*owner)) {
      continue;
    }
    ::unlink(entry.c_str());
  }
}

void WriteAll(const fs::path& path, const void* data, size_t size) {
  const fs::path dir = FolderOf(path);
  Paths::EnsureDirectory(dir);
  CleanTemporaries(path);
  // A unique temporary name in the same folder, so the rename is atomic.
  static std::atomic<uint64_t> counter{0};
  std::random_device rd;
  fs::path tmp = path;
  tmp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(rd());
  InFlightMark mark(tmp);
  int fd = Syscalls().open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) ThrowErrno("cannot create", tmp);
  // Keep the mode of a file being replaced.
  struct stat st{};
  if (::stat(path.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  while (left > 0) {
    ssize_t n = Syscalls().write(fd, p, left);
    // A write that takes nothing would take nothing again: the disk has no room.
    if (n == 0) errno = ENOSPC;
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      errno = e;
      ThrowErrno("cannot write", tmp);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The file is closed whatever the flush answered.
  const bool synced = Syscalls().fsync(fd) == 0;
  int e = errno;
  const bool closed = ::close(fd) == 0;
  if (synced && !closed) e = errno;
  if (!synced || !closed) {
    ::unlink(tmp.c_str());
    errno = e;
    ThrowErrno("cannot flush", tmp);
  }
  if (Syscalls().rename(tmp.c_str(), path.c_str()) != 0) {
    e = errno;
    ::unlink(tmp.c_str());
    errno = e;
    ThrowErrno("cannot replace", path);
  }
  try {
    SyncDirectory(dir);
  } catch (const StorageError& error) {
    throw NotDurableError(error.code(), path, std::string("written, not yet durable: ") + error.what());
  }
}

template <class Out>
std::optional<Out> ReadAll(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Out out;
  char buf[16384];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    out.insert(out.end(), buf, buf + in.gcount());
  }
  if (in.bad()) return std::nullopt;
  return out;
}

}  // namespace

fs::path Paths::DataRoot() {
  RootState& s = root_state();
  std::lock_guard lock(s.mutex);
  return s.root.empty() ? FromEnvironment() : s.root;
}

void Paths::SetDataRoot(fs::path root) {
  RootState& s = root_state();
  std::lock_guard lock(s.mutex);
  s.root = std::move(root);
  ++s.generation;
}

uint64_t Paths::RootGeneration() { return root_state().generation.load(); }

fs::path Paths::PersistentDataPath() { return Folder("persistent"); }
fs::path Paths::TemporaryCachePath() { return Folder("cache"); }

void Paths::EnsureDirectory(const fs::path& dir) {
  std::error_code ec;
  const bool exists = fs::is_directory(dir, ec);
  if (exists && IsDurable(dir)) return;
  if (!exists) {
    if (dir.has_parent_path() && dir.parent_path() != dir) EnsureDirectory(dir.parent_path());
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) ThrowErrno("cannot create folder", dir);
  }
  // The entry is on disk with its parent; until one flush has succeeded, every call tries.
  SyncDirectory(FolderOf(dir));
  MarkDurable(dir);
}

bool FileExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool DirectoryExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::optional<std::string> ReadText(const fs::path& path) { return ReadAll<std::string>(path); }

std::optional<std::vector<uint8_t>> ReadBytes(const fs::path& path) {
  return ReadAll<std::vector<uint8_t>>(path);
}

void WriteText(const fs::path& path, std::string_view text) {
  WriteAll(path, text.data(), text.size());
}

void WriteBytes(const fs::path& path, std::span<const uint8_t> bytes) {
  WriteAll(path, bytes.data(), bytes.size());
}

bool DeleteFile(const fs::path& path) {
  if (::unlink(path.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  ThrowErrno("cannot delete", path);
}

bool DeleteDirectory(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return false;
  fs::remove_all(path, ec);
  if (ec) throw StorageError(ec, path, "cannot delete " + path.string());
  return true;
}

void MoveFile(const fs::path& from, const fs::path& to, bool overwrite) {
  if (!FileExists(from)) {
    errno = ENOENT;
    ThrowErrno("cannot move", from);
  }
  if (!overwrite) {
    // link + unlink refuses an existing target without a race.
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      SyncDirectory(FolderOf(to));
      return;
    }
    if (errno == EEXIST) ThrowErrno("cannot move onto", to);
    // Links not supported (or another device): check and rename.
    if (fs::exists(to)) {
      errno = EEXIST;
      ThrowErrno("cannot move onto", to);
    }
  }
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) throw StorageError(ec, to, "cannot move " + from.string() + " to " + to.string());
  SyncDirectory(FolderOf(to));
}

}  // namespace engine::platform
