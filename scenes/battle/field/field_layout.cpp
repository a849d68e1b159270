/*
 * Builds the battle field's node tree in code, with the components and materials that
 * FieldsController works on. BuildFieldLayout creates the roots, and one builder per root fills in
 * its alternatives, which all start inactive. FieldsController::Initialized later picks among them
 * by node name and finds parts by their depth, so names and nesting here are a contract with that
 * class. Pictures are not loaded here; the strips, images and sea materials receive theirs during
 * Initialized.
 */
#include "scenes/battle/field/field_layout.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/ui/particle_system.h"

namespace kavro::scenes::battle::fields {
namespace {

using engine::Node;

// A strip with its template tile.
ScrollSprite* Strip(Node* parent, const std::string& name, float width, float speed) {
  // The tile lies under the strip's node, where a search for sprite renderers below the strip can
  // reach it.
  Node* node = Node::Create(name, parent);
  auto* strip = node->AddComponent<ScrollSprite>();
  Node* tile = Node::Create("01", node);
  tile->AddComponent<engine::ui::SpriteRenderer>();
  strip->BaseSprite = tile;
  strip->Width = width;
  strip->Speed = speed;
  return strip;
}

void BuildSky(Node* root) {
  // One row for each sky look: its node name, whether it has the second picture piece, and how
  // many of the C1 to C7 strips it uses.
  struct Look {
    const char* name;
    bool twoPieces;
    int layers;
  };
  // These six names are the values GetWeatherType can return; a look renamed on one side alone
  // would never be shown.
  for (const Look& look : {Look{"Cloudy", false, 3}, Look{"Fog", false, 2}, Look{"EarlyMorning", false, 4},
                           Look{"Noon", false, 4}, Look{"Evening", true, 4}, Look{"Night", true, 3}}) {
    Node* node = Node::Create(look.name, root);
    auto* sky = node->AddComponent<SkyController>();
    sky->SkyPath = std::string(FieldsController::BasePath) + "Sky/" + look.name + "/";
    sky->Exist0bSprite = look.twoPieces;
    sky->C0_a = Strip(node, "C0_a", 45, 0.5f);
    sky->C0_b = Strip(node, "C0_b", 45, 0.5f);
    // Lets a count choose how many members to fill. Evening has four layers, so C1 to C4 get
    // speeds 1, 2, 3 and 4, while C5 to C7 stay empty.
    engine::Ref<ScrollSprite>* layers[] = {&sky->C1, &sky->C2, &sky->C3, &sky->C4, &sky->C5, &sky->C6, &sky->C7};
    for (int i = 0; i < look.layers; ++i) {
      *layers[i] = Strip(node, "C" + std::to_string(i + 1), 45, 1.0f + static_cast<float>(i));
    }
    node->SetActive(false);
  }
}

void BuildSea(Node* root) {
  // Names the properties that SetUpSea and SetDirection write on the sea materials.
  auto shader = engine::media::Shader::Register(
      "Battle/Sea", {"_MainTex", "_L1Tex", "_L2_1Tex", "_L2_2Tex", "_L2_3Tex", "_L3Tex", "_SwirlTex", "_ScrollSpeedX",
                     "_RotateX", "_SwirlSpeedX"});
  // The names match GetWaveShapeName, which has no shape of its own for a shallow sea.
  for (const char* shape : {"Normal", "Billow"}) {
    Node* entry = Node::Create(shape, root);
    // The extra level makes Far, Near and Splash grandchildren of the shape, the depth at which
    // SetUpSea and CollectForDirection look for surfaces.
    Node* sea = Node::Create("Sea", entry);
    for (const char* part : {"Far", "Near"}) {
      Node* surface = Node::Create(part, sea);
      // Far and Near get a material each, so a write to one leaves the other alone.
      auto material = std::make_shared<engine::media::Material>(shader);
      material->SetFloat("_ScrollSpeedX", 0.05f);
      material->SetFloat("_RotateX", 0.1f);
      material->SetFloat("_SwirlSpeedX", 0.02f);
      surface->AddComponent<engine::ui::MeshRenderer>()->SetSharedMaterial(material);
      // Foam sits below its surface, where SetUpSea finds the particle system and switches its
      // node on or off.
      Node::Create("Foam", surface)->AddComponent<engine::ui::ParticleSystem>();
    }
    Node* splash = Node::Create("Splash", sea);
    // The animator and the sprite renderer share a node because SetDirection looks for the
    // renderer beside each sea animator.
    splash->AddComponent<engine::ui::SpriteRenderer>();
    splash->AddComponent<engine::media::Animator>();
    entry->SetActive(false);
  }
}

void BuildLandform(Node* root) {
  // Compared with the landform's enum name, so the spelling has to agree with it.
  for (const char* landform : {"Default", "Island", "Rockreef", "Swirl", "SunkenRock"}) {
    Node* entry = Node::Create(landform, root);
    Strip(entry, "Far", 30, 0.5f);
    Strip(entry, "Near", 30, 1.5f);
    entry->SetActive(false);
  }
}

void BuildEffects(Node* root) {
  for (const char* name : {"Dust", "Smog", "SunLight", "Rain", "HeavyRain"}) {
    Node* item = Node::Create(name, root);
    item->AddComponent<engine::ui::Image>();
    // A std::string makes the comparisons below compare text; two char pointers would compare
    // addresses.
    const std::string n = name;
    if (n == "Rain" || n == "HeavyRain") {
      // Twenty degrees about z give the quaternion a z of sin 10°, about 0.17; SetDirection
      // changes the sign of that part to slant the rain the other way.
      item->SetLocalEulerAngles({0, 0, 20});
    } else {
      // The haze drifts across the field towards the side in view: "Speed" is 1 or -1.
      auto* animator = item->AddComponent<engine::media::Animator>();
      animator->AddParameter("Speed");
      // The state's callback holds Refs instead of raw pointers, so it does nothing once the node
      // or the animator is gone.
      const engine::Ref<Node> self(item);
      const engine::Ref<engine::media::Animator> drift(animator);
      animator->AddState(0, {"Drift", 20, true, {}, [self, drift](float t) {
                               Node* node = self.Get();
                               engine::media::Animator* a = drift.Get();
                               if (!node || !a) return;
                               // The fraction of t runs from 0 to 1, so x runs from -1 to 1 at
                               // Speed 1. At t = 2.25 the phase is 0.25 and x is -0.5; Speed -1
                               // mirrors it to 0.5.
                               const float phase = t - std::floor(t);
                               node->SetLocalPosition({a->GetFloat("Speed") * (2 * phase - 1), 0, 0});
                             }});
    }
    item->SetActive(false);
  }
}

}  // namespace

FieldsController* BuildFieldLayout(Node* parent) {
  Node* node = Node::Create("Field", parent);
  auto* field = node->AddComponent<FieldsController>();
  field->Effect = Node::Create("Effect", node);
  field->Sky = Node::Create("Sky", node);
  field->Wave = Node::Create("Wave", node);
  field->Landform = Node::Create("Landform", node);
  BuildEffects(field->Effect.Get());
  BuildSky(field->Sky.Get());
  BuildSea(field->Wave.Get());
  BuildLandform(field->Landform.Get());
  field->Splash = std::make_shared<engine::media::Material>(
      engine::media::Shader::Register("Battle/Splash", {"_Color", "_Color2", "_Color3"}));
  Node* light = Node::Create("Light", node);
  // TurnLight keeps this rotation the first time it runs and returns to it when the sea is not
  // Billow.
  light->SetLocalEulerAngles({50, -30, 0});
  field->Light = light->AddComponent<engine::ui::Light>();
  return field;
}

}  // namespace kavro::scenes::battle::fields
