/*
 * Builds the screen that plays after a growth action, with its nodes and the two timelines that
 * run it. The root's timeline starts the frame timeline, moves the experience gauge and calls
 * methods of the screen by name at set times, ending with EndBuildUpEffect. GrowthEffectParts does
 * the shared work for a screen component already on its root. BuildGrowthEffectLayout wraps it for
 * callers that bring their own screen, and BuildPowerUpEffect adds the admiral's view. Both
 * activate the root only after the parts are complete.
 */
#include <memory>
#include <string>

#include "binding/color_binders.h"
#include "engine/core/while_alive.h"
#include "engine/ui/graphic.h"
#include "engine/timeline/director.h"
#include "engine/timeline/timeline_asset.h"
#include "screens/training/power_up_effect_scene.h"
#include "screens/training/training_layout_nodes.h"
#include "screens/training/training_layouts.h"
#include "shell/layout_displays.h"
#include "ui/timeline/operators.h"
#include "ui/timeline/programmable_track.h"
#include "shell/layout_groups.h"

namespace kavro::scenes::training {

namespace {

using trainingroom::powerupeffect::PowerUpEffectScene;
using programmable_timeline::core::program::ProgrammableTrack;
using programmable_timeline::core::program::VariableType;
using programmable_timeline::operators::function::FunctionClip;
using Changer = GrowthEffectCore::Changer;

// Runs the gauge from the old experience to the new one while it plays.
class GaugeClip : public programmable_timeline::core::clip::ProcessClip {
 public:
  explicit GaugeClip(Changer* gauge) : _gauge(gauge) {}
  // Hands the clip's time value to the gauge unchanged. The reference is resolved on each call, so
  // a gauge that is gone is skipped.
  void Process(double t) override {
    if (auto* gauge = _gauge.Get()) gauge->Value = static_cast<float>(t);
  }

 private:
  engine::Ref<Changer> _gauge;
};

// Starts the frame timeline when the effect timeline reaches it.
class FrameClip : public programmable_timeline::core::clip::ProcessClip {
 public:
  explicit FrameClip(engine::timeline::Director* frame) : _frame(frame) {}
  // Process may run many times while the clip lasts, and the flag lets only the first call with a
  // live frame start it. Nothing clears the flag, so one clip starts its frame once.
  void Process(double) override {
    auto* frame = _frame.Get();
    if (_started || !frame) return;
    _started = true;
    frame->Play();
  }

