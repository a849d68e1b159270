/*
 * Builds the node trees of the unit and fleet views in code and wires the animators that drive
 * them. BuildUnitView creates the pictures and marks first and then calls BuildAnimator, whose
 * state callbacks hold references to those nodes and show, hide or move them. BuildFleetLayout
 * makes six such views, gives them common material sets and adds the fleet animator, which places
 * the units by name. Controllers steer all this through animator parameters, so the state,
 * parameter and node names used here are a contract with them.
 */
#include "scenes/battle/unit/unit_layout.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "ui/effects/sprite_effect.h"

namespace kavro::scenes::battle::unit {
namespace {

using engine::Node;
using engine::media::Animator;
using engine::ui::SpriteRenderer;

// The shader is registered on the first call and found by name afterwards. The six materials are
// separate objects, named by side and index, such as "FleetPlayerUnit0" for a fleet called
// "Fleet".
std::vector<engine::media::MaterialPtr> PositionMaterials(const char* side) {
  auto shader = engine::media::Shader::Find("Battle/Unit");
  if (!shader) shader = engine::media::Shader::Register("Battle/Unit", {"LaserPos", "OverlayAlpha", "IsFlip", "OverlayColor"});
  std::vector<engine::media::MaterialPtr> materials;
  for (int i = 0; i < 6; ++i) {
    auto material = std::make_shared<engine::media::Material>(shader);
    material->SetName(std::string(side) + "Unit" + std::to_string(i));
    materials.push_back(material);
  }
  return materials;
}

SpriteRenderer* Part(Node* parent, const char* name) { return Node::Create(name, parent)->AddComponent<SpriteRenderer>(); }

using Mode = Animator::Condition::Mode;

// Shows `node` while `shown` holds.
void Show(const engine::Ref<Node>& node, bool shown) {
  // A node that is already gone is skipped. State callbacks call this again and again while a
  // state plays, so SetActive runs only when the visibility really changes.
  if (Node* n = node.Get(); n && n->ActiveSelf() != shown) n->SetActive(shown);
}

// On leaving its state (whose last look may fall before): hides `hidden` and shows `shown`.
struct ShowOnExit : engine::media::StateMachineBehaviour {
  std::vector<engine::Ref<Node>> hidden, shown;
  void OnStateExit(Animator&, const engine::media::AnimatorStateInfo&, int) override {
    for (const engine::Ref<Node>& n : hidden) Show(n, false);
    for (const engine::Ref<Node>& n : shown) Show(n, true);
  }
};

// The unit's states. Base layer: "Idle", the fire and hit cues, the buff and debuff sweeps.
// "Circle": the lock-on mark, shown while "Lockon" holds and flashed by each fire. "Wave": the
// calm sea or the billow, its swell shifted by "WaveOffset". "Attackable": the highlight.
// "Breakdown": the wreck's smoke, then the retreat, after which the unit has left the screen.
void BuildAnimator(Animator* animator, UnitController* view) {
  // The callbacks below are stored in the animator and run later, so they hold checked references
  // instead of raw pointers.
  const engine::Ref<Animator> self(animator);
  animator->AddState(0, {"Idle", 1, true, {}, {}, "Admiral_Idle"});
  // One name serves as state, as trigger parameter and as the end of the clip name: "CannonFire"
  // plays "Admiral_CannonFire". Each cue lasts 0.5 s and then goes back to "Idle" without a
  // further condition.
  for (const char* state : {"GatlingFire", "CannonFire", "SkillFire", "GatlingHit", "CannonHit"}) {
    animator->AddState(0, {state, 0.5f, false, {}, {}, std::string("Admiral_") + state});
    animator->AddTransition(0, {"", state, {{Mode::If, state}}});
    animator->AddTransition(0, {state, "Idle", {}, true, 1});
  }
  // The sweeps last as long as the material's tint (0.5 s up, 0.25 s down).
  for (const char* effect : {"Buff", "Debuff"}) {
    const engine::Ref<Node> mark(Node::Create(effect, view->GetNode()));
    mark->SetActive(false);
    auto hide = std::make_shared<ShowOnExit>();
    hide->hidden = {mark};
    // The callback shows the mark while the sweep plays, and the exit behaviour hides it however
    // the sweep ends, even when another cue cuts it short.
    animator->AddState(0, {effect, 0.75f, false, {hide}, [mark](float) { Show(mark, true); }});
    animator->AddTransition(0, {"", effect, {{Mode::If, effect}}});
    animator->AddTransition(0, {effect, "Idle", {}, true, 1});
  }
  animator->SetLayerName(0, "Base Layer");

  const engine::Ref<Node> circle(view->Circle);
  // Runs in "Loop" only. A flash therefore shows the circle even on a unit that is not locked on,
  // and 0.3 s later "Loop" hides it again or keeps it, as "Lockon" says.
  auto circleShown = [self, circle](float) {
    if (Animator* a = self.Get()) Show(circle, a->GetBool("Lockon"));
  };
  animator->AddState(1, {"Loop", 1, true, {}, circleShown});
  // No transition names "Lockon", and none names "WaveOffset" further down; callbacks read them
  // directly, so both are declared by hand.
  animator->AddParameter("Lockon");
  for (const char* flash : {"GatlingFireCircle", "CannonFireCircle", "SkillFireCircle"}) {
    animator->AddState(1, {flash, 0.3f, false, {}, [circle](float) { Show(circle, true); }});
    animator->AddTransition(1, {"Loop", flash, {{Mode::If, flash}}});
    animator->AddTransition(1, {flash, "Loop", {}, true, 1});
  }
  animator->SetLayerName(1, "Circle");

  // Each position's swell starts at its own point of the cycle.
  const engine::Ref<Node> calm(Node::Create("Calm", view->Wave.Get()));
  const engine::Ref<Node> billow(Node::Create("Billow", view->Wave.Get()));
  // Makes the callback for one sea: it swaps the two nodes and moves the shown one along a sine,
  // one full wave per unit of t. With an offset of 0.25 the calm sea stands at 0.05 when t is 0
  // and at -0.05 when t is 0.5.
  auto swell = [self](const engine::Ref<Node>& shown, const engine::Ref<Node>& hidden, float height) {
    return [self, shown, hidden, height](float t) {
      Show(hidden, false);
      Show(shown, true);
      Animator* a = self.Get();
      Node* n = shown.Get();
      if (!a || !n) return;
      const float phase = t + a->GetFloat("WaveOffset");
      n->SetLocalPosition({0, height * std::sin(phase * 6.2831853f), 0});
    };
  };
  animator->AddState(2, {"Wave", 1, true, {}, swell(calm, billow, 0.05f)});
  animator->AddState(2, {"Billow", 1, true, {}, swell(billow, calm, 0.2f)});
  animator->AddTransition(2, {"Wave", "Billow", {{Mode::If, "Billow"}}});
  animator->AddTransition(2, {"Billow", "Wave", {{Mode::IfNot, "Billow"}}});
  animator->AddParameter("WaveOffset");
  animator->SetLayerName(2, "Wave");

  // These two states carry no callback; the layer just follows the "Attackable" bool in both
  // directions, and its state can be read by name.
  animator->AddState(3, {"InActiveState", 1, true});
  animator->AddState(3, {"ActiveState", 1, true});
  animator->SetLayerName(3, "Attackable");
  animator->AddTransition(3, {"InActiveState", "ActiveState", {{Mode::If, "Attackable"}}});
  animator->AddTransition(3, {"ActiveState", "InActiveState", {{Mode::IfNot, "Attackable"}}});

  // The smoke shows in the wreck (whether its sprites draw is the fleet's choice); after the
  // retreat the unit has left the screen. Both end when the layer goes back to "Intact". The
  // layer leaves the nodes alone while intact, so a preview may show every part.
  const std::vector<engine::Ref<Node>> smoke{engine::Ref<Node>(view->BreakdownLeft->GetNode()),
                                             engine::Ref<Node>(view->BreakdownRight->GetNode())};
  const std::vector<engine::Ref<Node>> unit{engine::Ref<Node>(view->Admiral->GetNode()), engine::Ref<Node>(view->Ship)};
  // "Intact" has no callback that would hide the smoke, so it has to be switched off here once.
  for (const engine::Ref<Node>& n : smoke) n->SetActive(false);
  // With `gone` false the admiral and ship stay in view behind the smoke. With `gone` true they
  // are hidden once t reaches 1, at the end of the retreat.
  auto wreck = [smoke, unit](bool gone) {
    return [smoke, unit, gone](float t) {
      for (const engine::Ref<Node>& n : smoke) Show(n, true);
      if (gone && t >= 1) {
        for (const engine::Ref<Node>& n : unit) Show(n, false);
      }
    };
  };
  // Both wreck states use this one behaviour. It also runs on the way from "Breakdown" to
  // "Retreat", where it hides the smoke for a moment until the callback of "Retreat" shows it
  // again.
  auto repaired = std::make_shared<ShowOnExit>();
  repaired->hidden = smoke;
  repaired->shown = unit;
  animator->AddState(4, {"Intact", 1, true});
  animator->AddState(4, {"Breakdown", 1, true, {repaired}, wreck(false), "Admiral_Breakdown"});
  animator->AddState(4, {"Retreat", 1, false, {repaired}, wreck(true), "Unit_Retreat"});
  animator->AddTransition(4, {"Intact", "Breakdown", {{Mode::If, "Breakdown"}}});
  // "Retreat" can be entered from "Breakdown" only, and "Breakdown" must stay true during it:
  // clearing that bool leads from either state back to "Intact".
  animator->AddTransition(4, {"Breakdown", "Retreat", {{Mode::If, "Retreat"}}});
  for (const char* from : {"Breakdown", "Retreat"}) animator->AddTransition(4, {from, "Intact", {{Mode::IfNot, "Breakdown"}}});
  animator->SetLayerName(4, "Breakdown");
}

// The fleet's rows: in "Front" its first unit stands in the front row, in "Rear" the rows are
// exchanged. Grid position p stands in column p % 3, in front for p below 3.
void BuildFleetAnimator(Animator* animator, Node* fleet) {
  animator->AddState(0, {"Idle", 1, true});
  for (const char* cue : {"Sortie", "ChangeOrder", "GoToNextTurn"}) {
    animator->AddState(0, {cue, 0.5f, false});
    animator->AddTransition(0, {"", cue, {{Mode::If, cue}}});
    animator->AddTransition(0, {cue, "Idle", {}, true, 1});
  }
  const engine::Ref<Node> self(fleet);
  // Positions are written again while the state plays, so a unit moved by other code is put back
  // in its place.
  auto rows = [self](bool front) {
    return [self, front](float) {
      Node* f = self.Get();
      if (!f) return;
      for (int i = 0; i < 6; ++i) {
        // Units are looked up by name at run time, so the names must match those given in
        // BuildFleetLayout. A missing unit is skipped and the others keep their places.
        Node* unit = f->Find("Unit" + std::to_string(i));
        if (!unit) continue;
        // Unit 4 in its own order has position 4: rear row, column 1, so x is -2.5 and y is 0.
        // With the rows exchanged it gets (4 + 3) % 6 = 1, the same column in front, so x is 2.5.
        const int position = front ? i : (i + 3) % 6;
        unit->SetLocalPosition({position < 3 ? 2.5f : -2.5f, 2.0f - 2.0f * static_cast<float>(position % 3), 0});
      }
    };
  };
  animator->AddState(1, {"Front", 1, true, {}, rows(true)});
  animator->AddState(1, {"Rear", 1, true, {}, rows(false)});
  // The "IsFront" bool alone moves the rows. The "ChangeOrder" cue on layer 0 carries no callback
  // and changes no position.
  animator->AddTransition(1, {"Front", "Rear", {{Mode::IfNot, "IsFront"}}});
  animator->AddTransition(1, {"Rear", "Front", {{Mode::If, "IsFront"}}});
  animator->SetLayerName(1, "Order");
  // A fleet starts in its own order.
  animator->SetBool("IsFront", true);
}

}  // namespace

UnitController* BuildUnitView(Node* parent, const std::string& name) {
  Node* node = Node::Create(name, parent);
  auto* animator = node->AddComponent<Animator>();
  node->AddComponent<engine::ui::SortingGroup>();
  auto* view = node->AddComponent<UnitController>();

  Node* admiralNode = Node::Create("Admiral", node);
  auto* admiral = admiralNode->AddComponent<UnitPartsController>();
  // Each part goes into two lists: the renderer list decides which sprite is loaded, the initial
  // list which nodes Reset switches on. The admiral's parts are in no position list, so loading
  // leaves them where they stand.
  for (const char* part : {"Body", "Face"}) {
    SpriteRenderer* r = Part(admiralNode, part);
    admiral->CommonObjects.emplace_back(r);
    admiral->InitialCommonObjects.emplace_back(r->GetNode());
  }
  view->Admiral = admiral;

  Node* ship = Node::Create("Ship", node);
  view->Ship = ship;
  Node* battlearkNode = Node::Create("Battleark", ship);
  auto* battleark = battlearkNode->AddComponent<UnitPartsController>();
  // Node names are data here: UnitPartsController builds the sprite address from them and looks up
  // the part's place by them, so renaming a part changes what is loaded and where it goes.
  for (const char* part : {"Ship", "Shadow"}) {
    SpriteRenderer* r = Part(battlearkNode, part);
    battleark->CommonObjects.emplace_back(r);
    battleark->InitialCommonObjects.emplace_back(r->GetNode());
    battleark->InitialPositionObjects.emplace_back(r->GetNode());
  }
  struct Sized {
    const char* part;
    std::vector<engine::Ref<SpriteRenderer>>* objects;
    std::vector<engine::Ref<Node>>* initial;
  };
  // One cannon per ship size: C for small, A for medium, B for large. All three are in the
  // position list, so they are placed together although only one is shown.
  for (const Sized& s : {Sized{"CannonC", &battleark->SmallObjects, &battleark->InitialSmallObjects},
                         Sized{"CannonA", &battleark->MediumObjects, &battleark->InitialMediumObjects},
                         Sized{"CannonB", &battleark->LargeObjects, &battleark->InitialLargeObjects}}) {
    SpriteRenderer* r = Part(battlearkNode, s.part);
    s.objects->emplace_back(r);
    s.initial->emplace_back(r->GetNode());
    battleark->InitialPositionObjects.emplace_back(r->GetNode());
  }
  view->Battleark = battleark;

  view->Wave = Node::Create("Wave", node);
  view->Circle = Node::Create("Circle", node);
  view->FireTarget = Node::Create("FireTarget", ship);
  // The smoke hangs beside the two pictures and not below them, so their Reset, which switches
  // renderers under its own node, cannot touch it.
  view->BreakdownLeft = Part(node, "BreakdownLeft");
  view->BreakdownRight = Part(node, "BreakdownRight");
  view->ShipMask = Node::Create("Mask", node)->AddComponent<engine::ui::SpriteMask>();
  // Must come last: BuildAnimator reads Circle, Wave, Admiral, Ship and both smoke renderers from
  // the view and uses several of them at once.
  BuildAnimator(animator, view);
  return view;
}

FleetController* BuildFleetLayout(Node* parent, const std::string& name,
                                  controls::spriteeffect::SpriteEffect* spriteEffect) {
  Node* node = Node::Create(name, parent);
  auto* animator = node->AddComponent<Animator>();
  auto* fleet = node->AddComponent<FleetController>();
  // The views get copies of the vectors but share the materials inside, so the fleet has twelve in
  // total and a tint written through one view is seen by any other that uses the same entry.
  const auto player = PositionMaterials((name + "Player").c_str());
  const auto enemy = PositionMaterials((name + "Enemy").c_str());
  for (int i = 0; i < 6; ++i) {
    // BuildFleetAnimator finds the units by these names, "Unit0" to "Unit5".
    UnitController* view = BuildUnitView(node, "Unit" + std::to_string(i));
    view->UnitMaterial = player;
    view->EnemyUnitMaterial = enemy;
    view->SpriteEffect = spriteEffect;
  }
  BuildFleetAnimator(animator, node);
  return fleet;
}

}  // namespace kavro::scenes::battle::unit
