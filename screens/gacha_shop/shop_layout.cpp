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

Gear* GearArt(engine::Node* parent) {
  engine::Node* node = scenes::layout::Rect("Gear", parent, {-500, 0}, {800, 800});
  auto* gear = node->AddComponent<Gear>();
  auto* animator = node->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Idle", 0.1f, true});
  animator->AddState(0, {"GearIn", 1.0f, false});
  gear->Animator = animator;
  engine::Ref<engine::Node>* parts[] = {&gear->Gear1,           &gear->Gear1Shadow,      &gear->Gear2,
                                        &gear->Gear3,           &gear->Gear3Shadow,      &gear->LargeGear1,
                                        &gear->LargeGear1Shadow, &gear->LargeGear2,       &gear->LargeGear2Shadow,
                                        &gear->SmallGear1,      &gear->SmallGear1Shadow, &gear->SmallGear2,
                                        &gear->SmallGear2Shadow, &gear->SmallGear3};
  const char* names[] = {"Gear1",           "Gear1Shadow",      "Gear2",           "Gear3",
                         "Gear3Shadow",     "LargeGear1",       "LargeGear1Shadow", "LargeGear2",
                         "LargeGear2Shadow", "SmallGear1",       "SmallGear1Shadow", "SmallGear2",
                         "SmallGear2Shadow", "SmallGear3"};
  for (int i = 0; i < 14; ++i) *parts[i] = scenes::layout::Rect(names[i], node, {0, 0}, {300, 300});
  return gear;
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

  // The menu: the entries three times over, 221 apart, in a view three entries high.
  engine::Node* menu = scenes::layout::Rect("Menu", root, {400, 0}, {800, 663});
  engine::Node* viewport = scenes::layout::Rect("Viewport", menu, {0, 0}, {800, 663});
  viewport->GetRectTransform()->SetPivot({0.5f, 1});
  viewport->GetRectTransform()->SetAnchoredPosition({0, 331.5f});
  const int n = kEntryCount * 3;
  engine::Node* content = scenes::layout::Rect("Content", viewport, {0, 0}, {800, GearScrollView::kItemPitch * n});
  auto* contentRect = content->GetRectTransform();
  contentRect->SetAnchorMin({0.5f, 1});
  contentRect->SetAnchorMax({0.5f, 1});
  contentRect->SetPivot({0.5f, 1});
  contentRect->SetAnchoredPosition({0, 0});
  auto* view = menu->AddComponent<GearScrollView>();
  view->content = contentRect;
  view->viewport = viewport->GetRectTransform();
  view->horizontal = false;
  view->vertical = true;
  view->inertia = false;
  view->movementType = engine::ui::ScrollRect::MovementType::Unrestricted;
  view->Gear = GearArt(root);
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
    engine::Node* entry = scenes::layout::Target(name, content, {0, -(GearScrollView::kItemPitch * i + 110.5f)},
                                                 {600, GearScrollView::kItemPitch});
    auto* rect = entry->GetRectTransform();
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    auto* item = entry->AddComponent<GearScrollItem>();
    item->ShopName = name;
    item->Index = i;
    if (name == "ApRecover") item->Events.AddListener(engine::WhileAlive(shop, [](ShopScene* s) {
      engine::Forget(s->ApRecover());
    }));
    if (name == "FriendLimit") item->Dialog = shop->FriendLimit;
    if (name == "MaterialLimit") item->Dialog = shop->MaterialLimit;
    if (name == "BlueprintLimit") item->Dialog = shop->BlueprintLimit;
    entry->AddComponent<engine::ui::Button>()->onClick.AddListener(
        engine::WhileAlive(item, [](GearScrollItem* it) { engine::Forget(it->Select()); }));
  }
  shop->Dialogs = dialogs;
  root->SetActive(true);
  return root;
}

void RegisterShopScenes() {
  engine::SceneManager::RegisterScene(ShopScene::kSceneName, [](engine::Scene&) { BuildShop(); });
}

}  // namespace kavro::scenes::shop
