/*
 * Builds the mission screen's node tree and registers its builder under the scene's name. Build
 * puts a MissionScene on the root, then makes the tabs, the four lists, the animator and the
 * advisor, and stores them in the scene's fields. A list is a masked scroll area with one inactive
 * template row, repeated over a path of the player's data. A tapped tab calls the scene, which may
 * set a trigger; the animator turns that trigger into the state that shows one list. The trigger
 * names here must equal those the scene passes to ScrollTop.
 */
#include "binding/repeater.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "screens/advisor_window.h"
#include "screens/home/missions/mission_scene.h"
#include "shell/layout_groups.h"
#include "shell/layout_displays.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::home::mission {

namespace {

using engine::Node;

// A tab of the four lists: a tap tells the screen's handler of that tab.
class MissionTab : public engine::CloneableComponent<MissionTab, core::selector::SelectItem> {
 public:
  void OnTap() override {
    auto* screen = GetComponentInParent<MissionScene>(true);
    if (!screen) return;
    // The ids are those Build gives the tabs, 1 to 4 from left to right, and the scene compares
    // the same numbers with the selector's choice. Reordering the tabs means changing both places.
    switch (GetId()) {
      case 1: screen->MainListScrollTop(); break;
      case 2: screen->DailyListScrollTop(); break;
      case 3: screen->WeeklyListScrollTop(); break;
      case 4: screen->MemberListScrollTop(); break;
      default: break;
    }
  }
};

// Lists differ only in name and in target, the data path whose entries become rows. The scroll
// component is returned so that the scene can move this list to its top.
MissionScene::ScrollRectEx* List(const std::string& name, Node* parent, const std::string& target) {
  Node* list = layout::Rect(name, parent, {-200, -60}, {1400, 800});
  auto* scroll = list->AddComponent<MissionScene::ScrollRectEx>();
  list->AddComponent<engine::ui::RectMask2D>();
  Node* content = layout::Column("Content", list, {0, 0}, {1400, 800}, 10);
  scroll->content = content->GetRectTransform();
  Node* row = layout::Target("Row", content, {0, 0}, {1300, 150});
  row->GetComponent<engine::ui::Image>()->color = {0.1f, 0.15f, 0.25f, 0.8f};  // the row's panel
  // The template stays inactive so that it does not appear as a row without a mission.
  row->SetActive(false);
  auto* item = row->AddComponent<MissionItem>();
  // The row's mission: its name, its progress against its goal and the time left.
  layout::BoundText("Name", row, {-250, 20}, {700, 60}, "{*.Master.Name}");
  layout::BoundText("Progress", row, {400, 20}, {300, 60}, "{*.CountDisplay} / {*.MasterCount}");
  layout::Repeat(content, target, item);
  return scroll;
}

Node* Build() {
  MissionScene::RegisterReflection();
  Node* root = layout::ScreenRoot(MissionScene::kSceneName);
  auto* s = root->AddComponent<MissionScene>();
  const char* triggers[] = {"Main", "Daily", "Weekly", "Member"};

  Node* tabs = layout::Rect("Tabs", root, {-200, 420}, {1200, 100});
  s->ListSelector = tabs->AddComponent<core::selector::Selector>();
  const char* captions[] = {"メイン", "デイリー", "ウィークリー", "メンバー"};
  for (int id = 1; id <= 4; ++id) {
    // Centres run -450, -150, 150, 450; at 280 wide, neighbours leave a gap of 20.
    Node* tab = layout::Target(triggers[id - 1], tabs, {-450.0f + 300 * (id - 1), 0}, {280, 90});
    tab->AddComponent<MissionTab>()->Id = std::to_string(id);
    layout::Caption(tab, captions[id - 1]);
  }
  // Must agree with the list left visible below, which is the first one.
  s->ListSelector->SelectedIds = {1};
  s->MainListScroll = List("MainList", root, "User.Mission.MainList");
  s->DailyListScroll = List("DailyList", root, "User.Mission.DailyList");
  s->WeeklyListScroll = List("WeeklyList", root, "User.Mission.WeeklyList");
  s->MemberListScroll = List("MemberList", root, "User.Mission.LoungeList");
  // Each tab's state shows its own list: the four lie on the same spot.
  auto* animator = root->AddComponent<engine::media::Animator>();
  // The array is copied into the state callbacks, because they run after Build has returned.
  const engine::Ref<Node> lists[] = {s->MainListScroll->GetNode(), s->DailyListScroll->GetNode(),
                                     s->WeeklyListScroll->GetNode(), s->MemberListScroll->GetNode()};
  for (int shown = 0; shown < 4; ++shown) {
    // Before a trigger is set no state callback has chosen a list, so the last three are hidden by
    // hand.
    if (shown > 0) lists[shown]->SetActive(false);
    animator->AddState(0, {triggers[shown], 0.2f, false, {}, [lists, shown](float) {
                             for (int i = 0; i < 4; ++i)
                               if (lists[i]) lists[i]->SetActive(i == shown);
                           }});
    // Trigger and target state share one name, so setting "Daily" leads to the state that shows
    // DailyList.
    animator->AddTransition(0, {"", triggers[shown], {{engine::media::Animator::Condition::Mode::If, triggers[shown]}}});
  }
  s->MissionAnimator = animator;

  // The advisor: one line per tap.
  s->MessageWindow = layout::AdvisorWindow(root, {.position = {700, -300},
                                                  .size = {400, 200},
                                                  .balloon = true,
                                                  .face = layout::AdvisorFace{{700, 150}, {500, 600}, "kvr1A01Z+kvr1H03Za"}});
  s->Dialogs = layout::Rect("Dialogs", root, {0, 0}, {1920, 1080});
  root->SetActive(true);
  return root;
}

}  // namespace

void RegisterMissionScene() {
  // Nothing is built at registration; the tree is made when the scene manager runs this callback.
  engine::SceneManager::RegisterScene(MissionScene::kSceneName, [](engine::Scene&) { Build(); });
}

}  // namespace kavro::scenes::home::mission
