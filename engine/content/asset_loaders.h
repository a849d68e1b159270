// How catalog entries become assets: the entry's type and the bytes of its file. Shared by the
// folder catalogs and the downloaded bundle catalogs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_system.h"
#include "engine/platform/json.h"

namespace engine::content {

// The bytes of an entry's file; throws InvalidKeyError when they cannot be had.
using BytesSource = std::function<std::vector<uint8_t>()>;

// "AudioClip", "Texture2D", "Sprite", "SpriteAtlas", "TextAsset".
std::optional<AssetType> ParseAssetType(const std::string& name);

// A relative path that stays inside its folder: no root, no "..", no empty or "." segment.
bool IsSafeRelative(const std::string& file);

// Makes a fresh asset of `type` from the entry's file (`what` names it in failures) and the
// entry's own fields: "length" of a clip, "rect" and "pivot" of a sprite, "sprites" of an atlas.
std::function<AssetPtr()> EntryLoader(AssetType type, BytesSource bytes, std::string what, platform::Json entry);

}  // namespace engine::content
