/*
 * Builds the nodes and animators that several training screens have in common. Displays are bound
 * by path: callers pass a binding root or a list target, and the texts, pictures, gauges and rows
 * made here read their values from it. Buttons get their caption from their node name through
 * CaptionOf, so the name given at creation decides the text. The two animator builders set up the
 * states that a screen triggers by name and waits for.
 */
#include "screens/training/training_layout_nodes.h"

#include <map>

#include "binding/repeat_item.h"
#include "binding/repeater.h"
#include "binding/text_binders.h"
#include "engine/ui/layout.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/graphic.h"
#include "shell/layout_displays.h"

namespace kavro::scenes::training {

engine::Node* Panel(const std::string& name, engine::Node* parent, bool active) {
  engine::Node* node = engine::Node::Create(name, parent);
  node->SetActive(active);
  return node;
}

// The paths are put together from `key`: with "Admiral" the picture reads
// "{Admiral.Master.ImageId}" and the level "LV.{Admiral.Level}". With `armament` the name becomes
// "{Admiral.Master.Name}{Scene.ArmamentDisplay}", so the screen must register a field of that
// name.
void UnitParts(engine::Node* picture, engine::Node* name, const std::string& key, bool armament) {
  layout::BoundPicture("Picture", picture, {0, 0}, {240, 240}, "{" + key + ".Master.ImageId}", "UI/Icon");
  layout::BoundText("Text", name, {0, 20}, {360, 40}, "{" + key + ".Master.Name}" + (armament ? "{Scene.ArmamentDisplay}" : ""));
  layout::BoundText("Level", name, {0, -20}, {360, 40}, "LV.{" + key + ".Level}");
}

// The sizes fill the 340 height from middle to middle: the face spans 170 down to -70, the name
// -90 down to -170, with a gap of 20 between them.
void UnitView(engine::Node* parent, engine::Vector2 position, const std::string& key, bool armament) {
  engine::Node* unit = layout::Rect("Unit", parent, position, {360, 340});
  UnitParts(layout::Rect("Face", unit, {0, 50}, {240, 240}), layout::Rect("Name", unit, {0, -130}, {360, 80}), key,
            armament);
}

engine::Node* ExperienceGauge(const std::string& name, engine::Node* parent, engine::Vector2 position,
                              engine::Vector2 size, const std::string& min, const std::string& value,
                              const std::string& max) {
  engine::Node* node = layout::Rect(name, parent, position, size);
  node->AddComponent<engine::ui::Slider>()->interactable = false;
  auto* binder = node->AddComponent<core::binder::SliderBinder>();
  binder->SetMinValue(min);
  binder->SetMaxValue(max);
  binder->SetValue(value);
  return node;
}

engine::Node* ListRows(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size,
                       const std::string& target, engine::Vector2 rowSize) {
  engine::Node* list = layout::Rect(name, parent, position, size);
  list->AddComponent<engine::ui::VerticalLayoutGroup>();
  engine::Node* row = layout::Rect("Row", list, {0, 0}, rowSize);
  // The row is only the template the repeater copies, so it stays hidden itself. Displays the
  // caller adds to the returned row are what each element's row shows.
  row->SetActive(false);
  auto* repeater = list->AddComponent<core::repeater::Repeater>();
  repeater->Target = target;
  repeater->ElementTemplate = row->AddComponent<core::repeater::RepeatItem>();
  return row;
}

// The whole name has to match, case and spelling included: "Skill" gives "スキル強化", "skill" gives
// null. The map is built on the first call and holds string literals, so a returned pointer stays
// valid and must not be freed.
const char* CaptionOf(const std::string& name) {
  static const std::map<std::string, const char*> captions = {
      // The training room hub's rooms, and a feature to come on every screen.
      {"PowerUp", "強化"}, {"Evolution", "進化"}, {"Awaken", "覚醒"}, {"Skill", "スキル強化"},
      {"Armament", "兵装"}, {"BadgePowerUp", "バッジ強化"}, {"Dismiss", "解任"}, {"ComingSoon", "近日公開"},
      // The growth screens' choices and starts.
      {"BaseSelectButton", "ベース選択"}, {"BaseChangeButton", "ベース変更"},
      {"MaterialSelectButton", "素材選択"}, {"MaterialSelectButtonDark", "素材選択"},
      {"MaterialChengeButton", "素材変更"}, {"PowerUpStartButton", "強化開始"},
      {"PowerUpStartDarkButton", "強化開始"}, {"EvolutionButton", "進化へ"},
      {"AdmiralPowerUpButton", "強化へ"}, {"EvolutionStartButton", "進化開始"},
      {"EvolutionStartDarkButton", "進化開始"}, {"ArmamentStartButton", "兵装開始"},
      {"ArmamentStartDarkButton", "兵装開始"}, {"AwakeButton", "覚醒開始"}, {"AwakeDarkButton", "覚醒開始"},
      {"ResetButton", "リセット"}, {"ResetDarkButton", "リセット"}, {"StartCharge", "スタートチャージ"},
      {"OverCharge", "オーバーチャージ"}, {"AttackCountAdd", "攻撃回数追加"}, {"BuildUpStartButton", "強化開始"},
      // The dismissal's and the dismantling's lists.
      {"AllRelease", "全解除"}, {"DismissButton", "解任する"}, {"DismantleButton", "解体する"},
      {"FilterConfirm", "絞り込み"},
      // The shipyard hub's routes and the building screens.
      {"ShipBuilding", "造船"}, {"DesignBuilding", "設計図造船"}, {"Progress", "造船管理"},
      {"BuildUp", "強化"}, {"ShipEvolution", "進化"}, {"Dismantle", "解体"},
      {"BuildStartButton", "造船開始"}, {"ShipBuildingDetail", "詳細"}, {"SelectButton", "設計図選択"},
      {"ChangeButton", "設計図変更"}, {"SkipButton", "スキップ"}, {"Build", "造船"},
      {"FastBuild", "高速造船"}, {"Receive", "受け取る"}, {"Ok", "OK"},
  };
  auto it = captions.find(name);
  return it == captions.end() ? nullptr : it->second;
}

engine::Node* Captioned(engine::Node* button) {
  if (const char* caption = CaptionOf(button->Name())) layout::Caption(button, caption, 24);
  return button;
}

// It sits at the same height, -380, as the buttons made by Part, so with the same `x` it covers
// the same spot as its lit twin, and the screen should show one of the two at a time.
engine::Ref<engine::Node> DarkButton(engine::Node* parent, const std::string& name, bool shown, float x) {
  engine::Node* node = Captioned(layout::Target(name, parent, {x, -380}, {200, 90}));
  node->AddComponent<engine::ui::Button>()->interactable = false;
  node->SetActive(shown);
  return node;
}

void Enabled(engine::Node* node, const std::string& condition) {
  node->AddComponent<core::binder::InteractableBinder>()->SetCondition(condition);
}

// The hub passes "Touch" and 0.25 seconds, then waits for "Move". No transition leads out of
// "Move", so the animator does not return to "Idle".
engine::media::Animator* DepartureAnimator(engine::Node* node, const std::string& trigger, float seconds) {
  auto* animator = node->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Idle", seconds, true});
  animator->AddState(0, {"Move", seconds, false});
  engine::media::Animator::Transition go;
  go.from = "Idle";
  go.to = "Move";
  go.conditions.push_back({engine::media::Animator::Condition::Mode::If, trigger});
  animator->AddTransition(0, go);
  return animator;
}

// The path is "Idle", "Start", "End", with no way back. Here the trigger is fixed and is called
// "Start", like the state it leads to.
engine::media::Animator* StartAnimator(engine::Node* node, float seconds, const std::string& atEnd) {
  auto* animator = node->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Idle", seconds, true});
  engine::media::Animator::State starting{"Start", seconds, false};
  // The event goes on the state before AddState receives it, since a later change to this local
  // would not reach the animator.
  starting.events.push_back({1, atEnd});
  animator->AddState(0, starting);
  animator->AddState(0, {"End", seconds, true});
  engine::media::Animator::Transition start;
  start.from = "Idle";
  start.to = "Start";
  start.conditions.push_back({engine::media::Animator::Condition::Mode::If, "Start"});
  animator->AddTransition(0, start);
  engine::media::Animator::Transition end;
  end.from = "Start";
  end.to = "End";
  // This transition has no condition: it is taken at 1, the end of "Start", which is also where
  // the event is set, whatever `seconds` is.
  end.hasExitTime = true;
  end.exitTime = 1;
  animator->AddTransition(0, end);
  return animator;
}

}  // namespace kavro::scenes::training
