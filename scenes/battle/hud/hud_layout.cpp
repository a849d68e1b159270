/*
 * Builds the battle HUD as a tree of nodes in code and stores the parts other code needs in the
 * fields of BattleScene and its controllers. BuildHudLayout is the entry point; it makes the
 * message-box template, then runs the builders in an order that matters, since later ones read
 * scene fields set by earlier ones. Small helpers turn Animator states into callbacks that show,
 * fade or move nodes, so visible changes follow from animator parameters such as "State", "IsShow"
 * and "IsFront". The callbacks hold engine::Ref handles and test them before use, because a node
 * may be gone when a state is applied. Labels and pictures with a path are filled by binders from
 * game data.
 */
#include "scenes/battle/hud/hud_layout.h"

#include <algorithm>
#include <functional>
#include <string>

#include "binding/color_binders.h"
#include "binding/repeater.h"
#include "binding/text_binders.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/task/when_all.h"
#include "engine/timeline/director.h"
#include "engine/ui/camera.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/hud/command_buttons.h"
#include "scenes/battle/hud/condition.h"
#include "scenes/battle/hud/continue_controller.h"
#include "scenes/battle/hud/distance_script.h"
#include "scenes/battle/hud/screen_effects.h"
#include "scenes/battle/hud/skill_effect_controller.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/hud/strategy_admirals.h"
#include "scenes/battle/hud/strategy_skill_button.h"
#include "shell/game_scene_layout.h"
#include "shell/layout_dialog.h"
#include "shell/layout_displays.h"
#include "shell/layout_nodes.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/dialog_box.h"
#include "shell/layout_groups.h"

