#include "binding/repeater.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "screens/home/admiral_room/support_unit_scene.h"
#include "shell/layout_dialog.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::admiral_room::support_unit {

namespace {

using engine::Node;

template <class T, class F>
Node* Button(const std::string& name, Node* parent, engine::Vector2 position, T* owner, F f) {
  return layout::Button(name, parent, position, {200, 90}, owner, std::move(f));
}

// A row of badges bound to `target`; a tap on one opens its dialog.
core::selector::Selector* Badges(const std::string& name, Node* parent, float y, const std::string& target, bool personal) {
  Node* list = layout::Rect(name, parent, {-300, y}, {1200, 160});
  auto* selector = list->AddComponent<core::selector::Selector>();
  list->AddComponent<engine::ui::HorizontalLayoutGroup>()->spacing = 10;
  Node* badge = layout::Target("Badge", list, {0, 0}, {140, 140});
  badge->SetActive(false);
  auto* item = badge->AddComponent<BadgeRepeatItem>();
  badge->AddComponent<engine::ui::Button>()->onClick.AddListener(engine::WhileAlive(item, [personal](BadgeRepeatItem* i) {
    engine::Forget(personal ? i->PersonalDialogOpen() : i->NormalDialogOpen());
  }));
  auto* repeater = list->AddComponent<core::repeater::Repeater>();
  repeater->Target = target;
  repeater->ElementTemplate = item;
  return selector;
}

Node* Build() {
  SupportUnitScene::RegisterReflection();
  Node* root = layout::Rect(SupportUnitScene::kSceneName, nullptr, {960, 540}, {1920, 1080});
  root->SetActive(false);
  root->AddComponent<engine::ui::Canvas>();
  auto* s = root->AddComponent<SupportUnitScene>();
  Button("AdmiralDetail", root, {-600, 300}, s, [](SupportUnitScene* u) { engine::Forget(u->OpenAdmiralDetail()); });
  Button("BattlearkDetail", root, {-350, 300}, s, [](SupportUnitScene* u) { engine::Forget(u->OpenBattlearkDetail()); });
  Button("SelectAdmiral", root, {-100, 300}, s, [](SupportUnitScene* u) { engine::Forget(u->OpenSelectAdmiral()); });
  Button("SelectBattleark", root, {150, 300}, s, [](SupportUnitScene* u) { engine::Forget(u->OpenSelectBattleark()); });
  Button("Leader", root, {400, 300}, s, [](SupportUnitScene* u) { engine::Forget(u->LeaderOpen()); });
  Button("Confirm", root, {750, -400}, s, [](SupportUnitScene* u) { engine::Forget(u->ConfirmSupportUnit()); });
  s->PersonalSelector = Badges("PersonalBadges", root, 60, "Scene.PersonalBadges", true);
  s->NormalSelector = Badges("NormalBadges", root, -140, "Scene.NormalBadges", false);
  Node* dialogs = layout::Rect("Dialogs", root, {0, 0}, {1920, 1080});
  s->Dialogs = dialogs;
  s->LeaderBadgeDialog = layout::Dialog("LeaderBadgeDialog", dialogs, {});
  s->PersonalBadgeDialog = layout::Dialog("PersonalBadgeDialog", dialogs, {});
  s->NormalBadgeDialog = layout::Dialog("NormalBadgeDialog", dialogs, {});
  root->SetActive(true);
  return root;
}

}  // namespace

void RegisterSupportUnitScene() {
  engine::SceneManager::RegisterScene(SupportUnitScene::kSceneName, [](engine::Scene&) { Build(); });
}

}  // namespace kavro::scenes::admiral_room::support_unit
