#include "scenes/battle/field/fields_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/ui/particle_system.h"
#include "framework/addressables_util.h"
#include "scenes/battle/field/field_layout.h"
#include "ui/effects/effects_test_support.h"

namespace kavro::scenes::battle::fields {
namespace {

using kavro::addressable::AddressablesUtil;
using L = battle_system::LandformId;
using W = battle_system::WeatherId;
using D = battle_system::DayPartId;
using S = battle_system::SeaLevelId;
using engine::Node;

// Folder names of the six looks. Together with the effect names below they span the addresses
// registered by AllPictures, so a look or effect added to the field needs an entry here too, or
// its pictures count as missing in these tests.
const char* kLooks[] = {"Cloudy", "Fog", "EarlyMorning", "Noon", "Evening", "Night"};
const char* kEffects[] = {"Dust", "Smog", "SunLight", "Rain", "HeavyRain"};

// The catalog must be filled before Run, as the set-up finds only the pictures registered by then.
// `pictures` grows with each registration and gives a colour its address back; `loads` grows only
// when a picture is really made, so it shows order and omissions.
class FieldTest : public kavro::testing::EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    field = BuildFieldLayout(nullptr);
  }

  // A picture at `address`; its colour tells it apart in what was loaded.
  void Picture(const std::string& address) {
    // The index is split over two channels because one holds only 0 to 255: picture 300 gets r =
    // 44 and g = 1, and AddressOf reads 44 + 1 * 256 = 300 back. The index is taken before the
    // push, so it equals the position of the new entry.
    const int index = static_cast<int>(pictures.size());
    pictures.push_back(address);
    const engine::media::Pixel colour{static_cast<uint8_t>(index % 256), static_cast<uint8_t>(index / 256), 7, 255};
    // The address and colour are captured by value because the factory runs later, during a
    // set-up, when this call's locals are gone.
    content.catalog->Add(address, engine::media::AssetType::Sprite, [this, address, colour] {
      loads.push_back(address);
      return kavro::testing::ContentFixture::MakeSprite(2, 2, colour);
    });
  }
  // Every picture the field may ask for, but those in `missing`.
  void AllPictures(const std::vector<std::string>& missing = {}) {
    // An address in `missing` is never registered, so it gets no index and its factory can't add
    // to `loads`. A fallback therefore shows up as the substitute address alone.
    auto add = [&](const std::string& a) {
      if (std::find(missing.begin(), missing.end(), a) == missing.end()) Picture(a);
    };
    for (const char* look : kLooks) {
      const std::string l = look;
      for (const char* shape : {"Normal", "Billow"}) {
        const std::string folder = "Battle/Field/Sea/" + std::string(shape) + "/" + l;
        for (const char* f : {"/Base.png", "/L1.png", "/L2_1.png", "/L2_2.png", "/L2_3.png", "/L3.png"}) add(folder + f);
      }
      for (const char* e : kEffects) add("Battle/Field/Effect/" + l + "/" + e + ".png");
      add("Battle/Field/Landform/" + l + "/Swirl/Base.png");
    }
    // The shallow sea has just this one picture here, so a case that expects a shallow base has to
    // use the Noon look.
    add("Battle/Field/Sea/Shallow/Noon/Base.png");
    for (const char* e : kEffects) add(std::string("Battle/Field/Effect/Normal/") + e + ".png");
  }
  // The address a texture or sprite was made from; "none" for null.
  std::string AddressOf(const engine::media::Texture* texture) const {
    if (!texture) return "none";
    const auto p = texture->GetPixel(0, 0);
    const size_t index = p.r + p.g * 256u;
    // A colour outside the registered range gives "?", so a texture from elsewhere fails the
    // comparison with a readable text instead of indexing past the list.
    return index < pictures.size() ? pictures[index] : "?";
  }
  std::string AddressOf(const engine::media::Sprite* sprite) const {
    return sprite ? AddressOf(sprite->texture.get()) : "none";
  }

