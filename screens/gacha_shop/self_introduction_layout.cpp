/*
 * Builds the node tree of the self-introduction screen and the timeline that drives it. The
 * timeline reaches the scene in two ways: function clips call its methods by registered name, and
 * fade clips change the canvas groups stored in its fields. Reflection is therefore registered
 * first, and the timeline is made only after those fields are filled. The loop variables "i" and
 * "count" are declared here but written by the scene, which sets "count" at its start and raises
 * "i" after each admiral.
 */
#include <memory>
#include <string>
#include <vector>

#include "binding/image_binder.h"
#include "binding/text_binders.h"
#include "engine/core/while_alive.h"
#include "engine/timeline/director.h"
#include "engine/timeline/timeline_asset.h"
#include "engine/ui/graphic.h"
#include "scenes/story/presentation/story_layout.h"
#include "screens/gacha_shop/self_introduction_scene.h"
#include "screens/gacha_shop/shop_layout_nodes.h"
#include "screens/gacha_shop/shop_layouts.h"
#include "shell/layout_displays.h"
#include "shell/layout_nodes.h"
#include "ui/timeline/operators.h"
#include "ui/timeline/programmable_track.h"

namespace kavro::scenes::shop {

namespace {

using gacha::selfintroduction::SelfIntroductionScene;
using programmable_timeline::core::program::ProgrammableTrack;
using programmable_timeline::core::program::VariableType;
using programmable_timeline::operators::control::WhileClip;
using programmable_timeline::operators::function::FunctionClip;

// Names the method as type name, slash, method, so the string must match one registered in
// SelfIntroductionScene::RegisterReflection. The clip is 0.05 long: a call at 1.0 fills 1.0 to
// 1.05 and ends before the fade at 1.1.
void Call(ProgrammableTrack& track, double at, const std::string& method) {
  auto clip = std::make_shared<FunctionClip>();
  clip->Function.Method = std::string(SelfIntroductionScene::kTypeName) + "/" + method;
  track.AddClip(at, at + 0.05, clip);
}

// Moves a layer's alpha from one value to another across the clip.
class FadeClip : public programmable_timeline::core::clip::ProcessClip {
 public:
  FadeClip(engine::ui::CanvasGroup* group, float from, float to) : _group(group), _from(from), _to(to) {}
  void Process(double t) override {
    // Linear in t, which counts as the progress through the clip: from 1 to 0, a t of 0.25 gives
    // 0.75. The group is held by Ref, so a clip whose group is gone does nothing.
    if (auto* group = _group.Get()) group->alpha = _from + (_to - _from) * static_cast<float>(t);
  }

 private:
  engine::Ref<engine::ui::CanvasGroup> _group;
  float _from;
  float _to;
};

void Fade(ProgrammableTrack& track, double from, double to, engine::ui::CanvasGroup* group, float alphaFrom,
          float alphaTo) {
  track.AddClip(from, to, std::make_shared<FadeClip>(group, alphaFrom, alphaTo));
}

// The screen fades in from black; while "i" is below "count" (tested before each turn, so none
// means straight out) the admiral's picture fades in, the introduction pauses until the player
// taps on, the picture fades out and the next admiral comes; then the screen fades to black and
// leaves.
engine::timeline::TimelineAssetPtr Introductions(SelfIntroductionScene* scene) {
  auto asset = std::make_shared<engine::timeline::TimelineAsset>("SelfIntroduction");
  auto& program = asset->AddTrack<ProgrammableTrack>("Program");
  program.LocalVariables = std::make_shared<std::vector<programmable_timeline::core::program::VariableDeclaration>>();
  program.LocalVariables->push_back({VariableType::Int, "i", "0", {}});
  // With "count" left at 0 no turn would run; Start writes the real number before playback gets to
  // the loop at 0.6.
  program.LocalVariables->push_back({VariableType::Int, "count", "0", {}});
  Fade(program, 0.0, 0.5, scene->FadeImage.Get(), 1, 0);
  auto loop = std::make_shared<WhileClip>();
  loop->Left = "i";
  loop->Op = WhileClip::OperatorType::Greater;  // i < count
  loop->Right = "$count";
  // The clips between 0.6 and 1.8 are the body of one turn, so a clip moved out of that range no
  // longer repeats. With two admirals the turns run for i = 0 and 1; at i = 2 the test fails and
  // playback goes on to the closing fade at 1.9.
  program.AddClip(0.6, 1.8, loop);
  Fade(program, 0.65, 0.95, scene->AdmiralImage.Get(), 0, 1);
  // Comes after the fade-in ends at 0.95, because this call pauses the timeline and the picture
  // has to stand at full alpha while it waits.
  Call(program, 1.0, "SetSelfIntroduction");
  Fade(program, 1.1, 1.4, scene->AdmiralImage.Get(), 1, 0);
  // Comes after the fade-out ends at 1.4, so the picture and name change while the picture is
  // invisible.
  Call(program, 1.5, "ChangeNextAdmiral");
  Fade(program, 1.9, 2.3, scene->FadeImage.Get(), 0, 1);
  Call(program, 2.4, "ChangeScene");
  return asset;
}

}  // namespace

engine::Node* BuildSelfIntroduction() {
  SelfIntroductionScene::RegisterReflection();
  engine::Node* root = layout::ScreenRoot(SelfIntroductionScene::kSceneName);
  // Taps anywhere reach the screen; the catcher itself is not seen.
  root->AddComponent<engine::ui::Image>()->color = {0, 0, 0, 0};
  auto* scene = root->AddComponent<SelfIntroductionScene>();

  engine::Node* admiral = scenes::layout::Rect("Admiral", root, {0, 60}, {800, 1000});
  scene->AdmiralImage = admiral->AddComponent<engine::ui::CanvasGroup>();
  admiral->AddComponent<engine::ui::Image>()->raycastTarget = false;
  auto* picture = admiral->AddComponent<core::binder::ImageBinder>();
  // Reads the scene's registered CurrentGachaItem property; ChangeNextAdmiral notifies "Scene" so
  // that this and the name below are read again.
  picture->AssetPath = "{Scene.CurrentGachaItem.ResultItem.ImageId}";
  picture->AssetName = "UI/Standing";
  auto* name = scenes::layout::Rect("Name", root, {-500, 300}, {600, 60})->AddComponent<engine::ui::Text>();
  name->raycastTarget = false;
  name->GetNode()->AddComponent<core::binder::TextBinder>()->SetTemplateText("{Scene.CurrentGachaItem.ResultItem.Name}");
  const adv::MessageWindowLayout window = adv::BuildMessageWindow(root, 1);
  adv::PlainPanels(window);
  scene->WindowManager = window.window;
  engine::Node* fade = scenes::layout::Rect("Fade", root, {0, 0}, layout::kScreen);
  scene->FadeImage = fade->AddComponent<engine::ui::CanvasGroup>();
  auto* black = fade->AddComponent<engine::ui::Image>();
  black->color = {0, 0, 0, 1};
  // The layer spans the whole screen even at alpha 0, so it must leave taps to the catcher on the
  // root.
  black->raycastTarget = false;
  scenes::layout::Caption(layout::ButtonNode("Skip", root, {820, 460}, scene, &SelfIntroductionScene::OnTapSkip),
                          "スキップ");

  // Introductions reads FadeImage and AdmiralImage at once, so both must be set by now. The
  // director sits on the scene's own node, where PlayableDirector() looks for it.
  root->AddComponent<engine::timeline::Director>()->SetAsset(Introductions(scene));
  scene->Dialogs = scenes::layout::Rect("Dialogs", root, {0, 0}, layout::kScreen);
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::shop
