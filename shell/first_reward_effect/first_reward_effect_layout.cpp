/*
 * Builds the first-clear reward screen as a node tree and registers it under its scene name. Three
 * kinds of names tie the tree to FirstRewardEffectScene: the timeline's clips call its methods,
 * the colour and text binders read "Scene" and "CurrentFirstReward", and the animator's triggers
 * are set from its code. These links are plain strings, so a rename on one side has to be made on
 * the other too. Build runs whenever the registered scene is loaded and fills in the references
 * that the scene component works with.
 */
#include "shell/first_reward_effect/first_reward_effect_layout.h"

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>

#include "binding/color_binders.h"
#include "binding/text_binders.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/media/animator.h"
#include "engine/timeline/director.h"
#include "engine/ui/graphic.h"
#include "engine/ui/particle_system.h"
#include "shell/first_reward_effect/first_reward_effect_scene.h"
#include "shell/layout_displays.h"
#include "shell/layout_nodes.h"
#include "ui/effects/mesh_effects.h"
#include "ui/timeline/operators.h"
#include "ui/timeline/programmable_track.h"
#include "ui/widgets/buttons.h"

namespace kavro::scenes::first_reward_effect {
namespace {

using engine::media::Animator;
using layout::Rect;
using layout::Target;

constexpr engine::Vector2 kScreen{1920, 1080};

// The item sound of the rewards after the first: the timeline plays the first one's itself, so
// the state plays it only once the timeline has stopped.
class ItemShowSound : public engine::media::StateMachineBehaviour {
 public:
  explicit ItemShowSound(FirstRewardEffectScene* scene) : _scene(scene) {}
  void OnStateEnter(Animator&, const engine::media::AnimatorStateInfo&, int) override {
    // For the first reward the timeline enters "Start" at 0.4 while still playing, so this stays
    // silent and the clip at 0.8 gives the sound. From the second reward on, the timeline rests
    // after its pause at 1.2 and the sound comes from here. A screen without a director counts as
    // stopped.
    FirstRewardEffectScene* scene = _scene.Get();
    if (!scene) return;
    engine::timeline::Director* director = scene->PlayableDirector();
    if (!director || !director->IsPlaying()) scene->PlayItemShowSe();
  }