  // Steps the loop with zero time, for at most 20 frames, so a set-up that never ends fails
  // instead of hanging. The two checks are separate: the first says it ended, the second that it
  // ended without an error. Being ASSERTs, they leave only this helper, and the calling test goes
  // on after it.
  void Run(L landform, W weather, D dayPart, S seaLevel) {
    auto task = field->Initialized(landform, weather, dayPart, seaLevel);
    for (int i = 0; i < 20 && !task.IsCompleted(); ++i) Frame(0);
    ASSERT_TRUE(task.IsCompleted());
    ASSERT_TRUE(task.IsCompletedSuccessfully());
  }

  Node* Root(const char* name) const { return field->GetNode()->Find(name); }
  // Names of the shown children of a root.
  std::vector<std::string> Shown(const char* root) const {
    // Collects in hierarchy order, so comparing with a list also checks the order of the children,
    // and tests must name effects in the order of the scene, not of the environment.
    std::vector<std::string> out;
    for (Node* child : Root(root)->Children()) {
      if (child->ActiveSelf()) out.push_back(child->Name());
    }
    return out;
  }
  // Returns the shared material of the near surface, the one on which the set-up's textures are
  // expected. The pointer is borrowed from the renderer, so a test that outlives the surface's use
  // of it must hold its own reference.
  engine::media::Material* SeaMaterial(const char* shape) const {
    return Root("Wave")->Find(shape)->Find("Sea/Near")->GetComponent<engine::ui::MeshRenderer>()->sharedMaterial().get();
  }

  FieldsController* field = nullptr;
  std::vector<std::string> pictures;
  std::vector<std::string> loads;
};

