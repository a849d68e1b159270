/*
 * Builds the node tree of a fleet view in code: a fleet node with its animator and controller, and
 * six unit views under it. The fleet builder makes one material list for each side, calls the unit
 * builder six times and then fills in what that leaves unset, the materials and the sprite effect.
 * A unit view gets its animator states first, then its admiral, ship and marker nodes, which are
 * stored in the view and its part controllers as they are made.
 */
#include "battle/scene/unit/unit_layout.h"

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

// Names count up from 0: a side of "FleetPlayer" gives "FleetPlayerUnit0" to "FleetPlayerUnit5".
// The count matches the six units that BuildFleetLayout makes.
std::vector<engine::media::MaterialPtr> PositionMaterials(const char* side) {
  auto shader = engine::media::Shader::Find("Battle/Unit");
  // BuildFleetLayout comes through here twice, so the shader is registered only when its name is
  // not found yet.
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

void BuildAnimator(Animator* animator) {
  animator->AddState(0, {"Idle", 1, true, {}, {}, "Admiral_Idle"});
  // One name serves three uses: the state CannonHit is entered on a condition also called
  // CannonHit and names "Admiral_CannonHit" in its last field. Renaming a cue here therefore
  // changes what has to be set to start it. The way back to Idle has no condition.
  for (const char* state : {"GatlingFire", "CannonFire", "SkillFire", "GatlingHit", "CannonHit"}) {
    animator->AddState(0, {state, 0.5f, false, {}, {}, std::string("Admiral_") + state});
    animator->AddTransition(0, {"", state, {{Animator::Condition::Mode::If, state}}});
    animator->AddTransition(0, {state, "Idle", {}, true, 1});
  }
  animator->SetLayerName(0, "Base Layer");
  animator->AddState(1, {"Loop", 1, true});
  animator->SetLayerName(1, "Circle");
  animator->AddState(2, {"Wave", 1, true});
  animator->SetLayerName(2, "Wave");
  animator->AddState(3, {"InActiveState", 1, true});
  animator->AddState(3, {"ActiveState", 1, true});
  animator->SetLayerName(3, "Attackable");
  // A single flag drives both directions, so clearing Attackable is what leads back; the cue
  // states of layer 0 return without one.
  animator->AddTransition(3, {"InActiveState", "ActiveState", {{Animator::Condition::Mode::If, "Attackable"}}});
  animator->AddTransition(3, {"ActiveState", "InActiveState", {{Animator::Condition::Mode::IfNot, "Attackable"}}});
}

}  // namespace

// The view is returned without materials or sprite effect. BuildFleetLayout sets them afterwards,
// and any other caller has to do the same.
UnitController* BuildUnitView(Node* parent, const std::string& name) {
  Node* node = Node::Create(name, parent);
  BuildAnimator(node->AddComponent<Animator>());
  node->AddComponent<engine::ui::SortingGroup>();
  auto* view = node->AddComponent<UnitController>();

  Node* admiralNode = Node::Create("Admiral", node);
  auto* admiral = admiralNode->AddComponent<UnitPartsController>();
  // Renderers and their nodes are added in the same order, so one index means the same part in
  // both lists.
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
  // This "Ship" is a sprite below Battleark, apart from the "Ship" node above it, so the name
  // alone does not tell them apart.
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
  // The letters do not run in order of size: C is small, A is medium and B is large. Each row ties
  // a part to the two lists that receive it.
  for (const Sized& s : {Sized{"CannonC", &battleark->SmallObjects, &battleark->InitialSmallObjects},
                         Sized{"CannonA", &battleark->MediumObjects, &battleark->InitialMediumObjects},
                         Sized{"CannonB", &battleark->LargeObjects, &battleark->InitialLargeObjects}}) {
    SpriteRenderer* r = Part(battlearkNode, s.part);
    s.objects->emplace_back(r);
    s.initial->emplace_back(r->GetNode());
    // Cannons of every size join the hull and shadow in this one list, in the order Ship, Shadow,
    // CannonC, CannonA, CannonB.
    battleark->InitialPositionObjects.emplace_back(r->GetNode());
  }
  view->Battleark = battleark;

  view->Wave = Node::Create("Wave", node);
  view->Circle = Node::Create("Circle", node);
  // A child of the ship node, so it follows the ship when that moves; Wave and Circle hang from
  // the unit node instead.
  view->FireTarget = Node::Create("FireTarget", ship);
  view->BreakdownLeft = Part(node, "BreakdownLeft");
  view->BreakdownRight = Part(node, "BreakdownRight");
  view->ShipMask = Node::Create("Mask", node)->AddComponent<engine::ui::SpriteMask>();
  return view;
}

FleetController* BuildFleetLayout(Node* parent, const std::string& name,
                                  controls::spriteeffect::SpriteEffect* spriteEffect) {
  Node* node = Node::Create(name, parent);
  auto* animator = node->AddComponent<Animator>();
  animator->AddState(0, {"Idle", 1, true});
  for (const char* cue : {"Sortie", "ChangeOrder", "GoToNextTurn"}) {
    animator->AddState(0, {cue, 0.5f, false});
    animator->AddTransition(0, {"", cue, {{Animator::Condition::Mode::If, cue}}});
    animator->AddTransition(0, {cue, "Idle", {}, true, 1});
  }
  auto* fleet = node->AddComponent<FleetController>();
  // The joined string lives only until this statement ends, which is enough because
  // PositionMaterials copies it into each material's name.
  const auto player = PositionMaterials((name + "Player").c_str());
  const auto enemy = PositionMaterials((name + "Enemy").c_str());
  for (int i = 0; i < 6; ++i) {
    UnitController* view = BuildUnitView(node, "Unit" + std::to_string(i));
    // All six views are given the same two lists, not one material each.
    view->UnitMaterial = player;
    view->EnemyUnitMaterial = enemy;
    view->SpriteEffect = spriteEffect;
  }
  return fleet;
}

}  // namespace kavro::scenes::battle::unit
