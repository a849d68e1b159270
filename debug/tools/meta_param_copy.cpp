#include "debug/tools/meta_param_copy.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "base/log.h"
#include "debug/tools/meta_file.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/platform/project_folders.h"

namespace kavro::tools::metaparamcopy {
namespace fs = std::filesystem;
namespace {

fs::path DataFolder() { return engine::platform::ProjectFolders::DataFolder(); }

// Pairs each source metadata file with the same-named one of the destination folder.
void PairFiles(const fs::path& srcDirectory, const fs::path& dstDirectory,
               const std::function<void(const fs::path&, const fs::path&)>& copy) {
  const std::vector<fs::path> sources = FilesEndingWith(srcDirectory, ".meta");
  const std::vector<fs::path> destinations = FilesEndingWith(dstDirectory, ".meta");
  for (const fs::path& src : sources) {
    const fs::path dst = dstDirectory / src.filename();
    if (std::find(destinations.begin(), destinations.end(), dst) != destinations.end()) copy(src, dst);
  }
}

// A unit's target folder when it is a real folder: a missing folder or a link is skipped, and
// one that resolves outside `root` stops the tool.
bool IsDestinationFolder(const fs::path& root, const fs::path& folder) {
  if (fs::is_symlink(folder) || !fs::is_directory(folder)) return false;
  InsideRoot(root, folder);
  return true;
}

void RunLogged(const char* tool, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    base::LogError(std::string(tool) + ": " + e.what());
  }
}

}  // namespace

void MetaAdmiral::Start() {
  RunLogged("MetaAdmiral", [this] { ExecDirectories(InsideRoot(DataFolder(), DataFolder() / _basePath / "")); });
}

void MetaAdmiral::ExecDirectories(const fs::path& directory) {
  for (const fs::path& folder : AllFolders(directory)) ExecDirectory(folder / _targetPath);
}

void MetaAdmiral::ExecDirectory(const fs::path& dstDirectory) {
  if (!IsDestinationFolder(DataFolder() / _basePath, dstDirectory)) return;
  PairFiles(DataFolder() / _srcPath / "", dstDirectory,
            [this](const fs::path& src, const fs::path& dst) { ExecFile(src, dst); });
}

void MetaAdmiral::ExecFile(const fs::path& srcFile, const fs::path& dstFile) {
  CopyMetaLines(srcFile, dstFile, _copyTarget, Destination::kRequired);
}

std::vector<MetaBattleark::Source> MetaBattleark::DefaultSources() {
  const std::string small = "Controls/BattleUnit/Template/Battleark/Small";
  const std::string medium = "Controls/BattleUnit/Template/Battleark/Medium";
  std::vector<Source> table;
  for (const char* code : {"BAS", "GAS", "KAS", "KOS", "MAS", "MELS"}) table.push_back({code, small});
  for (const char* code : {"BAM", "GAM", "KAM", "KOM", "MAM", "MELM", "BAC", "Dummy"}) table.push_back({code, medium});
  return table;
}

void MetaBattleark::Start() {
  RunLogged("MetaBattleark", [this] { ExecDirectories(InsideRoot(DataFolder(), DataFolder() / _basePath / "")); });
}

void MetaBattleark::ExecDirectories(const fs::path& directory) {
  for (const fs::path& folder : AllFolders(directory)) ExecDirectory(folder / _targetPath);
}

void MetaBattleark::ExecDirectory(const fs::path& dstDirectory) {
  if (!IsDestinationFolder(DataFolder() / _basePath, dstDirectory)) return;
  const std::string full = dstDirectory.string();
  auto source = std::find_if(_srcTable.begin(), _srcTable.end(),
                             [&](const Source& s) { return full.find(s.code) != std::string::npos; });
  if (source == _srcTable.end()) return;
  PairFiles(DataFolder() / source->folder / "", dstDirectory,
            [this](const fs::path& src, const fs::path& dst) { ExecFile(src, dst); });
}

void MetaBattleark::ExecFile(const fs::path& srcFile, const fs::path& dstFile) {
  CopyMetaLines(srcFile, dstFile, _copyTarget, Destination::kRequired);
}

void MetaParamCopy::Start() {
  RunLogged("MetaParamCopy", [this] {
    const fs::path root = DataFolder() / "AddressableResources";
    const fs::path base = InsideRoot(root, root / BasePath / "");
    const fs::path source = InsideRoot(base, base / SrcName);
    if (source == base) throw std::runtime_error("the source unit folder is the base folder");
    ExecDirectories(base, source);
  });
}

void MetaParamCopy::ExecDirectories(const fs::path& directory, const fs::path& baseName) {
  const fs::path source = baseName / TargetPath;
  InsideRoot(baseName, source);
  for (const fs::path& folder : AllFolders(directory)) {
    if (folder == baseName) continue;
    ExecDirectory(source, InsideRoot(folder, folder / TargetPath));
  }
}

void MetaParamCopy::ExecDirectory(const fs::path& srcDirectory, const fs::path& dstDirectory) {
  if (!fs::is_directory(srcDirectory) || !fs::is_directory(dstDirectory)) return;
  PairFiles(srcDirectory, dstDirectory, [this](const fs::path& src, const fs::path& dst) {
    if (Filter.empty() || dst.string().find(Filter) != std::string::npos) ExecFile(src, dst);
  });
}

void MetaParamCopy::ExecFile(const fs::path& srcFile, const fs::path& dstFile) {
  CopyMetaLines(srcFile, dstFile, CopyTarget, Destination::kRequired);
}

void RegisterMetaParamCopyScene() {
  const auto& names = engine::SceneManager::BuildSceneNames();
  if (std::find(names.begin(), names.end(), kMetaParamCopySceneName) != names.end()) return;
  engine::SceneManager::RegisterScene(kMetaParamCopySceneName, [](engine::Scene&) {
    engine::Node::Create("MetaAdmiral")->AddComponent<MetaAdmiral>();
    engine::Node::Create("MetaBattleark")->AddComponent<MetaBattleark>();
  });
}

}  // namespace kavro::tools::metaparamcopy