// All cases run in turn on one field, so each also checks the clean-up after the one before. The
// clear night fills _L1Tex and _L3Tex, and the sunny evening that follows on the same Normal
// surface expects both empty; the swirl texture must likewise be gone in the last case. Reordering
// the cases changes which leftovers are covered.
TEST_F(FieldTest, EnvironmentChoosesLookShapeEffectsTexturesAndColours) {
  struct Case {
    const char* name;
    L landform;
    W weather;
    D dayPart;
    S seaLevel;
    std::string look;
    std::string shape;
    std::vector<std::string> effects;
    // Lists only the properties that must be filled. The loop below walks all seven names and
    // expects "none" for those left out, so a forgotten entry fails rather than passing unnoticed.
    std::map<std::string, std::string> textures;  // property -> address; others none
    bool warm;
    bool particles;
    bool lightTurned;
  };
  const std::string sea = "Battle/Field/Sea/";
  const Case cases[] = {
      {"storm: heavy rain on a billowing sea", L::Default, W::Storm, D::Noon, S::Normal, "Cloudy", "Billow",
       {"Dust", "Smog", "HeavyRain"}, {{"_MainTex", sea + "Billow/Cloudy/Base.png"}}, false, false, true},
      {"shallow in the evening is a normal sea", L::Default, W::Cloud, D::Evening, S::Shallow, "Cloudy", "Normal",
       {"Dust", "Smog"}, {{"_MainTex", sea + "Normal/Cloudy/Base.png"}}, false, false, false},
      {"shallow at noon takes the shallow base", L::Island, W::Sunny, D::Noon, S::Shallow, "Noon", "Normal",
       {"Dust", "Smog", "SunLight"}, {{"_MainTex", sea + "Shallow/Noon/Base.png"}}, false, true, false},
      {"a clear night has every sea layer", L::Default, W::None, D::Night, S::Normal, "Night", "Normal",
       {"Dust", "Smog"},
       {{"_MainTex", sea + "Normal/Night/Base.png"}, {"_L1Tex", sea + "Normal/Night/L1.png"},
        {"_L2_1Tex", sea + "Normal/Night/L2_1.png"}, {"_L2_2Tex", sea + "Normal/Night/L2_2.png"},
        {"_L2_3Tex", sea + "Normal/Night/L2_3.png"}, {"_L3Tex", sea + "Normal/Night/L3.png"}},
       false, false, false},
      {"a sunny evening is warm with the L2 layers", L::Default, W::Sunny, D::Evening, S::Normal, "Evening", "Normal",
       {"Dust", "Smog", "SunLight"},
       {{"_MainTex", sea + "Normal/Evening/Base.png"}, {"_L2_1Tex", sea + "Normal/Evening/L2_1.png"},
        {"_L2_2Tex", sea + "Normal/Evening/L2_2.png"}, {"_L2_3Tex", sea + "Normal/Evening/L2_3.png"}},
       true, true, false},
      {"an evening in strong wind is cool and plain", L::Default, W::StrongWind, D::Evening, S::Normal, "Evening",
       "Normal", {"Dust", "Smog"}, {{"_MainTex", sea + "Normal/Evening/Base.png"}}, false, true, false},
      {"sunny on a billow: no sunlight, light turned", L::Default, W::Sunny, D::Noon, S::Billow, "Noon", "Billow",
       {"Dust", "Smog"}, {{"_MainTex", sea + "Billow/Noon/Base.png"}}, false, false, true},
      {"fog", L::Rockreef, W::Fog, D::EarlyMorning, S::Unknown, "Fog", "Normal", {"Dust", "Smog"},
       {{"_MainTex", sea + "Normal/Fog/Base.png"}}, false, false, false},
      {"rain on a swirl", L::Swirl, W::Rain, D::Noon, S::Normal, "Cloudy", "Normal", {"Dust", "Smog", "Rain"},
       {{"_MainTex", sea + "Normal/Cloudy/Base.png"}, {"_SwirlTex", "Battle/Field/Landform/Cloudy/Swirl/Base.png"}},
       false, false, false},
      {"an unknown day part reads as noon", L::Default, W::Sunny, D::Continue, S::Normal, "Noon", "Normal",
       {"Dust", "Smog", "SunLight"}, {{"_MainTex", sea + "Normal/Noon/Base.png"}}, false, true, false},
  };
  AllPictures();
  Node* lightNode = field->Light->GetNode();
  // Taken before the first case, because that case is a billow and turns the light. Later cases on
  // a normal sea must find exactly this rotation again.
  const engine::Quaternion sceneLight = lightNode->Rotation();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.landform, c.weather, c.dayPart, c.seaLevel);
    EXPECT_EQ(Shown("Sky"), std::vector<std::string>{c.look});
    EXPECT_EQ(field->SkyController->GetNode()->Name(), c.look);
    EXPECT_EQ(Shown("Wave"), std::vector<std::string>{c.shape});
    EXPECT_EQ(Shown("Effect"), c.effects);
    EXPECT_EQ(Shown("Landform"), std::vector<std::string>{std::string(api::types::master::EnumName(c.landform))});
    const engine::media::Material* material = SeaMaterial(c.shape.c_str());
    // Reads the properties from the material of the expected shape, so for a billow case the
    // Normal surface is not looked at.
    for (const char* p : {"_MainTex", "_L1Tex", "_L2_1Tex", "_L2_2Tex", "_L2_3Tex", "_L3Tex", "_SwirlTex"}) {
      auto it = c.textures.find(p);
      EXPECT_EQ(AddressOf(material->GetTexture(p).get()), it == c.textures.end() ? "none" : it->second) << p;
    }
    // One channel of two different colours is enough to tell the warm splash from the cool one;
    // the evening in strong wind proves that the day part alone does not make it warm.
    EXPECT_FLOAT_EQ(field->Splash->GetColor("_Color").r, c.warm ? 0.87f : 0.666f);
    EXPECT_FLOAT_EQ(field->Splash->GetColor("_Color3").b, c.warm ? 0.2f : 0.439f);
    const Node* foam = Root("Wave")->Find((c.shape + "/Sea/Near/Foam").c_str());
    EXPECT_EQ(foam->ActiveSelf(), c.particles);
    EXPECT_TRUE(engine::ApproximatelySame(lightNode->Rotation(),
                                          c.lightTurned ? FieldsController::kBillowLightRotation : sceneLight));
  }
}

