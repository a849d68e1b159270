/*
 * Turns the text of a JSON catalog into a BundleCatalog, works out which bundles a key needs and
 * downloads them into the cache. Parse checks the text and gives the entries loaders that open the
 * bundle file later, so a catalog is usable before its bundles arrive. DownloadDependenciesAsync
 * finds the catalog that holds a key and passes its bundle list to the Download coroutine, which
 * reports through a DownloadOperation. Download writes to LocalPath and the loaders read from it,
 * so that function ties the two halves together. A remote bundle needs a fetcher, and must be in
 * the cache before its assets load.
 */
#include "engine/content/bundle_catalog.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "base/parse.h"
#include "base/reset_registry.h"
#include "base/text.h"
#include "engine/content/asset_loaders.h"
#include "engine/platform/json.h"
#include "engine/platform/paths.h"
#include "engine/platform/storage_error.h"
#include "engine/task/when_all.h"

namespace engine::content {
namespace {

// The newline belongs to the header, so a text starting with "kavro-bundle 12" does not match.
constexpr std::string_view kBundleHeader = "kavro-bundle 1\n";

// Does not return, and the callers rely on that: they use the checked value on the next line
// without an else.
[[noreturn]] void Bad(const std::string& what) { throw std::invalid_argument("bad content catalog: " + what); }

// An absent optional field gives an empty string, but a field of the wrong type throws even when
// it is optional.
std::string StringField(const platform::Json& json, const char* key, bool required) {
  auto it = json.find(key);
  if (it == json.end()) {
    if (required) Bad(std::string("missing \"") + key + "\"");
    return {};
  }
  if (!it->is_string()) Bad(std::string("\"") + key + "\" is not a string");
  return it->get<std::string>();
}

// An absent list counts as empty. The result is a reference, into `json` or to the static kEmpty,
// so `json` must outlive its use; a local empty array would dangle.
const platform::Json& ArrayField(const platform::Json& json, const char* key) {
  static const platform::Json kEmpty = platform::Json::array();
  auto it = json.find(key);
  if (it == json.end()) return kEmpty;
  if (!it->is_array()) Bad(std::string("\"") + key + "\" is not a list");
  return *it;
}

}  // namespace

// Spelled-out ASCII ranges do not depend on the locale as isalnum does. Leaving out the space also
// matters to ReadBundleFile, which ends a name at the first space of its line.
bool IsSafeFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

// Goes by the byte counts, so the data may hold newlines. For "kavro-bundle 1\na.txt 3\nx\ny\n"
// the header ends at 15, the file line at 22, the data is bytes 23 to 25, and byte 26 must be the
// closing newline. A text with nothing after the header gives an empty map.
std::map<std::string, std::vector<uint8_t>> ReadBundleFile(std::string_view bytes) {
  if (bytes.substr(0, kBundleHeader.size()) != kBundleHeader) throw std::invalid_argument("not a bundle file");
  std::map<std::string, std::vector<uint8_t>> files;
  size_t at = kBundleHeader.size();
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) throw std::invalid_argument("bundle file: unterminated file line");
    std::string_view line = bytes.substr(at, end - at);
    size_t space = line.find(' ');
    if (space == std::string_view::npos) throw std::invalid_argument("bundle file: bad file line");
    std::string name(line.substr(0, space));
    auto count = base::TryParseInt64(line.substr(space + 1));
    if (!IsSafeFileName(name) || !count || *count < 0) throw std::invalid_argument("bundle file: bad file line");
    at = end + 1;
    // The added 1 is the closing newline. The unsigned type keeps the sum from overflowing at the
    // largest count, and `at` is at most bytes.size() here, so the subtraction cannot wrap.
    if (static_cast<uint64_t>(*count) + 1 > bytes.size() - at) throw std::invalid_argument("bundle file: truncated");
    auto size = static_cast<size_t>(*count);
    if (bytes[at + size] != '\n') throw std::invalid_argument("bundle file: truncated");
    if (files.count(name)) throw std::invalid_argument("bundle file: repeated file " + name);
    files[name].assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size + 1;
  }
  return files;
}

