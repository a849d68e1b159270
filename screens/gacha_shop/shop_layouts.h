// The shop's scenes and the shell's holding-limit dialogs, each built by its layout builder.
#pragma once

namespace engine {
class Node;
}  // namespace engine

namespace kavro::scenes::shop {

// Registers the shop scene and the shell's holding-limit extension openers.
void RegisterShopScenes();

// The shop's layout, built in the scene being built; returns its root.
engine::Node* BuildShop();

// The gacha screens' layouts; the registration of all four.
engine::Node* BuildGacha();
engine::Node* BuildGachaEffect();
engine::Node* BuildGachaResult();
engine::Node* BuildSelfIntroduction();
void RegisterGachaScenes();

// The menu's entries in order (one cycle), by the names the entries carry.
const char* const* MenuEntries(int* count);

}  // namespace kavro::scenes::shop