 private:
  engine::Ref<engine::timeline::Director> _frame;
  bool _started = false;
};

// Adds a short clip that calls a method by the name "type/method". The names are plain strings, so
// a renamed method of the screen has to be changed by hand where it is signalled.
void Signal(ProgrammableTrack& track, const std::string& type, double at, const std::string& method,
            std::vector<std::string> arguments = {}) {
  auto clip = std::make_shared<FunctionClip>();
  clip->Function.Method = type + "/" + method;
  clip->Function.Arguments = std::move(arguments);
  track.AddClip(at, at + 0.05, clip);
}

// A group of one empty track, for the mutes by grade.
void Group(engine::timeline::TimelineAsset& asset, const std::string& name) {
  // The clip has no content and only gives the track a span from 0 to 2. The group's name is what
  // a mute has to match.
  asset.AddTrack<engine::timeline::GroupTrack>(name).AddTrack(name + "/Track").AddClip(0, 2);
}

// The grade's texts in the colour of the reveal.
void ResultTexts(engine::Node* root) {
  engine::Node* result = layout::Column("Result", root, {0, 300}, {1000, 200}, 20, {0, 0, 0, 25});
  const char* texts[][2] = {{"Name", "{Scene.GetResultTypeName}"}, {"EnglishName", "{Scene.GetResultTypeEnglishName}"}};
  for (const auto& [name, bound] : texts) {
    // The first letter picks the size: "Name" gets 56 and "EnglishName" gets 32. Another entry
    // starting with N would get the large size too.
    auto* text = layout::BoundText(name, result, {0, 0}, {1000, 70}, bound, name[0] == 'N' ? 56 : 32);
    // The colour binder takes the bare path, without the braces the bound texts use.
    text->GetNode()->AddComponent<core::binder::TextColorBinder>()->Color = "Scene.GetResultColor";
  }
}

// The bar the gauge animator drives: one lap of MaxValue over a grey ground.
Changer* ExperienceBar(engine::Node* parent) {
  engine::Node* node = layout::Rect("Gauge", parent, {0, -200}, {800, 40});
  auto* bar = node->AddComponent<Changer::Bar>();
  auto* ground = layout::Rect("Ground", node, {0, 0}, {800, 40})->AddComponent<engine::ui::Image>();
  // Neither image of the bar takes pointer hits, so the gauge does not block what lies beneath it.
  ground->raycastTarget = false;
  bar->BackgroundFill = ground;
  bar->SetBackGroundColor({0.25f, 0.25f, 0.25f, 1});
  auto* fill = layout::Rect("Fill", node, {0, 0}, {800, 40})->AddComponent<engine::ui::Image>();
  fill->raycastTarget = false;
  fill->type = engine::ui::Image::Type::Filled;
  fill->fillMethod = engine::ui::Image::FillMethod::Horizontal;
  bar->Fill = fill;
  bar->Colors = {{0.48f, 0.93f, 0.99f, 1}};
  bar->MaxValue = 100;
  // The animator goes on the same node as the bar, after the bar has its fill, colours and
  // MaxValue.
  return node->AddComponent<Changer>();
}

// The parts of a growth effect screen, with the root left inactive.
void GrowthEffectParts(GrowthEffectCore* screen, engine::Node* root, const std::string& type, const std::string& reveal) {
  ResultTexts(root);
  engine::Node* spec = Panel("Spec", root, true);
  screen->Spec = spec;
  auto* gauge = ExperienceBar(spec);
  screen->ProgressBarAnimationChanger = gauge;
  screen->SpecSelectBg = layout::Rect("SpecSelectBg", spec, {0, 0}, {900, 60});

  // The frame: its grade tracks and the variable "ResultType".
  engine::Node* frame = engine::Node::Create("BuildUpFrame", root);
  auto* frameDirector = frame->AddComponent<engine::timeline::Director>();
  auto frameAsset = std::make_shared<engine::timeline::TimelineAsset>("BuildUpFrame");
  for (const char* group : {"SuccessTimeDilationTrack", "BGSuccessParticleTrack", "SuccessProgressTrack",
                            "SuperSuccessProgressTrack", "UltraSuccessProgressTrack"})
    Group(*frameAsset, group);
  auto& program = frameAsset->AddTrack<ProgrammableTrack>("Program");
  // The list of variables must be created before the first one is added. The starting value of
  // ResultType is given as text, "0".
  program.LocalVariables = std::make_shared<std::vector<programmable_timeline::core::program::VariableDeclaration>>();
  program.LocalVariables->push_back({VariableType::Int, "ResultType", "0", {}});
  program.AddClip(0, 2);
  frameDirector->SetAsset(frameAsset);
  screen->BuildUpFrame = frameDirector;

  // The screen's own timeline: the grade background, the frame, the gauge and the signals in
  // their order.
  auto* director = root->AddComponent<engine::timeline::Director>();
  auto asset = std::make_shared<engine::timeline::TimelineAsset>(root->Name());
  Group(*asset, "UltraSuccessBG");
  auto& signals = asset->AddTrack<ProgrammableTrack>("Signals");
  // The frame starts at the very beginning, so its tracks of length 2 run alongside this timeline.
  signals.AddClip(0, 0.05, std::make_shared<FrameClip>(frameDirector));
  // The times keep the steps apart: the gauge runs from 0.3 to 1.1, its closing sound follows at
  // 1.2, and the reveal comes at 1.3. Lengthening the gauge means moving everything after it.
  Signal(signals, type, 0.1, "PlayCircleGageSe");
  signals.AddClip(0.3, 1.1, std::make_shared<GaugeClip>(gauge));
  Signal(signals, type, 1.2, "PlayCircleGageCompleteSe");
  Signal(signals, type, 1.3, reveal);
  Signal(signals, type, 1.4, "PlayLevelUpSe");
  Signal(signals, type, 1.5, "PlaySe", {"main_SE003"});
  // The end signal comes last, when the gauge, the reveal and the sounds have all had their turn.
  Signal(signals, type, 2.0, "EndBuildUpEffect");
  director->SetAsset(asset);
  screen->Dialogs = layout::Rect("Dialogs", root, {0, 0}, kScreen);
}

}  // namespace

// The caller supplies a screen component already on the root. The type and the reveal go into the
// signal names, so both must match methods that can be called by name on that screen.
engine::Node* BuildGrowthEffectLayout(GrowthEffectCore* screen, engine::Node* root, const std::string& type,
                                     const std::string& reveal) {
  GrowthEffectParts(screen, root, type, reveal);
  root->SetActive(true);
  return root;
}

engine::Node* BuildPowerUpEffect() {
  PowerUpEffectScene::RegisterReflection();
  engine::Node* root = ScreenRoot(PowerUpEffectScene::kSceneName);
  auto* screen = root->AddComponent<PowerUpEffectScene>();
  // This call fills screen->Spec, which is read just below, so it has to come first.
  // "AdmiralPowerUp" is the method signalled as the reveal at 1.3.
  GrowthEffectParts(screen, root, PowerUpEffectScene::kTypeName, "AdmiralPowerUp");
  // The admiral as the reveal leaves it: the old record until then.
  engine::Node* spec = screen->Spec.Get();
  UnitView(spec, {-600, 0}, "Scene.CurrentAdmiral", false);
  layout::BoundText("Experience", spec, {0, -150}, {800, 40}, "EXP {Scene.CurrentAdmiral.ExperimentPoint}");
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::training
