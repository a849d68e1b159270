// A file of the device that could not be created, written, flushed, replaced or deleted (a full
// disk, a failing device). The message names the file and the cause; the code is the system's.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace engine::platform {

class StorageError : public std::system_error {
 public:
  StorageError(std::error_code cause, std::filesystem::path file, const std::string& what)
      : std::system_error(cause, what), _file(std::move(file)) {}

  const std::filesystem::path& file() const { return _file; }

 private:
  std::filesystem::path _file;
};

}  // namespace engine::platform
