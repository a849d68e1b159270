/*
 * Keeps two name indexes for story resources, one of content keys under "Adv/" and one of files on
 * disk, in a single static state that Reset replaces. Initialize fills both; after that the
 * resolve calls only look names up, content keys first. The typed loaders pick an asset type and
 * pass the name to LoadResource, which resolves it and hands key or path to Load. LoadTextures
 * works above that, drawing several loaded layers into one render target.
 */
#include "scenes/story/resource_manager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/reset_registry.h"
#include "base/text.h"
#include "engine/content/content_system.h"
#include "engine/media/graphics.h"
#include "engine/media/png.h"
#include "framework/scene_behaviour.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/debug_manager.h"

namespace adv::manager {
namespace {

namespace fs = std::filesystem;
using engine::media::Texture;
using engine::media::TexturePtr;
using kavro::addressable::AddressablesUtil;

struct State {
  std::string SystemResourcePath;
  bool ReadExternalResource = false;
  std::string DefaultExternalResourcePath;
  std::map<std::string, std::string> externalFiles;
  std::map<std::string, std::vector<std::string>> externalDictionarys;
  std::map<std::string, std::string> addressableFiles;
  std::map<std::string, std::vector<std::string>> addressableDictionarys;
  // Unset until the first index build, so "not built yet" differs from "built, but no atlases";
  // SpriteAtlasLists builds only in the first case.
  std::optional<ResourceManager::SpriteAtlasList> spriteAtlasLists;
  bool indexBuilt = false;
  std::vector<std::string> commandLine;
};

// Constructed on first use, so it does not depend on the order of static initialization across
// files.
State& S() {
  static State state;
  return state;
}

// "Adv/a/b/name.ext" -> folder "b", stem "name", extension ".ext".
struct KeyParts {
  std::string folder;
  std::string stem;
  std::string extension;
};

// The dot is searched in the file part alone, so one in a folder name does not count, and only the
// last one splits: "Adv/Bg/a.b.png" gives folder "Bg", stem "a.b", extension ".png". Without a
// slash the folder stays empty.
KeyParts Split(const std::string& key) {
  KeyParts parts;
  size_t slash = key.rfind('/');
  std::string file = slash == std::string::npos ? key : key.substr(slash + 1);
  if (slash != std::string::npos) {
    std::string dir = key.substr(0, slash);
    size_t prev = dir.rfind('/');
    parts.folder = prev == std::string::npos ? dir : dir.substr(prev + 1);
  }
  size_t dot = file.rfind('.');
  parts.stem = dot == std::string::npos ? file : file.substr(0, dot);
  parts.extension = dot == std::string::npos ? "" : file.substr(dot);
  return parts;
}

}  // namespace

void ResourceManager::Initialize(std::string defaultExternalResourcePath, bool readExternalResource) {
  auto& s = S();
  s.DefaultExternalResourcePath = std::move(defaultExternalResourcePath);
  // Tests the member because the parameter has just been moved from. The flag has to be set before
  // LoadFileListExternal, which scans nothing while it is false.
  s.ReadExternalResource = readExternalResource && !s.DefaultExternalResourcePath.empty();
  LoadFileListExternal();
  LoadAddressableFileList();
}

// The reference points into the shared state: rebuilding the index replaces the map's contents in
// place, while Reset destroys the map.
const ResourceManager::SpriteAtlasList& ResourceManager::SpriteAtlasLists() {
  if (!S().spriteAtlasLists) LoadAddressableFileList();
  return *S().spriteAtlasLists;
}

// Builds into local maps and moves them in at the end, so a rebuild replaces the old index instead
// of adding to it.
void ResourceManager::LoadAddressableFileList() {
  std::map<std::string, std::string> files;
  std::map<std::string, std::vector<std::string>> folders;
  SpriteAtlasList atlases;
  for (const auto& locator : engine::content::ContentSystem::Locators()) {
    for (const auto& key : locator->Keys()) {
      if (key.rfind("Adv/", 0) != 0) continue;
      KeyParts parts = Split(key);
      // Only the innermost folder name is the key, so equally named folders at different depths
      // share one list. Atlas keys are listed here too, though they get no entry in `files`.
      if (key.find('/') != std::string::npos) folders[parts.folder].push_back(key);
      if (parts.extension != ".spriteatlas") {
        // The extension is dropped and the last key wins: of "Adv/Scenario/a/story01.txt" and
        // "Adv/Scenario/b/story01.txt", met in that order, "story01" finds the second.
        files[parts.stem] = key;
        continue;
      }
      // An atlas file name may carry several comma-separated prefixes. "chara_a,chara_b##" is cut
      // at index 7 into "chara_a" and, from index 8, "chara_b##"; the trailing '#' go, and both
      // prefixes list the same atlas key.
      size_t start = 0;
      while (start <= parts.stem.size()) {
        size_t comma = parts.stem.find(',', start);
        std::string piece = parts.stem.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        while (!piece.empty() && piece.back() == '#') piece.pop_back();
        // Doubled or trailing commas and pieces made only of '#' end up empty and are not
        // registered.
        if (!piece.empty()) atlases[piece].push_back(key);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
  }
  auto& s = S();
  s.addressableFiles = std::move(files);
  s.addressableDictionarys = std::move(folders);
  s.spriteAtlasLists = std::move(atlases);
  s.indexBuilt = true;
}

// Clears before checking the flag, so turning external reading off also removes what an earlier
// scan found.
void ResourceManager::LoadFileListExternal() {
  auto& s = S();
  s.externalFiles.clear();
  s.externalDictionarys.clear();
  s.SystemResourcePath.clear();
  if (!s.ReadExternalResource) return;
  std::error_code ec;
  fs::path folder;
  // A lone argument is not considered, being by convention the program's own path. With two or
  // more, the last counts only if it names an existing directory.
  if (s.commandLine.size() >= 2) {
    std::string last = s.commandLine.back();
    std::replace(last.begin(), last.end(), '\\', '/');
    if (fs::is_directory(last, ec)) folder = last;
  }
  // An absolute default path replaces the current directory here, by the rule of the path
  // operator; a relative one is appended to it.
  if (folder.empty()) folder = fs::current_path(ec) / s.DefaultExternalResourcePath;
  if (!fs::is_directory(folder, ec)) return;
  s.SystemResourcePath = folder.string();
  // The error-code forms keep a failing directory from throwing: an error on opening or advancing
  // ends the scan, and the files found so far stay indexed.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string full = it->path().generic_string();
    // Matches anywhere in the full path, so "x.asset.meta" and everything below a folder with
    // ".asset" in its name are skipped as well.
    if (full.find(".asset") != std::string::npos) continue;
    s.externalFiles[it->path().stem().string()] = full;
    s.externalDictionarys[it->path().parent_path().filename().string()].push_back(full);
  }
}

// The result is a content key or a disk path, and the caller is not told which. Load copes with
// both: it tries the asset loader first and then, if external reading is on, the disk.
std::optional<std::string> ResourceManager::ResolveLocation(const std::string& filename) {
  auto found = ResolveLocationAddressables(filename);
  if (!found && S().ReadExternalResource) found = ResolveLocationExternal(filename);
  return found;
}

std::optional<std::string> ResourceManager::ResolveLocationAddressables(const std::string& name) {
  auto it = S().addressableFiles.find(name);
  if (it == S().addressableFiles.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> ResourceManager::ResolveLocationExternal(const std::string& name) {
  auto it = S().externalFiles.find(name);
  if (it == S().externalFiles.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> ResourceManager::LoadTextFromExternal(const std::optional<std::string>& fullPath) {
  if (!fullPath) return std::nullopt;
  // Binary mode keeps the bytes unchanged, which the PNG branch of LoadFromExternal relies on. An
  // empty file yields an empty string, not nullopt.
  std::ifstream in(*fullPath, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

engine::media::AssetPtr ResourceManager::LoadFromExternal(const std::optional<std::string>& path, bool texture) {
  if (!path) return nullptr;
  if (texture) {
    auto text = LoadTextFromExternal(path);
    if (!text) return nullptr;
    return engine::media::DecodePng(
        std::span(reinterpret_cast<const uint8_t*>(text->data()), text->size()));
  }
  auto text = LoadTextFromExternal(path);
  if (!text) return nullptr;
  // Every kind other than a texture becomes a TextAsset here; the dynamic cast in Load then turns
  // it into null when audio or video was asked for.
  return std::make_shared<engine::media::TextAsset>(std::move(*text));
}

// Takes the name by value so that it lives in the coroutine frame while the error hook is awaited.
engine::Task<void> ResourceManager::ReportMissing(std::string name) {
  ADVManager* manager = ADVManager::Instance();
  if (!manager) co_return;
  auto last = manager->LastCommand;
  // A missing voice is passed over in silence: neither the warning nor the error hook runs.
  if (last && last->action == "voice") co_return;
  DebugManager::LogWarning("Resource could not found in any location. filename: " + name, "");
  std::string detail = manager->ScriptName + (last ? last->code : std::string());
  co_await manager->InvokeError("\"" + name + "\"と言う名前のファイルが見つかりませんでした！", detail);
}

engine::Task<std::shared_ptr<engine::media::TextAsset>> ResourceManager::LoadText(std::string filename, bool showError) {
  return LoadResource<engine::media::TextAsset>(std::move(filename), showError);
}
engine::Task<std::shared_ptr<engine::media::TextAsset>> ResourceManager::LoadBmJson(std::string filename,
                                                                                    bool showError) {
  return LoadResource<engine::media::TextAsset>(std::move(filename), showError);
}
// Asks for a TextAsset, not a Texture, so Load neither searches sprites by name nor decodes an
// external file as PNG.
engine::Task<std::shared_ptr<engine::media::TextAsset>> ResourceManager::LoadBmTexture(std::string filename,
                                                                                       bool showError) {
  return LoadResource<engine::media::TextAsset>(std::move(filename), showError);
}
// With Texture as the type, a name without an index entry still reaches the asset loader, which
// may find a sprite of that name.
engine::Task<TexturePtr> ResourceManager::LoadTexture(std::string filename, bool showError) {
  return LoadResource<Texture>(std::move(filename), showError);
}
engine::Task<engine::media::AudioClipPtr> ResourceManager::LoadSE(std::string filename, bool showError) {
  return LoadResource<engine::media::AudioClip>(std::move(filename), showError);
}
engine::Task<engine::media::AudioClipPtr> ResourceManager::LoadVoice(std::string filename, bool showError) {
  return LoadResource<engine::media::AudioClip>(std::move(filename), showError);
}

engine::Task<engine::media::VideoClipPtr> ResourceManager::LoadMovie(std::string filename, bool showError) {
  return LoadResource<engine::media::VideoClip>(std::move(filename), showError);
}

engine::Task<engine::media::AudioClipPtr> ResourceManager::LoadBGM(std::string filename, bool showError) {
  engine::media::AudioClipPtr clip;
  // The index is asked only when the scene's own loader returns null, so `showError` matters for
  // the second attempt alone.
  clip = co_await core::SceneBehaviour::LoadBgmAudioClip(filename, false);
  if (!clip) clip = co_await LoadResource<engine::media::AudioClip>(filename, showError);
  co_return clip;
}

engine::Task<TexturePtr> ResourceManager::LoadTextures(std::string filename, bool showError) {
  std::vector<std::string> parts;
  std::vector<bool> multiply;
  size_t start = 0;
  while (true) {
    size_t plus = filename.find('+', start);
    std::string part = filename.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    size_t first = 0;
    while (first < part.size() && (part[first] == ' ' || part[first] == '\t')) ++first;
    part = part.substr(first);
    const bool star = !part.empty() && part[0] == '*';
    std::string bare = star ? part.substr(1) : part;
    // Swaps a bare name for its content key, keeping the star apart: "base+*shade" may become
    // "Adv/Bg/base.png+*Adv/Bg/shade.png". A name not found stays as it is, and loadLayer later
    // tries the external files too.
    if (auto address = ResolveLocationAddressables(bare)) bare = *address;
    parts.push_back(star ? "*" + bare : bare);
    multiply.push_back(star);
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  std::string joined;
  for (size_t i = 0; i < parts.size(); ++i) joined += (i ? "+" : "") + parts[i];
  // First asks for the whole combination as one texture. Nothing is reported on a miss, since
  // composing it from layers is the normal next step.
  TexturePtr composed = co_await Load<Texture>(std::nullopt, joined, false);
  if (composed) co_return composed;

  auto layerName = [&](size_t i) {
    std::string p = parts[i];
    if (multiply[i]) p.erase(0, 1);
    return p;
  };
  // This coroutine lambda reaches its captures through the lambda object, so its task must be
  // awaited while LoadTextures is still running, as both uses do.
  auto loadLayer = [&](size_t i) -> engine::Task<TexturePtr> {
    std::string name = layerName(i);
    std::optional<std::string> path = ResolveLocation(name);
    // The index is keyed by stem, so a name already swapped for its key is not found there and has
    // to serve as the path itself.
    if (!path && name.rfind("Adv/", 0) == 0) path = name;  // already an address
    co_return co_await Load<Texture>(path, name, showError);
  };
  TexturePtr base = co_await loadLayer(0);
  // The first layer is required because it sets the size of the result. Returning here, before the
  // target switch and matrix push, leaves no graphics state to undo.
  if (!base) co_return nullptr;
  using engine::media::Graphics;
  auto target = std::make_shared<engine::media::RenderTexture>(base->width(), base->height());
  if (ADVManager::Instance()) Graphics::Blit(*AddressablesUtil::ClearTexture(), *target);
  auto previous = Graphics::ActiveRenderTexture();
  Graphics::SetActiveRenderTexture(target);
  Graphics::PushMatrix();
  // Bottom is the height and top is 0, so y grows downwards and layers are drawn at their own size
  // from the top left corner; what exceeds the base is cut off.
  Graphics::LoadPixelMatrix(0, static_cast<float>(base->width()), static_cast<float>(base->height()), 0);
  auto draw = [&](const Texture& t, const engine::media::Material* material) {
    Graphics::DrawTexture({0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())}, t, {0, 0, 1, 1}, 0, 0,
                          0, 0, material);
  };
  // The base uses the blit material whatever its prefix: a star on the first layer is stripped
  // from the name but multiplies nothing.
  draw(*base, AddressablesUtil::BlitMaterial().get());
  // Released once drawn, since the pixels are now in the target; the later layers are handled the
  // same way.
  AddressablesUtil::ReleaseAsset(base);
  for (size_t i = 1; i < parts.size(); ++i) {
    TexturePtr layer = co_await loadLayer(i);
    // Unlike the base, a missing upper layer is left out and the rest are still drawn.
    if (!layer) continue;
    draw(*layer, multiply[i] ? AddressablesUtil::MultiplyMaterial().get() : nullptr);
    AddressablesUtil::ReleaseAsset(layer);
  }
  Graphics::PopMatrix();
  Graphics::SetActiveRenderTexture(previous);
  co_return target;
}

const std::map<std::string, std::string>& ResourceManager::AddressableFiles() { return S().addressableFiles; }
const std::map<std::string, std::vector<std::string>>& ResourceManager::AddressableDictionarys() {
  return S().addressableDictionarys;
}
bool ResourceManager::ReadExternalResource() { return S().ReadExternalResource; }
// Has to come before Initialize to have an effect, as the folder is chosen during that scan.
void ResourceManager::SetCommandLine(std::vector<std::string> args) { S().commandLine = std::move(args); }
void ResourceManager::Reset() { S() = State(); }

}  // namespace adv::manager

// Static state this file owns, reset by the test environment after each test.
namespace {
// Initializing this constant registers the hook at startup. The reset also drops the command line
// and the external setting, so a test that needs them must set them again.
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::Game, "ResourceManager", [] { ::adv::manager::ResourceManager::Reset(); });
}  // namespace
