// The development machine's project folders that asset tools read and rewrite: the data folder
// (the project's asset folder) and the project folder (the base of the tools' relative output
// paths). Both are settings; they default to <working folder>/Assets and the working folder.
#pragma once

#include <filesystem>

namespace engine::platform {

class ProjectFolders {
 public:
  static std::filesystem::path DataFolder();
  static std::filesystem::path ProjectFolder();
  // An empty path returns to the default.
  static void SetDataFolder(std::filesystem::path folder);
  static void SetProjectFolder(std::filesystem::path folder);
  static void Reset();
};

}  // namespace engine::platform