// Covers three things in one wave: a missing sea base, a missing effect picture and a landform
// child with spaces around its name. The child must still be found for Island, while the addresses
// of its strips keep the spaces.
TEST_F(FieldTest, LoadsInTableOrderWithFallBacksAndKeysUntrimmed) {
  // The billow sea of this look is missing: the normal base stands in; strips load per child.
  AllPictures({"Battle/Field/Sea/Billow/Noon/Base.png", "Battle/Field/Effect/Noon/Dust.png"});
  // The rename has to come before Run, and the pictures are registered under the name with its
  // spaces; a trimmed address would find none of them.
  Root("Landform")->Find("Island")->SetName(" Island ");
  for (const char* part : {"Far", "Near"}) {
    for (const char* n : {"01", "02", "03"}) {
      Picture(std::string("Battle/Field/Landform/Noon/ Island /") + part + "/" + n + ".png");
    }
  }
  Run(L::Island, W::Sunny, D::Noon, S::Billow);
  EXPECT_EQ(AddressOf(SeaMaterial("Billow")->GetTexture("_MainTex").get()), "Battle/Field/Sea/Normal/Noon/Base.png");
  // Two parts with three pictures each make the first six loads, so the landform comes before the
  // sea. The effects come last: after the sea's base follow Dust from the Normal folder and Smog
  // from the look's own. SunLight is absent because the sea billows.
  const std::vector<std::string> landform(loads.begin(), loads.begin() + 6);
  EXPECT_EQ(landform.front(), "Battle/Field/Landform/Noon/ Island /Far/01.png");
  EXPECT_EQ(landform.back(), "Battle/Field/Landform/Noon/ Island /Near/03.png");
  EXPECT_EQ(std::vector<std::string>(loads.end() - 3, loads.end()),
            (std::vector<std::string>{"Battle/Field/Sea/Normal/Noon/Base.png", "Battle/Field/Effect/Normal/Dust.png",
                                      "Battle/Field/Effect/Noon/Smog.png"}));
  auto* dust = Root("Effect")->Find("Dust")->GetComponent<engine::ui::Image>();
  EXPECT_EQ(AddressOf(dust->sprite.get()), "Battle/Field/Effect/Normal/Dust.png");
  EXPECT_FLOAT_EQ(dust->color.a, 0.5f);
}

// Only one picture exists. In the rain neither Dust nor Smog finds one in the look's folder or in
// Normal, so both hide, while Rain is shown without any. In the fog Smog has its picture and
// returns, so hiding in one wave must not last into the next.
TEST_F(FieldTest, EffectsWithoutPicturesHideButRainStays) {
  Picture("Battle/Field/Effect/Fog/Smog.png");
  Run(L::Default, W::Rain, D::Noon, S::Normal);
  EXPECT_EQ(Shown("Effect"), (std::vector<std::string>{"Rain"}));
  Run(L::Default, W::Fog, D::Noon, S::Normal);
  EXPECT_EQ(Shown("Effect"), (std::vector<std::string>{"Smog"}));
  EXPECT_FLOAT_EQ(Root("Effect")->Find("Smog")->GetComponent<engine::ui::Image>()->color.a, 1.0f);
}

