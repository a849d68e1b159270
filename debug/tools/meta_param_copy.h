// Tools that copy the pivot and alignment settings of template pictures into the metadata files
// of every unit's pictures in the project's asset tree. Each does its whole work once, when its
// node starts; a failure stops it with a logged error, and what it changed so far stays changed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace kavro::tools::metaparamcopy {

// The "Battle" pictures of every admiral take the admiral template's settings.
class MetaAdmiral : public engine::CloneableComponent<MetaAdmiral> {
 public:
  std::string _basePath = "AddressableResources/Admiral";
  std::string _targetPath = "Battle";
  std::string _srcPath = "Controls/BattleUnit/Template/Admiral";
  std::vector<std::string> _copyTarget = {"spritePivot", "alignment"};

  void Start() override;
  void ExecDirectories(const std::filesystem::path& directory);
  void ExecDirectory(const std::filesystem::path& dstDirectory);
  void ExecFile(const std::filesystem::path& srcFile, const std::filesystem::path& dstFile);
};

// The "Battle" pictures of every battleark take the template of the size class whose code the
// folder's full path holds, codes tried in table order.
class MetaBattleark : public engine::CloneableComponent<MetaBattleark> {
 public:
  struct Source {
    std::string code;
    std::string folder;
  };
  std::string _basePath = "AddressableResources/Battleark";
  std::string _targetPath = "Battle";
  std::vector<std::string> _copyTarget = {"spritePivot", "alignment"};
  std::vector<Source> _srcTable = DefaultSources();

  static std::vector<Source> DefaultSources();

  void Start() override;
  void ExecDirectories(const std::filesystem::path& directory);
  void ExecDirectory(const std::filesystem::path& dstDirectory);
  void ExecFile(const std::filesystem::path& srcFile, const std::filesystem::path& dstFile);
};

// One unit folder's sub-folder gives its settings to the same sub-folder of every other folder
// under a base folder. The fields are set where the tool is placed; every path they make must
// stay inside "<data folder>/AddressableResources", else the tool stops before writing.
class MetaParamCopy : public engine::CloneableComponent<MetaParamCopy> {
 public:
  std::string BasePath;
  std::string TargetPath;
  std::string SrcName;
  std::vector<std::string> CopyTarget;
  // When not empty, only destination files whose path holds it change.
  std::string Filter;

  void Start() override;
  void ExecDirectories(const std::filesystem::path& directory, const std::filesystem::path& baseName);
  void ExecDirectory(const std::filesystem::path& srcDirectory, const std::filesystem::path& dstDirectory);
  void ExecFile(const std::filesystem::path& srcFile, const std::filesystem::path& dstFile);
};

// The scene "MetaParamCopy": the admiral and battleark copies, run as it opens.
constexpr const char* kMetaParamCopySceneName = "MetaParamCopy";
void RegisterMetaParamCopyScene();

}  // namespace kavro::tools::metaparamcopy
