/*
 * Builds the admiral voice screen's node tree in code and registers the builder under the scene's
 * name. Build creates the tabs, the four admiral lists and the panel of voice lines, and hands
 * their pointers to the scene component, which drives them later. The rows are inactive templates
 * that repeaters fill from bound data paths. An animator with six named states decides which list
 * or panel is visible, and the scene switches it by setting triggers of the same names.
 */
#include "binding/image_binder.h"
#include "binding/repeater.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/task/when_all.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "screens/home/admiral_room/admiral_voice_scene.h"
#include "shell/layout_groups.h"
#include "shell/layout_displays.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::admiral_room::admiral_voice {

namespace {

using engine::Node;

// A tab of the admiral lists: a change tells the screen's handler of that tab.
class VoiceTab : public engine::CloneableComponent<VoiceTab, core::selector::SelectItem> {
 public:
  // The screen is found by walking up the parents, so a tab works only below the scene's root. The
  // ids must agree with the numbers the handlers pass to ListChange: id 3 calls
  // FactionElectListChange, which checks for 3. Other ids do nothing.
  void OnTap() override {
    auto* screen = GetComponentInParent<AdmiralVoiceScene>(true);
    if (!screen) return;
    switch (GetId()) {
      case 1: screen->AllListChange(); break;
      case 2: screen->FactionAllListChange(); break;
      case 3: screen->FactionElectListChange(); break;
      case 4: screen->FactionEndListChange(); break;
      default: break;
    }
  }
};

AdmiralVoiceScene::ScrollRectEx* AdmiralList(const std::string& name, Node* parent, const std::string& target) {
  Node* list = layout::Rect(name, parent, {-200, -60}, {1400, 800});
  auto* scroll = list->AddComponent<AdmiralVoiceScene::ScrollRectEx>();
  // Clips the rows that reach beyond the list's 1400 by 800 area while it scrolls.
  list->AddComponent<engine::ui::RectMask2D>();
  Node* content = layout::Row("Content", list, {0, 0}, {1400, 800}, 10);
  scroll->content = content->GetRectTransform();
  Node* row = layout::Rect("Admiral", content, {0, 0}, {200, 200});
  // The row is only the template for the repeater, so it stays hidden and is never shown as an
  // entry.
  row->SetActive(false);
  auto* item = row->AddComponent<AdmiralListItem>();
  // The admiral's icon is the button.
  auto* icon = layout::Button("Select", row, {0, 0}, {200, 200}, item, &AdmiralListItem::Select)
                   ->AddComponent<core::binder::ImageBinder>();
  // The path changes with the bound admiral, while the file name is the same in each row.
  icon->AssetPath = "{*.Admiral.ImageId}";
  icon->AssetName = "UI/Icon.png";
  layout::BoundText("Name", row, {0, -70}, {200, 50}, "{*.Admiral.Name}", 22);
  layout::Repeat(content, target, item);
  return scroll;
}

Node* Build() {
  // Comes first so that the scene's fields are known by name before anything binds to them, such
  // as Scene.SelectedAdmiralVoice below.
  AdmiralVoiceScene::RegisterReflection();
  Node* root = layout::ScreenRoot(AdmiralVoiceScene::kSceneName);
  auto* s = root->AddComponent<AdmiralVoiceScene>();
  Node* ui = layout::Rect("UI", root, {0, 0}, {1920, 1080});
  Node* lists = layout::Rect("AdmiralSelect", ui, {0, 0}, {1920, 1080});
  Node* tabs = layout::Rect("Tabs", lists, {-200, 420}, {1200, 100});
  s->ListSelector = tabs->AddComponent<core::selector::Selector>();
  const char* names[] = {"All", "FactionAll", "FactionElect", "FactionEnd"};
  const char* captions[] = {"すべて", "全人類移民派", "選民移民派", "終末派"};
  // Ids count from 1 and the two arrays from 0. The tabs stand at x -450, -150, 150 and 450, and a
  // width of 280 leaves 20 between neighbours.
  for (int id = 1; id <= 4; ++id) {
    Node* tab = layout::Target(names[id - 1], tabs, {-450.0f + 300 * (id - 1), 0}, {280, 90});
    tab->AddComponent<VoiceTab>()->Id = std::to_string(id);
    layout::Caption(tab, captions[id - 1]);
  }
  // The first tab starts chosen, in step with the All list, the only one left active further down.
  s->ListSelector->SelectedIds = {1};
  s->AllScrollRect = AdmiralList("AllList", lists, "User.Unlock.AllListDisplay");
  s->FactionAllScrollRect = AdmiralList("FactionAllList", lists, "User.Unlock.AttrAllListDisplay");
  s->FactionElectScrollRect = AdmiralList("FactionElectList", lists, "User.Unlock.AttrElectListDisplay");
  s->FactionEndScrollRect = AdmiralList("FactionEndList", lists, "User.Unlock.AttrEndListDisplay");

  // The chosen admiral's lines, each with its play and stop buttons and three icons.
  Node* select = layout::Rect("VoiceSelect", ui, {0, 0}, {1920, 1080});
  Node* view = layout::Rect("ScrollView", select, {0, 0}, {1400, 800});
  Node* viewport = layout::Rect("Viewport", view, {0, 0}, {1400, 800});
  // The scene finds this node by path and stops the line items among its children, so the names
  // from the root down to here can't change on one side alone.
  Node* contents = layout::Column("Contents", viewport, {0, 0}, {1400, 800}, 10);
  Node* line = layout::Rect("Line", contents, {0, 0}, {1300, 120});
  line->SetActive(false);
  auto* item = line->AddComponent<VoiceListItem>();
  item->PlayIcon = layout::Rect("PlayIcon", line, {400, 0}, {80, 80});
  item->StopIcon = layout::Rect("StopIcon", line, {500, 0}, {80, 80});
  // A line starts in the look that VoiceListItem::Stop restores: play icon on, stop and playing
  // icons off.
  item->StopIcon->SetActive(false);
  item->PlayingIcon = layout::Rect("PlayingIcon", line, {-500, 0}, {80, 80});
  item->PlayingIcon->SetActive(false);
  layout::Button("Play", line, {0, 0}, {600, 100}, item, &VoiceListItem::Play);
  layout::BoundText("Text", line, {-100, 0}, {500, 80}, "{*.Text}", 24);
  // Reaches from x 455 to 545, clear of the play button, which covers -300 to 300.
  layout::Button("Stop", line, {500, 0}, {90, 90}, item, &VoiceListItem::Stop);
  // Refreshes when the scene notifies this path, which it does after it has replaced the lines.
  layout::Repeat(contents, "Scene.SelectedAdmiralVoice", item);
  // The states show what lies on the same spot: a tab its own list, "AdmiralSelect" the chosen
  // admiral's lines in place of the lists, "Back" the lists again.
  auto* animator = root->AddComponent<engine::media::Animator>();
  // The state callbacks outlive Build, so they capture copies of these references and test each
  // one before use.
  const engine::Ref<Node> shown[] = {s->AllScrollRect->GetNode(), s->FactionAllScrollRect->GetNode(),
                                     s->FactionElectScrollRect->GetNode(), s->FactionEndScrollRect->GetNode()};
  const engine::Ref<Node> listPanel = lists, voicePanel = select;
  // Set by hand, because no state has run yet: the lists are visible, with All alone among them.
  voicePanel->SetActive(false);
  for (int i = 1; i < 4; ++i) shown[i]->SetActive(false);
  // The order carries meaning: 0 to 3 match the entries of shown, 4 opens the lines and 5 returns.
  // The names must equal the triggers the scene sets.
  const char* states[] = {"All", "FactionAll", "FactionElect", "FactionEnd", "AdmiralSelect", "Back"};
  for (int state = 0; state < 6; ++state) {
    // State 2 shows only shown[2] and keeps the list panel. State 4 swaps the panels without
    // touching the four lists, so state 5 brings back the list that was open before.
    animator->AddState(0, {states[state], 0.2f, false, {}, [shown, listPanel, voicePanel, state](float) {
                             if (state < 4)
                               for (int i = 0; i < 4; ++i)
                                 if (shown[i]) shown[i]->SetActive(i == state);
                             if (listPanel) listPanel->SetActive(state != 4);
                             if (voicePanel) voicePanel->SetActive(state == 4);
                           }});
    // The state's name doubles as its trigger, so a new state needs only one more name and a
    // larger loop bound.
    animator->AddTransition(0, {"", states[state], {{engine::media::Animator::Condition::Mode::If, states[state]}}});
  }
  s->AdmiralVoiceAnimator = animator;
  s->Dialogs = layout::Rect("Dialogs", root, {0, 0}, {1920, 1080});
  // Switched on last, once the scene component has all its references.
  root->SetActive(true);
  return root;
}

}  // namespace

void RegisterAdmiralVoiceScene() {
  // Only the builder is stored here; no node exists until the scene manager calls it.
  engine::SceneManager::RegisterScene(AdmiralVoiceScene::kSceneName, [](engine::Scene&) { Build(); });
}

}  // namespace kavro::scenes::admiral_room::admiral_voice
