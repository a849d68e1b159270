/*
 * Keeps the table of loaded assets and the ordered list of locators that find content by address
 * and type. A Catalog is filled from a folder's catalog.json, from the files themselves or through
 * Add, and holds a load function per entry, so files are not decoded until a load asks.
 * LoadAssetAsync hands out an asset already loaded under the same address and type with one more
 * reference, or runs the first match among the locators. A successful load must be paired with a
 * Release, and the last Release destroys the asset. This state sits in one static ContentState,
 * which Reset replaces.
 */
#include "engine/content/content_system.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "base/log.h"
#include "engine/content/asset_loaders.h"
#include "engine/media/audio_clip.h"
#include "engine/media/png.h"
#include "engine/media/sprite.h"
#include "engine/media/video_player.h"
#include "engine/platform/json.h"
#include "engine/platform/paths.h"
#include "engine/task/awaiters.h"
#include "base/reset_registry.h"

namespace engine::content {
namespace {

// `asset` keeps the object alive while it is loaded. `references` is the number of successful
// loads not yet released, and `key` leads back to the entry in byKey when it is unloaded.
struct Loaded {
  AssetPtr asset;
  int references = 0;
  std::pair<std::string, AssetType> key;
};

// byKey and loaded describe the same assets from two sides, so they must change together: LoadNow
// looks up with at(), which throws if a key has no partner in loaded.
struct ContentState {
  std::vector<std::shared_ptr<Locator>> locators;
  std::map<std::pair<std::string, AssetType>, const media::Asset*> byKey;
  std::map<const media::Asset*, Loaded> loaded;
  int loadRequests = 0;
  int initializations = 0;
  std::map<std::string, int> loadDelays;
};

ContentState& State() {
  static ContentState state;
  return state;
}

// All or nothing: a missing field, a wrong length or one value that is not a number gives the
// whole fallback.
Rect RectFrom(const platform::Json& json, Rect fallback) {
  if (!json.is_array() || json.size() != 4) return fallback;
  for (const auto& v : json) {
    if (!v.is_number()) return fallback;
  }
  return {json[0].get<float>(), json[1].get<float>(), json[2].get<float>(), json[3].get<float>()};
}

// Falls back to the centre, under the same rule as RectFrom.
Vector2 PivotFrom(const platform::Json& json) {
  if (!json.is_array() || json.size() != 2 || !json[0].is_number() || !json[1].is_number()) return {0.5f, 0.5f};
  return {json[0].get<float>(), json[1].get<float>()};
}

media::Texture2DPtr DecodeImage(const std::vector<uint8_t>& bytes, const std::string& what) {
  auto texture = media::DecodePng(bytes);
  if (!texture) throw InvalidKeyError("not a PNG image: " + what);
  return texture;
}

}  // namespace

// Names match exactly, including case. For an unknown name FromFolder skips the entry, while
// BundleCatalog::Parse refuses the catalog.
std::optional<AssetType> ParseAssetType(const std::string& name) {
  static const std::pair<const char*, AssetType> kTypes[] = {
      {"AudioClip", AssetType::AudioClip}, {"Texture2D", AssetType::Texture2D},
      {"Sprite", AssetType::Sprite},       {"SpriteAtlas", AssetType::SpriteAtlas},
      {"TextAsset", AssetType::TextAsset}, {"VideoClip", AssetType::VideoClip},
  };
  for (const auto& [text, type] : kTypes) {
    if (name == text) return type;
  }
  return std::nullopt;
}

bool IsSafeRelative(const std::string& file) {
  // A backslash is an ordinary character to std::filesystem on POSIX, so the loop below would not
  // split at it. A zero byte would end the name early in calls that take C strings.
  if (file.empty() || file.find('\0') != std::string::npos || file.find('\\') != std::string::npos) return false;
  std::filesystem::path p(file);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p) {
    // A trailing slash, as in "a/", shows up as an empty last part.
    if (part.empty() || part == "." || part == "..") return false;
  }
  return true;
}

