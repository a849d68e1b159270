// The layouts of the sandbox scenes: each a canvas of a 1920 x 1080 screen with the elements its
// behaviours use and a control for each of their public operations.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "binding/repeat_item.h"
#include "binding/scroll_repeater.h"
#include "binding/text_binders.h"
#include "debug/sandbox/change_animation_clip.h"
#include "debug/sandbox/event_test_behaviours.h"
#include "debug/sandbox/memory_test_behaviour.h"
#include "debug/sandbox/move_tests.h"
#include "debug/sandbox/sandbox_scenes.h"
#include "debug/sandbox/scroll_repeater_test_behaviour.h"
#include "debug/sandbox/test_data.h"
#include "debug/sandbox/test_playable.h"
#include "debug/sandbox/ui_engine_test_behaviour.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/timeline/control_clip.h"
#include "engine/timeline/director.h"
#include "engine/timeline/persistent_event.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "shell/layout_nodes.h"
#include "ui/widgets/buttons.h"
#include "shell/layout_groups.h"

namespace kavro::sandbox {
namespace {

using engine::Node;
using scenes::layout::Rect;

constexpr engine::Vector2 kScreen{1920, 1080};

// Centred at (960, 540) with the full screen size, so the canvas spans 0 to 1920 and 0 to 1080 and
// an offset from its centre can stand for a screen point.
Node* Canvas(Node* root) {
  Node* ui = Rect("Canvas", root, kScreen * 0.5f, kScreen);
  ui->AddComponent<engine::ui::Canvas>();
  return ui;
}

// A rectangle on the full-screen canvas `ui`, centred at a screen point.
Node* OnScreen(const std::string& name, Node* ui, engine::Vector2 point, engine::Vector2 size) {
  // Rect takes an offset from the parent's centre: the screen point (140, 1000) becomes (-820,
  // 460), and (960, 540) becomes (0, 0). This holds only while `ui` is the node made by Canvas.
  return Rect(name, ui, point - kScreen * 0.5f, size);
}

// A text on the canvas `ui` at a screen point.
engine::ui::Text* Label(const std::string& name, Node* ui, engine::Vector2 point, const std::string& text) {
  auto* label = OnScreen(name, ui, point, {600, 50})->AddComponent<engine::ui::Text>();
  // The label is 600 wide whatever its text, so it is kept out of raycasts and cannot take a tap
  // meant for a control below it.
  label->raycastTarget = false;
  label->text = text;
  return label;
}

void BoundLabel(const std::string& name, Node* parent, engine::Vector2 position, const std::string& bound) {
  // The text starts empty and the binder goes on the same node. The braces in `bound` hold binding
  // paths, and the words around them are plain text.
  Label(name, parent, position, "")->GetNode()->AddComponent<core::binder::TextBinder>()->SetTemplateText(bound);
}

// A control at the left edge, at the top, running `act`; the controls that `build` makes stand
// in a column from there down.
template <class T, class F>
void Control(const std::string& name, Node* parent, T* owner, F act) {
  // Inside Controls this point is only the starting place: each control is made here and the
  // column run sets them apart.
  Node* node = OnScreen(name, parent, {140, 1000}, {220, 70});
  node->AddComponent<engine::ui::Image>();
  auto* caption = Rect("Label", node, {0, 0}, {220, 70})->AddComponent<engine::ui::Text>();
  // The caption covers the whole button, so it must not catch the pointer; the hit goes to the
  // image on the button's own node.
  caption->raycastTarget = false;
  caption->text = name;
  // In the layouts here `owner` is a component of the same scene as the control.
  node->AddComponent<core::ui::button::BaseButton>()->Event.AddPersistentListener(owner, act);
}
template <class F>
void Controls(Node* ui, F&& build) {
  // 495 is the top edge of a control at its starting place, measured from the canvas's centre:
  // 1000 - 540 + 70 / 2. Callers pass lambdas that capture local arrays by reference, so `build`
  // has to be run before this returns and must not be kept.
  scenes::layout::ColumnRun(ui, 495, 10, std::forward<F>(build));
}

// A call of a method by its name, as an event set up in a scene makes it.
class NamedCall : public engine::CloneableComponent<NamedCall> {
 public:
  // Until a layout assigns the event, Invoke does nothing.
  std::shared_ptr<engine::timeline::PersistentEvent> event;
  void Invoke() {
    if (event) event->Invoke();
  }
};

template <class S>
std::pair<Node*, S*> Root(const char* name) {
  // The layouts hang all their nodes below this one, directly or through the canvas, and the
  // scene's behaviour sits on it.
  Node* root = Node::Create(name);
  return {root, root->AddComponent<S>()};
}

void MemoryTestLayout() {
  auto [root, scene] = Root<MemoryTest>("MemoryTest");
  Node* ui = Canvas(root);
  // The two pictures stand side by side: at 512 wide, this one spans x 704 to 1216 and the raw
  // image 1244 to 1756. The column of controls ends at x 250, so nothing overlaps.
  scene->Image = OnScreen("Image", ui, {960, 640}, {512, 512})->AddComponent<engine::ui::Image>();
  scene->RawImage = OnScreen("RawImage", ui, {1500, 640}, {512, 512})->AddComponent<engine::ui::RawImage>();
  // An ordinary variable for the lambda to capture; `scene` is a structured binding, which lambdas
  // can capture only since C++20.
  MemoryTest* memory = scene;
  Controls(ui, [ui, memory] {
    Control("LoadTest", ui, memory, &MemoryTest::LoadTest);
    Control("ReleaseTest", ui, memory, &MemoryTest::ReleaseTest);
    Control("GCTest", ui, memory, &MemoryTest::GCTest);
  });
}

void UIEngineTestLayout() {
  auto [root, scene] = Root<core::test::UIEngineTest>("UIEngineTest");
  (void)scene;
  Node* ui = Canvas(root);
  // Each label draws on one of the roots User, Master and Decks, which the scene's behaviour
  // publishes in InitializeAsync.
  BoundLabel("UserName", ui, {960, 1000}, "{User.Profile.Name} Lv {User.Profile.Level}");
  BoundLabel("Admiral", ui, {960, 940}, "{Master.Admirals.Items.0.Name}");
  BoundLabel("Deck", ui, {960, 880}, "{Decks.Items.0.Name}");
}

void TestDataLayout() {
  auto [root, scene] = Root<SandboxScene>("TestData");
  (void)scene;
  Node::Create("TestData", root)->AddComponent<core::test::TestData>();
  Node* ui = Canvas(root);
  // Node name and template. The paths cover the different ways to reach a value: a property, a
  // number on the object itself (Test.3), a nested object, dictionaries keyed by text and by
  // integer, and a list and an array by position.
  const std::pair<const char*, const char*> labels[] = {
      {"Id", "{Test.ID}"},          {"Ap", "AP {Test.Ap}"},       {"Item", "Item[3] {Test.3}"},
      {"Last", "{Test.IndexIsLast}"}, {"Data", "{Test.Data.C}"},   {"Dic", "{Test.Dic.B.A}"},
      {"DicInt", "{Test.DicInt.2}"}, {"List", "{Test.List.5}"},   {"Ary", "{Test.Ary.1}"},
  };
  scenes::layout::ColumnRun(ui, 485, 10, [ui, &labels] {
    // All the labels are made at the same point; without the column run around them they would lie
    // on top of one another.
    for (const auto& [name, bound] : labels) BoundLabel(name, ui, {960, 540}, bound);
  });
}

void ScrollRepeaterTestLayout() {
  auto [root, scene] = Root<SandboxScene>("ScrollRepeaterTest");
  (void)scene;
  Node* ui = Canvas(root);
  Node* templates = Node::Create("Templates", root);
  // The inactive parent keeps the template item itself off the screen; it is there only for the
  // repeater to copy.
  templates->SetActive(false);
  Node* item = Rect("Item", templates, {0, 0}, {100, 100});
  item->AddComponent<core::repeater::RepeatItem>();
  auto* number = Rect("Number", item, {0, 0}, {100, 100})->AddComponent<engine::ui::Text>();
  number->raycastTarget = false;
  number->GetNode()->AddComponent<core::binder::TextBinder>()->SetTemplateText("{*}");

  Node* scrollNode = OnScreen("Scroll", ui, {960, 540}, {1200, 900});
  // Inactive while its parts are put together, so the repeater does not start before its template,
  // target, viewport and content are set.
  scrollNode->SetActive(false);
  auto* scroll = scrollNode->AddComponent<engine::ui::ScrollRect>();
  Node* viewport = Rect("Viewport", scrollNode, {0, 0}, {1200, 900});
  viewport->AddComponent<engine::ui::RectMask2D>();
  // A child of the viewport, so that the mask there clips whatever reaches past the 1200 x 900
  // window.
  Node* content = Rect("Content", viewport, {0, 0}, {1200, 100});
  scroll->viewport = viewport->GetRectTransform();
  scroll->content = content->GetRectTransform();
  auto* repeater = scrollNode->AddComponent<core::repeater::ScrollRepeater>();
  repeater->ElementTemplate = item->GetComponent<core::repeater::RepeatItem>();
  // A binding path, not a node name: it leads to the list that ScrollRepeaterTest publishes under
  // the root "Test".
  repeater->Target = "Test.List";
  // The list publishes itself before the repeater's first pass.
  Node::Create("ScrollRepeaterTest", root)->AddComponent<ScrollRepeaterTest>();
  // Has to stay the last step, after both the wiring and the publisher.
  scrollNode->SetActive(true);
}

void EventTestLayout() {
  // The events below look their methods up by name, so the types must be registered before any
  // control can be used.
  RegisterEventTests();
  auto [root, scene] = Root<SandboxScene>("EventTest");
  (void)scene;
  auto* first = Node::Create("EventTest", root)->AddComponent<EventTest>();
  auto* second = Node::Create("EventTest2", root)->AddComponent<EventTest2>();
  auto* third = Node::Create("EventTest3", root)->AddComponent<EventTest3>();
  Node* ui = Canvas(root);
  // Each control calls its method by name, as an event set up in a scene does.
  struct Wired {
    // Serves both as the name to call and as the control's caption.
    const char* method;
    engine::Object* target;
    // Without a value the method is called with no argument at all, which is not the same as
    // passing a null value.
    std::optional<engine::reflect::Value> argument;
  };
  const Wired wired[] = {{"TestB", first, engine::reflect::Value(1)},
                         {"TestE", first, engine::timeline::ObjectValue(root)},
                         {"Test2A", second, std::nullopt},
                         {"Test3B", third, engine::reflect::Value(3)}};
  Controls(ui, [ui, &wired] {
    for (const Wired& w : wired) {
      auto event = std::make_shared<engine::timeline::PersistentEvent>();
      event->AddPersistentListener(w.target, w.method, w.argument);
      // One component per row, all of them on the canvas node. Each control is bound to its own
      // instance, so looking one up by type on `ui` would not tell them apart.
      auto* call = ui->AddComponent<NamedCall>();
      call->event = event;
      Control(w.method, ui, call, &NamedCall::Invoke);
    }
  });
}

// Two units whose "Idle" and "Fire" states play the clips "Unit_Idle" and "Unit_Fire".
void ChangeAnimationClipLayout() {
  using engine::media::AnimationClip;
  auto [root, scene] = Root<SandboxScene>("ChangeAnimationClip");
  (void)scene;
  auto* swap = Node::Create("ChangeAnimationClip", root)->AddComponent<orwen::battle::ChangeAnimationClip>();
  auto clip = [](const char* name, float length) {
    auto c = std::make_shared<AnimationClip>(length);
    c->SetName(name);
    return c;
  };
  // These names must equal the clip names in the animators' states below, as that is how a clip to
  // replace is found.
  swap->OverrideClipNames1 = "Unit_Idle";
  swap->OverrideClipNames2 = "Unit_Fire";
  swap->DefaultClip1 = clip("Unit_Idle", 1);
  swap->DefaultClip2 = clip("Unit_Fire", 0.5f);
  // Targets, AnimationClips1 and AnimationClips2 run in step: entry i of each belongs to the same
  // unit, so all three are filled in one pass. The lengths differ from the defaults (Idle 1 to 2,
  // Fire 0.5 to 0.75), which makes a swap visible in the state's length as well as in the name.
  for (const char* name : {"UnitA", "UnitB"}) {
    auto* animator = Node::Create(name, root)->AddComponent<engine::media::Animator>();
    animator->AddState(0, {"Idle", 1, true, {}, {}, "Unit_Idle"});
    animator->AddState(0, {"Fire", 0.5f, false, {}, {}, "Unit_Fire"});
    swap->Targets.emplace_back(animator);
    swap->AnimationClips1.push_back(clip((std::string(name) + "_Idle").c_str(), 2));
    swap->AnimationClips2.push_back(clip((std::string(name) + "_Fire").c_str(), 0.75f));
  }
  Node* ui = Canvas(root);
  // Empty until the first ChangeClip, which writes which set of clips is showing.
  swap->Name = Label("Name", ui, {960, 1000}, "");
  Control("ChangeClip", ui, swap, &orwen::battle::ChangeAnimationClip::ChangeClip);
}

template <class Move>
void MoveLayout(const char* name) {
  auto [root, scene] = Root<SandboxScene>(name);
  (void)scene;
  Node* ui = Canvas(root);
  for (int i = 0; i < kMoveTestImages; ++i) {
    // All the images start stacked at the centre; the Move component spreads them. The image must
    // be on the node by the time Move's Start runs, or no colour is set.
    Node* node = Rect("Image" + std::to_string(i), ui, {0, 0}, {64, 64});
    node->AddComponent<engine::ui::Image>();
    node->AddComponent<Move>();
  }
}

void TimelineTestLayout() {
  auto [root, scene] = Root<SandboxScene>("TimelineTest");
  (void)scene;
  Node* ui = Canvas(root);
  Node* text = Label("Text", ui, {960, 540}, "")->GetNode();
  Node* interaction = Node::Create("Interaction", root);
  interaction->AddComponent<orwen::timeline::Interaction>();
  auto* director = Node::Create("Director", root)->AddComponent<engine::timeline::Director>();
  // The clips refer to scene nodes by exposed name, and this table resolves them. The keys must
  // match those in BuildTestTimeline and be set before Play; without the "Text" entry the text
  // clip does nothing.
  director->SetReferenceValue("Text", text);
  director->SetReferenceValue("Interaction", interaction);
  director->Play(BuildTestTimeline("Timeline", 10));
}

void Register(const char* name, void (*build)()) {
  const auto& names = engine::SceneManager::BuildSceneNames();
  // A name already listed keeps its first builder, so RegisterSandboxScenes can be called
  // repeatedly.
  if (std::find(names.begin(), names.end(), name) != names.end()) return;
  // The scene argument is unused, as the builders create their nodes themselves. The lambda copies
  // the function pointer and so does not depend on this call's lifetime.
  engine::SceneManager::RegisterScene(name, [build](engine::Scene&) { build(); });
}

}  // namespace

// Builds a new asset with new clips on each call, so two plays never share a clip instance.
engine::timeline::TimelineAssetPtr BuildTestTimeline(const char* message, double clipEnd) {
  auto asset = std::make_shared<engine::timeline::TimelineAsset>("TimelineTest");
  auto clip = std::make_shared<orwen::timeline::TestPlayableAsset>();
  clip->Text.exposedName = "Text";
  clip->Message = message;
  // This track has to stay first: the sandbox test finds the text clip as the first clip of the
  // first root track.
  asset->AddTrack("Test").AddClip(0, clipEnd, clip);
  auto control = std::make_shared<engine::timeline::ControlClipAsset>();
  control->sourceGameObject.exposedName = "Interaction";
  asset->AddTrack("Control").AddClip(0, clipEnd, control);
  return asset;
}

void RegisterSandboxScenes() {
  // The types read through binding paths or called by name are registered before the scenes that
  // use them.
  core::test::TestData::RegisterReflection();
  ScrollRepeaterTest::RegisterReflection();
  RegisterEventTests();
  Register("MemoryTest", MemoryTestLayout);
  Register("UIEngineTest", UIEngineTestLayout);
  Register("TestData", TestDataLayout);
  Register("ScrollRepeaterTest", ScrollRepeaterTestLayout);
  Register("EventTest", EventTestLayout);
  Register("ChangeAnimationClip", ChangeAnimationClipLayout);
  // A lambda without captures converts to the plain function pointer that Register takes, which
  // lets the template be given its name here.
  Register("MoveOnceTest", [] { MoveLayout<orwen::performance::MoveOnceTest>("MoveOnceTest"); });
  Register("MoveTest", [] { MoveLayout<orwen::performance::MoveTest>("MoveTest"); });
  Register("TimelineTest", TimelineTestLayout);
}

}  // namespace kavro::sandbox