// The map's order makes the output the same for the same files. Names are written unchecked: one
// with a slash gives a text that ReadBundleFile refuses.
std::string WriteBundleFile(const std::map<std::string, std::string>& files) {
  std::string out(kBundleHeader);
  for (const auto& [name, data] : files) out += name + " " + std::to_string(data.size()) + "\n" + data + "\n";
  return out;
}

std::shared_ptr<BundleCatalog> BundleCatalog::Parse(std::string_view text, std::string id) {
  auto json = platform::ParseJson(text);
  if (!json || !json->is_object()) Bad("not a JSON object");
  std::shared_ptr<BundleCatalog> catalog(new BundleCatalog(std::move(id)));
  const platform::Json& bundles = ArrayField(*json, "bundles");
  for (const auto& b : bundles) {
    if (!b.is_object()) Bad("a bundle is not an object");
    Bundle bundle{StringField(b, "name", true), StringField(b, "url", true), StringField(b, "hash", false), {}};
    // The ending is "bundle" without a dot. Bundle names must have it and addresses must not, so
    // the two kinds of key cannot collide in Dependencies.
    if (!IsSafeFileName(bundle.name) || !base::EndsWith(bundle.name, "bundle")) Bad("bundle name '" + bundle.name + "'");
    if (!bundle.hash.empty() && !IsSafeFileName(bundle.hash)) Bad("hash of " + bundle.name);
    if (bundle.url.empty()) Bad("empty address of " + bundle.name);
    // Find sees the bundles stored so far, so this has to run before the push_back below.
    if (catalog->Find(bundle.name)) Bad("repeated bundle " + bundle.name);
    for (const auto& d : ArrayField(b, "dependencies")) {
      if (!d.is_string()) Bad("a dependency of " + bundle.name + " is not a string");
      bundle.dependencies.push_back(d.get<std::string>());
    }
    catalog->_bundles.push_back(bundle);
    catalog->_keys.push_back(bundle.name);
    for (const auto& e : ArrayField(b, "entries")) {
      if (!e.is_object()) Bad("an entry of " + bundle.name + " is not an object");
      std::string address = StringField(e, "address", true);
      auto type = ParseAssetType(StringField(e, "type", true));
      std::string file = StringField(e, "file", false);
      if (address.empty() || base::EndsWith(address, "bundle")) Bad("address '" + address + "'");
      if (!type) Bad("type of " + address);
      // Clips are built from the fields of their entry and read no file, so their "file" may be
      // missing.
      if (*type != AssetType::AudioClip && *type != AssetType::VideoClip && !IsSafeFileName(file)) {
        Bad("file of " + address);
      }
      // Runs at load time, long after Parse, so it holds copies of the bundle and the file name. A
      // load reads and splits the whole bundle file again to get one file out of it.
      BytesSource bytes = [bundle, file] {
        auto data = platform::ReadBytes(LocalPath(bundle));
        if (!data) throw InvalidKeyError("bundle not downloaded: " + bundle.name);
        try {
          auto files = ReadBundleFile(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
          auto it = files.find(file);
          if (it == files.end()) throw InvalidKeyError("no file " + file + " in " + bundle.name);
          return std::move(it->second);
        } catch (const std::invalid_argument& failure) {
          // Turned into the exception that a BytesSource promises.
          throw InvalidKeyError(failure.what());
        }
      };
      Catalog::Entry entry{address, *type, {}, EntryLoader(*type, std::move(bytes), bundle.name + "/" + file, e)};
      for (const auto& label : ArrayField(e, "labels")) {
        if (label.is_string()) entry.labels.push_back(label.get<std::string>());
      }
      // An address may come again, for example once as Sprite and once as Texture2D. It is listed
      // as a key once and belongs to the bundle that named it first, while the entries below are
      // all kept.
      if (std::find(catalog->_keys.begin(), catalog->_keys.end(), address) == catalog->_keys.end()) {
        catalog->_keys.push_back(address);
        catalog->_bundleOf[address] = bundle.name;
      }
      catalog->_entries.Add(std::move(entry));
    }
  }
  // Checked after the last bundle is read, so a bundle may depend on one listed later.
  // Dependencies dereferences the result of Find on the strength of this check.
  for (const auto& bundle : catalog->_bundles) {
    for (const auto& d : bundle.dependencies) {
      if (!catalog->Find(d)) Bad("dependency " + d + " of " + bundle.name + " is not a bundle of the catalog");
    }
  }
  return catalog;
}

std::optional<std::vector<Location>> BundleCatalog::Locate(const std::string& address, AssetType type) const {
  return _entries.Locate(address, type);
}

std::vector<std::string> BundleCatalog::AddressesWithLabel(const std::string& label) const {
  return _entries.AddressesWithLabel(label);
}

// The pointer leads into _bundles and would be invalid once that vector grows; Parse is the one
// place that adds to it.
const BundleCatalog::Bundle* BundleCatalog::Find(const std::string& name) const {
  for (const auto& b : _bundles) {
    if (b.name == name) return &b;
  }
  return nullptr;
}

// Breadth first: `out` is both the result and the queue. "Ship/1002" starts with ships.bundle,
// whose dependency common.bundle is appended and then visited in turn. Skipping names already
// present also ends the walk when bundles depend on each other in a circle.
std::optional<std::vector<BundleCatalog::Bundle>> BundleCatalog::Dependencies(const std::string& key) const {
  const Bundle* first = Find(key);
  if (!first) {
    auto it = _bundleOf.find(key);
    if (it == _bundleOf.end()) return std::nullopt;
    first = Find(it->second);
  }
  std::vector<Bundle> out{*first};
  for (size_t i = 0; i < out.size(); ++i) {
    for (const auto& d : out[i].dependencies) {
      bool seen = std::any_of(out.begin(), out.end(), [&](const Bundle& b) { return b.name == d; });
      if (!seen) out.push_back(*Find(d));
    }
  }
  return out;
}

bool BundleCatalog::IsRemote(const Bundle& bundle) {
  // Searching backwards from position 0 can match at the very start alone, so this is a prefix
  // test.
  return bundle.url.rfind(ContentSystem::kRuntimePath, 0) != 0;
}

// "{RuntimePath}/Android/local.bundle" becomes Android/local.bundle below the runtime folder. An
// empty path means a bad address, and Download checks for it.
std::filesystem::path BundleCatalog::LocalPath(const Bundle& bundle) {
  if (!IsRemote(bundle)) {
    std::string rest = bundle.url.substr(ContentSystem::kRuntimePath.size());
    if (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    // A path that would leave the runtime folder names nothing.
    if (!IsSafeRelative(rest)) return {};
    return ContentSystem::RuntimePath() / rest;
  }
  // The hash is part of the file name, as in "common.bundle.h1", so a catalog with a new hash
  // misses the old copy and fetches again. Without a hash the cached file is used until the cache
  // is cleared.
  return ContentSystem::DownloadCachePath() / (bundle.hash.empty() ? bundle.name : bundle.name + "." + bundle.hash);
}

// --- Downloads.

namespace {

Fetcher& CurrentFetcher() {
  static Fetcher fetcher;
  return fetcher;
}

// The parameters are taken by value because they must live in the coroutine's frame across the
// co_await. Bundles are fetched one after another; the first failure ends the operation, and those
// already written stay in the cache.
Task<void> Download(std::shared_ptr<DownloadOperation> operation, std::vector<BundleCatalog::Bundle> bundles) {
  size_t finished = 0;
  for (const auto& bundle : bundles) {
    std::filesystem::path path = BundleCatalog::LocalPath(bundle);
    if (path.empty()) {
      operation->Fail("bad address of " + bundle.name);
      co_return;
    }
    if (!platform::FileExists(path)) {
      if (!BundleCatalog::IsRemote(bundle)) {
        operation->Fail("missing bundle " + path.string());
        co_return;
      }
      // A copy, so that SetFetcher during the wait does not destroy the function being awaited.
      Fetcher fetcher = CurrentFetcher();
      if (!fetcher) {
        operation->Fail("no fetcher for " + bundle.url);
        co_return;
      }
      platform::HttpResponse reply = co_await fetcher(bundle.url);
      if (!reply.Replied() || reply.IsHttpError()) {
        operation->Fail("download of " + bundle.name + " failed: " +
                        (reply.Replied() ? "HTTP " + std::to_string(reply.status) : reply.error));
        co_return;
      }
      // The body is parsed before it is written, so a reply that is not a bundle leaves no file
      // that a later call would take for a finished download.
      try {
        (void)ReadBundleFile(reply.body);
        platform::WriteText(path, reply.body);
      } catch (const platform::StorageError& failure) {
        // A storage failure also hands over its exception; the other failures give their text
        // alone.
        operation->Fail("bundle " + bundle.name + ": " + failure.what(), std::current_exception());
        co_return;
      } catch (const std::exception& failure) {
        operation->Fail("bundle " + bundle.name + ": " + failure.what());
        co_return;
      }
    }
    // Bundles found on disk count too: one finished out of two gives 50 percent.
    ++finished;
    operation->SetPercent(static_cast<float>(finished) * 100.0f / static_cast<float>(bundles.size()));
  }
  operation->Succeed();
}

}  // namespace

std::filesystem::path ContentSystem::RuntimePath() { return platform::Paths::DataRoot() / "runtime"; }
std::filesystem::path ContentSystem::DownloadCachePath() { return platform::Paths::TemporaryCachePath() / "bundles"; }

// Works synchronously and returns a finished task, with failures inside it instead of thrown. The
// catalog is not registered: the caller passes it to AddLocator.
Task<std::shared_ptr<Locator>> ContentSystem::LoadContentCatalogAsync(std::filesystem::path path) {
  auto text = platform::ReadText(path);
  if (!text) {
    return TaskFromException<std::shared_ptr<Locator>>(
        std::make_exception_ptr(std::runtime_error("cannot read the content catalog " + path.string())));
  }
  try {
    return TaskFromResult<std::shared_ptr<Locator>>(BundleCatalog::Parse(*text, path.string()));
  } catch (...) {
    return TaskFromException<std::shared_ptr<Locator>>(std::current_exception());
  }
}

// The first bundle catalog that knows the key wins, in the order of the locators; locators of
// other kinds are passed over. An unknown key gives a failed operation, not null.
std::shared_ptr<DownloadOperation> ContentSystem::DownloadDependenciesAsync(const std::string& key) {
  auto operation = std::make_shared<DownloadOperation>();
  for (const auto& locator : Locators()) {
    auto catalog = std::dynamic_pointer_cast<BundleCatalog>(locator);
    if (!catalog) continue;
    if (auto bundles = catalog->Dependencies(key)) {
      // Nobody awaits this task: the caller follows the download through `operation`.
      Forget(Download(operation, std::move(*bundles)));
      return operation;
    }
  }
  operation->Fail("no bundle catalog holds '" + key + "'");
  return operation;
}

void ContentSystem::SetFetcher(Fetcher fetcher) { CurrentFetcher() = std::move(fetcher); }

// Bundles in the runtime folder are not touched, and assets already loaded stay loaded.
void ContentSystem::ClearDownloadCache() { platform::DeleteDirectory(DownloadCachePath()); }

}  // namespace engine::content

namespace {
// Exists for the registration its initializer makes. A fetcher may capture objects of a test, so
// it has to be dropped with them.
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EngineContent, "ContentFetcher",
                                                          [] { ::engine::content::ContentSystem::SetFetcher(nullptr); });
}  // namespace
