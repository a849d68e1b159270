#include <memory>
#include <string>

#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "screens/gacha_shop/gear.h"
#include "screens/gacha_shop/gear_scroll_item.h"
#include "screens/gacha_shop/gear_scroll_view.h"
#include "screens/gacha_shop/shop_layout_nodes.h"
#include "screens/gacha_shop/shop_layouts.h"
#include "screens/gacha_shop/shop_scene.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::shop {

using shop::Gear;
using shop::GearScrollItem;
using shop::GearScrollView;
using shop::ShopScene;

namespace {

constexpr const char* kEntries[] = {"ApRecover", "AdmiralLimit", "BattlearkLimit", "FriendLimit", "MaterialLimit",
                                    "BlueprintLimit"};
constexpr int kEntryCount = sizeof(kEntries) / sizeof(kEntries[0]);
// The master rows the friend and blueprint dialogs buy; the material row is always 6.
constexpr int32_t kFriendShopId = 5;
constexpr int32_t kBlueprintShopId = 7;

// An extension dialog with its plus, minus and OK buttons.
controls::dialogbox::DialogBox* ExtensionDialog(ShopScene* shop, const std::string& name, engine::Node* parent,
                                                ShopScene::CountButtons& buttons, void (ShopScene::*plus)(),
                                                void (ShopScene::*minus)(), int32_t shopId) {
  auto* dialog = layout::DialogNode(name, parent);
  buttons = {layout::CountButton("Plus", dialog, 200, engine::WhileAlive(shop, plus)),
             layout::CountButton("Minus", dialog, -200, engine::WhileAlive(shop, minus))};
  layout::ButtonNode("OK", layout::Window(dialog), {0, -250}, engine::WhileAlive(shop, [shopId](ShopScene* s) {
                       engine::Forget(s->Extend(shopId));
                     }));
  return dialog;
}

}  // namespace

const char* const* MenuEntries(int* count) {
  *count = kEntryCount;
  return kEntries;
}

engine::Node* BuildShop() {
  ShopScene::RegisterReflection();
  engine::Node* root = layout::ScreenRoot(ShopScene::kSceneName);
  auto* shop = root->AddComponent<ShopScene>();
  for (int i = 1; i <= 3; ++i) {
    auto clip = std::make_shared<engine::media::AudioClip>(2.0f);
    clip->SetName("Voice/Navigator/Shop_0" + std::to_string(i));
    shop->VoiceClip.push_back(clip);
  }
  engine::Node* window = scenes::layout::Target("MessageWindow", root, {-500, -300}, {700, 240});
  auto* messages = window->AddComponent<ShopScene::MessageWindowType>();
  messages->HyphenationText = engine::Node::Create("Text", window)->AddComponent<engine::ui::Text>();
  window->AddComponent<engine::ui::Button>()->onClick.AddListener(
      engine::WhileAlive(messages, &ShopScene::MessageWindowType::Click));
  shop->MessageWindow = messages;

  // The menu: the entries three times over.
  const int n = kEntryCount * 3;
  GearScrollView* view = layout::GearMenu(root, n);
  engine::Node* limits = scenes::layout::Rect("LimitDialogs", root, {0, 0}, layout::kScreen);
  engine::Node* dialogs = scenes::layout::Rect("Dialogs", root, {0, 0}, layout::kScreen);
  shop->FriendLimit = ExtensionDialog(shop, "FriendLimit", limits, shop->FriendLimitButton,
                                      &ShopScene::PlusFriendLimitCount, &ShopScene::MinusFriendLimitCount, kFriendShopId);
  shop->MaterialLimit =
      ExtensionDialog(shop, "MaterialLimit", limits, shop->MaterialLimitButton, &ShopScene::PlusMaterialLimitCount,
                      &ShopScene::MinusMaterialLimitCount, ShopScene::kMaterialShopId);
  shop->BlueprintLimit =
      ExtensionDialog(shop, "BlueprintLimit", limits, shop->BlueprintLimitButton, &ShopScene::PlusBlueprintLimitCount,
                      &ShopScene::MinusBlueprintLimitCount, kBlueprintShopId);

  for (int i = 0; i < n; ++i) {
    const std::string name = kEntries[i % kEntryCount];
    GearScrollItem* item = layout::MenuEntry(view, name, i);
    if (name == "ApRecover") item->Events.AddListener(engine::WhileAlive(shop, [](ShopScene* s) {
      engine::Forget(s->ApRecover());
    }));
    if (name == "FriendLimit") item->Dialog = shop->FriendLimit;
    if (name == "MaterialLimit") item->Dialog = shop->MaterialLimit;
    if (name == "BlueprintLimit") item->Dialog = shop->BlueprintLimit;
  }
  shop->Dialogs = dialogs;
  root->SetActive(true);
  return root;
}

void RegisterShopScenes() {
  engine::SceneManager::RegisterScene(ShopScene::kSceneName, [](engine::Scene&) { BuildShop(); });
}

}  // namespace kavro::scenes::shop
