/*
 * Builds the node tree of the story screen in code and registers it under ADVScene::kSceneName.
 * The registered function fits a 1280 x 720 stage into the screen and calls one builder per part.
 * It collects the parts in a StoryPresentation bundle for ADVManager and lays the menu, the panels
 * and the message boxes over the story. Later siblings lie above earlier ones, so the order of the
 * builder calls and of the moves between parents decides what covers what. The root stays inactive
 * until the references between the parts are set, because waking components read them.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/media/sprite.h"
#include "engine/task/when_all.h"
#include "engine/ui/camera.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/screen.h"
#include "engine/ui/toggle_group.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/click_observer.h"
#include "scenes/story/debug_manager.h"
#include "scenes/story/definitions.h"
#include "scenes/story/presentation/adv_scene.h"
#include "scenes/story/presentation/background_controller.h"
#include "scenes/story/presentation/bustshot_manager.h"
#include "scenes/story/presentation/capture_screen_shot.h"
#include "scenes/story/presentation/choices.h"
#include "scenes/story/presentation/favorite_voice_view.h"
#include "scenes/story/presentation/menu_controller.h"
#include "scenes/story/presentation/option_controller.h"
#include "scenes/story/presentation/stage_effects.h"
#include "scenes/story/presentation/story_layout.h"
#include "scenes/story/presentation/tutorial_mask.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::adv {
namespace {

using ::adv::manager::ADVManager;

// The scene parts of the story stage: the menu is this screen's, the rest the stand-in's.
class StoryScene : public engine::CloneableComponent<StoryScene>, public ::adv::manager::IStoryScene {
 public:
  ::adv::manager::IStoryScene* standIn = nullptr;
  // Set late in RegisterADVScene, once the menu exists; until then InitializeMenu does nothing.
  engine::Ref<MenuController> menu;
  engine::Ref<::adv::DialogController> dialog;
  engine::Ref<::adv::VideoController> video;

  // This call and the next pass straight on to `standIn`, which must be set before the engine uses
  // the scene.
  void SetTapStopperActive(bool active) override { standIn->SetTapStopperActive(active); }
  void SetBaseImageColor(engine::Color color) override { standIn->SetBaseImageColor(color); }
  void InitializeMenu() override {
    if (MenuController* m = menu.Get()) m->Initialize();
  }
  // An unset dialog counts as not shown.
  bool IsDialogShown() const override { return dialog && dialog->IsShown(); }
  void StopVideo() override {
    if (::adv::VideoController* v = video.Get()) v->Stop();
  }
  void Capture(::adv::manager::Callback callback) override { ::adv::CaptureScreenShot::Capture(std::move(callback)); }
  // Null when no picture has been captured; otherwise a fresh wrapper around the captured texture
  // on each call.
  std::shared_ptr<::adv::manager::ScreenShotImage> CapturedImage() const override {
    auto texture = ::adv::CaptureScreenShot::Image();
    return texture ? std::make_shared<::adv::CapturedScreenShot>(texture) : nullptr;
  }

  using RefFields = engine::RefFields<&StoryScene::menu, &StoryScene::dialog, &StoryScene::video>;
};

// Runs an action when its state is entered (the end of a closing animation).
class OnEnter : public engine::media::StateMachineBehaviour {
 public:
  // An empty action is allowed and does nothing on entry. The story dialog and the backlog use
  // this class to finish closing when their last animation state is reached.
  explicit OnEnter(std::function<void()> action) : _action(std::move(action)) {}
  void OnStateEnter(engine::media::Animator&, const engine::media::AnimatorStateInfo&, int) override {
    if (_action) _action();
  }

 private:
  std::function<void()> _action;
};

// A button calling `method` on `target`, with a fixed argument when given.
template <class T, class M, class... V>
engine::ui::Button* MakeButton(const std::string& name, engine::Node* parent, engine::Vector2 position, T* target,
                               M method, V... argument) {
  // Buttons share one size, 120 x 60. The image gives the button its picture, and the canvas group
  // is what ADVScene::DisableSkipButton looks for on the skip button.
  engine::Node* node = layout::Rect(name, parent, position, {120, 60});
  node->AddComponent<engine::ui::Image>();
  node->AddComponent<engine::ui::CanvasGroup>();
  auto* button = node->AddComponent<engine::ui::Button>();
  button->onClick.AddPersistentListener(target, method, std::move(argument)...);
  return button;
}

// A fixed text that takes no taps.
engine::ui::Text* Label(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size,
                        const std::string& caption) {
  auto* text = layout::Rect(name, parent, position, size)->AddComponent<engine::ui::Text>();
  text->raycastTarget = false;
  text->fontSize = 24;
  text->alignment = engine::ui::TextAnchor::MiddleCenter;
  text->text = caption;
  return text;
}

// A caption over the control's picture.
template <class C>
C* Captioned(C* control, const std::string& caption) {
  // The caption takes the size the control has at this moment, so the control must be sized first.
  // The node name "Caption" matters, because BuildDialog finds the text by it. The control is
  // returned so that calls can be nested.
  engine::Node* node = control->GetNode();
  Label("Caption", node, {0, 0}, node->GetRectTransform()->SizeDelta(), caption);
  return control;
}

// A picture set in the layout, named as it is shown.
engine::media::SpritePtr Picture(const std::string& name) {
  // Sets nothing but the name; no image data is loaded here.
  auto sprite = std::make_shared<engine::media::Sprite>();
  sprite->SetName(name);
  return sprite;
}

// The panel over the whole story: the sliders in the left column, the switch pairs in the
// right one, the reset and close buttons along the bottom.
OptionController* BuildOptions(engine::Node* parent) {
  engine::Node* node = layout::Rect("Options", parent, {0, 0}, {1280, 720});
  // Hidden until the menu shows it: its first showing reads the settings.
  node->SetActive(false);
  node->AddComponent<engine::ui::Image>()->color = engine::Color{0, 0, 0, 0.8f};
  // One step leads from Open to Closed, taken when "Close" is set.
  auto* animator = node->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Open"});
  animator->AddState(0, {"Closed"});
  animator->AddTransition(0, {"Open", "Closed", {{engine::media::Animator::Condition::Mode::If, "Close"}}});
  auto* options = node->AddComponent<OptionController>();
  // Row n lies at 270 - 75 * n. The seven sliders run from 270 down to -180, which leaves room for
  // the two buttons at -290.
  constexpr float kTop = 270, kPitch = 75;
  int row = 0;
  // Each row is named on its left.
  auto slider = [&](const std::string& name, const std::string& label, float min, float max) {
    const float y = kTop - kPitch * static_cast<float>(row++);
    Label(name + "Label", node, {-535, y}, {190, 40}, label);
    engine::Node* s = layout::Rect(name, node, {-250, y}, {360, 40});
    // The knob carries the picture and a "Value" text as its child. The text takes no taps, so a
    // press on the number reaches the knob.
    auto* handleText = layout::Rect("Handle", s, {0, 0}, {40, 40});
    handleText->AddComponent<engine::ui::Image>()->sprite = Picture("Adv/Option/SliderHandle");
    layout::Rect("Value", handleText, {0, 0}, {40, 40})->AddComponent<engine::ui::Text>()->raycastTarget = false;
    auto* sl = s->AddComponent<OptionController::Slider>();
    sl->targetGraphic = handleText->GetComponent<engine::ui::Image>();
    // The range is set before the listener is added, so nothing that this set-up raises can reach
    // SetSliderValue.
    sl->SetMinValue(min);
    sl->SetMaxValue(max);
    // The slider is passed as the argument, so a single handler serves all of them and can tell
    // them apart.
    sl->onValueChanged.AddPersistentListener(options, &OptionController::SetSliderValue, sl);
    return sl;
  };
  options->Bgm = slider("Bgm", "BGM", 0, 5);
  options->Voice = slider("Voice", "ボイス", 0, 5);
  options->AdvSoundEffect = slider("AdvSoundEffect", "効果音", 0, 10);
  options->SytemSoundEffect = slider("SystemSoundEffect", "システム音", 0, 10);
  options->TextSpeed = slider("TextSpeed", "文字速度", 0, 4);
  options->AutoSpeed = slider("AutoSpeed", "オート速度", 0, 4);
  options->SkipSpeed = slider("SkipSpeed", "スキップ速度", 1, 9);
  // A pair is one switch: tapping either side turns it over, and the member that writes the
  // setting changes either way, so only that one is wired.
  row = 0;
  struct Words {
    const char* label;
    const char* on = "ON";
    const char* off = "OFF";
  };
  // Builds one labelled pair and stores its toggles in `a` and `b`. `onWrites` picks the side
  // whose change is written to the settings: `a` when true, `b` when false.
  auto pair = [&](const std::string& on, const std::string& off, engine::Ref<engine::ui::Toggle>& a,
                  engine::Ref<engine::ui::Toggle>& b, bool onWrites, const Words& words) {
    const float y = kTop - kPitch * static_cast<float>(row++);
    Label(on + "Label", node, {100, y}, {180, 60}, words.label);
    engine::Node* p = layout::Rect(on + "Pair", node, {380, y}, {360, 60});
    auto* group = p->AddComponent<engine::ui::ToggleGroup>();
    auto toggle = [&](const std::string& name, float x, const char* caption) {
      // With a width of 160 and centres at -100 and 100, the sides cover -180 to -20 and 20 to 180
      // inside the pair's 360.
      engine::Node* t = layout::Rect(name, p, {x, 0}, {160, 60});
      t->AddComponent<engine::ui::Image>();
      auto* tg = Captioned(t->AddComponent<engine::ui::Toggle>(), caption);
      // The shared group ties the two sides together, so that turning one on turns the other off.
      group->Add(tg);
      return tg;
    };
    a = toggle(on, -100, words.on);
    b = toggle(off, 100, words.off);
    engine::ui::Toggle* writer = onWrites ? a.Get() : b.Get();
    writer->onValueChanged.AddPersistentListener(options, &OptionController::PlayToggleSE);
    writer->onValueChanged.AddPersistentListener(options, &OptionController::SetToggle, writer);
  };
  pair("AutoMotionON", "AutoMotionOFF", options->AutoMotionON, options->AutoMotionOFF, true,
       {"タップ時のオート", "継続", "停止"});
  pair("AutoTextMotionON", "AutoTextMotionOFF", options->AutoTextMotionON, options->AutoTextMotionOFF, true,
       {"オート中の文字送り"});
  // The one pair written from its second side: SetToggle gets AutoChoicedMotionOFF, not the ON
  // toggle. Passing true here would hand it the other member.
  pair("AutoChoicedMotionON", "AutoChoicedMotionOFF", options->AutoChoicedMotionON, options->AutoChoicedMotionOFF,
       false, {"選択肢でオート停止"});
  pair("TextFastForward3DTouch", "TextFastForwardLongTap", options->TextFastForward3DTouch,
       options->TextFastForwardLongTap, true, {"早送り", "3Dタッチ", "長押し"});
  pair("VoiceCutON", "VoiceCutOFF", options->VoiceCutON, options->VoiceCutOFF, true, {"ボイスカット"});
  pair("VoiceLinkON", "VoiceLinkOFF", options->VoiceLinkON, options->VoiceLinkOFF, true, {"ボイス連動"});
  Captioned(MakeButton("Initialize", node, {-200, -290}, options, &OptionController::OnTapInitializeButton), "初期設定");
  Captioned(MakeButton("Close", node, {200, -290}, options, &OptionController::Close), "閉じる");
  return options;
}

// The menu's column beside the skip button: its button on top, the fold-out items below it,
// shown only while the menu is open.
MenuController* BuildMenu(engine::Node* parent) {
  engine::Node* node = layout::Rect("Menu", parent, {420, 40}, {140, 640});
  engine::Node* items = layout::Rect("Items", node, {0, 0}, {140, 640});
  auto* animator = node->AddComponent<engine::media::Animator>();
  // Makes a state callback that keeps the items shown or hidden while the state plays. It acts
  // just when the value differs, and the WhileAlive guard covers the items being destroyed first.
  auto show = [items](bool open) {
    return engine::WhileAlive(items->GetRectTransform(), [open](engine::RectTransform* r, float) {
      if (r->GetNode()->ActiveSelf() != open) r->GetNode()->SetActive(open);
    });
  };
  // The first state is the closed one. The "State" flag drives both directions: set, it opens the
  // menu; unset, it closes it.
  animator->AddState(0, {"Closed", 1, false, {}, show(false)});
  animator->AddState(0, {"Open", 1, false, {}, show(true)});
  animator->AddTransition(0, {"Closed", "Open", {{engine::media::Animator::Condition::Mode::If, "State"}}});
  animator->AddTransition(0, {"Open", "Closed", {{engine::media::Animator::Condition::Mode::IfNot, "State"}}});
  // Hidden from the start, so the items do not show before the animator has run.
  items->SetActive(false);
  auto* menu = node->AddComponent<MenuController>();
  // Attached to the column, not to the items, so it can still be tapped while the menu is folded.
  // The items below it are spaced 80 apart, from 200 down to -120.
  Captioned(MakeButton("MenuButton", node, {0, 280}, menu, &MenuController::OnMenuButtonTap), "MENU");
  menu->AutoModeImage = Captioned(MakeButton("Auto", items, {0, 200}, menu, &MenuController::OnAutoButtonTap), "AUTO")
                            ->GetNode()
                            ->GetComponent<engine::ui::Image>();
  // Both pictures go to the menu along with the image of the auto button, which is the place where
  // they are shown.
  menu->AutoModeOn = Picture("Adv/Menu/AutoModeOn");
  menu->AutoModeOff = Picture("Adv/Menu/AutoModeOff");
  Captioned(MakeButton("Log", items, {0, 120}, menu, &MenuController::OnLogButtonTap), "LOG");
  Captioned(MakeButton("Hide", items, {0, 40}, menu, &MenuController::OnHideButtonTap), "HIDE");
  Captioned(MakeButton("Option", items, {0, -40}, menu, &MenuController::OnOptionButtonTap), "OPTION");
  Captioned(MakeButton("Exit", items, {0, -120}, menu, &MenuController::OnExitButtonTapUp), "EXIT");
  return menu;
}

// The stage's own effects: the zoomed stage (with the portrait and sprite slots) under the window, the film over it, the caption and
// the overlay over the whole story. None of them catches taps.
void BuildStageEffects(engine::Node* story, ::adv::manager::StoryPresentation& bundle) {
  engine::Node* stage = layout::Rect("Stage", story, {0, 0}, {1280, 720});
  // The window is already a child of the story, so the stage has to be moved beneath it.
  stage->SetAsFirstSibling();
  auto* zoom = stage->AddComponent<::adv::ZoomController>();
  engine::Node* stagePosition = layout::Rect("StagePosition", stage, {0, 0}, {1280, 720});
  // The zoom works on this inner node, so the background, portraits and wipe move together, while
  // the film, caption and overlay outside it keep their place.
  zoom->PositionTransform = stagePosition->GetRectTransform();
  bundle.zoom = zoom;

  // The background, its shake copy, the sprite and portrait layers and the wipe's cover,
  // bottom to top.
  engine::Node* backgroundNode = layout::Rect("Background", stagePosition, {0, 0}, {1280, 720});
  auto* picture = backgroundNode->AddComponent<engine::ui::RawImage>();
  picture->raycastTarget = false;
  // Black from the start, which leaves the stage dark until a background is set.
  picture->color = engine::Color{0, 0, 0, 1};
  auto* background = backgroundNode->AddComponent<::adv::BackgroundController>();
  background->shader = engine::ui::Shader::Register("Adv/Background", {"time", "_gray", "_negative"});
  engine::Node* quakeNode = layout::Rect("Quake", stagePosition, {0, 0}, {1280, 720});
  auto* shake = quakeNode->AddComponent<engine::ui::RawImage>();
  shake->raycastTarget = false;
  // The shake copy is not drawn until it is switched on.
  shake->SetEnabled(false);
  background->quake = quakeNode->AddComponent<::adv::TransitionController>();
  ::adv::BustshotManager* slots = ::adv::BuildBustshots(stagePosition);
  bundle.bustshots = slots;
  // The portrait layer may be unset, and the background is then left without a reference to it.
  if (slots->Bustshots) background->Bustshots = slots->Bustshots->GetRectTransform();
  engine::Node* coverNode = layout::Rect("WipeOverlay", stagePosition, {0, 0}, {1280, 720});
  auto* wipe = coverNode->AddComponent<::adv::MaskImage>();
  wipe->raycastTarget = false;
  // The order counts: index 0 is the wipe that reads a mask texture, index 1 the directional one
  // that is given width, rotation and screen size instead.
  wipe->Materials = {
      std::make_shared<engine::ui::Material>(
          engine::ui::Shader::Register("Adv/RuleWipe", {"_MainTex", "_MaskTex", "_Color", "_Range"})),
      std::make_shared<engine::ui::Material>(engine::ui::Shader::Register(
          "Adv/DirectionalWipe", {"_MainTex", "_Color", "_Range", "_Width", "_Rotate", "_ScreenWidth", "_ScreenHeight"}))};
  // Off at the start, as it would otherwise lie over the background and the portraits.
  wipe->SetEnabled(false);
  background->overlay = wipe;
  background->zoom = zoom;
  bundle.background = background;

  engine::Node* filmNode = layout::Rect("Film", story, {0, 0}, {1280, 720});
  // Directly above the stage, which is at index 0 at this point, and so still below the window.
  filmNode->SetSiblingIndex(1);
  auto* filmImage = filmNode->AddComponent<engine::ui::Image>();
  filmImage->raycastTarget = false;
  filmImage->SetEnabled(false);
  auto* film = filmNode->AddComponent<::adv::FilmController>();
  film->image = filmImage;
  // Two separate material objects, so a change to one does not show in the other.
  film->NormalMaterial = std::make_shared<engine::ui::Material>();
  film->AddMaterial = std::make_shared<engine::ui::Material>();
  bundle.film = film;

  engine::Node* telopNode = layout::Rect("Telop", story, {0, -120}, {1200, 160});
  // Hidden by its transparency and not by being inactive, so the node itself is awake with the
  // rest of the story.
  telopNode->AddComponent<engine::ui::CanvasGroup>()->alpha = 0;
  auto* telop = telopNode->AddComponent<::adv::TelopController>();
  auto* caption = layout::Rect("Text", telopNode, {0, 0}, {1200, 160})->AddComponent<engine::ui::Text>();
  caption->raycastTarget = false;
  caption->fontSize = 36;
  caption->alignment = engine::ui::TextAnchor::LowerLeft;
  telop->TelopText = caption;
  bundle.telop = telop;

  engine::Node* overlayNode = layout::Rect("SystemOverlay", story, {0, 0}, {1280, 720});
  auto* overlay = overlayNode->AddComponent<::adv::SystemOverlayController>();
  // The cover below is opaque black in itself; the group on the same node is what the controller
  // gets to fade it. As a later sibling it lies above the window.
  overlay->canvasGroup = overlayNode->AddComponent<engine::ui::CanvasGroup>();
  auto* cover = overlayNode->AddComponent<engine::ui::Image>();
  cover->raycastTarget = false;
  cover->color = engine::Color{0, 0, 0, 1};
  bundle.systemOverlay = overlay;
}

// The choice area over the window: a button template per option, chosen by a release over it.
::adv::ChooseManager* BuildChoices(engine::Node* story) {
  engine::Node* area = layout::Rect("Choices", story, {0, 0}, {1280, 720});
  // The area stays off until there is something to choose.
  area->SetActive(false);
  auto* choices = area->AddComponent<::adv::ChooseManager>();
  engine::Node* box = layout::Rect("ChooseBox", area, {0, 0}, {640, 72});
  // A pattern to copy from, not a choice in itself, so it must not be shown. ChooseManager
  // receives it as ChooseBox.
  box->SetActive(false);
  box->AddComponent<engine::ui::Image>();
  auto* layout = area->AddComponent<engine::ui::VerticalLayoutGroup>();
  layout->spacing = 24;
  layout->padding = {320, 0, 320, 200};
  auto* choice = box->AddComponent<::adv::ChooseController>();
  auto* label = layout::Rect("Label", box, {0, 0}, {640, 72})->AddComponent<engine::ui::Text>();
  label->raycastTarget = false;
  label->fontSize = 30;
  label->alignment = engine::ui::TextAnchor::MiddleCenter;
  choice->uiText = label;
  // Each state has its own picture and its own tint: white for an option at rest, yellow for the
  // selected one.
  choice->nonSelectedImage = Picture("Adv/Choice/NonSelected");
  choice->selectedImage = Picture("Adv/Choice/Selected");
  choice->nonSelectedColor = engine::Color{1, 1, 1, 1};
  choice->selectedColor = engine::Color{1, 0.85f, 0.3f, 1};
  choices->ChooseBox = box;
  return choices;
}

// The story's own question: a press outside the buttons answers as the close would; the closing
// animation ends by closing the dialog.
::adv::DialogController* BuildDialog(engine::Node* story) {
  engine::Node* node = layout::Rect("ADVDialog", story, {0, 0}, {1280, 720});
  node->SetActive(false);
  node->AddComponent<engine::ui::Image>()->color = engine::Color{0, 0, 0, 0.5f};
  auto* animator = node->AddComponent<engine::media::Animator>();
  auto* dialog = node->AddComponent<::adv::DialogController>();
  // The button sits on the node that fills the stage, so a press beside the window lands on it.
  node->AddComponent<engine::ui::Button>()->onClick.AddPersistentListener(dialog, &::adv::DialogController::OnClickOther);
  animator->AddState(0, {"Shown", 1, true});
  // Closing takes two steps: "Close" leads from Shown into the short Close state, and the
  // transition without a condition moves on when that has played to its end. Entering Closed then
  // calls CloseDialog.
  animator->AddState(0, {"Close", 0.2f});
  animator->AddState(
      0, {"Closed", 1, true,
          {std::make_shared<OnEnter>(engine::WhileAlive(dialog, &::adv::DialogController::CloseDialog))}});
  animator->AddTransition(0, {"Shown", "Close", {{engine::media::Animator::Condition::Mode::If, "Close"}}});
  animator->AddTransition(0, {"Close", "Closed", {}, true, 1});
  engine::Node* window = layout::Rect("Window", node, {0, 0}, {720, 360});
  window->AddComponent<engine::ui::Image>()->sprite = Picture("Adv/Dialog/Window");
  dialog->Message = layout::Rect("Message", window, {0, 60}, {640, 200})->AddComponent<engine::ui::Text>();
  dialog->Message->raycastTarget = false;
  engine::ui::Button* yes = MakeButton("YesButton", window, {-140, -110}, dialog, &::adv::DialogController::OnClickYes);
  dialog->YesButton = yes->GetNode()->GetComponent<engine::ui::Image>();
  // Looked up by the node name that Captioned gives; renaming it there would make this lookup
  // fail.
  dialog->YesButtonCaption = Captioned(yes, "はい")->GetNode()->Find("Caption")->GetComponent<engine::ui::Text>();
  dialog->NoButton = Captioned(MakeButton("NoButton", window, {140, -110}, dialog, &::adv::DialogController::OnClickNo), "いいえ")
                         ->GetNode()
                         ->GetComponent<engine::ui::Image>();
  // Two pictures for the same button, kept beside its image and caption so that the dialog can
  // serve both as a question and as a plain notice.
  dialog->YesButtonSprite = Picture("Adv/Dialog/YesButton");
  dialog->OKButtonSprite = Picture("Adv/Dialog/OKButton");
  return dialog;
}

// The favourite-voice view over the backlog, opened by a row's favourite button.
void BuildFavoriteVoiceView(engine::Node* root, ::adv::BacklogController* panel) {
  engine::Node* node = layout::Rect("FavoriteVoiceView", root, {0, 0}, {1280, 720});
  // Dark and as large as the stage, so the backlog behind it is dimmed and takes no taps through
  // it.
  node->AddComponent<engine::ui::Image>()->color = engine::Color{0, 0, 0, 0.8f};
  auto* view = node->AddComponent<::adv::FavoriteVoiceView>();
  engine::Node* window = layout::Rect("Window", node, {0, 0}, {900, 300});
  auto* frame = window->AddComponent<engine::ui::Image>();
  frame->raycastTarget = false;
  frame->sprite = Picture("Adv/Backlog/FavoriteVoiceWindow");
  auto label = [window](const std::string& name, engine::Vector2 position, engine::Vector2 size, int fontSize) {
    auto* text = layout::Rect(name, window, position, size)->AddComponent<engine::ui::Text>();
    text->raycastTarget = false;
    text->fontSize = fontSize;
    return text;
  };
  // The two texts that Show fills in must be set before the panel can open the view.
  view->CharacterNameText = label("CharacterName", {0, 100}, {800, 40}, 28);
  view->MessageText = label("Message", {0, 0}, {800, 120}, 28);
  Captioned(MakeButton("Close", window, {0, -100}, view, &::adv::FavoriteVoiceView::Close), "閉じる");
  node->SetActive(false);
  // The backlog knows the view just through this action, and the guard lets it be called after the
  // view is gone.
  panel->ShowVoiceViewAction = engine::WhileAlive(view, &::adv::FavoriteVoiceView::Show);
}

// The tutorial mask over every screen: its own canvas on top, outside the story's group, so
// that it stays hittable while the story layers take no input.
::adv::TutorialMask* BuildTutorialMask(engine::Node* root) {
  engine::Node* layer = layout::Rect("TutorialMaskCanvas", root, {0, 0}, {1280, 720});
  auto* canvas = layer->AddComponent<engine::ui::Canvas>();
  // Sorted by its own number and not by its place among the siblings, so layers added to the root
  // later still lie below it.
  canvas->overrideSorting = true;
  canvas->sortingOrder = 1000;
  engine::Node* node = layout::Rect("TutorialMask", layer, {0, 0}, {1280, 720});
  node->SetActive(false);
  node->AddComponent<engine::ui::Image>()->color = engine::Color{0, 0, 0, 0.6f};
  auto* mask = node->AddComponent<::adv::TutorialMask>();
  auto panel = [node](const char* name, engine::Vector2 anchor) {
    // Starts with no size. Anchor and pivot share one corner of the stage, so a size given later
    // grows inward from there.
    engine::Node* p = layout::Rect(name, node, {0, 0}, {0, 0});
    engine::RectTransform* rect = p->GetRectTransform();
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetPivot(anchor);
    p->AddComponent<engine::ui::Image>()->color = engine::Color{0, 0, 0, 0.6f};
    p->SetActive(false);
    return rect;
  };
  // A size of 1280 x 100 on the top panel covers heights 620 to 720 of the stage, and 300 x 720 on
  // the right one covers widths 980 to 1280. Bottom and left start from the same corner and differ
  // just in the size they are given.
  mask->MaskTop = panel("MaskTop", {0, 1});
  mask->MaskBottom = panel("MaskBottom", {0, 0});
  mask->MaskLeft = panel("MaskLeft", {0, 0});
  mask->MaskRight = panel("MaskRight", {1, 0});
  return mask;
}

}  // namespace

// Registration merely stores the function; the tree is built when the scene is created.
void RegisterADVScene() {
  engine::SceneManager::RegisterScene(ADVScene::kSceneName, [](engine::Scene&) {
    engine::Node* root = engine::Node::Create(ADVScene::kSceneName);
    // Inactive while it is built, so ADVScene::Awake does not run before host->manager is set
    // further down.
    root->SetActive(false);
    // The 1280 x 720 stage fitted into the screen, at its centre.
    auto* rootRect = root->AddComponent<engine::RectTransform>();
    rootRect->SetSizeDelta({1280, 720});
    const float width = static_cast<float>(engine::ui::Screen::width());
    const float height = static_cast<float>(engine::ui::Screen::height());
    rootRect->SetAnchoredPosition({width / 2, height / 2});
    // The smaller ratio wins, so the whole stage stays visible. A 2400 x 1080 screen gives
    // min(1.875, 1.5) = 1.5, a stage 1920 wide and 240 left free on each side.
    const float scale = std::min(width / 1280, height / 720);
    root->SetLocalScale({scale, scale, 1});
    root->AddComponent<engine::ui::Canvas>();
    auto* host = root->AddComponent<ADVScene>();
    host->Canvas = root->GetComponent<engine::ui::Canvas>();

    engine::Node* story = layout::Rect("ADVManager", root, {0, 0}, {1280, 720});
    story->AddComponent<engine::ui::CanvasGroup>();
    auto* manager = story->AddComponent<ADVManager>();
    // The story system background: a battle shows it under the story that follows it.
    engine::Node* systemBackground = layout::Rect("SystemBackground", story, {0, 0}, {1280, 720});
    auto* backdrop = systemBackground->AddComponent<engine::ui::Image>();
    backdrop->color = engine::Color{0, 0, 0, 1};
    backdrop->raycastTarget = false;
    systemBackground->SetActive(false);
    ::adv::manager::StoryPresentation bundle = host->stand_in->Bundle();
    ::adv::MessageWindowLayout window = ::adv::BuildMessageWindow(story);
    // The story's window frames and name plates, one per message mode.
    for (size_t m = 0; m < window.texts.size(); ++m) {
      // Texts and plates are indexed together, so there must be a plate for each text, and each of
      // these nodes must carry an image.
      window.texts[m]->GetNode()->GetComponent<engine::ui::Image>()->sprite =
          Picture("Adv/Window/Message" + std::to_string(m));
      window.plates[m]->GetNode()->GetComponent<engine::ui::Image>()->sprite =
          Picture("Adv/Window/Name" + std::to_string(m));
    }
    ::adv::BacklogLayout backlog = ::adv::BuildBacklog(story);
    // From here on the parts built in this layout replace entries of the bundle taken from the
    // host; entries that are not assigned keep what that bundle held.
    bundle.window = window.window;
    bundle.backlog = backlog.panel;
    BuildStageEffects(story, bundle);
    // The story camera: captures draw the story through it; it holds the save's screenshot.
    engine::Node* cameraNode = engine::Node::Create("StoryCamera", root);
    auto* camera = cameraNode->AddComponent<engine::ui::Camera>();
    // Drawn each frame, so a capture does not have to wait for the camera to be switched on.
    camera->renderEachFrame = true;
    cameraNode->AddComponent<::adv::CaptureScreenShot>();
    // The bundle holds the background by its interface, so a cast is needed to reach these
    // members. It has to come after BuildStageEffects, which puts the controller there.
    if (auto* background = dynamic_cast<::adv::BackgroundController*>(bundle.background)) {
      background->storyCamera = camera;
      background->storyCanvas = host->Canvas;
      background->messageWindow = window.window->GetNode();
    }
    auto* video = ::adv::BuildMovie(story);
    bundle.video = video;
    bundle.choices = BuildChoices(story);
    bundle.tutorialMask = BuildTutorialMask(root);
    auto* dialog = BuildDialog(story);
    bundle.dialog = dialog;
    auto* scene = story->AddComponent<StoryScene>();
    // Must be read before bundle.scene is replaced below. In the other order the scene would
    // become its own `standIn` and its forwarding calls would never end.
    scene->standIn = bundle.scene;
    scene->dialog = dialog;
    scene->video = video;
    bundle.scene = scene;
    // Handed over after the last entry is set, since this assignment passes on the bundle as it is
    // now.
    manager->presentation = bundle;
    // The tap surface lies under the window and the backlog.
    engine::Node* surface = layout::Rect("ClickObserver", story, {0, 0}, {1280, 720});
    // Comes after BuildStageEffects has made the stage the first child, so the surface ends up
    // below even that: surface, stage, film, then the rest.
    surface->SetAsFirstSibling();
    // Invisible through its alpha of 0, but still a target for taps, which a node without a
    // graphic would not be.
    surface->AddComponent<engine::ui::Image>()->color = engine::Color{0, 0, 0, 0};
    auto* clicks = surface->AddComponent<::adv::manager::ClickObserver>();
    clicks->windowManager = window.window;
    manager->clickObserver = clicks;
    host->manager = manager;

    // The backlog closes by its animation, which ends by hiding the panel.
    auto* panelAnimator = backlog.panel->GetNode()->GetComponent<engine::media::Animator>();
    ::adv::BacklogController* panel = backlog.panel;
    // Clearing "IsShowing" moves the panel to Hidden, and entering that state calls Hide. Setting
    // the flag again leads back to Shown.
    panelAnimator->AddState(0, {"Shown"});
    panelAnimator->AddState(
        0, {"Hidden", 1, false,
            {std::make_shared<OnEnter>(engine::WhileAlive(panel, [](::adv::BacklogController* p) { p->Hide(); }))}});
    panelAnimator->AddTransition(
        0, {"Shown", "Hidden", {{engine::media::Animator::Condition::Mode::IfNot, "IsShowing"}}});
    panelAnimator->AddTransition(0, {"Hidden", "Shown", {{engine::media::Animator::Condition::Mode::If, "IsShowing"}}});
    Captioned(MakeButton("Close", backlog.panel->GetNode(), {560, 320}, panel, &::adv::BacklogController::Close), "閉じる");
    // A tap on the window is a tap on the story below it; only its repeat button takes taps.
    engine::Node* repeat = window.window->RepeatButton->GetNode();
    // The argument true takes in inactive children as well, so a frame that is switched on later
    // does not start to block taps.
    for (auto* graphic : window.window->GetNode()->GetComponentsInChildren<engine::ui::Graphic>(true)) {
      if (graphic->GetNode() != repeat) graphic->raycastTarget = false;
    }
    // The repeat button replays the last line's voices.
    repeat->GetComponent<engine::ui::Button>()->onClick.AddPersistentListener(window.window,
                                                                          &::adv::WindowManager::OnTapRepeatButton);

    engine::Node::Create("Definitions", root)->AddComponent<::adv::manager::Definitions>();
    engine::Node* debug = engine::Node::Create("DebugManager", root);
    manager->debugManager = debug->AddComponent<::adv::manager::DebugManager>();
    // Switched off, but the manager already holds a reference to the component.
    debug->SetActive(false);

    // Over the story, bottom to top: the menu and the skip or exit button in the top right
    // corner, then the panels that cover them while open (options, backlog, the story's own
    // question), then the message boxes.
    MenuController* menu = BuildMenu(root);
    // The scene went into the bundle before the menu existed; the manager holds a pointer to the
    // same object, so setting the member now is enough.
    scene->menu = menu;
    // The skip button shows when it is disabled: its picture takes the state's tint.
    host->SkipButton = Captioned(MakeButton("SkipButton", root, {560, 320}, menu, &MenuController::OnSkipButtonTapUp), "SKIP");
    host->SkipButton->targetGraphic = host->SkipButton->GetNode()->GetComponent<engine::ui::Image>();
    host->SkipButton->transition = engine::ui::Selectable::Transition::ColorTint;
    host->ExitButton = Captioned(MakeButton("ExitButton", root, {560, 320}, menu, &MenuController::OnExitButtonTapUp), "EXIT");
    host->ExitButton->GetNode()->SetActive(false);
    OptionController* options = BuildOptions(root);
    // The menu and the host share this one panel.
    menu->OptionController = options;
    host->OptionController = options;
    // Built under the story, then moved to the root after the menu, the corner buttons and the
    // options, so that it covers them. False keeps its local placement instead of its place on the
    // screen.
    backlog.panel->GetNode()->SetParent(root, false);
    BuildFavoriteVoiceView(root, backlog.panel);
    // Moved after the backlog and the favourite-voice view, so a question of the story lies above
    // both.
    dialog->GetNode()->SetParent(root, false);
    // The last child added to the root, so message boxes lie above the other panels; the tutorial
    // mask, sorted at 1000, is the exception.
    host->Dialogs = layout::Rect("Dialogs", root, {0, 0}, {1280, 720});
    // Wakes the whole tree at once, now that the references are set.
    root->SetActive(true);
    // Shown only while open; the panel registered itself when the root woke.
    backlog.panel->Hide();
  });
}

}  // namespace kavro::scenes::adv