// Directions are compared as absolute values, so code that flips a sign on each call would fail
// after the second SetDirection(false), or through the entries collected twice by the two runs.
TEST_F(FieldTest, DirectionTurnsEveryLayerAndRepeatsChangeNothing) {
  AllPictures();
  Run(L::Swirl, W::Rain, D::Noon, S::Normal);
  Run(L::Swirl, W::Sunny, D::Noon, S::Normal);  // the lists now hold repeated entries
  Node* dust = Root("Effect")->Find("Dust");
  Node* sunLight = Root("Effect")->Find("SunLight");
  auto check = [&](bool isPlayer) {
    SCOPED_TRACE(isPlayer);
    // The sign for the side in view: a scroll speed of -0.05 on the player's side becomes 0.05 on
    // the enemy's, while strips and flipX take the negated flag.
    const float d = isPlayer ? 1 : -1;
    for (auto* strip : Root("Landform")->Find("Swirl")->GetComponentsInChildren<ScrollSprite>()) {
      EXPECT_EQ(strip->direction, !isPlayer);
    }
    for (auto* strip : field->SkyController->GetNode()->GetComponentsInChildren<ScrollSprite>()) {
      EXPECT_EQ(strip->direction, !isPlayer);
    }
    EXPECT_EQ(dust->GetComponent<engine::media::Animator>()->GetFloat("Speed"), d);
    EXPECT_EQ(sunLight->LocalScale().x, d);
    auto* surface = Root("Wave")->Find("Normal/Sea/Near")->GetComponent<engine::ui::MeshRenderer>();
    EXPECT_FLOAT_EQ(surface->material()->GetFloat("_ScrollSpeedX"), -0.05f * d);
    EXPECT_FLOAT_EQ(surface->material()->GetFloat("_SwirlSpeedX"), -0.02f * d);
    EXPECT_EQ(Root("Wave")->Find("Normal/Sea/Splash")->GetComponent<engine::ui::SpriteRenderer>()->flipX, !isPlayer);
  };
  // No SetDirection comes before this check, so the set-up itself must leave the layers facing the
  // player's side.
  check(true);
  field->SetDirection(false);
  field->SetDirection(false);
  check(false);
  field->SetDirection(true);
  check(true);
  // Rain keeps its rotation but for the sign of z; no Rain is shown now, so run it again.
  Run(L::Default, W::Rain, D::Noon, S::Normal);
  Node* rain = Root("Effect")->Find("Rain");
  // The size of z is taken from the scene, so the test holds for whatever tilt the layout gives;
  // only the sign is fixed, negative for the player and positive for the enemy.
  const float z = std::abs(rain->LocalRotation().z);
  EXPECT_FLOAT_EQ(rain->LocalRotation().z, -z);
  field->SetDirection(false);
  EXPECT_FLOAT_EQ(rain->LocalRotation().z, z);
}

// The load lists keep an entry for each load of each wave, even when the same wave is set up
// twice, because each load has to be given back once.
TEST_F(FieldTest, DestructionGivesBackEveryLoadOfEveryWaveOnce) {
  AllPictures();
  Run(L::Swirl, W::None, D::Night, S::Normal);
  Run(L::Default, W::Sunny, D::Evening, S::Normal);
  Run(L::Default, W::Sunny, D::Evening, S::Normal);
  // Copies are needed, as the field's own lists go with it while the counts are still asked for
  // afterwards.
  const auto sprites = field->loadSprites;
  const auto textures = field->loadTextures;
  // The night has Dust and Smog, and each sunny evening adds SunLight. For the textures, the swirl
  // night takes six sea layers and the swirl, 7 in all; a sunny evening takes the base and three
  // L2 layers.
  EXPECT_EQ(sprites.size(), 2u + 3 + 3);  // the effects of each wave
  EXPECT_EQ(textures.size(), 7u + 4 + 4);  // the sea's
  for (const auto& s : sprites) EXPECT_GE(AddressablesUtil::CountOf(s.get()), 1);
  engine::Object::DestroyImmediate(field->GetNode());
  for (const auto& s : sprites) EXPECT_LE(AddressablesUtil::CountOf(s.get()), 0);
  for (const auto& t : textures) EXPECT_LE(AddressablesUtil::CountOf(t.get()), 0);
}

