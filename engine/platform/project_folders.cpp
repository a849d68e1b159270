/*
 * Holds the two folder settings in one static, where an empty path stands for "not set". The
 * getters work out a default at each call, so it follows later changes of the working folder.
 */
#include "engine/platform/project_folders.h"

#include <utility>

#include "base/reset_registry.h"

namespace engine::platform {
namespace fs = std::filesystem;
namespace {

struct Folders {
  fs::path data;
  fs::path project;
};

// Built on first use, so it is ready even during static initialisation.
Folders& State() {
  static Folders s;
  return s;
}

[[maybe_unused]] const bool kReset =
    base::RegisterReset(base::Layer::EnginePlatform, "ProjectFolders", [] { ProjectFolders::Reset(); });

}  // namespace

fs::path ProjectFolders::ProjectFolder() {
  return State().project.empty() ? fs::current_path() : State().project;
}

fs::path ProjectFolders::DataFolder() {
  return State().data.empty() ? fs::current_path() / "Assets" : State().data;
}

void ProjectFolders::SetDataFolder(fs::path folder) { State().data = std::move(folder); }
void ProjectFolders::SetProjectFolder(fs::path folder) { State().project = std::move(folder); }
void ProjectFolders::Reset() { State() = {}; }

}  // namespace engine::platform