 private:
  engine::Ref<FirstRewardEffectScene> _scene;
};

// Idle until "Start"; each reward plays "Start" and rests in "Shown"; "FadeOut" from anywhere.
void ScreenAnimator(Animator* a, FirstRewardEffectScene* scene) {
  a->AddState(0, {"Idle", 0.1f});
  a->AddState(0, {"Start", 0.6f, false, {std::make_shared<ItemShowSound>(scene)}});
  a->AddState(0, {"Shown", 1.0f, true});
  a->AddState(0, {"FadeOut", 1.0f});
  using Mode = Animator::Condition::Mode;
  // The empty source name lets the transition leave whichever state is current, so the fade works
  // during a reward's animation as well as at rest.
  a->AddTransition(0, {"", "FadeOut", {{Mode::If, "FadeOut"}}});
  // Also without a source state, since the next reward has to restart the animation from "Shown",
  // not only from "Idle".
  a->AddTransition(0, {"", "Start", {{Mode::If, "Start"}}});
  // Carries no condition, so the screen comes to rest without a further trigger.
  a->AddTransition(0, {"Start", "Shown", {}, true, 1});
}

// The colour is a binding path such as "Scene.RewardTypeColor", not a colour value, so one set of
// particles serves each reward type.
engine::ui::ParticleSystem* Particles(const std::string& name, engine::Node* parent, float lifetime,
                                      const std::string& color) {
  engine::Node* node = Rect(name, parent, {0, 0}, {0, 0});
  auto* particles = node->AddComponent<engine::ui::ParticleSystem>();
  particles->startLifetime = lifetime;
  node->AddComponent<core::binder::ParticleSystemColorBinder>()->Color = color;
  return particles;
}

// The sprite has no texture, just a name to tell the bands apart and a rectangle of 1400 by 160,
// the size of the RewardBand node that shows it.
engine::media::SpritePtr Band(const std::string& name) {
  auto sprite = engine::media::Sprite::Create(nullptr, {0, 0, 1400, 160});
  sprite->SetName(name);
  return sprite;
}

void Circle(const std::string& name, engine::Node* parent, float size, float speed) {
  engine::Node* node = Rect(name, parent, {0, 0}, {size, size});
  auto* image = node->AddComponent<engine::ui::Image>();
  // Decoration takes no raycasts, which leaves the taps to the full-screen button.
  image->raycastTarget = false;
  node->AddComponent<core::binder::ImageColorBinder>()->Color = "Scene.RewardTypeLightColor";
  node->AddComponent<CircleRotator>()->Speed = speed;
}

// The bound text may be a template with paths in braces or plain words; the caption passes plain
// words and so never changes.
engine::ui::Text* Label(const std::string& name, engine::Node* parent, engine::Vector2 position,
                        engine::Vector2 size, const std::string& bound) {
  auto* text = Rect(name, parent, position, size)->AddComponent<engine::ui::Text>();
  text->raycastTarget = false;
  text->GetNode()->AddComponent<core::binder::TextBinder>()->SetTemplateText(bound);
  return text;
}

}  // namespace

// Each clip lasts 0.1 and names its method as type, slash, method. Both parts must match what
// RegisterReflection registers, or the clip has nothing to call.
engine::timeline::TimelineAssetPtr FirstRewardEffectLayout::Timeline() {
  using programmable_timeline::core::program::ProgrammableTrack;
  using programmable_timeline::operators::function::FunctionClip;
  auto asset = std::make_shared<engine::timeline::TimelineAsset>("FirstRewardEffect");
  auto& track = asset->AddTrack<ProgrammableTrack>("Effect");
  auto call = [&track](double at, const char* method) {
    auto clip = std::make_shared<FunctionClip>();
    clip->Function.Method = std::string("FirstRewardEffectScene/") + method;
    track.AddClip(at, at + 0.1, clip);
  };
  call(0.0, "PlayGetRewardsShowSe");
  call(0.4, "StartRewardEffect");
  call(0.8, "PlayItemShowSe");
  // The timeline covers the first reward alone. Once it is paused the screen waits for a tap, and
  // further rewards replay the effect without it.
  call(1.2, "Pause");
  return asset;
}

engine::Node* FirstRewardEffectLayout::Build() {
  // Comes first because the timeline and the binders created below refer to the scene's members by
  // their registered names.
  FirstRewardEffectScene::RegisterReflection();
  // The root sits at half the screen size, (960, 540), the middle of the 1920 by 1080 area.
  engine::Node* root = Rect("FirstRewardEffectScene", nullptr, kScreen * 0.5f, kScreen);
  root->AddComponent<engine::ui::Canvas>();
  auto* director = root->AddComponent<engine::timeline::Director>();
  director->SetAsset(Timeline());
  auto* scene = root->AddComponent<FirstRewardEffectScene>();
  // The scene component has to exist by now, as the "Start" state's behaviour keeps a reference to
  // it.
  ScreenAnimator(root->AddComponent<Animator>(), scene);
  // One colour, one light colour and one band image per reward type; the scene picks among them by
  // its RewardType when asked.
  scene->ChapterRewardColor = {0.96f, 0.74f, 0.18f, 1};
  scene->SectionRewardColor = {0.16f, 0.42f, 0.86f, 1};
  scene->SubSectionRewardColor = {0.62f, 0.86f, 0.94f, 1};
  scene->ChapterRewardLightColor = {1, 0.93f, 0.62f, 1};
  scene->SectionRewardLightColor = {0.58f, 0.78f, 1, 1};
  scene->SubSectionRewardLightColor = {0.88f, 0.97f, 1, 1};
  scene->ChapterRewardBandImage = Band("FirstReward/Band/Chapter");
  scene->SectionRewardBandImage = Band("FirstReward/Band/Section");
  scene->SubSectionRewardBandImage = Band("FirstReward/Band/SubSection");

  engine::Node* background = Rect("Background", root, {0, 0}, kScreen);
  background->AddComponent<engine::ui::Image>()->raycastTarget = false;
  background->AddComponent<core::binder::ImageColorBinder>()->Color = "Scene.RewardTypeColor";
  engine::Node* circles = Rect("Circles", root, {0, 80}, {900, 900});
  // The speeds have opposite signs, so the two rings turn against each other.
  Circle("Outer", circles, 900, 12);
  Circle("Inner", circles, 620, -20);

  // Placed at the same (0, 80) as the circles, so the bursts start from the centre of the rings.
  engine::Node* effects = Rect("Effects", root, {0, 80}, {0, 0});
  scene->Explode = Particles("Explode", effects, 0.8f, "Scene.RewardTypeColor");
  scene->ExplodeLight = Particles("ExplodeLight", effects, 0.5f, "Scene.RewardTypeLightColor");
  engine::Node* chapter = Rect("Chapter", effects, {0, 0}, {0, 0});
  scene->ChapterIdle = Particles("ChapterIdle", chapter, 2.0f, "Scene.RewardTypeLightColor");
  engine::Node* section = Rect("Section", effects, {0, 0}, {0, 0});
  scene->SectionIdle = Particles("SectionIdle", section, 2.0f, "Scene.RewardTypeLightColor");

  engine::Node* band = Rect("RewardBand", root, {0, -300}, {1400, 160});
  auto* bandImage = band->AddComponent<engine::ui::Image>();
  bandImage->raycastTarget = false;
  // No sprite is set here; StartRewardEffect puts in the band that fits the reward type.
  scene->RewardBandImage = bandImage;
  engine::ui::Text* caption = Label("Caption", band, {0, 30}, {1200, 60}, "初回クリア報酬");
  caption->GetNode()->AddComponent<core::binder::TextColorBinder>()->Color = "Scene.RewardBandTextColor";
  caption->GetNode()->AddComponent<coreui::DropShadow>();
  caption->GetNode()->AddComponent<core::binder::DropShadowColorBinder>()->Color =
      "Scene.RewardBandTextDropShadowColor";
  // The reward itself: its icon, then its name and count.
  layout::BoundPicture("Icon", band, {-520, -40}, {100, 100}, "{CurrentFirstReward.RewardImageId}", "Icon");
  // Only the part in braces is replaced, so a count of 3 reads "×3".
  for (auto [name, x, bound] : {std::tuple{"Name", -100.0f, "{CurrentFirstReward.RewardName}"},
                                std::tuple{"Count", 360.0f, "×{CurrentFirstReward.Count}"}}) {
    engine::ui::Text* text = Label(name, band, {x, -40}, {700, 60}, bound);
    text->GetNode()->AddComponent<core::binder::TextColorBinder>()->Color = "Scene.RewardBandTextColor";
  }

  // Last: above everything else of the screen.
  Target("TapScreenButton", root, {0, 0}, kScreen)
      ->AddComponent<core::ui::button::BaseButton>()
      ->Event.AddPersistentListener(scene, &FirstRewardEffectScene::OnTapScreenButton);
  return root;
}

void FirstRewardEffectLayout::Register() {
  // Checks the name first, so calling Register again, or after another scene took the name, leaves
  // the existing registration alone.
  const auto& names = engine::SceneManager::BuildSceneNames();
  if (std::find(names.begin(), names.end(), FirstRewardEffectScene::kSceneName) != names.end()) return;
  // The root that Build returns can be dropped, because the nodes already belong to the scene
  // being loaded.
  engine::SceneManager::RegisterScene(FirstRewardEffectScene::kSceneName, [](engine::Scene&) { Build(); });
}

}  // namespace kavro::scenes::first_reward_effect
