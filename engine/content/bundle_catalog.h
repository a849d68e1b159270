// Catalogs of downloadable content: entries grouped in bundles, each bundle one file found at an
// address. The catalog is our own JSON text:
//   {"bundles": [{"name": "ships.bundle", "url": "{RuntimePath}/Android/ships.bundle",
//                 "hash": "3f2a", "dependencies": ["common.bundle"],
//                 "entries": [{"address": "Ship/1001", "type": "TextAsset", "file": "1001.txt",
//                              "labels": ["ship"]}]}]}
// Its keys are, bundle by bundle, the bundle's name and then the addresses of its entries, so
// the first key after each run of keys ending with "bundle" is an entry of the bundle before.
// A bundle file is "kavro-bundle 1\n" followed, for each file, by a line "<name> <byte count>\n",
// the bytes and a "\n".
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_system.h"

namespace engine::content {

// [A-Za-z0-9._-]+ but "." and "..": a name that is a file of its folder and nothing else.
bool IsSafeFileName(std::string_view name);

// The files of a bundle by name; std::invalid_argument for text of another form.
std::map<std::string, std::vector<uint8_t>> ReadBundleFile(std::string_view bytes);
std::string WriteBundleFile(const std::map<std::string, std::string>& files);

class BundleCatalog : public Locator {
 public:
  struct Bundle {
    std::string name;
    std::string url;
    std::string hash;
    std::vector<std::string> dependencies;
  };

  // std::invalid_argument for text that is not a catalog of the form above: bad JSON, a bundle
  // name that is not a safe file name ending with "bundle", an address ending with "bundle",
  // an unknown type, an unsafe file, a dependency that is not a bundle of the catalog.
  static std::shared_ptr<BundleCatalog> Parse(std::string_view text, std::string id);

  const std::string& Id() const override { return _entries.Id(); }
  std::optional<std::vector<Location>> Locate(const std::string& address, AssetType type) const override;
  std::vector<std::string> Keys() const override { return _keys; }
  std::vector<std::string> AddressesWithLabel(const std::string& label) const override;

  const std::vector<Bundle>& Bundles() const { return _bundles; }
  // The bundles `key` needs: for a bundle name that bundle, for an address the bundle holding
  // it, then their dependencies (each once, in order). None when the catalog lacks the key.
  std::optional<std::vector<Bundle>> Dependencies(const std::string& key) const;

  // An address starting with the runtime placeholder is a file under the runtime folder;
  // anything else is downloaded.
  static bool IsRemote(const Bundle& bundle);
  // Where the bundle's file is read from: the runtime folder, or the download cache.
  static std::filesystem::path LocalPath(const Bundle& bundle);

 private:
  explicit BundleCatalog(std::string id) : _entries(std::move(id)) {}
  const Bundle* Find(const std::string& name) const;

  Catalog _entries;
  std::vector<Bundle> _bundles;
  std::vector<std::string> _keys;
  std::map<std::string, std::string> _bundleOf;  // address -> bundle name
};

}  // namespace engine::content