// OnDestroy is called directly so that the node, its images and its materials stay alive and can
// be read afterwards. The shared material would otherwise keep pointing at pictures that were
// given back.
TEST_F(FieldTest, DestructionClearsWhatItSet) {
  AllPictures();
  Run(L::Default, W::None, D::Night, S::Normal);
  auto* surface = Root("Wave")->Find("Normal/Sea/Near")->GetComponent<engine::ui::MeshRenderer>();
  auto material = surface->sharedMaterial();
  auto* smog = Root("Effect")->Find("Smog")->GetComponent<engine::ui::Image>();
  ASSERT_NE(material->GetTexture("_L1Tex"), nullptr);
  ASSERT_NE(smog->sprite, nullptr);
  field->OnDestroy();
  EXPECT_EQ(material->GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(material->GetTexture("_L3Tex"), nullptr);
  EXPECT_EQ(smog->sprite, nullptr);
  EXPECT_TRUE(field->EffectList.empty());
}

// No picture is registered here, so this also shows that a set-up with nothing to load still
// completes and turns the light.
TEST_F(FieldTest, LightComesBackAfterABillow) {
  Node* lightNode = field->Light->GetNode();
  const engine::Quaternion scene = lightNode->Rotation();
  Run(L::Default, W::Sunny, D::Noon, S::Billow);
  EXPECT_TRUE(engine::ApproximatelySame(lightNode->Rotation(), FieldsController::kBillowLightRotation));
  Run(L::Default, W::Sunny, D::Noon, S::Normal);
  EXPECT_TRUE(engine::ApproximatelySame(lightNode->Rotation(), scene));
}

// The two unclear sea levels differ: Unknown reads as Normal, but a value outside the enum gives
// an empty text. The sunset flag brings SunLight even at night in heavy rain, yet a billowing sea
// removes it and leaves the rain.
TEST(FieldVocabularyTest, TextsOfTheEnvironment) {
  EXPECT_EQ(FieldsController::GetDayPartString(D::Unknown), "Noon");
  EXPECT_EQ(FieldsController::GetDayPartString(D::EarlyMorning), "EarlyMorning");
  EXPECT_EQ(FieldsController::GetSeaLevelString(S::Unknown), "Normal");
  EXPECT_EQ(FieldsController::GetSeaLevelString(static_cast<S>(9)), "");
  EXPECT_EQ(FieldsController::GetEffectItems(D::Night, true, W::HeavyRain, S::Normal),
            (std::vector<std::string>{"Dust", "Smog", "SunLight", "HeavyRain"}));
  EXPECT_EQ(FieldsController::GetEffectItems(D::Noon, true, W::Rain, S::Billow),
            (std::vector<std::string>{"Dust", "Smog", "Rain"}));
}

// Uses the plain effects fixture, without the prepared layout, so that each broken rule can be
// placed by hand.
class BrokenFieldTest : public kavro::testing::EffectsTest {};

TEST_F(BrokenFieldTest, ASceneBreakingItsRulesIsLoggedAndTheSetUpGoesOn) {
  Node* root = Node::Create("Field");
  auto* field = root->AddComponent<FieldsController>();
  field->Effect = Node::Create("Effect", root);
  field->Sky = Node::Create("Sky", root);
  field->Wave = Node::Create("Wave", root);
  field->Landform = Node::Create("Landform", root);
  Node::Create("Dust", field->Effect.Get());
  Node::Create("Dust", field->Effect.Get());
  Node::Create("Noon", field->Sky.Get());                                      // no sky controller
  Node::Create("Default", field->Landform.Get())->SetActive(true);
  Node::Create("Plain", field->Landform->Find("Default"));                     // no strip
  // The inner calls run first, giving the path Wave/Normal/Sea/Surface; the Splash below finds Sea
  // by that path, so it must come after.
  Node::Create("Surface", Node::Create("Sea", Node::Create("Normal", field->Wave.Get())))
      ->AddComponent<engine::ui::MeshRenderer>();                             // no material
  Node::Create("Splash", field->Wave->Find("Normal/Sea"))->AddComponent<engine::media::Animator>();
  auto task = field->Initialized(L::Default, W::Sunny, D::Noon, S::Normal);
  Frames(5, 0);
  ASSERT_TRUE(task.IsCompleted());
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  // Two children share the name Dust, and only one entry may remain in the list.
  EXPECT_EQ(field->EffectList.size(), 1u);
  const auto log = content.CrashLog();
  // The exact number guards both ways: a message that is lost and one that is logged twice both
  // fail. Changing what the set-up logs means changing this number.
  EXPECT_EQ(log.size(), 5u);
}

}  // namespace
}  // namespace kavro::scenes::battle::fields
