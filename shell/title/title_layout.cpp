// The title screen's layout, built in code: the splash, the title with its texts and menu
// buttons, and the screen's five dialogs.
#include <string>

#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/loop/time.h"
#include "binding/text_binders.h"
#include "engine/ui/graphic.h"
#include "shell/layout_dialog.h"
#include "shell/layout_nodes.h"
#include "shell/title/title_scene.h"
#include "shell/title/title_texts.h"

namespace kavro::scenes::title {
namespace {

using controls::button::TextButton;
using controls::dialogbox::DialogBox;

// The design size the whole layout is measured in. Positions are offsets from the parent's centre
// with y upwards, so on this screen the top edge is at 540 and the bottom at -540.
constexpr engine::Vector2 kScreen{1920, 1080};

using layout::Rect;
using layout::Target;

// The label takes its parent's size at the time of the call, so the parent must have its final
// size by then. It ignores pointer hits so that a tap on the text reaches the button under it.
engine::ui::Text* Label(engine::Node* parent, const std::string& text) {
  auto* label = Rect("Label", parent, {0, 0}, parent->GetRectTransform()->SizeDelta())->AddComponent<engine::ui::Text>();
  label->text = text;
  label->raycastTarget = false;
  return label;
}

// Makes a captioned button of fixed size with no action; the caller adds the listeners. `disabled`
// is for buttons that TitleScene has to unlock first, such as the agree buttons.
TextButton* Button(const std::string& name, engine::Node* parent, engine::Vector2 position, const std::string& caption,
                   bool disabled = false) {
  engine::Node* node = Target(name, parent, position, {360, 100});
  auto* button = node->AddComponent<TextButton>();
  button->Text = Label(node, caption);
  // The button's own picture is its frame: both dim while it is disabled.
  button->Frame = node->GetComponent<engine::ui::Image>();
  button->Disable = disabled;
  return button;
}

// A dialog box's plain close.
constexpr void (DialogBox::*kClose)() = &DialogBox::Close;

// Contents belong under the window's rect, not the dialog's own node. The box must already have
// its WindowRect, as it is read without a check.
engine::Node* WindowOf(DialogBox* box) { return box->WindowRect->GetNode(); }

// A scrolled legal text: its bar starts at the top (1) and reads 0 at the bottom end.
engine::ui::Scrollbar* LegalText(const std::string& name, engine::Node* parent, engine::Vector2 position,
                                 const std::string& text) {
  // The text spans -350 to 310 and the bar 310 to 350, so together they fill the 700 width without
  // overlapping.
  engine::Node* node = Rect(name, parent, position, {700, 700});
  auto* legal = Rect("Text", node, {-20, 0}, {660, 700})->AddComponent<engine::ui::Text>();
  legal->text = text;
  legal->raycastTarget = false;
  auto* bar = Target("ScrollBar", node, {330, 0}, {40, 700})->AddComponent<engine::ui::Scrollbar>();
  // Set silently, and callers add their listener only after this returns, so building the layout
  // does not count as reading.
  bar->SetValueWithoutNotify(1);
  return bar;
}

// Shows the title after the splash and starts its music and title call.
class SplashSequence : public engine::CloneableComponent<SplashSequence> {
 public:
  // Seconds of frame time before the title shows; at 60 frames a second, about 90 updates.
  float Duration = 1.5f;
  // Set by Build right after the component is added. If the scene is gone when the time is up, the
  // sequence ends without showing anything.
  engine::Ref<TitleScene> Scene;

  void Update() override {
    if (_done) return;
    _elapsed += engine::Time::deltaTime();
    if (_elapsed < Duration) return;
    // Marked before the scene is looked up, so the switch is tried once and the music cannot be
    // started again by a later update.
    _done = true;
    TitleScene* scene = Scene.Get();
    if (!scene) return;
    if (engine::Node* n = scene->Background.Get()) n->SetActive(true);
    if (engine::Node* n = scene->UI.Get()) n->SetActive(true);
    // The splash is the node this component sits on, so it goes last, once the title is there to
    // take its place.
    if (engine::Node* n = scene->Splash.Get()) n->SetActive(false);
    scene->PlayBGM();
    scene->PlayTitleCall();
  }

