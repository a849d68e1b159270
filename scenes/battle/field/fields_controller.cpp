/*
 * Dresses the battle field for a landform, weather, day part and sea level, and turns it towards
 * either side. Initialized settles the combination, collects the alternatives by name, shows the
 * matching ones and loads their pictures in turn: sky, landform, sea, effects. GetWeatherType
 * yields the "look", which names both the sky node and the picture folders. SetDirection then
 * mirrors what has been collected, so it depends on the lists Initialized leaves behind. Sprites
 * and textures loaded through LoadSprite and LoadTexture are recorded, and OnDestroy releases them
 * and empties the references.
 */
#include "scenes/battle/field/fields_controller.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/ui/particle_system.h"
#include "framework/addressables_util.h"
#include "framework/debug.h"

namespace kavro::scenes::battle::fields {
namespace {

using kavro::addressable::AddressablesUtil;
using engine::Node;
namespace media = engine::media;

bool Contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// The direct children of `root` by name; a repeated name keeps its first object.
FieldsController::NodeMap ChildrenByName(Node* root, const char* rootName) {
  // Entries keep the order of the children, and a null root gives an empty map.
  FieldsController::NodeMap map;
  if (!root) return map;
  for (Node* child : root->Children()) {
    const bool repeated = std::any_of(map.begin(), map.end(), [&](const auto& e) { return e.first == child->Name(); });
    if (repeated) {
      core::Debug::LogError(std::string("FieldsController: the name ") + child->Name() + " occurs twice under " +
                            rootName);
      continue;
    }
    map.emplace_back(child->Name(), child);
  }
  return map;
}

// Every child of every child of `entry`.
std::vector<Node*> Grandchildren(Node* entry) {
  // Takes exactly the second level: neither the direct children nor anything deeper is returned.
  std::vector<Node*> out;
  if (!entry) return out;
  for (Node* child : entry->Children()) {
    for (Node* grandchild : child->Children()) out.push_back(grandchild);
  }
  return out;
}

std::string LandformName(battle_system::LandformId id) { return std::string(api::types::master::EnumName(id)); }

bool IsRain(const std::string& trimmedName) { return trimmedName == "Rain" || trimmedName == "HeavyRain"; }

// Does nothing for an empty Ref or one whose node has been destroyed.
void Show(const engine::Ref<Node>& node, bool shown) {
  if (Node* n = node.Get()) n->SetActive(shown);
}

constexpr const char* kSeaTextures[] = {"_MainTex", "_L1Tex", "_L2_1Tex", "_L2_2Tex", "_L2_3Tex", "_L3Tex"};

}  // namespace

std::string FieldsController::GetDayPartString(DayPartId dayPart) {
  // Any day part without a look of its own reads as noon.
  switch (dayPart) {
    case DayPartId::EarlyMorning: return "EarlyMorning";
    case DayPartId::Evening: return "Evening";
    case DayPartId::Night: return "Night";
    default: return "Noon";
  }
}

std::string FieldsController::GetSeaLevelString(SeaLevelId seaLevel) {
  // Unknown counts as a normal sea; a value outside the enum falls through to an empty string.
  switch (seaLevel) {
    case SeaLevelId::Unknown:
    case SeaLevelId::Normal: return "Normal";
    case SeaLevelId::Shallow: return "Shallow";
    case SeaLevelId::Billow: return "Billow";
  }
  return "";
}

std::string FieldsController::GetWeatherType() const {
  // Weather goes before the day part: rain at night looks "Cloudy", while a sunny night looks
  // "Night".
  switch (_weatherId) {
    case WeatherId::Cloud:
    case WeatherId::Rain:
    case WeatherId::HeavyRain: return "Cloudy";
    case WeatherId::Fog: return "Fog";
    default: return GetDayPartString(_dayPartId);
  }
}

// A shallow sea uses the Normal shape and differs just in its base picture, which SetUpSea
// chooses.
std::string FieldsController::GetWaveShapeName() const { return _seaLevel == SeaLevelId::Billow ? "Billow" : "Normal"; }

std::vector<std::string> FieldsController::GetEffectItems() const {
  // Dust and Smog are part of every combination. Sunshine needs sunny weather and no billow, and
  // heavy rain takes the place of rain, so the two never appear together.
  std::vector<std::string> items{"Dust", "Smog"};
  if (_weatherId == WeatherId::Sunny && _seaLevel != SeaLevelId::Billow) items.push_back("SunLight");
  if (_weatherId == WeatherId::HeavyRain) items.push_back("HeavyRain");
  else if (_weatherId == WeatherId::Rain) items.push_back("Rain");
  return items;
}

// Works from its arguments instead of the field's state. The day part is ignored, and the caller's
// sunset flag decides on SunLight where the other overload asks for sunny weather.
std::vector<std::string> FieldsController::GetEffectItems(DayPartId, bool sunset, WeatherId weatherId,
                                                          SeaLevelId seaLevelId) {
  std::vector<std::string> items{"Dust", "Smog"};
  if (seaLevelId != SeaLevelId::Billow && sunset) items.push_back("SunLight");
  if (weatherId == WeatherId::HeavyRain) items.push_back("HeavyRain");
  else if (weatherId == WeatherId::Rain) items.push_back("Rain");
  return items;
}

engine::Task<media::SpritePtr> FieldsController::LoadSprite(std::string address) {
  media::SpritePtr sprite = co_await AddressablesUtil::LoadAsset<media::Sprite>(std::move(address));
  // Recorded once per successful load, even for a sprite already listed, so that OnDestroy makes
  // one release for each load. A failed load leaves no entry.
  if (sprite) loadSprites.push_back(sprite);
  co_return sprite;
}

engine::Task<media::TexturePtr> FieldsController::LoadTexture(std::string address) {
  media::TexturePtr texture = co_await AddressablesUtil::LoadAsset<media::Texture>(std::move(address));
  // Same bookkeeping as for sprites: one entry for each texture that did load.
  if (texture) loadTextures.push_back(texture);
  co_return texture;
}

// Works on the collected lists, so before the first Initialized it has nothing to hide.
void FieldsController::ActiveResetAll() {
  for (NodeMap* map : {&EffectList, &WaveList, &LandformList}) {
    for (auto& [name, node] : *map) Show(node, false);
  }
  if (fields::SkyController* sky = SkyController.Get()) sky->GetNode()->SetActive(false);
}

// Replays the settings held in the public fields, with the first landform of the list or Default
// when it is empty.
engine::Task<void> FieldsController::TestSetting() {
  const LandformId landform = LIs.empty() ? LandformId::Default : LIs.front();
  co_await Initialized(landform, WI, DPI, SLI);
}

engine::Task<void> FieldsController::Initialized(LandformId landform, WeatherId weather, DayPartId dayPart,
                                                 SeaLevelId seaLevel) {
  // Hides what an earlier call showed, while the lists still refer to it.
  ActiveResetAll();
  // A storm is played as heavy rain over a billowing sea, whatever sea level was asked for.
  // Otherwise a shallow sea stays just for early morning and noon: Shallow with Evening becomes
  // Normal.
  if (weather == WeatherId::Storm) {
    weather = WeatherId::HeavyRain;
    seaLevel = SeaLevelId::Billow;
  } else if (seaLevel == SeaLevelId::Shallow && dayPart != DayPartId::EarlyMorning && dayPart != DayPartId::Noon) {
    seaLevel = SeaLevelId::Normal;
  }
  EffectList = ChildrenByName(Effect.Get(), "Effect");
  WaveList = ChildrenByName(Wave.Get(), "Wave");
  LandformList = ChildrenByName(Landform.Get(), "Landform");
  // The lists are new now, so this also hides alternatives that were active in the scene before
  // they were ever collected.
  ActiveResetAll();

  // These have to be set before the look, the wave shape and the effects are worked out, since
  // those methods read the members and not the arguments.
  _dayPartId = dayPart;
  _seaLevel = seaLevel;
  _weatherId = weather;
  _landformIds = {landform};
  // The public fields receive the settled values: after Storm they hold HeavyRain and Billow, and
  // TestSetting repeats that result.
  DPI = dayPart;
  SLI = seaLevel;
  WI = weather;
  LIs = _landformIds;

  // A day part the field has no look for (Unknown, Continue) is coloured as its look reads it,
  // as noon.
  if (Splash) {
    // The evening colours need sunny weather as well; a rainy evening takes the other set.
    if (dayPart == DayPartId::Evening && weather == WeatherId::Sunny) {
      Splash->SetColor("_Color", {0.87f, 0.761f, 0.651f, 1});
      Splash->SetColor("_Color2", {0.651f, 0.561f, 0.474f, 1});
      Splash->SetColor("_Color3", {0.318f, 0.224f, 0.2f, 1});
    } else {
      Splash->SetColor("_Color", {0.666f, 0.812f, 0.875f, 1});
      Splash->SetColor("_Color2", {0.447f, 0.616f, 0.714f, 1});
      Splash->SetColor("_Color3", {0.165f, 0.345f, 0.439f, 1});
    }
  }

  const std::string look = GetWeatherType();

  if (Node* sky = Sky.Get()) {
    for (Node* child : sky->Children()) {
      if (base::Trim(child->Name()) != look) {
        child->SetActive(false);
        continue;
      }
      auto* controller = child->GetComponent<fields::SkyController>();
      // Remembered so that SetDirection and ActiveResetAll can reach the sky in use; a look
      // without a controller leaves this empty.
      SkyController = controller;
      child->SetActive(true);
      if (!controller) {
        core::Debug::LogError("FieldsController: the sky look " + child->Name() + " has no SkyController");
        continue;
      }
      co_await controller->Initialize();
    }
  }

  const std::string landformPath = std::string(BasePath) + "Landform/" + look + "/";
  // Names are compared trimmed, but the address uses the key as it stands. Island under a noon
  // look reads its far strip from "Landform/Noon/Island/Far/01.png" to "03.png" below the base
  // path.
  for (auto& [key, entry] : LandformList) {
    const std::string trimmedKey = base::Trim(key);
    const bool inUse = std::any_of(_landformIds.begin(), _landformIds.end(),
                                   [&](LandformId id) { return base::Trim(LandformName(id)) == trimmedKey; });
    Show(entry, inUse);
    if (!inUse || !entry.Get()) continue;
    for (Node* child : entry->Children()) {
      auto* strip = child->GetComponent<ScrollSprite>();
      if (!strip) {
        core::Debug::LogError("FieldsController: the landform strip " + key + "/" + child->Name() +
                              " has no ScrollSprite");
        continue;
      }
      const std::string folder = landformPath + key + "/" + child->Name() + "/";
      std::vector<std::string> addresses{folder + "01.png", folder + "02.png", folder + "03.png"};
      co_await strip->LoadScrollSprite(std::move(addresses));
      // Added here because SetDirection(true) below runs before CollectForDirection and has to
      // reach these strips already.
      _scrollSprites.emplace_back(strip);
    }
  }

  const std::string shape = GetWaveShapeName();
  for (auto& [key, entry] : WaveList) {
    const bool shown = base::Trim(key) == shape;
    Show(entry, shown);
    if (shown && entry.Get()) co_await SetUpSea(entry.Get(), look, shape);
  }

  TurnLight();

  // Has to finish before SetDirection, which passes over effects that are not active.
  co_await SetUpEffects(look);

  SetDirection(true);
  CollectForDirection();

  std::string shown;
  for (auto& [key, entry] : EffectList) {
    if (entry.Get() && entry->ActiveSelf()) shown += (shown.empty() ? "" : ",") + key;
  }
  core::Debug::Log("Field: look " + look + ", sea " + shape + ", effects " + (shown.empty() ? "none" : shown));
}

engine::Task<void> FieldsController::SetUpSea(Node* entry, const std::string& look, const std::string& shape) {
  const std::string seaFolder = std::string(BasePath) + "Sea/" + shape + "/" + look;
  // Foam is shown just over a calm sea in clear daylight or evening; cloud, fog, billow or night
  // turns it off.
  const bool particles = look != "Cloudy" && look != "Fog" && shape != "Billow" && _dayPartId != DayPartId::Night;
  std::vector<media::MaterialPtr> seaMaterials;
  for (Node* grandchild : Grandchildren(entry)) {
    auto* renderer = grandchild->GetComponent<engine::ui::MeshRenderer>();
    // Splash has no mesh renderer and is left out here.
    if (!renderer) continue;
    const auto materials = renderer->materials();
    if (materials.empty() || !materials.front()) {
      core::Debug::LogError("FieldsController: the sea object " + grandchild->Name() + " has no material");
    } else {
      seaMaterials.push_back(materials.front());
    }
    if (auto* system = grandchild->GetComponentInChildren<engine::ui::ParticleSystem>(true)) {
      system->GetNode()->SetActive(particles);
    }
  }

  // A night sea uses all five extra layers and a sunny evening the three L2 ones; a billowing sea
  // uses none. Sunny, Evening and Normal load L2_1 to L2_3 and leave L1 and L3 empty.
  const bool layered = look == "Night" && _seaLevel != SeaLevelId::Billow;
  const bool sunset = look == "Evening" && _weatherId == WeatherId::Sunny && _seaLevel != SeaLevelId::Billow;
  std::vector<std::pair<std::string, media::TexturePtr>> textures;
  media::TexturePtr base = co_await LoadTexture(seaFolder + "/Base.png");
  // A shape without a base picture for this look falls back to the Normal shape's.
  if (!base) base = co_await LoadTexture(std::string(BasePath) + "Sea/Normal/" + look + "/Base.png");
  // A shallow sea replaces the base found above with the noon picture, in early morning too.
  if (_seaLevel == SeaLevelId::Shallow) base = co_await LoadTexture(std::string(BasePath) + "Sea/Shallow/Noon/Base.png");
  textures.emplace_back("_MainTex", base);
  // Each load only when its layer is used, in the order of the table.
  struct Layer {
    const char* property;
    const char* file;
    bool used;
  };
  const Layer layers[] = {{"_L1Tex", "/L1.png", layered},
                          {"_L2_1Tex", "/L2_1.png", layered || sunset},
                          {"_L2_2Tex", "/L2_2.png", layered || sunset},
                          {"_L2_3Tex", "/L2_3.png", layered || sunset},
                          {"_L3Tex", "/L3.png", layered}};
  for (const Layer& layer : layers) {
    // An unused layer stays null and is still assigned below, which clears a texture left by an
    // earlier setup.
    media::TexturePtr texture;
    if (layer.used) texture = co_await LoadTexture(seaFolder + layer.file);
    textures.emplace_back(layer.property, texture);
  }
  // The swirl picture belongs to the Swirl landform; any other landform clears the slot.
  const bool swirl = std::find(_landformIds.begin(), _landformIds.end(), LandformId::Swirl) != _landformIds.end();
  media::TexturePtr swirlTexture;
  if (swirl) swirlTexture = co_await LoadTexture(std::string(BasePath) + "Landform/" + look + "/Swirl/Base.png");
  textures.emplace_back("_SwirlTex", swirlTexture);

  // Textures are assigned after the last load with no await in between, so no frame shows a sea
  // with half its textures changed.
  for (const auto& material : seaMaterials) {
    for (const auto& [property, texture] : textures) material->SetTexture(property, texture);
    // Gives the signs for the player's side here, because the mesh renderers are not yet collected
    // when Initialized first calls SetDirection. Taking the absolute value first keeps a repeated
    // setup from flipping the sign back.
    material->SetFloat("_ScrollSpeedX", -std::abs(material->GetFloat("_ScrollSpeedX")));
    material->SetFloat("_RotateX", std::abs(material->GetFloat("_RotateX")));
  }
}

void FieldsController::TurnLight() {
  engine::ui::Light* light = Light.Get();
  if (!light) return;
  Node* node = light->GetNode();
  // The scene's rotation is kept once, on the first call. Reading it again after a billow would
  // store the billow's rotation, and the light could not return.
  if (!_lightRotationKept) {
    _sceneLightRotation = node->Rotation();
    _lightRotationKept = true;
  }
  node->SetRotation(_seaLevel == SeaLevelId::Billow ? kBillowLightRotation : _sceneLightRotation);
}

engine::Task<void> FieldsController::SetUpEffects(const std::string& look) {
  const std::vector<std::string> items = GetEffectItems();
  for (auto& [key, entry] : EffectList) {
    const std::string name = base::Trim(key);
    if (!Contains(items, name)) {
      Show(entry, false);
      continue;
    }
    // The look's own picture comes first, then the one in the Normal folder.
    media::SpritePtr sprite = co_await LoadSprite(std::string(BasePath) + "Effect/" + look + "/" + key + ".png");
    if (!sprite) sprite = co_await LoadSprite(std::string(BasePath) + "Effect/Normal/" + key + ".png");
    if (!sprite) {
      Show(entry, false);
    } else {
      if (Node* node = entry.Get()) {
        if (auto* image = node->GetComponent<engine::ui::Image>()) {
          image->sprite = sprite;
          // Under fog, cloud or rain the picture is fully opaque; SunLight at noon gets an alpha
          // of 0.5.
          const bool opaque = look == "Fog" || look == "Cloudy" || IsRain(name);
          image->color = {1, 1, 1, opaque ? 1.0f : 0.5f};
          _images.emplace_back(image);
        }
      }
      Show(entry, true);
    }
    // Rain is shown even when neither picture loaded, undoing the hide above.
    if (IsRain(name)) Show(entry, true);
  }
}

// Gathers renderers and strips from all landforms and sea shapes, shown or not, so that later
// SetDirection calls need no search for them.
void FieldsController::CollectForDirection() {
  if (Node* sky = Sky.Get()) {
    for (ScrollSprite* strip : sky->GetComponentsInChildren<ScrollSprite>()) {
      for (auto* renderer : strip->GetNode()->GetComponentsInChildren<engine::ui::SpriteRenderer>()) {
        _spriteRenderers.emplace_back(renderer);
      }
    }
  }
  for (auto& [key, entry] : LandformList) {
    if (!entry.Get()) continue;
    for (Node* child : entry->Children()) {
      if (auto* strip = child->GetComponent<ScrollSprite>()) _scrollSprites.emplace_back(strip);
    }
  }
  if (Node* wave = Wave.Get()) {
    for (Node* shape : wave->Children()) {
      for (Node* grandchild : Grandchildren(shape)) {
        // An object without a mesh renderer, such as Splash, adds an empty Ref, which SetDirection
        // skips.
        _meshRenderers.emplace_back(grandchild->GetComponent<engine::ui::MeshRenderer>());
      }
    }
  }
}

// Can be called repeatedly with the same side: signs are set from absolute values and flips are
// assigned, never toggled.
void FieldsController::SetDirection(bool isPlayer) {
  const float d = isPlayer ? 1.0f : -1.0f;
  if (fields::SkyController* sky = SkyController.Get()) sky->SetDirection(isPlayer);
  for (const auto& renderer : _spriteRenderers) {
    if (renderer.Get()) renderer->flipX = !isPlayer;
  }
  for (const auto& strip : _scrollSprites) {
    if (strip.Get()) strip->direction = !isPlayer;
  }
  if (Node* effect = Effect.Get()) {
    for (Node* child : effect->Children()) {
      // An effect that is hidden now keeps its old direction when it is shown later, until the
      // next call.
      if (!child->ActiveSelf()) continue;
      if (IsRain(base::Trim(child->Name()))) {
        engine::Quaternion q = child->LocalRotation();
        // Rain built at 20 degrees has a z near 0.17. The player's side makes it -0.17 and the
        // other side 0.17, which mirrors a turn about the z axis.
        q.z = isPlayer ? -std::abs(q.z) : std::abs(q.z);
        child->SetLocalRotation(q);
      } else if (auto* animator = child->GetComponent<engine::media::Animator>()) {
        // The drift and the picture turn together: "Speed" reverses the movement while the
        // negative x scale mirrors the image.
        animator->SetFloat("Speed", d);
        engine::Vector3 scale = child->LocalScale();
        scale.x = std::abs(scale.x) * d;
        child->SetLocalScale(scale);
      }
    }
  }
  for (const auto& renderer : _meshRenderers) {
    if (!renderer.Get()) continue;
    if (auto material = renderer->material()) {
      // A speed of 0.05 becomes -0.05 for the player's side and 0.05 for the other.
      material->SetFloat("_ScrollSpeedX", std::abs(material->GetFloat("_ScrollSpeedX")) * -d);
      material->SetFloat("_SwirlSpeedX", std::abs(material->GetFloat("_SwirlSpeedX")) * -d);
    }
  }
  if (Node* wave = Wave.Get()) {
    for (auto* animator : wave->GetComponentsInChildren<engine::media::Animator>()) {
      auto* renderer = animator->GetComponent<engine::ui::SpriteRenderer>();
      if (!renderer) {
        core::Debug::LogError("FieldsController: the sea animation " + animator->GetNode()->Name() +
                              " has no SpriteRenderer");
        continue;
      }
      renderer->flipX = !isPlayer;
    }
  }
}

void FieldsController::OnDestroy() {
  // One release for each recorded load; clearing the lists afterwards means a second call finds
  // nothing to release.
  for (const auto& sprite : loadSprites) AddressablesUtil::ReleaseAsset(sprite);
  for (const auto& texture : loadTextures) AddressablesUtil::ReleaseAsset(texture);
  loadSprites.clear();
  loadTextures.clear();
  // The walks from here on read the node lists, so those may be cleared just at the end of the
  // method.
  for (auto& [key, entry] : WaveList) {
    for (Node* grandchild : Grandchildren(entry.Get())) {
      auto* renderer = grandchild->GetComponent<engine::ui::MeshRenderer>();
      if (!renderer) continue;
      auto materials = renderer->materials();
      if (materials.empty() || !materials.front()) continue;
      for (const char* property : kSeaTextures) materials.front()->SetTexture(property, nullptr);
    }
  }
  for (const auto& image : _images) {
    if (image.Get()) image->sprite = nullptr;
  }
  // Takes the pictures from the tiles below the strips of the landform chosen last.
  for (auto& [name, entry] : LandformList) {
    const std::string& key = name;
    const bool inUse = std::any_of(_landformIds.begin(), _landformIds.end(),
                                   [&](LandformId id) { return LandformName(id) == key; });
    if (!inUse || !entry.Get()) continue;
    for (Node* child : entry->Children()) {
      for (auto* renderer : child->GetComponentsInChildren<engine::ui::SpriteRenderer>()) renderer->sprite = nullptr;
    }
  }
  for (auto& [key, entry] : EffectList) {
    if (!entry.Get()) continue;
    if (auto* image = entry->GetComponent<engine::ui::Image>()) image->sprite = nullptr;
  }
  EffectList.clear();
  Effect = nullptr;
  Sky = nullptr;
  Wave = nullptr;
  Landform = nullptr;
  Splash = nullptr;
  WaveList.clear();
  LandformList.clear();
}

FieldsController::FieldsController() = default;
FieldsController::FieldsController(const FieldsController&) = default;
FieldsController::~FieldsController() = default;

}  // namespace kavro::scenes::battle::fields
