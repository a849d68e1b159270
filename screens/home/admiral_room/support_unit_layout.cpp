/*
 * Builds the support unit screen in code and registers the builder with the scene manager. The
 * root gets a SupportUnitScene component, whose methods the buttons call and whose references
 * receive the two badge selectors and the dialogs. The unit's values and the badge rows are filled
 * through binding paths, and flags of the scene decide which buttons are shown. Each badge row is
 * repeated from one hidden pattern that also carries the tap handler.
 */
#include <initializer_list>
#include <utility>

#include "binding/repeater.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "screens/home/admiral_room/support_unit_scene.h"
#include "shell/layout_dialog.h"
#include "shell/layout_groups.h"
#include "shell/layout_displays.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::admiral_room::support_unit {

namespace {

using engine::Node;

// The template lets the target and its member function keep their own types; the size is fixed at
// 200 by 90.
template <class T, class M>
Node* Button(const std::string& name, Node* parent, engine::Vector2 position, T* target, M method) {
  return layout::Button(name, parent, position, {200, 90}, target, method);
}

// A row of badges bound to `target`; a tap on one opens its dialog.
core::selector::Selector* Badges(const std::string& name, Node* parent, float y, const std::string& target, bool personal) {
  Node* list = layout::Row(name, parent, {-300, y}, {1200, 160}, 10);
  auto* selector = list->AddComponent<core::selector::Selector>();
  Node* badge = layout::Target("Badge", list, {0, 0}, {140, 140});
  // The badge is just the pattern for Repeat, so it is kept hidden itself.
  badge->SetActive(false);
  auto* item = badge->AddComponent<BadgeRepeatItem>();
  // The star stands for the list entry that a repeated badge shows.
  layout::BoundText("Name", badge, {0, 0}, {130, 60}, "{*.Name}", 20);
  layout::OnClick(badge->AddComponent<engine::ui::Button>(), item,
                  personal ? &BadgeRepeatItem::PersonalDialogOpen : &BadgeRepeatItem::NormalDialogOpen);
  // Comes after the pattern has its text and its tap handler, so that the repeated badges have
  // both.
  layout::Repeat(list, target, item);
  return selector;
}

Node* Build() {
  // Done before the bound texts are made, as their paths name members by string.
  SupportUnitScene::RegisterReflection();
  Node* root = layout::ScreenRoot(SupportUnitScene::kSceneName);
  auto* s = root->AddComponent<SupportUnitScene>();
  // The buttons of this row are 200 wide and stand 250 apart, from -600 to 400, which leaves gaps
  // of 50.
  layout::Caption(Button("AdmiralDetail", root, {-600, 300}, s, &SupportUnitScene::OpenAdmiralDetail), "提督詳細");
  layout::Caption(Button("BattlearkDetail", root, {-350, 300}, s, &SupportUnitScene::OpenBattlearkDetail), "艦船詳細");
  // Choosing and confirming belong to the own unit; a friend's unit is only looked at.
  Node* selectAdmiral = Button("SelectAdmiral", root, {-100, 300}, s, &SupportUnitScene::OpenSelectAdmiral);
  layout::Caption(selectAdmiral, "提督選択");
  Node* selectBattleark = Button("SelectBattleark", root, {150, 300}, s, &SupportUnitScene::OpenSelectBattleark);
  layout::Caption(selectBattleark, "艦船選択");
  Node* leader = Button("Leader", root, {400, 300}, s, &SupportUnitScene::LeaderOpen);
  layout::Caption(leader, "リーダー");
  // The leader button depends on the unit having a leader, not on whose unit it is.
  layout::ShownWhen(leader, "Scene.IsHasLeader");
  Node* confirm = Button("Confirm", root, {750, -400}, s, &SupportUnitScene::ConfirmSupportUnit);
  layout::Caption(confirm, "確定");
  // The last argument turns the condition round: these three are hidden when IsFriendSupport is
  // true. The detail buttons are not in the list and stay for both kinds of unit.
  for (Node* own : {selectAdmiral, selectBattleark, confirm}) layout::ShownWhen(own, "Scene.IsFriendSupport", true);
  // The unit: its admiral and battleark, and their combined values.
  Node* values = layout::Column("Values", root, {-600, -300}, {600, 400}, 10, {0, 0, 0, 25});
  // One text may mix fixed words with several paths; with an Hp of 1200 the third row reads "HP
  // 1200".
  for (const auto& [name, bound] : std::initializer_list<std::pair<const char*, const char*>>{
           {"AdmiralName", "{Unit.Admiral.Master.Name} Lv.{Unit.Admiral.Level}"},
           {"BattlearkName", "{Unit.Battleark.Master.Name} Lv.{Unit.Battleark.Level}"},
           {"Hp", "HP {Unit.Hp}"},
           {"Atk", "ATK {Unit.ShortAtk} / {Unit.MiddleAtk} / {Unit.LongAtk}"},
           {"Def", "DEF {Unit.Def}"},
           {"TotalValue", "{Unit.TotalValue}"}}) {
    layout::BoundText(name, values, {0, 0}, {600, 50}, bound, 24);
  }
  // The flag must fit the list: it decides whether a tap calls PersonalDialogOpen or
  // NormalDialogOpen.
  s->PersonalSelector = Badges("PersonalBadges", root, 60, "Scene.PersonalBadges", true);
  s->NormalSelector = Badges("NormalBadges", root, -140, "Scene.NormalBadges", false);
  Node* dialogs = layout::Rect("Dialogs", root, {0, 0}, {1920, 1080});
  // The same node is the scene's Dialogs reference and the parent of the three badge dialogs.
  s->Dialogs = dialogs;
  // The empty lists mean that these dialogs get no action buttons.
  s->LeaderBadgeDialog = layout::Dialog("LeaderBadgeDialog", dialogs, {});
  s->PersonalBadgeDialog = layout::Dialog("PersonalBadgeDialog", dialogs, {});
  s->NormalBadgeDialog = layout::Dialog("NormalBadgeDialog", dialogs, {});
  // Left to the end, so the component's selectors and dialogs are set when the tree becomes
  // active.
  root->SetActive(true);
  return root;
}

}  // namespace

// Registers the callback without building anything; Build runs when the scene manager calls it.
void RegisterSupportUnitScene() {
  engine::SceneManager::RegisterScene(SupportUnitScene::kSceneName, [](engine::Scene&) { Build(); });
}

}  // namespace kavro::scenes::admiral_room::support_unit
