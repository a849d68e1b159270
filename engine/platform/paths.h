// Data folders under a configurable root, and small file helpers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/platform/storage_error.h"

namespace engine::platform {

// The data root is, in order: the path given to SetDataRoot; $KAVRO_DATA_ROOT;
// $XDG_DATA_HOME/kavro; ~/.local/share/kavro. Folders are created (mode 0700) on first use.
class Paths {
 public:
  static std::filesystem::path DataRoot();
  // An empty path returns to the environment and the default.
  static void SetDataRoot(std::filesystem::path root);
  // Bumped by every SetDataRoot; holders of open files compare it to reopen.
  static uint64_t RootGeneration();

  // <root>/persistent: data kept across runs.
  static std::filesystem::path PersistentDataPath();
  // <root>/cache: data that may be dropped at any time.
  static std::filesystem::path TemporaryCachePath();

  // Creates `dir` and its parents (mode 0700 for new folders), each new folder flushed into
  // its parent; throws StorageError. An existing folder's parent is flushed at its first
  // use by this process, and at every call until a flush has succeeded.
  static void EnsureDirectory(const std::filesystem::path& dir);
};

// The new content of a write is in place and reads back, but its folder could not be flushed:
// a crash may still bring the old content back.
class NotDurableError : public StorageError {
 public:
  using StorageError::StorageError;
};

bool FileExists(const std::filesystem::path& path);
bool DirectoryExists(const std::filesystem::path& path);

// nullopt when the file is missing or unreadable.
std::optional<std::string> ReadText(const std::filesystem::path& path);
std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& path);

// Atomic replace: the file holds either the old or the new content, even after a crash; the
// new content is on disk when the call returns. New files are readable only by their user.
// Creates missing parent folders. A write first deletes the temporary files that interrupted
// writes of the same file left (this process's, and those of processes that are gone). Throws
// StorageError when nothing was written, NotDurableError when only the folder's flush after the
// replace failed.
void WriteText(const std::filesystem::path& path, std::string_view text);
void WriteBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Deletes a file; false when there was none. Throws StorageError on other failures.
bool DeleteFile(const std::filesystem::path& path);
// Deletes a folder and everything in it; false when there was none.
bool DeleteDirectory(const std::filesystem::path& path);
// Moves a file. Throws StorageError when `from` is missing, `to` exists (unless `overwrite`)
// or the move fails.
void MoveFile(const std::filesystem::path& from, const std::filesystem::path& to,
              bool overwrite = false);

}  // namespace engine::platform