namespace kavro::scenes::battle::ui {

namespace {

using engine::Node;
using engine::media::Animator;
using kavro::scenes::layout::BoundPicture;
using kavro::scenes::layout::BoundText;
using kavro::scenes::layout::Rect;
using kavro::scenes::layout::Target;
using Mode = Animator::Condition::Mode;
using controls::battleui::Strategy;
using controls::battleui::StrategyAdmiralsController;
using controls::battleui::StrategySkillButton;
using strategy::admiral::script::StrategyAdmiralController;

// A picture loaded from `address` drawn over the node's own rectangle, taking no taps.
void Picture(Node* node, const std::string& address) {
  // The image is added before its binder, which supplies only the asset path. Taps are turned off
  // so that a decorative picture laid over a button leaves the tap to the button.
  node->AddComponent<engine::ui::Image>()->raycastTarget = false;
  node->AddComponent<core::binder::ImageBinder>()->AssetPath = address;
}

// A looping state per name on a named layer.
void Layer(Animator& animator, int layer, const std::string& name, std::initializer_list<const char*> states) {
  // Each state has length 1 and loops. No transitions are added here, so a layer with several
  // names, such as "AutoMode", changes state only when other code asks for it.
  for (const char* state : states) animator.AddState(layer, {state, 1, true});
  animator.SetLayerName(layer, name);
}

// "Hide"/"Show" on a boolean, with "Idle" the hidden rest state; `fade` is told each state's
// progress (shown from 0 to 1).
void ShowStates(Animator& animator, const std::string& parameter, std::function<void(float)> fade = nullptr) {
  // Both moves take 0.2. They don't loop, so the last value written by the fade stays until
  // another state writes one.
  Animator::State show{"Show", 0.2f};
  Animator::State hide{"Hide", 0.2f};
  if (fade) {
    // Progress may run past the end of a state that has finished, so it is capped at 1. A `t` of
    // 0.25 gives 0.25 while showing and 0.75 while hiding, and a `t` of 1.3 gives 1 and 0.
    show.apply = [fade](float t) { fade(std::min(t, 1.0f)); };
    hide.apply = [fade](float t) { fade(1.0f - std::min(t, 1.0f)); };
  }
  // "Idle" is given no callback even when `fade` is set, so it never writes the hidden value. A
  // caller that must start hidden sets its own alpha to 0 first, as the skill pop-up and the
  // distance meter do.
  animator.AddState(0, {"Idle", 0.1f, true});
  animator.AddState(0, std::move(show));
  animator.AddState(0, std::move(hide));
  animator.AddTransition(0, {"Idle", "Show", {{Mode::If, parameter}}});
  // The exit time of 1 makes "Show" play to its end before "Hide" may begin. Clearing the
  // parameter halfway through therefore doesn't make the fade jump from a partial value to fully
  // shown.
  animator.AddTransition(0, {"Show", "Hide", {{Mode::IfNot, parameter}}, true, 1});
  // With no condition, this one is taken as soon as "Hide" has played through, which puts the
  // layer back where a new "Show" can start.
  animator.AddTransition(0, {"Hide", "Idle", {}, true, 1});
}

// Shows `node` while `shown` holds.
void Show(const engine::Ref<Node>& node, bool shown) {
  // Looping states call this again and again, so SetActive is called only on a real change. A null
  // or destroyed node is ignored.
  if (Node* n = node.Get(); n && n->ActiveSelf() != shown) n->SetActive(shown);
}

// Two looping states on `layer` that switch on a boolean: `off` while it is false, `on` while true.
void BoolStates(Animator& animator, int layer, const std::string& parameter, Animator::State off, Animator::State on) {
  // The names are copied before the states are moved into the animator; afterwards `off` and `on`
  // may be empty, and the transitions below would join the wrong states.
  const std::string offName = off.name, onName = on.name;
  animator.AddState(layer, std::move(off));
  animator.AddState(layer, std::move(on));
  // These transitions have no exit time, so a change of the parameter takes effect without waiting
  // for the current loop to end.
  animator.AddTransition(layer, {offName, onName, {{Mode::If, parameter}}});
  animator.AddTransition(layer, {onName, offName, {{Mode::IfNot, parameter}}});
}

// The front/rear look on "IsFront": the six slots `slots` gives stand in their grid places, the
// first row on top while the fleet's first unit stands in front, the rows exchanged otherwise.
// `place` gives the anchored position of grid position 0 to 5.
void FrontStates(Animator& animator, int layer, std::function<std::vector<Node*>()> slots,
                 std::function<engine::Vector2(int)> place) {
  // `rows(front)` makes the callback for one order. The nodes are asked for again on every call,
  // which lets this be set up before the slots exist and lets missing ones be skipped.
  auto rows = [slots, place](bool front) {
    return [slots, place, front](float) {
      const std::vector<Node*> nodes = slots();
      for (size_t i = 0; i < nodes.size(); ++i) {
        const int slot = static_cast<int>(i);
        // Adding 3 modulo 6 swaps the rows and keeps each column: in the rear order slot 0 goes to
        // position 3, slot 4 to position 1 and slot 5 to position 2. Only positions change; names,
        // indices and bindings stay with their unit.
        if (nodes[i]) nodes[i]->GetRectTransform()->SetAnchoredPosition(place(front ? slot : (slot + 3) % 6));
      }
    };
  };
  // Both states loop, so the positions are written repeatedly. Moving a slot by other code would
  // be undone at the next update of this layer.
  BoolStates(animator, layer, "IsFront", {"Rear", 1, true, {}, rows(false)}, {"Front", 1, true, {}, rows(true)});
  animator.SetLayerName(layer, "Order");
  // A fleet starts in its own order.
  animator.SetBool("IsFront", true);
}

// The six named children of `parent`, by index.
std::function<std::vector<Node*>()> Slots(Node* parent, std::string prefix) {
  // A Ref is captured, not the raw pointer, because the returned function is kept by an animator
  // and may be called after `parent` is destroyed.
  engine::Ref<Node> ref(parent);
  return [ref, prefix] {
    std::vector<Node*> nodes;
    // A missing child is kept as nullptr instead of being left out, so the list has six entries
    // and index i still means slot i. Children are matched by name, so the prefix has to agree
    // with the names the builder gives them.
    for (int i = 0; i < 6; ++i) nodes.push_back(ref ? ref->Find(prefix + std::to_string(i)) : nullptr);
    return nodes;
  };
}

// A tap target whose button calls `method` on `target` by a persistent call.
template <class T, class M>
engine::ui::Button* Button(const std::string& name, Node* parent, engine::Vector2 at, engine::Vector2 size, T* target,
                           M method) {
  // The call is fully qualified because a plain `Button` would find this function itself. The
  // layout version returns the node; this one returns its button component, which is the type the
  // controllers' fields hold.
  return kavro::scenes::layout::Button(name, parent, at, size, target, method)->template GetComponent<engine::ui::Button>();
}

// Builds one 120 by 80 skill button with all its looks stacked in place: active and inactive
// backgrounds, the SP gauge, "STANDBY" and "NO SKILL". Each part is stored in the component, which
// can then change the look by switching nodes on and off. It starts as an active button showing
// SP.
StrategySkillButton* SkillButton(const std::string& name, Node* parent, engine::Vector2 at, int skillId) {
  Node* node = Target(name, parent, at, {120, 80});
  auto* button = node->AddComponent<StrategySkillButton>();
  // Skill ids count from 0 while the label counts from 1, so id 0 reads "SKILL1" and id 1 reads
  // "SKILL2".
  button->SkillId = skillId;
  kavro::scenes::layout::OnClick(node->AddComponent<engine::ui::Button>(), button, &StrategySkillButton::OnClick);
  // The backgrounds first, so that the labels lie over them.
  for (auto [slot, picture] : {std::pair{&StrategySkillButton::ActiveImage, "Battle/UI/SkillButtonActive"},
                               std::pair{&StrategySkillButton::InactiveImage, "Battle/UI/SkillButtonInactive"}}) {
    // The pair holds a pointer to a member, and comparing it tells which background is being made.
    // Both pictures fill the same rectangle, so only one of them should be active at a time.
    const std::string label = slot == &StrategySkillButton::ActiveImage ? "Active" : "Inactive";
    button->*slot = BoundPicture(label, node, {0, 0}, {120, 80}, picture)->GetNode();
  }
  // A slot holds a skill until its button is told otherwise.
  button->InactiveImage->SetActive(false);
  button->SkillNumberText = BoundText("Number", node, {-30, 24}, {60, 28}, "", 20);
  button->SkillNumberText->text = "SKILL" + std::to_string(skillId + 1);
  button->StateText = BoundText("State", node, {-30, -10}, {60, 28}, "", 20);
  button->StateText->text = "SP";
  button->SpText = BoundText("SP", node, {30, -10}, {60, 40}, "", 28);
  // SpText and SPText are the same label: the first is its text component, for writing the value,
  // the second its node, for hiding it.
  button->SPText = button->SpText->GetNode();
  // Takes the same rectangle as the SP value, so the two are alternatives. It starts hidden
  // because the SP value is the one shown first.
  button->StandbyText = BoundText("Standby", node, {30, -10}, {60, 40}, "", 18)->GetNode();
  button->StandbyText->GetComponent<engine::ui::Text>()->text = "STANDBY";
  button->StandbyText->SetActive(false);
  // This caption lies across the middle of the button, over the area of the other labels, and
  // stays hidden until the slot is found to have no usable skill.
  button->CannotUseSkillValue = BoundText("CannotUse", node, {0, -10}, {110, 40}, "", 20)->GetNode();
  button->CannotUseSkillValue->GetComponent<engine::ui::Text>()->text = "NO SKILL";
  button->CannotUseSkillValue->SetActive(false);
  return button;
}

// The admiral panels, one per slot, in a column on the left. An admiral's icon switches every
// panel between its skill buttons and its status view; a tap on a status view flips what the
// status views show.
void BuildAdmirals(Strategy* strategy, Node* parent) {
  Node* node = Rect("Admirals", parent, {-760, 0}, {360, 900});
  // One controller serves the whole column. The icon and status buttons below all call it, not
  // their own panel's component, which is how one tap changes every panel.
  auto* admirals = node->AddComponent<StrategyAdmiralsController>();
  auto* animator = node->AddComponent<Animator>();
  Layer(*animator, 0, "Base Layer", {"Idle"});
  // The status display's frame over the column while it is open.
  Node* frame = Rect("StatusFrame", node, {0, 0}, {360, 900});
  auto* frameImage = frame->AddComponent<engine::ui::Image>();
  frameImage->color = {0.48f, 0.93f, 0.99f, 0.3f};
  frameImage->raycastTarget = false;
  const engine::Ref<Node> frameRef(frame);
  // The two states hide the frame differently. "CloseStatus" keeps it active until its 0.2 has run
  // out (`t < 1`), while "OpenStatus" activates it on its first update. Neither loops.
  BoolStates(*animator, 1, "IsStatusDisplay", {"CloseStatus", 0.2f, false, {}, [frameRef](float t) { Show(frameRef, t < 1); }},
             {"OpenStatus", 0.2f, false, {}, [frameRef](float) { Show(frameRef, true); }});
  animator->SetLayerName(1, "Status");
  // Positions run down the column from 375 in steps of 150: position 0 is at 375, position 3 at
  // -75 and position 5 at -375. Panels are 140 high, which leaves a gap of 10.
  auto place = [](int position) { return engine::Vector2{0, 375.0f - 150 * static_cast<float>(position)}; };
  // Set up before the panels exist. That works because Slots looks for "Admiral0" to "Admiral5"
  // each time the callback runs; the names made in the loop below must keep this prefix.
  FrontStates(*animator, 2, Slots(node, "Admiral"), place);
  for (int i = 0; i < 6; ++i) {
    Node* panel = Rect("Admiral" + std::to_string(i), node, place(i), {360, 140});
    auto* admiral = panel->AddComponent<StrategyAdmiralController>();
    // The cast picks the overload of ToggleDisplay that takes no arguments; the bare name would be
    // ambiguous as a template argument.
    Node* icon = kavro::scenes::layout::Button("Icon", panel, {-120, 0}, {100, 100}, admirals,
                                               static_cast<void (StrategyAdmiralsController::*)()>(
                                                   &StrategyAdmiralsController::ToggleDisplay));
    admiral->Icon = icon->GetComponent<engine::ui::Image>();
    // The slot's admiral's icon.
    auto* iconPicture = icon->AddComponent<core::binder::ImageBinder>();
    // The path is tied to the unit's index, not to its place on screen. When the rows are
    // exchanged the whole panel moves, and the icon remains right without rebinding.
    iconPicture->AssetPath = "{Scene.BattleSystem.PlayerFleet.Units." + std::to_string(i) + ".Status.AdmiralImageId}";
    iconPicture->AssetName = "UI/Icon.png";
    admiral->Skills = Rect("Skills", panel, {60, 0}, {260, 100});
    // The left button gets skill id 0 and the right one id 1, set 65 to either side of the centre.
    // At 120 wide each, they leave 10 between them.
    admiral->LeftButton = SkillButton("LeftSkill", admiral->Skills, {-65, 0}, 0);
    admiral->RightButton = SkillButton("RightSkill", admiral->Skills, {65, 0}, 1);
    // The status view covers exactly the rectangle of the skill buttons. It is made inactive below
    // so that a panel opens with its skills showing, and the two are meant to be swapped.
    admiral->Status = kavro::scenes::layout::Button("Status", panel, {60, 0}, {260, 100}, admirals,
                                                    &StrategyAdmiralsController::ToggleStatusDisplay);
    admiral->AdmiralStatus = admiral->Status->AddComponent<Animator>();
    admiral->Status->SetActive(false);
    // Stored by slot index, so entry i of the array matches node "Admiral" + i and unit i of the
    // player's fleet.
    admirals->Admiral[static_cast<size_t>(i)] = admiral;
  }
  // Strategy gets its link to the column only here, after all six panels are in place.
  strategy->StrategyAdmiralsController = admirals;
}

// The strategy panel's layers. "State" 2 (the player's strategy step) shows the HP readouts and
// the command buttons, 1 (the turn playing) the readouts alone, 0 neither; "IsStatusDisplay"
// dims the field behind the status display.
void StrategyStates(Animator& animator, Node* strategy, Node* commands) {
  Layer(animator, 0, "Base Layer", {"Idle"});
  std::vector<engine::Ref<Node>> readouts;
  // The readouts are found by name among the children of the strategy node, so BuildStrategy has
  // to run first. If the names stop matching, Show is given a null node and the readout no longer
  // follows "State".
  for (const char* side : {"EnemyFleetHp", "PlayerFleetHp"}) readouts.emplace_back(strategy->Find(side));
  auto hp = [readouts](bool shown) {
    return [readouts, shown](float) {
      for (const engine::Ref<Node>& readout : readouts) Show(readout, shown);
    };
  };
  animator.AddState(1, {"HPBarHide", 1, true, {}, hp(false)});
  animator.AddState(1, {"HPBarShow", 1, true, {}, hp(true)});
  // "Greater than 0" and "less than 1" split the whole numbers with no gap or overlap. Going from
  // 0 to 1 shows the readouts, 1 to 2 changes nothing here, and a return to 0 hides them.
  animator.AddTransition(1, {"HPBarHide", "HPBarShow", {{Mode::Greater, "State", 0}}});
  animator.AddTransition(1, {"HPBarShow", "HPBarHide", {{Mode::Less, "State", 1}}});
  animator.SetLayerName(1, "HPBar");
  // The buttons are not children of the strategy node, which is why they are passed in. This layer
  // switches the whole button node, so single buttons keep their own active flags.
  const engine::Ref<Node> buttons(commands);
  animator.AddState(2, {"CommandHide", 1, true, {}, [buttons](float) { Show(buttons, false); }});
  animator.AddState(2, {"CommandShow", 1, true, {}, [buttons](float) { Show(buttons, true); }});
  // Only the exact value 2 shows the buttons. A step from 2 to 1 hides them while the HP readouts,
  // on their own layer, stay.
  animator.AddTransition(2, {"CommandHide", "CommandShow", {{Mode::Equals, "State", 2}}});
  animator.AddTransition(2, {"CommandShow", "CommandHide", {{Mode::NotEqual, "State", 2}}});
  animator.SetLayerName(2, "CommandButtons");
  Layer(animator, 3, "AutoMode", {"Off", "On"});
  Node* back = Rect("StatusBackground", strategy, {0, 0}, {1920, 1080});
  // Siblings are drawn in order, and this node is created after the panels and readouts. Moving it
  // to the front of the list puts the dimming under them, so that it darkens only what lies behind
  // the strategy panel.
  back->SetAsFirstSibling();
  auto* dim = back->AddComponent<engine::ui::Image>();
  dim->color = {0, 0, 0, 0.5f};
  dim->raycastTarget = false;
  const engine::Ref<Node> backRef(back);
  // This layer reads a parameter named "IsStatusDisplay", as the admiral column's animator does.
  // They are separate animators, so each has to be given the value.
  BoolStates(animator, 4, "IsStatusDisplay", {"Idle", 1, true, {}, [backRef](float) { Show(backRef, false); }},
             {"Status", 1, true, {}, [backRef](float) { Show(backRef, true); }});
  animator.SetLayerName(4, "Background");
}

// One option: its name, then a single-choice selector whose on item has id 1 and off item id 0;
// the chosen item is lit.
core::selector::Selector* BuildOption(const std::string& name, const std::string& title, Node* parent,
                                      engine::Vector2 at, dialogs::BattleSelectItem*& on,
                                      dialogs::BattleSelectItem*& off) {
  Node* node = Rect(name, parent, at, {420, 80});
  BoundText("Title", node, {-110, 0}, {200, 70}, "", 24)->text = title;
  auto* selector = node->AddComponent<core::selector::Selector>();
  // `on` and `off` are references to the caller's pointers, and taking their address lets one loop
  // fill both. The assignment to `*item` at the end of the body writes straight into the Strategy
  // field that was passed in.
  for (auto [id, x, item] : {std::tuple{"1", 60.0f, &on}, std::tuple{"0", 160.0f, &off}}) {
    // The id decides the node's name and its caption: "1" gives "SkillCutInOn" with "ON", and "0"
    // gives "SkillCutInOff" with "OFF".
    const bool isOn = id[0] == '1';
    Node* itemNode = Target(name + (isOn ? "On" : "Off"), node, {x, 0}, {100, 70});
    auto* select = itemNode->AddComponent<dialogs::BattleSelectItem>();
    select->Id = id;
    // The lit plate lies under the caption.
    Node* selected = Rect("Selected", itemNode, {0, 0}, {100, 70});
    Picture(selected, "Battle/UI/OptionSelected.png");
    select->SelectedObject = selected;
    // Both plates start dark, as the stored setting isn't known here. The item lights its plate
    // through SelectedObject when it is chosen.
    selected->SetActive(false);
    kavro::scenes::layout::Caption(itemNode, isOn ? "ON" : "OFF", 24);
    *item = select;
  }
  return selector;
}

// A condition row shows its first four icons; "Expand" shows them all.
constexpr int kCollapsedIcons = 4;
// Limits a condition row to its first icons by changing their transparency, with one looping state
// for the short row and one for the full row. Because the states loop, icons added or removed
// later are counted again at the next update.
void ExpandStates(Animator& animator, Node* icons) {
  const engine::Ref<Node> ref(icons);
  auto shown = [ref](bool expanded) {
    return [ref, expanded](float) {
      Node* list = ref.Get();
      if (!list) return;
      int index = 0;
      for (Node* icon : list->Children()) {
        // Inactive children are passed over without being counted. This leaves out the repeater's
        // template, which would otherwise use up one of the four places.
        if (!icon->ActiveSelf()) continue;
        auto* group = icon->GetComponent<engine::ui::CanvasGroup>();
        if (!group) continue;
        // With six active icons and the row closed, indices 0 to 3 pass and the last two are
        // hidden. When expanded, the test ends before `index++`, so the count doesn't matter.
        const bool visible = expanded || index++ < kCollapsedIcons;
        // Alpha is used instead of SetActive because inactive icons are skipped above: an icon
        // switched off here would drop out of the next count and could never be brought back by
        // "Expand".
        group->alpha = visible ? 1 : 0;
        // A transparent icon would still catch presses, so its raycasts are turned off along with
        // it.
        group->blocksRaycasts = visible;
      }
    };
  };
  BoolStates(animator, 0, "Expand", {"Idle", 1, true, {}, shown(false)}, {"Expand", 1, true, {}, shown(true)});
}

// A unit panel: the buff display and six condition rows bound to the fleet's units.
void BuildUnitPanel(Node* parent, const std::string& fleet, engine::ui::CanvasGroup*& group, Animator*& buffs) {
  Node* panel = Rect(fleet, parent, {0, 0}, {1920, 1080});
  // `group` and `buffs` are references to Strategy's fields, so these assignments are how the
  // caller gets its results. A separate group for each fleet allows one panel to be faded or
  // locked without the other.
  group = panel->AddComponent<engine::ui::CanvasGroup>();
  buffs = Rect("Buffs", panel, {0, 0}, {10, 10})->AddComponent<Animator>();
  // Three rows side by side a line, right of the admiral panels' column; the front row's above.
  auto place = [](int position) {
    // The column comes from `position % 3` and the row from `position < 3`. Position 0 is at
    // (-380, 200), position 4 at (-50, -200) and position 5 at (280, -200).
    return engine::Vector2{-380.0f + 330 * static_cast<float>(position % 3), position < 3 ? 200.0f : -200.0f};
  };
  buffs->AddState(0, {"Idle", 1, true});
  // The rows are named "Condition0" to "Condition5" in the loop below and are found when the state
  // is applied, so this may come before them. The front/rear order is on layer 1, leaving layer 0
  // to the buffs' own states.
  FrontStates(*buffs, 1, Slots(panel, "Condition"), place);
  for (int i = 0; i < 6; ++i) {
    Node* row = Rect("Condition" + std::to_string(i), panel, place(i), {320, 60});
    row->AddComponent<condition::Condition>();
    // For the first player unit this gives "Scene.BattleSystem.PlayerFleet.Units.0". Both the
    // expand button's condition and the list of effects are built on it, so they can't point to
    // different units.
    const std::string unit = "Scene.BattleSystem." + fleet + ".Units." + std::to_string(i);
    Node* expand = Target("Expand", row, {140, 0}, {40, 40});
    auto* condition = row->GetComponent<condition::Condition>();
    kavro::scenes::layout::OnClick(expand->AddComponent<engine::ui::Button>(), condition,
                                   &condition::Condition::OnTapExpandButton);
    // Shown only while the unit shows more than four effects; the binder reads its condition on waking.
    expand->SetActive(false);
    expand->AddComponent<core::binder::ActiveBinder>()->_condition = unit + ".IsShowExpandButton";
    expand->SetActive(true);
    Node* icons = Rect("Icons", row, {-20, 0}, {280, 60});
    icons->AddComponent<engine::ui::HorizontalLayoutGroup>()->spacing = 5;
    // The Animator goes on the row itself, next to its Condition component, while the icons it
    // changes are in a child node.
    ExpandStates(*row->AddComponent<Animator>(), icons);
    // The icon shows the effect's picture with its turns left under it.
    Node* element = Target("Icon", icons, {0, 0}, {50, 50});
    // ExpandStates ignores icons that have no CanvasGroup, so the template needs one for its
    // copies to be hidden in a short row.
    element->AddComponent<engine::ui::CanvasGroup>();
    // Template paths begin with `*` where the others name a unit, so they refer to the effect an
    // icon stands for and one template fits them all.
    element->AddComponent<core::binder::ImageBinder>()->AssetPath = "{*.BuffIconType}";
    BoundText("Turn", element, {0, -20}, {50, 20}, "{*.TurnDisplay}", 14);
    // The template is only a pattern to copy, so it is switched off and must not show as an icon
    // of its own.
    element->SetActive(false);
    auto* item = element->AddComponent<BattleConditionItem>();
    item->icon = element->AddComponent<BattleConditionIcon>();
    auto* repeater = icons->AddComponent<core::repeater::Repeater>();
    // The repeater takes a bare path, without the braces used inside text and picture paths.
    repeater->Target = unit + ".DisplayEffects";
    repeater->ElementTemplate = item;
  }
}

// Builds the strategy panel: the unit and admiral panels, the skill and effect pop-ups, the two
// options and the HP readouts, each stored in the Strategy component. Its animator is left without
// states, because one of its layers switches the command buttons, which don't exist yet;
// StrategyStates fills it later.
void BuildStrategy(BattleScene* scene, Node* hud) {
  Node* node = Rect("Strategy", hud, {0, 0}, {1920, 1080});
  auto* strategy = node->AddComponent<Strategy>();
  node->AddComponent<Animator>();
  // Set at once because BuildCommands and BuildSkillEffect read this field and StrategyStates is
  // reached through it.
  scene->Strategy = strategy;

  strategy->Items = Rect("Items", node, {0, 0}, {1920, 1080});
  Node* units = Rect("Units", strategy->Items, {0, 0}, {1920, 1080});
  // This group covers both fleets' panels at once, on top of the group each panel has for itself.
  units->AddComponent<engine::ui::CanvasGroup>();
  // Both panels fill the same rectangle and place their rows at the same positions, so the two
  // fleets are alternatives and not meant to be read together.
  BuildUnitPanel(units, "PlayerFleet", strategy->PlayerCanvasGroup, strategy->PlayerUnitBuffs);
  BuildUnitPanel(units, "EnemyFleet", strategy->EnemyCanvasGroup, strategy->EnemyUnitBuffs);
  BuildAdmirals(strategy, node);

  // The held skill's pop-up, faded in on "IsShow": the skill's number, name, description, reach,
  // turns and gauge.
  Node* skillDetail = Rect("SkillPopup", node, {0, 200}, {800, 300});
  auto* skillDetailGroup = skillDetail->AddComponent<engine::ui::CanvasGroup>();
  // "Idle" writes no alpha, so without this line the pop-up would be visible until its first
  // "Hide" had ended. Raycasts are off for good: the fade changes only alpha, and the pop-up must
  // not take the press that holds it open.
  skillDetailGroup->alpha = 0;
  skillDetailGroup->blocksRaycasts = false;
  engine::Ref<engine::ui::CanvasGroup> skillDetailFade(skillDetailGroup);
  strategy->SkillDetail = skillDetail->AddComponent<Animator>();
  ShowStates(*strategy->SkillDetail, "IsShow", [skillDetailFade](float shown) {
    if (skillDetailFade) skillDetailFade->alpha = shown;
  });
  // "Type": below the middle for a skill of the upper columns, above it for the lowest column's.
  const engine::Ref<Node> popup(skillDetail);
  auto at = [popup](float y) {
    return [popup, y](float) {
      if (Node* n = popup.Get()) n->GetRectTransform()->SetAnchoredPosition({0, y});
    };
  };
  // The place has its own layer, apart from the fade on layer 0, so a skill's pop-up can move
  // between y -200 and y 200 whatever the fade is doing.
  strategy->SkillDetail->AddState(1, {"Bottom", 1, true, {}, at(-200)});
  strategy->SkillDetail->AddState(1, {"Top", 1, true, {}, at(200)});
  using ShowType = Strategy::ShowType;
  // Animator conditions compare numbers as floats, so the enum value is cast. The parameter "Type"
  // has to be set from the same enum for the match to hold.
  strategy->SkillDetail->AddTransition(1, {"Bottom", "Top", {{Mode::Equals, "Type", static_cast<float>(ShowType::Top)}}});
  strategy->SkillDetail->AddTransition(1, {"Top", "Bottom", {{Mode::Equals, "Type", static_cast<float>(ShowType::Bottom)}}});
  strategy->SkillDetail->SetLayerName(1, "Position");
  auto* skillDetailBack = skillDetail->AddComponent<engine::ui::Image>();
  skillDetailBack->color = {0, 0, 0, 0.8f};
  skillDetailBack->raycastTarget = false;
  BoundText("Number", skillDetail, {-320, 110}, {140, 40}, "SKILL{SkillNo}", 24);
  BoundText("Name", skillDetail, {60, 110}, {560, 40}, "{Skill.Name}", 30);
  BoundText("Description", skillDetail, {0, 30}, {760, 80}, "{Skill.Description}", 24);
  BoundText("Target", skillDetail, {-200, -60}, {360, 40}, "{Skill.TargetNameDisplay}", 22);
  BoundText("Turn", skillDetail, {200, -60}, {360, 40}, "{Skill.TurnDisplay}", 22);
  BoundText("Sp", skillDetail, {0, -115}, {360, 40}, "SP {Skill.SpView}/{Skill.MaxSpView}", 22);
  // The pressed condition icon's effect: its name, the skill it came from, its reach and turns.
  // Placed from the icon's position in HUD units, counted from the HUD's lower left corner.
  Node* detail = Rect("EffectDetail", node, {0, 0}, {400, 200});
  detail->GetRectTransform()->SetAnchorMin({0, 0});
  detail->GetRectTransform()->SetAnchorMax({0, 0});
  strategy->EffectDetail = detail->AddComponent<EffectDetail>();
  auto* detailBack = detail->AddComponent<engine::ui::Image>();
  detailBack->color = {0, 0, 0, 0.8f};
  detailBack->raycastTarget = false;
  BoundText("Name", detail, {0, 60}, {380, 40}, "{BattleEffect.Name}{BattleEffect.TurnDisplay}", 26);
  BoundText("Description", detail, {0, 10}, {380, 60}, "{BattleEffect.SkillName}: {BattleEffect.TargetNameDisplay}", 22);
  detail->SetActive(false);
  // BuildOption returns the selector and fills the on and off items through its last two
  // arguments, so this one statement sets three Strategy fields.
  strategy->SkillCutInSelector = BuildOption("SkillCutIn", "スキルカットイン", node, {560, 460},
                                             strategy->SkillCutInOnSelectItem, strategy->SkillCutInOffSelectItem);
  strategy->SkillDetailSelector = BuildOption("SkillDetail", "スキル詳細", node, {560, 370},
                                              strategy->SkillDetailOnSelectItem, strategy->SkillDetailOffSelectItem);

  // Each tuple pairs a side with the Strategy members that hold its parts, so one body builds both
  // readouts. The enemy's is at y 480, near the top, and the player's at y -480, near the bottom.
  for (auto [side, slash, maxHp, flash, y] :
       {std::tuple{"Enemy", &Strategy::EnemyFleetHpSlash, &Strategy::EnemyFleetMaxHp, &Strategy::EnemyDamageFlashEffect, 480.0f},
        std::tuple{"Player", &Strategy::PlayerFleetHpSlash, &Strategy::PlayerFleetMaxHp, &Strategy::PlayerDamageFlashEffect, -480.0f}}) {
    // The names "EnemyFleetHp" and "PlayerFleetHp" are a contract with StrategyStates, which
    // searches for them to show and hide the readouts.
    Node* readout = Rect(std::string(side) + "FleetHp", node, {0, y}, {600, 60});
    const std::string fleet = std::string("BattleSystem.") + side + "Fleet.";
    BoundText("Hp", readout, {-160, 0}, {260, 60}, "{" + fleet + "HpDisplay}", 36);
    // The slash and the maximum are nodes of their own, stored apart from the current HP, so they
    // can be switched without touching it.
    strategy->*slash = BoundText("Slash", readout, {0, 0}, {40, 60}, "", 36)->GetNode();
    (strategy->*slash)->GetComponent<engine::ui::Text>()->text = "/";
    strategy->*maxHp = BoundText("MaxHp", readout, {160, 0}, {260, 60}, "{" + fleet + "MaxHp}", 36)->GetNode();
    Node* flashNode = Node::Create(std::string(side) + "DamageFlash", readout);
    auto* effect = flashNode->AddComponent<damageeffect::DamageFlashEffect>();
    // Three equal layers lie on top of each other over the readout. They start inactive, and the
    // effect holds their images in EffectImages in the order they were made.
    for (int i = 0; i < 3; ++i) {
      Node* layer = Rect("Flash" + std::to_string(i), flashNode, {0, 0}, {600, 60});
      auto* image = layer->AddComponent<engine::ui::Image>();
      // A flash of red light over the readout.
      image->color = {1, 0.3f, 0.3f, 0.5f};
      image->raycastTarget = false;
      effect->EffectImages.emplace_back(image);
      layer->SetActive(false);
    }
    strategy->*flash = effect;
  }
}

// Builds the command buttons, the footer with its two HP bars and the auto-cancel banner. It needs
// scene->Strategy to be set, because two of the pictures made here are stored in the strategy
// panel.
void BuildCommands(BattleScene* scene, Node* hud) {
  Node* commands = Rect("CommandButtons", hud, {0, 0}, {1920, 1080});
  auto* animator = commands->AddComponent<Animator>();
  animator->AddState(0, {"Idle", 1, true});
  auto* buttons = commands->AddComponent<strategy::commandbutton::script::CommandButtons>();
  using B = strategy::commandbutton::script::CommandButtons;
  buttons->BattleStartButton = Button("BattleStart", commands, {760, -400}, {240, 160}, buttons, &B::OnClickStart);
  kavro::scenes::layout::Caption(buttons->BattleStartButton->GetNode(), "戦闘開始", 36);
  buttons->SwitchButton = Button("Switch", commands, {500, -400}, {160, 120}, buttons, &B::OnClickSwitch);
  buttons->MoveButton = Button("Move", commands, {320, -400}, {160, 120}, buttons, &B::OnClickMove);
  // The arrow points to the side the camera turns to; the camera's change mirrors it.
  Node* arrow = Rect("Arrow", buttons->MoveButton->GetNode(), {0, 0}, {100, 60});
  arrow->AddComponent<Animator>();
  Picture(arrow, "Battle/UI/MoveArrow.png");
  buttons->StatusButton = Button("Status", commands, {140, -400}, {160, 120}, buttons, &B::OnClickStatus);
  buttons->MenuButton = Button("Menu", commands, {860, 460}, {120, 100}, buttons, &B::OnClickMenu);
  kavro::scenes::layout::Caption(buttons->MenuButton->GetNode(), "メニュー", 24);
  buttons->AutoButton = Button("Auto", commands, {700, 460}, {120, 100}, buttons, &B::OnClickAuto);
  // The picture sits under the command button but is kept by Strategy, which is why that panel has
  // to be built before the buttons.
  scene->Strategy->SwitchButtonTop = BoundPicture("Top", buttons->SwitchButton->GetNode(), {0, 0}, {160, 120}, "Battle/UI/SwitchTop")
                                         ->GetNode()->GetComponent<engine::ui::Image>();
  scene->Strategy->StatusButtonTop = BoundPicture("Top", buttons->StatusButton->GetNode(), {0, 0}, {160, 120}, "Battle/UI/StatusTop")
                                         ->GetNode()->GetComponent<engine::ui::Image>();
  // These pictures cover the whole button, so they are taken out of raycasting to leave the tap to
  // the button beneath.
  for (auto* top : {scene->Strategy->SwitchButtonTop, scene->Strategy->StatusButtonTop}) top->raycastTarget = false;
  commands->AddComponent<CommandButtonsScript>();
  // BuildHudLayout reads this field to pass the button node to StrategyStates.
  scene->CommandButtons = buttons;

  Node* footer = Rect("Footer", hud, {0, -500}, {1920, 80});
  auto* footerAnimator = footer->AddComponent<Animator>();
  footerAnimator->AddState(0, {"Idle", 1, true});
  // The footer's clip brings its bars in: the controller turns them off when it is created.
  engine::Ref<Node> footerRef(footer);
  // This state loops and turns the children on at every update, so a bar that is switched off
  // while it runs comes back. To keep the footer hidden, the footer node itself has to be switched
  // off.
  Animator::State footerShow{"Show", 0.3f, true};
  footerShow.apply = [footerRef](float) {
    if (Node* f = footerRef.Get()) {
      for (Node* child : f->Children()) child->SetActive(true);
    }
  };
  footerAnimator->AddState(0, std::move(footerShow));
  // An exit time of 0 with no condition leaves "Idle" straight away, so the footer needs no
  // parameter to appear.
  footerAnimator->AddTransition(0, {"Idle", "Show", {}, true, 0});
  for (auto [name, team] : {std::pair{"PlayerHp", 0}, std::pair{"EnemyHp", 1}}) {
    Node* bar = Rect(name, footer, {team == 0 ? -480.0f : 480.0f, 0}, {800, 40});
    auto* status = bar->AddComponent<FooterStatusController>();
    // Team 0 is the player, placed at x -480 on the left; team 1 is the enemy, at x 480 on the
    // right.
    status->teamNo = team;
    status->Slider = bar->AddComponent<engine::ui::Slider>();
    status->Slider->interactable = false;  // a readout, not a control
    // The bar's clip reads the fleet's hit points at the end of each of its two halves.
    auto* barAnimator = bar->AddComponent<Animator>();
    for (const char* half : {"Idle", "Tick"}) {
      Animator::State state{half, 0.25f};
      // The event is placed at 1.0, the end of the state, and names its method as text. Renaming
      // CalcDamage would therefore break the bars without a compile error.
      state.events.push_back({1.0f, "CalcDamage", std::string("0")});
      barAnimator->AddState(0, std::move(state));
    }
    // The two states hand over to each other at their ends for ever. At 0.25 each, the hit points
    // are read again every 0.25 for as long as the bar is active.
    barAnimator->AddTransition(0, {"Idle", "Tick", {}, true, 1});
    barAnimator->AddTransition(0, {"Tick", "Idle", {}, true, 1});
  }
  // Added last because this controller switches the bars off as it is created; bars made after it
  // would be missed.
  footer->AddComponent<FooterController>();

  Node* autoCancel = Rect("AutoCancel", hud, {0, 300}, {800, 100});
  autoCancel->AddComponent<autocancel::AutoCancel>()->AutoCancelLabel = autoCancel->AddComponent<engine::ui::Text>();
  // "Hide" lasts 0.3 and then calls SetActiveFalse by name, so the banner stays active until its
  // closing state has played out.
  Animator::State gone{"Hide", 0.3f};
  gone.events.push_back({1.0f, "SetActiveFalse"});
  auto* banner = autoCancel->AddComponent<Animator>();
  // No transition joins "Show" and "Hide", so the code that closes the banner has to play "Hide"
  // itself.
  banner->AddState(0, {"Show", 1, true});
  banner->AddState(0, std::move(gone));
  autoCancel->SetActive(false);
}

// The film's states: "Idle", then "Close" (covered) and "Open" (revealed) on their triggers.
void FilmStates(Animator& film) {
  // "Open" goes back to "Idle" by itself when it ends. "Close" has no timed way out, so the screen
  // stays covered until "Open" is triggered, however long the work behind the film takes.
  film.AddState(0, {"Idle", 0.1f, true});
  film.AddState(0, {"Close", 0.25f});
  film.AddState(0, {"Open", 0.25f});
  film.AddTransition(0, {"", "Close", {{Mode::If, "Close"}}});
  film.AddTransition(0, {"", "Open", {{Mode::If, "Open"}}});
  film.AddTransition(0, {"Open", "Idle", {}, true, 1});
}

// Builds the skill cut-in: a timeline, a camera with the view it draws into, the portrait and name
// banner, a skip button and the black film. It reads scene->Strategy, so it runs after
// BuildStrategy. The node is left inactive and is reached through scene->SkillEffectController.
void BuildSkillEffect(BattleScene* scene, Node* hud) {
  // A canvas of its own beside the controls' group, which the cut-ins fade and lock.
  Node* canvas = Rect("SkillEffectCanvas", hud->Parent(), hud->GetRectTransform()->AnchoredPosition(), {1920, 1080});
  // A canvas with its own sorting order is drawn by that number, so the cut-in can cover the HUD
  // wherever it stands in the tree.
  canvas->AddComponent<engine::ui::Canvas>()->sortingOrder = 10;
  Node* node = Rect("SkillEffect", canvas, {0, 0}, {1920, 1080});
  auto* director = node->AddComponent<engine::timeline::Director>();
  director->SetAsset(skilleffect::SkillEffectController::CreateTimeline());
  // Holding keeps the last frame when the timeline ends, so the cut-in doesn't snap back to its
  // starting look before it is closed.
  director->SetWrapMode(engine::timeline::WrapMode::Hold);
  auto* sequencer = node->AddComponent<skilleffect::SkillEffectController>();
  sequencer->Strategy = scene->Strategy;
  Node* camera = Node::Create("SkillEffectCamera", node);
  sequencer->SkillEffectCamera = camera->AddComponent<engine::ui::Camera>();
  // The camera is off at the start, so it doesn't render while no cut-in is playing.
  sequencer->SkillEffectCamera->SetEnabled(false);
  // The cut-in camera draws into a screen-sized texture that the cut-in view shows.
  auto* view = Rect("CutInView", node, {0, 0}, {1920, 1080})->AddComponent<engine::ui::RawImage>();
  view->raycastTarget = false;
  camera->AddComponent<controls::battleui::RawImageCameraRenderer>()->RawImage = view;
  // The cut-in view: the admiral's standing portrait, a band in the admiral's colour and the
  // skill's name banner, all of the entry being shown.
  BoundPicture("Portrait", node, {-400, 0}, {600, 1000}, "{CurrentSkillEffect.AdmiralSpritePath}", "UI/Standing");
  Node* band = Rect("Line", node, {0, -300}, {1920, 140});
  auto* bandImage = band->AddComponent<engine::ui::Image>();
  bandImage->raycastTarget = false;
  // The colour binder takes a bare path, while the portrait and the name use braces.
  band->AddComponent<core::binder::ImageColorBinder>()->Color = "CurrentSkillEffect.AdmiralColor";
  // Placed at the same y of -300 as the band and created after it, so the name is drawn over the
  // band.
  sequencer->SkillName = Rect("SkillName", node, {0, -300}, {1200, 120});
  BoundText("Name", sequencer->SkillName, {0, 0}, {1200, 120}, "{CurrentSkillEffect.SkillName}", 56);
  // The cut-in view takes a tap anywhere as a skip.
  Button("Skip", node, {0, 0}, {1920, 1080}, sequencer, &skilleffect::SkillEffectController::Skip);
  sequencer->BlackOutCanvas = Rect("BlackOut", node, {0, 0}, {1920, 1080});
  Node* film = Rect("Film", sequencer->BlackOutCanvas, {0, 0}, {1920, 1080});
  sequencer->BlackFilm = film->AddComponent<Animator>();
  FilmStates(*sequencer->BlackFilm);
  scene->SkillEffectController = sequencer;
  // Switched off only at the end, once the controller has all its fields.
  node->SetActive(false);
}

// The meter: its bar with the distance marks, the two fleets' markers and the labels. "IsShow"
// fades it in and out; at rest it is hidden.
void BuildDistance(BattleScene* scene, Node* hud) {
  Node* node = Rect("Distance", hud, {0, 420}, {1920, 120});
  Node* view = Rect("Meter", node, {0, 0}, {1920, 120});
  auto* shown = view->AddComponent<engine::ui::CanvasGroup>();
  // As with the skill pop-up, the resting state writes no alpha, so the meter is made transparent
  // here.
  shown->alpha = 0;
  shown->blocksRaycasts = false;
  engine::Ref<engine::ui::CanvasGroup> fade(shown);
  // The fade works on the inner "Meter" group. The script gets a different group, on the outer
  // node, so neither overwrites the other's alpha.
  ShowStates(*node->AddComponent<Animator>(), "IsShow", [fade](float t) {
    if (fade) fade->alpha = t;
  });
  auto* meter = node->AddComponent<distance::script::DistanceScript>();
  auto* director = node->AddComponent<engine::timeline::Director>();
  director->SetAsset(distance::script::DistanceScript::CreateTimeline());
  // Unlike the cut-in, the move doesn't hold its last frame; the timeline stops when it ends,
  // which is what runs the handler below.
  director->SetWrapMode(engine::timeline::WrapMode::None);
  // The move's end carries the battle on.
  director->AddStoppedHandler([](engine::timeline::Director&) {
    // The scene is looked up when the handler runs, not captured now, because the battle may have
    // been closed before the move stopped.
    if (BattleScene::Instance) BattleScene::Instance->Resume();
  });
  meter->DistanceMeter = director;
  meter->CanvasGroup = node->AddComponent<engine::ui::CanvasGroup>();
  Node* bar = Rect("Meters", view, {0, 0}, {1920, 20});
  Picture(bar, "Battle/UI/DistanceMeter.png");
  meter->Meters = bar->GetRectTransform();
  // A second strip with the size and starting place of the bar but no picture. It marks where the
  // bar is to go, and the after-marks below are its children.
  meter->MetersTarget = Rect("MetersTarget", view, {0, 0}, {1920, 20})->GetRectTransform();
  for (int i = 0; i < 5; ++i) {
    // Marks stand 120 apart to the left and widen by 10 each: the first is at -120 and 40 wide,
    // the last at -600 and 80 wide.
    const float x = -120.0f * (i + 1);
    Node* mark = Rect("Mark" + std::to_string(i), bar, {x, 0}, {40.0f + 10 * i, 20});
    Picture(mark, "Battle/UI/DistanceMark.png");
    meter->DistanceItem.emplace_back(mark->GetRectTransform());
    // Each mark gets a counterpart with the same place and size under the target strip. Both lists
    // grow together, so index i means the same mark in each.
    meter->AfterDistanceItem.emplace_back(Rect("AfterMark" + std::to_string(i), meter->MetersTarget->GetNode(), {x, 0}, {40.0f + 10 * i, 20})->GetRectTransform());
  }
  // The distance labels, a row along the meter.
  kavro::scenes::layout::RowRun(view, -850, 100, [view, meter] {
    for (int i = 0; i < 6; ++i) {
      meter->DistanceItemLabels.emplace_back(
          Rect("Label" + std::to_string(i), view, {0, 40}, {200, 30})->AddComponent<engine::ui::Text>());
    }
  });
  using distance::script::DistanceScript;
  // Each tuple ties a node name to the field that will hold it, so another marker needs only one
  // more entry here.
  for (auto [name, field, picture] : {std::tuple{"PlayerMarker", &DistanceScript::PlayerMarker, "Battle/UI/PlayerMarker.png"},
                                      std::tuple{"EnemyMarker", &DistanceScript::EnemyMarker, "Battle/UI/EnemyMarker.png"},
                                      std::tuple{"PlayerMarkerTarget", &DistanceScript::PlayerMarkerTarget, ""},
                                      std::tuple{"EnemyMarkerTarget", &DistanceScript::EnemyMarkerTarget, ""},
                                      std::tuple{"AfterPlayerMarker", &DistanceScript::AfterPlayerMarker, ""},
                                      std::tuple{"AfterEnemyMarker", &DistanceScript::AfterEnemyMarker, ""}}) {
    Node* marker = Rect(name, view, {0, -30}, {40, 40});
    // The targets and the destination layout only steer the move; they draw nothing.
    if (*picture) Picture(marker, picture);
    meter->*field = marker->GetRectTransform();
  }
  Node* range = Rect("Range", view, {0, 0}, {960, 20});
  // The range is given the bar's transform, the one that moves, not the target strip.
  range->AddComponent<DistanceMakerRangeScript>()->Rect = meter->Meters;
  scene->DistanceScript = meter;
}

// The menu's sound sliders, above its buttons: each drag writes its volume; the menu shows the
// stored volumes when it opens.
void BuildSoundSettings(BattleScene* scene, controls::dialogbox::DialogBox* menu) {
  Node* sound = kavro::scenes::layout::Column("SoundSettings", menu->GetNode(), {0, 100}, {700, 300}, 40, {0, 0, 0, 20});
  // The member pointer says which BattleScene field keeps the slider, so the three sliders share
  // one body.
  for (auto [name, slot] : {std::pair{"Bgm", &BattleScene::BgmSlider}, std::pair{"SE", &BattleScene::SESlider},
                            std::pair{"Voice", &BattleScene::VoiceSlider}}) {
    Node* node = Target(name, sound, {0, 0}, {600, 60});
    auto* fill = Rect("Fill", node, {0, 0}, {0, 0})->AddComponent<engine::ui::Image>();
    fill->raycastTarget = false;
    // A plain bar in the HUD's blue up to the volume.
    fill->color = engine::Color{0.48f, 0.93f, 0.99f, 1};
    auto* slider = node->AddComponent<engine::ui::Slider>();
    // The fill is created with no size of its own; the slider sets its extent through fillRect to
    // match the value.
    slider->fillRect = fill->rectTransform();
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    // The slider is passed as the call's argument, so one method can tell the three apart. The
    // listener is added after the range is set, so that setting it can't write a volume.
    slider->onValueChanged.AddPersistentListener(scene, &BattleScene::SetSliderValue, slider);
    scene->*slot = slider;
  }
  engine::Ref<BattleScene> owner(scene);
  // The sliders are refreshed at each opening, not here, because the volumes may change between
  // openings. The Ref is checked since the menu could outlast the scene.
  menu->OnOpened = [owner](controls::dialogbox::DialogBox&) {
    if (owner) owner->UpdateValue();
  };
}

void BuildContinueAndMenu(BattleScene* scene, Node* hud) {
  // Created first because the continue controller below is given this node as the parent for its
  // dialogs.
  scene->Dialogs = Rect("Dialogs", hud, {0, 0}, {1920, 1080});

  Node* panel = Rect("Continue", hud, {0, 0}, {1920, 1080});
  auto* animator = panel->AddComponent<Animator>();
  auto* content = Rect("Content", panel, {0, 0}, {1920, 1080})->AddComponent<engine::ui::CanvasGroup>();
  engine::Ref<engine::ui::CanvasGroup> group(content);
  // The parameter is called "Show", the same as one of the states. The fade reaches only the
  // content group, so the "PrismLack" dialog, a child of the panel itself, keeps its own opacity.
  ShowStates(*animator, "Show", [group](float shown) {
    if (group) group->alpha = shown;
  });
  auto* controller = panel->AddComponent<continue_::ContinueController>();
  controller->Dialogs = scene->Dialogs;
  // DialogPrefab has to be set before this runs; BuildHudLayout makes the template ahead of the
  // builders.
  controller->BattleMessageBox = scene->DialogPrefab;
  controller->Content = content;
  // The offer: its price, the RavEzede held and the two ways on.
  Node* offer = controller->Content->GetNode();
  BoundText("Title", offer, {0, 200}, {1000, 80}, "", 48)->text = "コンティニュー";
  // The price shown is taken from the controller's constant, so changing kPrice also changes the
  // label.
  BoundText("Cost", offer, {0, 80}, {800, 60}, "", 36)->text =
      std::to_string(continue_::ContinueController::kPrice) + " RavEzede";
  // The amount held is bound, not written once like the price, because it can change while the
  // offer is open.
  BoundText("Held", offer, {0, 10}, {800, 50}, "所持 {User.Inventory.RavEzede} RavEzede", 28);
  auto* continueButton = Button("Continue", offer, {-200, -200}, {300, 120},
                                controller, &continue_::ContinueController::ContinueConfirm);
  BoundText("Label", continueButton->GetNode(), {0, 0}, {300, 120}, "", 32)->text = "コンティニュー";
  auto* exitButton = Button("Exit", offer, {200, -200}, {300, 120},
                            controller, &continue_::ContinueController::ExitConfirm);
  BoundText("Label", exitButton->GetNode(), {0, 0}, {300, 120}, "", 32)->text = "撤退";
  namespace layout = kavro::scenes::layout;
  controller->PrismLack = layout::DialogFrame("PrismLack", panel, layout::DialogParts::Hud(1));
  controller->PrismLack->Description->text = "RavEzedeが不足しています";
  layout::WireDialog(controller->PrismLack, {layout::Closes("閉じる")});
  scene->ContinueController = controller;

  auto* menu = layout::DialogFrame("BattleMenu", hud, layout::DialogParts::Hud(1));
  auto* withdraw = menu->GetNode()->AddComponent<strategy::dialogs::Dialogs>();
  withdraw->BattleMessageBox = scene->DialogPrefab;
  // Closing the menu is what calls SaveAllSettings. Dragging a slider calls SetSliderValue, so the
  // volumes are set at once and saved on the way out.
  layout::WireDialog(menu, {layout::Call("撤退", withdraw, &strategy::dialogs::Dialogs::OpenWithdrawConfirm, true)},
                     layout::Call("閉じる", scene, &BattleScene::SaveAllSettings, true));
  scene->MenuDialog = menu;
  // The sliders go inside the dialog, so its frame has to exist by now.
  BuildSoundSettings(scene, menu);
}

// A black full-screen image whose fades play once and hold; clear at rest.
void BuildBlackOut(Node* hud) {
  Node* node = Rect("BlackOut", hud, {0, 0}, {1920, 1080});
  auto* image = node->AddComponent<engine::ui::Image>();
  image->raycastTarget = false;
  auto* animator = node->AddComponent<Animator>();
  engine::Ref<engine::ui::Image> ref(image);
  // Makes a straight fade between two alphas. For "FadeIn", from 1 to 0, a `t` of 0.25 gives 0.75;
  // the cap at 1 holds the end value once the state has finished.
  auto alpha = [ref](float from, float to) {
    return [ref, from, to](float t) {
      if (auto* i = ref.Get()) i->color.a = from + (to - from) * std::min(t, 1.0f);
    };
  };
  animator->AddState(0, {"Idle", 1, true, {}, alpha(0, 0)});
  // The names describe the scene, not the image: "FadeIn" clears the image to reveal the battle,
  // and "FadeOut" covers it. No transitions are added, so code has to play them by name.
  animator->AddState(0, {"FadeIn", 0.3f, false, {}, alpha(1, 0)});
  animator->AddState(0, {"FadeOut", 0.3f, false, {}, alpha(0, 1)});
  node->AddComponent<blackout::FadeOut>();
}

}  // namespace

// Builds the whole HUD under `hud`. `scene` and `hud` must not be null, while `field` may be. The
// steps depend on each other: the template comes before the continue panel, the strategy panel
// before the commands and the cut-in, and both strategy and commands before StrategyStates. Moving
// a step up can leave it reading a field that isn't set.
void BuildHudLayout(BattleScene* scene, engine::Node* hud, engine::Node* field) {
  scene->Ui = hud->AddComponent<engine::ui::CanvasGroup>();
  // The template of the battle's message boxes, kept inactive.
  Node* templates = Node::Create("Templates", hud);
  // The parent is switched off before the template is built in it, so the template's components
  // don't come to life as if it were a real dialog.
  templates->SetActive(false);
  Node* dialogTemplate = kavro::scenes::game::BuildDialogBoxTemplate(templates, false)->GetNode();
  dialogTemplate->SetName("BattleMessageBox");
  scene->DialogPrefab = dialogTemplate;
  // Without a field node, scene->Game is left as it was, so users of it have to allow for that.
  if (field) scene->Game = field->AddComponent<engine::ui::CanvasGroup>();
  BuildStrategy(scene, hud);
  BuildCommands(scene, hud);
  // Joins the two panels: the strategy animator, added empty in BuildStrategy, gets its layers now
  // that the button node exists.
  StrategyStates(*scene->Strategy->GetComponent<Animator>(), scene->Strategy->GetNode(), scene->CommandButtons->GetNode());
  BuildDistance(scene, hud);
  BuildSkillEffect(scene, hud);
  BuildContinueAndMenu(scene, hud);
  // Built last, so it is the HUD's last child and its fades cover the controls made before it.
  BuildBlackOut(hud);
  // Labels take no taps.
  for (auto* text : hud->GetComponentsInChildren<engine::ui::Text>(true)) text->raycastTarget = false;
}

// Registers the reflection data of the HUD's controllers. BuildHudLayout doesn't call it, so it
// has to be run separately. Animator events above name their methods only as text, such as
// "CalcDamage" and "SetActiveFalse", and the classes on those nodes, FooterStatusController and
// AutoCancel, are in this list.
void RegisterHudReflection() {
  Strategy::RegisterReflection();
  StrategyAdmiralsController::RegisterReflection();
  strategy::commandbutton::script::CommandButtons::RegisterReflection();
  autocancel::AutoCancel::RegisterReflection();
  CommandButtonsScript::RegisterReflection();
  FooterController::RegisterReflection();
  FooterStatusController::RegisterReflection();
  skilleffect::SkillEffectController::RegisterReflection();
  distance::script::DistanceScript::RegisterReflection();
  continue_::ContinueController::RegisterReflection();
  strategy::dialogs::Dialogs::RegisterReflection();
  condition::Condition::RegisterReflection();
  damageeffect::DamageFlashEffect::RegisterReflection();
  blackout::FadeOut::RegisterReflection();
}

}  // namespace kavro::scenes::battle::ui
