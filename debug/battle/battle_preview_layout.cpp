// The layouts of the two preview scenes: the unit preview's three unit views, its controls and
// labels, and the effect preview's sprite-effect player with the battle's effect configurations.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "binding/text_binders.h"
#include "debug/battle/battle_unit_effect_scene.h"
#include "debug/battle/battle_unit_scene.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/ui/camera.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/renderer.h"
#include "scenes/battle/unit/unit_controller.h"
#include "scenes/battle/unit/unit_layout.h"
#include "shell/layout_nodes.h"
#include "ui/effects/sprite_effect.h"
#include "ui/widgets/buttons.h"

namespace kavro::controls {
namespace {

using engine::Node;
using scenes::layout::Rect;
using scenes::layout::Target;
using spriteeffect::SpriteEffect;
using spriteeffect::SpriteEffectConfig;
using spriteeffect::SpriteEffectObject;

// Screen points given to Button and Label lie within this size, with y growing upwards: the
// control rows start at 1000 and go down from there.
constexpr engine::Vector2 kScreen{1920, 1080};
// Frames of each effect configuration: "Battle/Effect/<name>/0" to "/3".
constexpr int kEffectFrames = 4;

// Exact match against the scene manager's build scene names. Both registration functions below ask
// this first and leave without registering when the name is already there.
bool Registered(const char* name) {
  const auto& names = engine::SceneManager::BuildSceneNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The canvas's children are placed by screen points: the canvas's centre is the screen's.
engine::Vector2 FromCentre(engine::Vector2 point) { return point - kScreen * 0.5f; }

// The name serves twice, as the node's name and as the visible caption, so renaming a control
// changes both. A press calls the member function `act` on `scene`.
template <class T, class F>
void Button(const std::string& name, Node* parent, engine::Vector2 point, T* scene, F act) {
  Node* node = Target(name, parent, FromCentre(point), {220, 70});
  auto* caption = Rect("Label", node, {0, 0}, {220, 70})->AddComponent<engine::ui::Text>();
  // The caption covers the whole 220 by 70 button. Keeping it out of raycasts lets a tap reach the
  // button's own node beneath it.
  caption->raycastTarget = false;
  caption->text = name;
  node->AddComponent<core::ui::button::BaseButton>()->Event.AddPersistentListener(scene, act);
}

// The scene's controls in two columns down the left edge, each calling one operation.
template <class S, size_t N>
void Controls(Node* ui, S* scene, const std::pair<const char*, void (S::*)()> (&controls)[N]) {
  for (size_t i = 0; i < N; ++i) {
    // The parity of the index picks the column and its half, rounded down, the row. Entry 3 lands
    // at x = 140 + 240 = 380 and y = 1000 - 80 = 920. With 220 by 70 buttons this leaves gaps of
    // 20 across and 10 down.
    const float x = 140.0f + 240.0f * static_cast<float>(i % 2);
    const float y = 1000.0f - 80.0f * static_cast<float>(i / 2);
    Button(controls[i].first, ui, {x, y}, scene, controls[i].second);
  }
}

void Label(const std::string& name, Node* parent, engine::Vector2 point, const std::string& bound) {
  auto* text = Rect(name, parent, FromCentre(point), {600, 50})->AddComponent<engine::ui::Text>();
  text->raycastTarget = false;
  // The text component gets no words here. The binder holds the template, where names in braces
  // such as "{Unit.Name}" stand for bound values and the rest, as in "Position {Position}", is
  // literal.
  text->GetNode()->AddComponent<core::binder::TextBinder>()->SetTemplateText(bound);
}

Node* Canvas(Node* root) {
  // Placed at (960, 540), which undoes the shift of FromCentre: a button at x = 140 becomes a
  // child at -820, and -820 + 960 is 140 again.
  Node* ui = Rect("Ui", root, kScreen * 0.5f, kScreen);
  ui->AddComponent<engine::ui::Canvas>();
  return ui;
}

// A sprite-effect player under `parent` with a configuration template for each effect the
// previews play; the templates stay outside the scene's tree, as the player expects.
SpriteEffect* BuildEffectPlayer(Node* parent) {
  Node* node = Node::Create("SpriteEffect", parent);
  auto* player = node->AddComponent<SpriteEffect>();
  player->Config = Node::Create("Config", node);
  player->Contents = Node::Create("Contents", node);
  Node* templates = Node::Create("EffectTemplates", node);
  // Switching off this one parent keeps the object and configuration templates below it inactive
  // in the hierarchy, while their own active flags stay untouched.
  templates->SetActive(false);
  Node* objectNode = Node::Create("EffectObject", templates);
  objectNode->AddComponent<engine::ui::SpriteRenderer>();
  auto* object = objectNode->AddComponent<SpriteEffectObject>();
  Node* screenNode = Node::Create("Screen", objectNode);
  // Switched off on the node itself, so this second renderer stays off even under an active parent
  // until something turns it on.
  screenNode->SetActive(false);
  object->ScreenSpriteRenderer = screenNode->AddComponent<engine::ui::SpriteRenderer>();
  player->EffectObjectTemplate = object;
  for (const char* name : {"FireA", "FireB", "FireC", "FireD", "FireE", "HitMediumA", "HitMediumB", "HitMediumC",
                           "HitMediumD", "HitMediumE", "WaterColumnCannon"}) {
    auto* config = Node::Create(name, templates)->AddComponent<SpriteEffectConfig>();
    // The trailing slash belongs to the base, because the frame entries added next are bare
    // numbers.
    config->BaseAddress = std::string("Battle/Effect/") + name + "/";
    for (int i = 0; i < kEffectFrames; ++i) config->SpriteAddress.push_back(std::to_string(i));
    config->Interval = 0.05f;
    player->EffectConfigTemplates.emplace_back(config);
  }
  return player;
}

void BuildUnitLayout() {
  using battleunit::BattleUnitScene;
  Node* root = Node::Create(BattleUnitScene::kSceneName);
  auto* scene = root->AddComponent<BattleUnitScene>();
  Node::Create("Camera", root)->AddComponent<engine::ui::Camera>();
  // Built before the unit views because the lambda below hands this one player to all three of
  // them.
  SpriteEffect* effects = BuildEffectPlayer(root);
  Node* units = Node::Create("Units", root);
  auto view = [&](const char* name, engine::Vector3 at) {
    auto* v = scenes::battle::unit::BuildUnitView(units, name);
    // These positions are relative to the Units node in scene space, not the canvas points used
    // for buttons and labels.
    v->GetNode()->SetLocalPosition(at);
    v->SpriteEffect = effects;
    return v;
  };
  scene->UnitController = view("PlayerUnit", {-5, 0, 0});
  scene->EnemyUnitController = view("EnemyUnit", {5, 0, 0});
  scene->TestUnitController = view("TestUnit", {0, -3, 0});

  Node* ui = Canvas(root);
  // Label rows step down by 50, the height of a label, so they touch without overlapping. Centred
  // on 960 and 600 wide, they begin at x = 660, clear of the buttons, which end at 490.
  Label("Unit", ui, {960, 1040}, "{Unit.Name}");
  Label("Admiral", ui, {960, 990}, "{Admiral.Name}");
  Label("Battleark", ui, {960, 940}, "{Battleark.Name}");
  Label("Position", ui, {960, 890}, "Position {Position}");
  Label("UnitFire", ui, {960, 840}, "{UnitFire}");
  Label("Team", ui, {960, 790}, "{Team}");
  using Op = std::pair<const char*, void (BattleUnitScene::*)()>;
  // Order decides placement. Each Prev entry has an even index and its Next the odd one after it,
  // so they share a row. Inserting a single entry ahead of them would split the pairs. The
  // fifteenth entry, Breakdown, stands alone at (140, 440).
  const Op controls[] = {
      {"PrevAdmiral", &BattleUnitScene::PrevAdmiral},       {"NextAdmiral", &BattleUnitScene::NextAdmiral},
      {"PrevBattleark", &BattleUnitScene::PrevBattleark},   {"NextBattleark", &BattleUnitScene::NextBattleark},
      {"PrevPosition", &BattleUnitScene::PrevPosition},     {"NextPosition", &BattleUnitScene::NextPosition},
      {"PrevAttackType", &BattleUnitScene::PrevAttackType}, {"NextAttackType", &BattleUnitScene::NextAttackType},
      {"ChangeTeam", &BattleUnitScene::ChangeTeam},         {"Fire", &BattleUnitScene::Fire},
      {"SkillFire", &BattleUnitScene::SkillFire},           {"Hit", &BattleUnitScene::Hit},
      {"SkillHit", &BattleUnitScene::SkillHit},             {"Lockon", &BattleUnitScene::Lockon},
      {"Breakdown", &BattleUnitScene::Breakdown},
  };
  Controls(ui, scene, controls);
}

void BuildEffectLayout() {
  using battleuniteffect::BattleUnitEffectScene;
  // The root carries the same name under which the scene is registered.
  Node* root = Node::Create(BattleUnitEffectScene::kSceneName);
  auto* scene = root->AddComponent<BattleUnitEffectScene>();
  Node::Create("Camera", root)->AddComponent<engine::ui::Camera>();
  scene->SpriteEffect = BuildEffectPlayer(root);
  Node* ui = Canvas(root);
  using Op = std::pair<const char*, void (BattleUnitEffectScene::*)()>;
  // Fourteen entries fill seven full rows, the last one, with WaterColumn and Title, at y = 520.
  const Op controls[] = {
      {"Prepare", &BattleUnitEffectScene::Prepare},         {"FireA", &BattleUnitEffectScene::FireA},
      {"FireB", &BattleUnitEffectScene::FireB},             {"FireC", &BattleUnitEffectScene::FireC},
      {"FireD", &BattleUnitEffectScene::FireD},             {"FireE", &BattleUnitEffectScene::FireE},
      {"HitMediumA", &BattleUnitEffectScene::HitMediumA},   {"HitMediumB", &BattleUnitEffectScene::HitMediumB},
      {"HitMediumC", &BattleUnitEffectScene::HitMediumC},   {"HitMediumD", &BattleUnitEffectScene::HitMediumD},
      {"HitMediumE", &BattleUnitEffectScene::HitMediumE},   {"FireAll", &BattleUnitEffectScene::FireAll},
      {"WaterColumn", &BattleUnitEffectScene::WaterColumn}, {"Title", &BattleUnitEffectScene::Title},
  };
  Controls(ui, scene, controls);
}

}  // namespace

void battleunit::RegisterBattleUnitScene() {
  if (Registered(BattleUnitScene::kSceneName)) return;
  // Registration builds nothing yet. The layout is made when the scene manager runs this callback,
  // whose scene argument is unused because the root is created without a parent.
  engine::SceneManager::RegisterScene(BattleUnitScene::kSceneName, [](engine::Scene&) { BuildUnitLayout(); });
}

void battleuniteffect::RegisterBattleUnitEffectScene() {
  // The check concerns this scene's name alone, so the two previews can be registered
  // independently and in either order.
  if (Registered(BattleUnitEffectScene::kSceneName)) return;
  engine::SceneManager::RegisterScene(BattleUnitEffectScene::kSceneName, [](engine::Scene&) { BuildEffectLayout(); });
}

}  // namespace kavro::controls
