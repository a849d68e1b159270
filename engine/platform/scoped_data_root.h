// A fresh data root in a temporary folder for the lifetime of the object (tests).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"

namespace engine::platform {

class ScopedDataRoot {
 public:
  ScopedDataRoot() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kavro-root-XXXXXX").string();
    // mkdtemp writes the folder's real name over the six X characters, so it needs the string's
    // own buffer.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary data root");
    _root = tmpl;
    // Drops the open file and the kept values before the root moves.
    PreferenceStore::Reset();
    Paths::SetDataRoot(_root);
  }
  ~ScopedDataRoot() {
    PreferenceStore::Reset();
    Paths::SetDataRoot({});
    // With an error code, a failed removal is ignored instead of thrown out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
  }
  ScopedDataRoot(const ScopedDataRoot&) = delete;
  ScopedDataRoot& operator=(const ScopedDataRoot&) = delete;

  const std::filesystem::path& path() const { return _root; }

 private:
  std::filesystem::path _root;
};

}  // namespace engine::platform
