// Body of the content catalog fuzz target, shared with the test that replays saved inputs.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/content/bundle_catalog.h"
#include "engine/content/content_system.h"
#include "engine/media/png.h"
#include "engine/media/texture.h"

namespace engine::content::fuzz {

// A folder that holds a small image, a text and the catalog under test.
inline const std::filesystem::path& CatalogFolder() {
  static const std::filesystem::path folder = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kavro-catalog-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    const std::filesystem::path dir(tmpl);
    media::Texture2D image(3, 2);
    const auto png = media::EncodePng(image);
    std::ofstream(dir / "a.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                         static_cast<std::streamsize>(png.size()));
    std::ofstream(dir / "a.txt") << "text";
    std::filesystem::create_directory(dir / "sub");
    std::ofstream(dir / "sub" / "b.png", std::ios::binary) << "not an image";
    return dir;
  }();
  return folder;
}

// The catalog reads to entries or to nothing; every entry loads or fails as a bad key.
inline void RunContentCatalog(std::string_view json) {
  const auto& folder = CatalogFolder();
  std::ofstream(folder / "catalog.json", std::ios::binary | std::ios::trunc)
      .write(json.data(), static_cast<std::streamsize>(json.size()));
  auto catalog = Catalog::FromFolder(folder);
  if (!catalog) return;
  (void)catalog->AddressesWithLabel("a");
  for (const auto& key : catalog->Keys()) {
    auto found = catalog->Locate(key, AssetType::Any);
    if (!found) std::abort();
    for (const auto& location : *found) {
      try {
        if (location.load) (void)location.load();
      } catch (const InvalidKeyError&) {
      }
    }
  }
}

// A bundle catalog parses or is refused as bad text; its keys all have their bundles; a bundle
// file reads or is refused.
inline void RunBundleCatalog(std::string_view text) {
  try {
    (void)ReadBundleFile(text);
  } catch (const std::invalid_argument&) {
  }
  std::shared_ptr<BundleCatalog> catalog;
  try {
    catalog = BundleCatalog::Parse(text, "fuzz");
  } catch (const std::invalid_argument&) {
    return;
  }
  for (const auto& key : catalog->Keys()) {
    if (!catalog->Dependencies(key)) std::abort();
  }
  for (const auto& bundle : catalog->Bundles()) (void)BundleCatalog::LocalPath(bundle);
}

}  // namespace engine::content::fuzz