 private:
  float _elapsed = 0;
  bool _done = false;
};

// Creates the nodes parent first and hands them to the TitleScene on the root. That component
// comes before everything else because the listeners below are bound to it. Later siblings lie on
// top, so the order splash, background, UI, dialogs is also the drawing order. Background and UI
// start inactive and wait for SplashSequence; a node left out of the TitleScene fields could not
// be switched there.
void Build() {
  engine::Node* root = Rect("TitleScene", nullptr, kScreen * 0.5f, kScreen);
  root->AddComponent<engine::ui::Canvas>();
  auto* title = root->AddComponent<TitleScene>();
  title->Bgm = std::make_shared<engine::media::AudioClip>(96.0f);
  title->Bgm->SetName("Bgm/Title");
  // Counts from 1 because the number becomes part of the clip's name.
  for (int i = 1; i <= 3; ++i) {
    auto clip = std::make_shared<engine::media::AudioClip>(2.0f);
    clip->SetName("Voice/TitleCall/" + std::to_string(i));
    title->titlecallAudioClips.push_back(clip);
  }

  engine::Node* splash = Rect("Splash", root, {0, 0}, kScreen);
  splash->AddComponent<SplashSequence>()->Scene = title;
  title->Splash = splash;
  engine::Node* background = Target("Background", root, {0, 0}, kScreen);
  background->GetComponent<engine::ui::Image>()->color = engine::Color{0.05f, 0.1f, 0.2f, 1};  // the night sea
  background->SetActive(false);
  title->Background = background;

  engine::Node* ui = Rect("UI", root, {0, 0}, kScreen);
  ui->SetActive(false);
  title->UI = ui;
  // Covers y from -420 to 540, so nearly the whole screen starts the game; the menu row, centred
  // at -480 and 100 high, begins just below it at -430.
  engine::Node* start = Target("StartButton", ui, {0, 60}, {1920, 960});
  start->AddComponent<core::ui::button::BaseButton>()->Event.AddPersistentListener(title, &TitleScene::StartGame);
  // The call to start, low on the screen above the menu row.
  auto* startCaption = Rect("Label", start, {0, -300}, {800, 80})->AddComponent<engine::ui::Text>();
  startCaption->text = "タップしてスタート";
  startCaption->raycastTarget = false;
  engine::Node* idText = Rect("IdText", ui, {-640, 490}, {600, 60});
  // The id lies over the start button's area, so it must let taps through.
  idText->AddComponent<engine::ui::Text>()->raycastTarget = false;
  idText->AddComponent<IdText>();
  // Follows the id the screen and the debug options publish (a new environment's account).
  idText->AddComponent<core::binder::TextBinder>()->SetTemplateText("{UserId}");
  engine::Node* versionText = Rect("VersionText", ui, {740, 490}, {400, 60});
  versionText->AddComponent<engine::ui::Text>();
  versionText->AddComponent<VersionText>();
  engine::Node* buildNumber = Rect("BuildNumberText", ui, {740, 440}, {400, 60});
  buildNumber->AddComponent<engine::ui::Text>();
  buildNumber->AddComponent<BuildNumberText>();

  // The dialogs, above the title.
  DialogBox* terms = layout::DialogFrame("TermsDialog", root, layout::DialogParts::TitleScreen({1600, 1000}, true));
  title->TermsDialog = terms;
  engine::Node* window = WindowOf(terms);
  auto* termsBar = LegalText("TermsOfService", window, {-400, 80}, "利用規約");
  termsBar->onValueChanged.AddPersistentListener(title, &TitleScene::TermsOfServiceRead);
  title->TermsOfServiceScrollBar = termsBar;
  engine::Node* termsFrame = Rect("TermsButtonFrame", window, {-400, -340}, {400, 120});
  title->TermsButtonFrame = termsFrame;
  title->TermsOfServiceAgreeButton = Button("AgreeButton", termsFrame, {0, 0}, "同意する", true);
  title->TermsOfServiceAgreeButton->Event.AddPersistentListener(title, &TitleScene::TermsAgree);
  // Shares its place with the agree button's frame; it starts hidden so that the two do not
  // overlap.
  engine::Node* termsDone = Rect("TermsConfirmButtonFrame", window, {-400, -340}, {400, 120});
  Label(termsDone, "同意済み");
  termsDone->SetActive(false);
  title->TermsConfirmButtonFrame = termsDone;

  auto* privacyBar = LegalText("Privacy", window, {400, 80}, "プライバシーポリシー");
  privacyBar->onValueChanged.AddPersistentListener(title, &TitleScene::PrivacyRead);
  title->PrivacyScrollBar = privacyBar;
  // The privacy row greyed out until the terms are agreed.
  engine::Node* gray = Target("PrivacyGrayButton", window, {400, -340}, {400, 120});
  gray->GetComponent<engine::ui::Image>()->color = engine::Color{0.5f, 0.5f, 0.5f, 1};
  Label(gray, "同意する");
  title->PrivacyGrayButton = gray;
  // Holds both states of the privacy answer at the grey button's place, so one switch swaps the
  // grey row for the live one. The two frames inside sit at {0, 0} and swap with each other like
  // those of the terms.
  engine::Node* privacyButtons = Rect("PrivacyButtons", window, {400, -340}, {400, 120});
  privacyButtons->SetActive(false);
  title->PrivacyButtons = privacyButtons;
  engine::Node* privacyFrame = Rect("PrivacyButtonFrame", privacyButtons, {0, 0}, {400, 120});
  title->PrivacyButtonFrame = privacyFrame;
  title->PrivacyAgreeButton = Button("AgreeButton", privacyFrame, {0, 0}, "同意する", true);
  title->PrivacyAgreeButton->Event.AddPersistentListener(title, &TitleScene::PrivacyAgree);
  engine::Node* privacyDone = Rect("PrivacyConfirmButtonFrame", privacyButtons, {0, 0}, {400, 120});
  Label(privacyDone, "同意済み");
  privacyDone->SetActive(false);
  title->PrivacyConfirmButtonFrame = privacyDone;
  title->TermsAgreeButton = Button("TermsAgreeButton", window, {0, -440}, "同意して始める", true);
  // The close is added ahead of the next step, so that the terms box is gone before the tutorial
  // question opens.
  title->TermsAgreeButton->Event.AddPersistentListener(terms, kClose);
  title->TermsAgreeButton->Event.AddPersistentListener(title, &TitleScene::OpenTutorialDialog);

  DialogBox* prologue = layout::DialogFrame(
      "PrologueSkipConfirm", root, layout::DialogParts::TitleScreen({1000, 600}, false));
  title->PrologueSkipConfirm = prologue;
  // The extra node gives the text its size; a label put straight into the window would fill all
  // 1000x600 of it.
  Label(Rect("Description", WindowOf(prologue), {0, 100}, {900, 200}), "プロローグを見ますか？");
  // Each answer closes the question, then acts.
  TextButton* watch = Button("StartButton", WindowOf(prologue), {-220, -180}, "見る");
  watch->Event.AddPersistentListener(prologue, kClose);
  watch->Event.AddPersistentListener(title, &TitleScene::PrologueStart);
  TextButton* skip = Button("SkipButton", WindowOf(prologue), {220, -180}, "スキップ");
  skip->Event.AddPersistentListener(prologue, kClose);
  skip->Event.AddPersistentListener(title, &TitleScene::PrologueSkip);
  title->PrologueSkipConfirmDialog = layout::DialogFrame(
      "PrologueSkipConfirmDialog", root, layout::DialogParts::TitleScreen({1000, 600}, true));

  DialogBox* inherit = layout::DialogFrame("InheritDialog", root, layout::DialogParts::TitleScreen({1200, 800}, true));
  title->InheritDialog = inherit;
  // Both fields report to the same check, so an edit of either one has it run again. The inherit
  // button starts disabled and depends on that check to be unlocked.
  auto input = [&](const char* name, float y) {
    auto* field = Target(name, WindowOf(inherit), {0, y}, {800, 100})->AddComponent<engine::ui::InputField>();
    field->onValueChanged.AddPersistentListener(title, &TitleScene::InheritanceInputConfirmation);
    return field;
  };
  title->BackupId = input("BackupId", 150);
  title->BackupPassword = input("BackupPassword", 0);
  // The password shows as it is typed nowhere, as on the profile screen that issues it.
  title->BackupPassword->contentType = engine::ui::InputField::ContentType::Password;
  title->InheritButton = Button("InheritButton", WindowOf(inherit), {0, -250}, "引き継ぐ", true);
  title->InheritButton->Event.AddPersistentListener(title, &TitleScene::Inheritance);

  DialogBox* cache = layout::DialogFrame("CacheClearDialog", root, layout::DialogParts::TitleScreen({1200, 700}, true));
  title->CacheClearDialog = cache;
  // Unlike the prologue's answers, the two clear buttons add no close of the box; a press leaves
  // it open unless the handler closes it.
  Button("ClearButton", WindowOf(cache), {-250, -150}, "キャッシュクリア")
      ->Event.AddPersistentListener(title, &TitleScene::ClearCache);
  Button("ClearAllButton", WindowOf(cache), {250, -150}, "全てクリア")
      ->Event.AddPersistentListener(title, &TitleScene::ClearCacheAll);

  // The title's menu row, last: on top of the start button.
  Button("InheritMenuButton", ui, {-660, -480}, "引き継ぎ")->Event.AddPersistentListener(inherit, &DialogBox::Open);
  // The row steps by 440 with buttons 360 wide, which leaves gaps of 80. It is built after the
  // dialogs because two of its buttons open them directly, yet it stays below them, being inside
  // the UI node.
  Button("CacheClearMenuButton", ui, {-220, -480}, "キャッシュクリア")->Event.AddPersistentListener(cache, &DialogBox::Open);
  Button("SupportButton", ui, {220, -480}, "お問い合わせ")->Event.AddPersistentListener(title, &TitleScene::OpenSupportPage);
  Button("AnalyticsButton", ui, {660, -480}, "利用規約(解析)")->Event.AddPersistentListener(title, &TitleScene::OpenAnalytics);
}

}  // namespace

// Only files the builder under the scene's name and creates no node itself, so it has to run
// before that scene is loaded.
void TitleScene::Register() {
  engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene&) { Build(); });
}

}  // namespace kavro::scenes::title