// The type is decided now, the work is done when the returned function runs. The functions hold
// copies of what they need because they outlive this call, and a bad file shows up as
// InvalidKeyError at load time.
std::function<AssetPtr()> EntryLoader(AssetType type, BytesSource bytes, std::string what, platform::Json entry) {
  switch (type) {
    case AssetType::AudioClip: {
      float length = platform::JsonGet<float>(entry, "length", 0.0f);
      // A negative length becomes 0.
      return [length] { return std::make_shared<media::AudioClip>(std::max(0.0f, length)); };
    }
    case AssetType::Texture2D:
      return [bytes, what] { return DecodeImage(bytes(), what); };
    case AssetType::VideoClip: {
      // Described in the entry, as AudioClip lengths are: there is no file to decode.
      const std::string address = platform::JsonGet<std::string>(entry, "address", what);
      // The description is parsed once, here, but a bad one is reported at load, so it does not
      // stop the rest of the catalog. The address gives the name: "Video/intro.mp4" becomes
      // "intro".
      auto clip = media::VideoClip::FromDescription(platform::DumpJson(entry),
                                                    std::filesystem::path(address).stem().string());
      return [clip, what]() -> AssetPtr {
        if (!clip) throw InvalidKeyError("not a video description: " + what);
        // A copy per load, so that destroying one on Release leaves the description usable for the
        // next.
        return std::make_shared<media::VideoClip>(*clip);
      };
    }
    case AssetType::Sprite:
      return [bytes, what, entry] {
        auto texture = DecodeImage(bytes(), what);
        Rect full{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
        // Without "rect" the sprite covers the whole picture, and without "pivot" it gets the
        // centre. Passing null JSON for a missing field is what triggers these fallbacks.
        auto sprite = media::Sprite::Create(texture, RectFrom(entry.value("rect", platform::Json()), full),
                                            PivotFrom(entry.value("pivot", platform::Json())));
        return sprite;
      };
    case AssetType::SpriteAtlas:
      return [bytes, what, entry] {
        // Decoded once and shared by the sprites of the atlas.
        auto texture = DecodeImage(bytes(), what);
        auto atlas = std::make_shared<media::SpriteAtlas>();
        Rect full{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
        const auto sprites = entry.value("sprites", platform::Json::array());
        for (const auto& s : sprites) {
          std::string name = platform::JsonGet<std::string>(s, "name", "");
          if (name.empty()) continue;
          auto sprite = media::Sprite::Create(texture, RectFrom(s.value("rect", platform::Json()), full),
                                              PivotFrom(s.value("pivot", platform::Json())));
          atlas->Add(name, *sprite);
        }
        return atlas;
      };
    case AssetType::TextAsset:
      return [bytes] {
        auto data = bytes();
        return std::make_shared<media::TextAsset>(std::string(data.begin(), data.end()));
      };
    default:
      // LoadNow treats an empty load function like one that made no asset.
      return nullptr;
  }
}

// Null when catalog.json is missing, is not an object or has "entries" that is not a list. A
// single bad entry is logged and skipped, unlike in BundleCatalog::Parse, where it fails the whole
// catalog.
std::shared_ptr<Catalog> Catalog::FromFolder(const std::filesystem::path& folder) {
  auto json = platform::ReadJsonFile(folder / "catalog.json");
  if (!json || !json->is_object()) return nullptr;
  auto catalog = std::make_shared<Catalog>(folder.string());
  const auto entries = json->value("entries", platform::Json::array());
  if (!entries.is_array()) return nullptr;
  for (const auto& e : entries) {
    std::string address = platform::JsonGet<std::string>(e, "address", "");
    auto type = ParseAssetType(platform::JsonGet<std::string>(e, "type", ""));
    std::string file = platform::JsonGet<std::string>(e, "file", "");
    if (address.empty() || !type) {
      base::LogWarning("catalog entry skipped: missing address or unknown type");
      continue;
    }
    if (*type != AssetType::AudioClip && *type != AssetType::VideoClip && !IsSafeRelative(file)) {
      base::LogWarning("catalog entry skipped: unsafe file name for " + address);
      continue;
    }
    std::filesystem::path path = folder / file;
    // The file is opened at load time, so a missing one does not show while the catalog is built.
    BytesSource bytes = [path] {
      auto data = platform::ReadBytes(path);
      if (!data) throw InvalidKeyError("cannot read " + path.string());
      return std::move(*data);
    };
    Entry entry{address, *type, {}, EntryLoader(*type, std::move(bytes), path.string(), e)};
    for (const auto& label : e.value("labels", platform::Json::array())) {
      if (label.is_string()) entry.labels.push_back(label.get<std::string>());
    }
    catalog->Add(std::move(entry));
  }
  return catalog;
}

namespace {

// The pivot of a picture's ".meta" file beside it; the centre when it has none.
Vector2 MetaPivot(const std::filesystem::path& picture) {
  std::filesystem::path meta = picture;
  // Appends to the file name without a separator: "ship.png" becomes "ship.png.meta".
  meta += ".meta";
  const std::optional<std::string> text = platform::ReadText(meta);
  const size_t at = text ? text->find("spritePivot: {x: ") : std::string::npos;
  if (at == std::string::npos) return {0.5f, 0.5f};
  float x = 0.5f, y = 0.5f;
  // Both numbers must be read; with x alone the result is the centre, not a mix.
  if (std::sscanf(text->c_str() + at, "spritePivot: {x: %f, y: %f}", &x, &y) != 2) return {0.5f, 0.5f};
  return {x, y};
}

}  // namespace

// Needs no catalog.json: addresses are paths below the folder, extension included, such as
// "ui/a.png". Null when the folder cannot be opened.
std::shared_ptr<Catalog> Catalog::FromFiles(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, ec), end;
  if (ec) return nullptr;
  std::vector<fs::path> files;
  for (; it != end; it.increment(ec)) {
    if (ec) return nullptr;
    // is_regular_file follows links, so links have to be ruled out first.
    if (!it->is_symlink() && it->is_regular_file()) files.push_back(it->path());
  }
  // Directory order is unspecified; sorting gives the entries and Keys a stable order.
  std::sort(files.begin(), files.end());
  auto catalog = std::make_shared<Catalog>(folder.string());
  for (const fs::path& path : files) {
    const std::string address = path.lexically_relative(folder).generic_string();
    const std::string extension = path.extension().string();
    if (extension == ".meta") continue;
    BytesSource bytes = [path] {
      auto data = platform::ReadBytes(path);
      if (!data) throw InvalidKeyError("cannot read " + path.string());
      return std::move(*data);
    };
    if (extension != ".png") {
      catalog->Add(Entry{address, AssetType::TextAsset, {}, EntryLoader(AssetType::TextAsset, bytes, path.string(), {})});
      continue;
    }
    // A picture gets two entries under one address. The sprite is added first because LoadNow
    // takes the front of what Locate returns, so it wins for a request that matches both.
    catalog->Add(Entry{address, AssetType::Sprite, {}, [bytes, path] {
                         auto texture = DecodeImage(bytes(), path.string());
                         Rect full{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
                         return media::Sprite::Create(texture, full, MetaPivot(path));
                       }});
    // The empty entry will do here, as the loaders for textures and texts read no fields from it.
    catalog->Add(Entry{address, AssetType::Texture2D, {}, EntryLoader(AssetType::Texture2D, bytes, path.string(), {})});
  }
  return catalog;
}

void Catalog::Add(std::string address, AssetType type, std::function<AssetPtr()> make,
                  std::vector<std::string> labels) {
  Add(Entry{std::move(address), type, std::move(labels), std::move(make)});
}

// _byAddress gives positions in _entries, so results come in the order they were added.
std::optional<std::vector<Location>> Catalog::Locate(const std::string& address, AssetType type) const {
  std::vector<Location> found;
  auto it = _byAddress.find(address);
  if (it == _byAddress.end()) return std::nullopt;
  for (size_t i : it->second) {
    const Entry& e = _entries[i];
    if (media::TypeMatches(type, e.type)) found.push_back({e.address, e.type, e.load});
  }
  // An address without a matching type counts as not found. The result is thus not an empty list,
  // which LoadNow needs because it calls front() unchecked.
  if (found.empty()) return std::nullopt;
  return found;
}

// In order of first appearance; an address with several entries is listed once.
std::vector<std::string> Catalog::Keys() const {
  std::vector<std::string> keys;
  for (const auto& e : _entries) {
    if (std::find(keys.begin(), keys.end(), e.address) == keys.end()) keys.push_back(e.address);
  }
  return keys;
}

// Goes entry by entry, so an address appears twice when two of its entries have the label.
std::vector<std::string> Catalog::AddressesWithLabel(const std::string& label) const {
  std::vector<std::string> out;
  for (const auto& e : _entries) {
    if (std::find(e.labels.begin(), e.labels.end(), label) != e.labels.end()) out.push_back(e.address);
  }
  return out;
}

// The order of adding is the order of search, so an earlier locator hides a later one with the
// same address and type. Null is ignored.
void ContentSystem::AddLocator(std::shared_ptr<Locator> locator) {
  if (locator) State().locators.push_back(std::move(locator));
}

// Assets already loaded through it stay loaded and can still be released.
void ContentSystem::RemoveLocator(const std::shared_ptr<Locator>& locator) {
  auto& l = State().locators;
  l.erase(std::remove(l.begin(), l.end(), locator), l.end());
}

// A copy, so a caller may add or remove locators while going through it.
std::vector<std::shared_ptr<Locator>> ContentSystem::Locators() { return State().locators; }

// Asks the locators without loading, so an address in a bundle not yet downloaded exists too.
bool ContentSystem::Exists(const std::string& address, AssetType type) {
  for (const auto& l : State().locators) {
    if (l->Locate(address, type)) return true;
  }
  return false;
}

std::vector<std::string> ContentSystem::AddressesWithLabel(const std::string& label) {
  std::vector<std::string> out;
  for (const auto& l : State().locators) {
    auto found = l->AddressesWithLabel(label);
    out.insert(out.end(), found.begin(), found.end());
  }
  return out;
}

namespace {

Task<AssetPtr> LoadNow(const std::string& address, AssetType type);

// The address is taken by value because the coroutine uses it after the caller has returned.
Task<AssetPtr> LoadAfter(std::string address, AssetType type, int frames) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  co_return co_await LoadNow(address, type);
}

}  // namespace

// Stays set for later loads of the address until Reset; 0 or less turns the delay off.
void ContentSystem::SetLoadDelay(const std::string& address, int frames) { State().loadDelays[address] = frames; }

Task<AssetPtr> ContentSystem::LoadAssetAsync(const std::string& address, AssetType type) {
  auto& s = State();
  // Comes before the lookup of loaded assets, so a delayed address waits even when its asset is in
  // memory.
  if (auto delay = s.loadDelays.find(address); delay != s.loadDelays.end() && delay->second > 0)
    return LoadAfter(address, type, delay->second);
  return LoadNow(address, type);
}

namespace {

// Runs to its end without suspending, so the reference parameter stays valid and the returned task
// is finished.
Task<AssetPtr> LoadNow(const std::string& address, AssetType type) {
  auto& s = State();
  // Counts requests that fail or find a loaded asset as well; a delayed one counts when its wait
  // is over.
  ++s.loadRequests;
  // The type is part of the key: one address asked for as Sprite and as Texture2D is held as two
  // assets with separate counts.
  auto key = std::make_pair(address, type);
  if (auto it = s.byKey.find(key); it != s.byKey.end()) {
    Loaded& entry = s.loaded.at(it->second);
    ++entry.references;
    return TaskFromResult(entry.asset);
  }
  for (const auto& l : s.locators) {
    auto locations = l->Locate(address, type);
    if (!locations) continue;
    const Location& location = locations->front();
    AssetPtr asset;
    try {
      asset = location.load ? location.load() : nullptr;
    } catch (const std::exception& e) {
      // A loader that throws ends the search; later locators are not tried. Whatever it threw
      // arrives as InvalidKeyError with the same text.
      return TaskFromException<AssetPtr>(std::make_exception_ptr(InvalidKeyError(e.what())));
    }
    // A loader that made nothing also ends the search, with the "no content" failure below.
    if (!asset) break;
    if (asset->Name().empty()) {
      // "Ship/1001.txt" gives "1001". Without a slash find_last_of returns npos, and npos + 1
      // wraps to 0, so the whole address is used.
      std::string name = address.substr(address.find_last_of('/') + 1);
      asset->SetName(name.substr(0, name.find_last_of('.')));
    }
    if (asset->Address().empty()) asset->SetAddress(address);
    s.byKey[key] = asset.get();
    s.loaded[asset.get()] = Loaded{asset, 1, key};
    return TaskFromResult(std::move(asset));
  }
  return TaskFromException<AssetPtr>(std::make_exception_ptr(
      InvalidKeyError("no content at address '" + address + "'")));
}

}  // namespace

// Pointers that are not in the table, null among them, are ignored, so a release too many after
// unloading does nothing.
void ContentSystem::Release(const media::Asset* asset) {
  auto& s = State();
  auto it = s.loaded.find(asset);
  if (it == s.loaded.end()) return;
  if (--it->second.references > 0) return;
  // Keeps the object alive past the erase below, which removes the table's own pointer.
  AssetPtr held = std::move(it->second.asset);
  // Must come before the next line, because the key lives in the element erased there.
  s.byKey.erase(it->second.key);
  s.loaded.erase(it);
  // Comes last, when both maps have forgotten the asset, so a lookup cannot return one that is
  // being destroyed.
  held->Destroy();
}

// 0 for an asset that is not in the table.
int ContentSystem::ReferenceCount(const media::Asset* asset) {
  auto& s = State();
  auto it = s.loaded.find(asset);
  return it == s.loaded.end() ? 0 : it->second.references;
}

int ContentSystem::LoadedCount() { return static_cast<int>(State().loaded.size()); }
int ContentSystem::LoadRequests() { return State().loadRequests; }

// Just counts the call; there is nothing to wait for.
Task<void> ContentSystem::InitializeAsync() {
  ++State().initializations;
  return CompletedTask();
}

int ContentSystem::Initializations() { return State().initializations; }

// Drops locators, delays, counters and loaded assets together. Destroy is not called on the
// assets, unlike in Release.
void ContentSystem::Reset() { State() = ContentState{}; }

}  // namespace engine::content

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EngineContent, "ContentSystem", [] { ::engine::content::ContentSystem::Reset(); });
}  // namespace
