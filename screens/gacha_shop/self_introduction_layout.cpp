#include <memory>
#include <string>
#include <vector>

#include "binding/image_binder.h"
#include "binding/text_binders.h"
#include "engine/core/while_alive.h"
#include "engine/timeline/director.h"
#include "engine/timeline/timeline_asset.h"
#include "engine/ui/graphic.h"
#include "screens/gacha_shop/self_introduction_scene.h"
#include "screens/gacha_shop/shop_layout_nodes.h"
#include "screens/gacha_shop/shop_layouts.h"
#include "shell/layout_nodes.h"
#include "story/presentation/story_layout.h"
#include "ui/timeline/operators.h"
#include "ui/timeline/programmable_track.h"

namespace kavro::scenes::shop {

namespace {

using gacha::selfintroduction::SelfIntroductionScene;
using programmable_timeline::core::program::ProgrammableTrack;
using programmable_timeline::core::program::VariableType;
using programmable_timeline::operators::control::WhileClip;
using programmable_timeline::operators::function::FunctionClip;

void Call(ProgrammableTrack& track, double at, const std::string& method) {
  auto clip = std::make_shared<FunctionClip>();
  clip->Function.Method = std::string(SelfIntroductionScene::kTypeName) + "/" + method;
  track.AddClip(at, at + 0.05, clip);
}

// While "i" is below "count" (tested before each turn, so none means straight out): the
// introduction, which pauses until the player taps on, then the next admiral; then the leave.
engine::timeline::TimelineAssetPtr Introductions() {
  auto asset = std::make_shared<engine::timeline::TimelineAsset>("SelfIntroduction");
  auto& program = asset->AddTrack<ProgrammableTrack>("Program");
  program.LocalVariables = std::make_shared<std::vector<programmable_timeline::core::program::VariableDeclaration>>();
  program.LocalVariables->push_back({VariableType::Int, "i", "0", {}});
  program.LocalVariables->push_back({VariableType::Int, "count", "0", {}});
  auto loop = std::make_shared<WhileClip>();
  loop->Left = "i";
  loop->Op = WhileClip::OperatorType::Greater;  // i < count
  loop->Right = "$count";
  program.AddClip(0.1, 1.0, loop);
  Call(program, 0.3, "SetSelfIntroduction");
  Call(program, 0.8, "ChangeNextAdmiral");
  Call(program, 1.1, "ChangeScene");
  return asset;
}

}  // namespace

engine::Node* BuildSelfIntroduction() {
  SelfIntroductionScene::RegisterReflection();
  engine::Node* root = layout::ScreenRoot(SelfIntroductionScene::kSceneName);
  root->AddComponent<engine::ui::Image>();  // taps anywhere reach the screen
  auto* scene = root->AddComponent<SelfIntroductionScene>();

  engine::Node* admiral = scenes::layout::Rect("Admiral", root, {0, 60}, {800, 1000});
  scene->AdmiralImage = admiral->AddComponent<engine::ui::CanvasGroup>();
  admiral->AddComponent<engine::ui::Image>()->raycastTarget = false;
  auto* picture = admiral->AddComponent<core::binder::ImageBinder>();
  picture->AssetPath = "{Scene.CurrentGachaItem.ResultItem.ImageId}";
  picture->AssetName = "UI/Standing";
  auto* name = scenes::layout::Rect("Name", root, {-500, 300}, {600, 60})->AddComponent<engine::ui::Text>();
  name->raycastTarget = false;
  name->GetNode()->AddComponent<core::binder::TextBinder>()->SetTemplateText("{Scene.CurrentGachaItem.ResultItem.Name}");
  scene->WindowManager = adv::BuildMessageWindow(root, 1).window;
  engine::Node* fade = scenes::layout::Rect("Fade", root, {0, 0}, layout::kScreen);
  scene->FadeImage = fade->AddComponent<engine::ui::CanvasGroup>();
  layout::ButtonNode("Skip", root, {820, 460}, engine::WhileAlive(scene, &SelfIntroductionScene::OnTapSkip));

  root->AddComponent<engine::timeline::Director>()->SetAsset(Introductions());
  scene->Dialogs = scenes::layout::Rect("Dialogs", root, {0, 0}, layout::kScreen);
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::shop
