/*
 * Builds the node trees of the lounge screens in code and writes the timelines that drive the
 * tarot ones. Each builder registers its scene's methods, creates an inactive root, adds and wires
 * the components, and activates the root last. The timelines are written through Program, which
 * names methods as text in the form "Type/Method", so a method renamed in a scene class must be
 * renamed in its registration and here too. Screens are built when the scene manager runs the
 * registered callbacks, not at registration.
 */
#include "screens/home/lounge/lounge_layouts.h"

#include <functional>
#include <memory>
#include <string>

#include "binding/image_binder.h"
#include "binding/selector.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/timeline/director.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "scenes/story/presentation/story_layout.h"
#include "screens/advisor_window.h"
#include "screens/home/lounge/admiral_lounge_scene.h"
#include "screens/home/lounge/kavro_room_scene.h"
#include "screens/home/lounge/tarot_effect_scene.h"
#include "screens/training/training_layout_nodes.h"
#include "shell/layout_dialog.h"
#include "shell/layout_displays.h"
#include "shell/layout_groups.h"
#include "shell/layout_nodes.h"
#include "ui/timeline/operators.h"
#include "ui/timeline/programmable_track.h"

namespace kavro::scenes::home::admiral_lounge {
namespace {

using engine::Node;
using engine::media::Animator;
using programmable_timeline::core::clip::LabelClip;
using programmable_timeline::core::program::ProgrammableTrack;
using programmable_timeline::core::program::VariableDeclaration;
using programmable_timeline::core::program::VariableType;
using programmable_timeline::operators::control::IfClip;
using programmable_timeline::operators::control::JumpClip;
using programmable_timeline::operators::function::FunctionClip;
using programmable_timeline::operators::process::AssignClip;
using programmable_timeline::operators::process::CalcClip;

constexpr engine::Vector2 kScreen{1920, 1080};
// The length in seconds of a clip that marks a single moment. Neighbouring clips need at least
// this gap to stay apart: a jump at 1.38 ends at 1.43, inside a block that closes at 1.45.
constexpr double kStep = 0.05;

// Writes a programmable track: calls on one type by name, labels, jumps and blocks.
class Program {
 public:
  // Keeps a reference to the track, which must outlive this object, and gives the track a new,
  // empty variable list. A second Program on the same track would therefore drop the variables
  // declared by the first.
  Program(ProgrammableTrack& track, std::string type) : _track(track), _type(std::move(type)) {
    _track.LocalVariables = std::make_shared<std::vector<VariableDeclaration>>();
  }
  // The start value is written as text whatever the type, such as "False" or "-1".
  void Declare(VariableType type, const char* name, const char* value) {
    _track.LocalVariables->push_back({type, name, value, {}});
  }
  void Call(double at, const char* method, std::string argument = "") {
    auto clip = std::make_shared<FunctionClip>();
    // With the type "KavroRoomScene", the method "StartTarot" becomes "KavroRoomScene/StartTarot".
    clip->Function.Method = _type + "/" + method;
    // An empty argument means a call without arguments, so an empty string cannot be passed as
    // one.
    if (!argument.empty()) clip->Function.Arguments = {std::move(argument)};
    _track.AddClip(at, at + kStep, clip);
  }
  void Label(double at, const char* name) {
    auto clip = std::make_shared<LabelClip>();
    clip->Label = name;
    _track.AddClip(at, at + kStep, clip);
  }
  void Jump(double at, const char* to) {
    auto clip = std::make_shared<JumpClip>();
    // The target is a label's name, not a time, so it may stand later on the track or earlier, as
    // the paging loop needs.
    clip->JumpTo = to;
    _track.AddClip(at, at + kStep, clip);
  }
  // The clips from `from` to `to` run only while the variable equals the value.
  void If(double from, double to, const char* variable, const char* value) {
    auto clip = std::make_shared<IfClip>();
    // The left side is a bare variable name. The right side is a literal such as "True", or
    // another variable when written with a leading `$`.
    clip->Left = variable;
    clip->Right = value;
    _track.AddClip(from, to, clip);
  }
  void Assign(double at, const char* variable, const char* value) {
    auto clip = std::make_shared<AssignClip>();
    clip->Dst = variable;
    clip->Src = value;
    _track.AddClip(at, at + kStep, clip);
  }
  void Add(double at, const char* variable, const char* value) {
    auto clip = std::make_shared<CalcClip>();
    // The result goes back into the same variable: adding "1" to an index of 0 leaves 1.
    clip->Dst = variable;
    clip->Op = CalcClip::OperatorType::Add;
    clip->Src = value;
    _track.AddClip(at, at + kStep, clip);
  }

 private:
  ProgrammableTrack& _track;
  std::string _type;
};

Node* ScreenRoot(const char* name) {
  // Centred on the 1920 by 1080 screen, at (960, 540).
  Node* root = layout::Rect(name, nullptr, kScreen * 0.5f, kScreen);
  // Stays inactive until the builder has set every reference; the builder switches it on as its
  // last step.
  root->SetActive(false);
  root->AddComponent<engine::ui::Canvas>();
  return root;
}

core::binder::RawImageBinder* Picture(Node* parent, engine::Vector2 position, engine::Vector2 size) {
  Node* node = layout::Rect("Admiral", parent, position, size);
  // The picture is large and would otherwise catch taps meant for controls it overlaps.
  node->AddComponent<engine::ui::RawImage>()->raycastTarget = false;
  return node->AddComponent<core::binder::RawImageBinder>();
}

engine::ui::Text* Label(const char* name, Node* parent, engine::Vector2 position) {
  auto* text = layout::Rect(name, parent, position, {1200, 200})->AddComponent<engine::ui::Text>();
  // Text takes no taps either, as its 1200 by 200 box can reach over buttons.
  text->raycastTarget = false;
  return text;
}

// ---- the lounge --------------------------------------------------------------------------------

AdmiralLoungeScene::Window* HostWindow(Node* root) {
  auto* window = layout::AdvisorWindow(root, {.position = {-200, -280},
                                              .size = {1200, 360},
                                              .balloon = true,
                                              .textPosition = {0, -40},
                                              .textSize = engine::Vector2{1200, 200}});
  // The name hangs from the window's own node and moves with it, while the picture hangs from the
  // screen's root.
  window->AdmiralJapanName = Label("Name", window->GetNode(), {0, 120});
  window->Admiral = Picture(root, {0, 0}, {1000, 1000});
  return window;
}

Node* BuildLounge() {
  AdmiralLoungeScene::RegisterReflection();
  Node* root = ScreenRoot(AdmiralLoungeScene::kSceneName);
  auto* s = root->AddComponent<AdmiralLoungeScene>();
  training::DepartureAnimator(root, "Touch", 0.25f);
  s->MessageWindow = HostWindow(root);
  layout::Button("Favorite", root, {700, 300}, {240, 90}, s, &AdmiralLoungeScene::FavoriteDialogOpen);
  layout::Button("Tarot", root, {700, 180}, {240, 90}, s, &AdmiralLoungeScene::ChangeTarotScene);
  layout::Button("Mission", root, {700, 60}, {240, 90}, s, &AdmiralLoungeScene::ChangeScene, std::string("Mission"));
  // Opens the picture gallery, wired once the gallery is laid out.
  auto* cgMode = layout::Target("CgMode", root, {700, -60}, {240, 90})->AddComponent<engine::ui::Button>();

  // Captions are attached by looking up each button by node name, so these names must equal the
  // ones given to the buttons above.
  for (const auto& [name, caption] : {std::pair<const char*, const char*>{"Favorite", "お気に入り"},
                                      {"Tarot", "タロット"},
                                      {"Mission", "ミッション"},
                                      {"CgMode", "CGモード"}})
    layout::Caption(root->Find(name), caption);
  // Created after the buttons, so that the dialogs lie over them.
  Node* dialogs = layout::Rect("Dialogs", root, {0, 0}, kScreen);
  s->Dialogs = dialogs;
  auto* favorite = layout::Dialog(
      "FavoriteDialog", dialogs,
      {layout::Call("設定", s, &AdmiralLoungeScene::FavoriteAdmiralSettingConfirm),
       layout::Call("解除", s, &AdmiralLoungeScene::FavoriteAdmiralReleaseConfirm)});
  s->FavoriteDialog = favorite;
  // The choices are children of the dialog's node, so they show and hide with it.
  Node* choices = layout::Rect("Admirals", favorite->GetNode(), {0, 80}, {1000, 200});
  s->FavoriteSelector = choices->AddComponent<core::selector::Selector>();
  // The master admirals that can be chosen, by id.
  const int admirals[] = {1, 2, 3};
  // The three choices stand at x = -300, 0 and 300. The id is stored as text and is what a
  // selection is matched by, so it must be the admiral's id and not the position in the array.
  for (size_t i = 0; i < std::size(admirals); ++i)
    layout::Target("Admiral" + std::to_string(admirals[i]), choices, {-300.0f + 300 * i, 0}, {240, 180})
        ->AddComponent<core::selector::SelectItem>()
        ->Id = std::to_string(admirals[i]);

  // The picture gallery: the layout alone opens and closes it.
  Node* cg = layout::Rect("CgDialog", dialogs, {0, 0}, kScreen);
  s->CgDialog = cg;
  s->CgModeTitle = Label("CgModeTitle", cg, {0, 450})->GetNode();
  s->CharacterSelectList = layout::Rect("CharacterSelectList", cg, {-600, 0}, {400, 800});
  // The gallery's characters: the admirals the player knows, one row each.
  Node* characters = layout::Column("Content", s->CharacterSelectList.Get(), {0, 0}, {400, 800}, 10);
  Node* character = layout::Rect("Character", characters, {0, 0}, {400, 90});
  // The row that Repeat works from stays hidden itself; the visible rows are made from the list.
  character->SetActive(false);
  auto* item = character->AddComponent<CharacterSelectItem>();
  layout::BoundText("Name", character, {0, 0}, {400, 80}, "{*.Admiral.Name}", 28);
  // Two unlocked admirals give the rows Character[0] and Character[1]; an empty list gives none.
  layout::Repeat(characters, "User.Unlock.AllList", item);
  s->CgSelectList = layout::Rect("CgSelectList", cg, {200, 0}, {1200, 800});
  s->SelectCharacterName = Label("SelectCharacterName", cg, {200, 450})->GetNode();
  layout::OnClick(cgMode, cg, &Node::SetActive, true);
  // The button is a child of the node it hides, so it disappears together with the gallery.
  s->CgBackButton = layout::Button("CgBackButton", cg, {-850, 450}, {160, 90}, cg, &Node::SetActive, false);
  s->CgModeDialogAnimator = cg->AddComponent<Animator>();
  s->CgModeDialogAnimator->AddState(0, {"Idle", 0.1f, true});
  // Closed at first; the CgMode button opens it.
  cg->SetActive(false);
  root->SetActive(true);
  return root;
}

}  // namespace

namespace tarot {

// ---- the tarot room ----------------------------------------------------------------------------

engine::timeline::TimelineAssetPtr KavroRoomTimeline() {
  auto asset = std::make_shared<engine::timeline::TimelineAsset>("KavroRoom");
  Program p(asset->AddTrack<ProgrammableTrack>("Room"), "KavroRoomScene");
  // Has to be the first clip: it leaves the opening part before a line is shown when the visit is
  // the closing one.
  p.Call(0.0, "JumpToTarotEndWhenEndEffect");
  // The call pauses the timeline at about 0.2, so StartTarot at 0.4 is reached only after the
  // player has tapped on.
  p.Call(0.2, "ShowTarotStartText");
  p.Call(0.4, "StartTarot");
  // Stands well past StartTarot, which pauses the timeline, so an opening visit does not run into
  // this part.
  p.Label(1.0, "TarotEnd");
  p.Call(1.2, "ShowTarotEndText");
  p.Call(1.4, "EndTarot");
  return asset;
}

namespace {

Node* BuildKavroRoom() {
  KavroRoomScene::RegisterReflection();
  Node* root = ScreenRoot(KavroRoomScene::kSceneName);
  // Sits on the same node as the scene component, because KavroRoomScene finds its director with
  // GetComponent.
  root->AddComponent<engine::timeline::Director>()->SetAsset(KavroRoomTimeline());
  auto* s = root->AddComponent<KavroRoomScene>();
  s->AdmiralImage = Picture(root, {0, 0}, {1000, 1000});
  Node* windowRoot = layout::Rect("Window", root, {0, -300}, {1600, 360});
  const adv::MessageWindowLayout window = adv::BuildMessageWindow(windowRoot, 1);
  adv::PlainPanels(window);
  s->WindowManager = window.window;
  // Last: above the rest.
  layout::Button("AllScreen", root, {0, 0}, kScreen, s, &KavroRoomScene::OnClickAllScreen);
  root->SetActive(true);
  return root;
}

}  // namespace

// ---- the card effect ---------------------------------------------------------------------------

engine::timeline::TimelineAssetPtr TarotEffectTimeline() {
  auto asset = std::make_shared<engine::timeline::TimelineAsset>("TarotEffect");
  Program p(asset->AddTrack<ProgrammableTrack>("Effect"), "TarotEffectScene");
  // These names are shared as plain text with the clips below and with code that reads them
  // through the director. The track itself writes SceneNo and PulledArcanaVoiceIndex; for the
  // others it holds only start values.
  p.Declare(VariableType::Bool, "IsDrawTarotToday", "False");
  p.Declare(VariableType::Bool, "IsAllCollected", "False");
  p.Declare(VariableType::Bool, "IsGetNewCard", "False");
  p.Declare(VariableType::Int, "PulledArcanaVoiceCount", "0");
  p.Declare(VariableType::Int, "PulledArcanaVoiceIndex", "0");
  p.Declare(VariableType::Int, "SceneNo", "-1");
  p.Declare(VariableType::Int, "SelectedNo", "0");
  // Viewing: the board, a tap, the way out.
  p.If(0.0, 0.45, "IsDrawTarotToday", "True");
  // Pauses inside the viewing block, so the board stays until a tap.
  p.Call(0.1, "ClickWait");
  p.Call(0.2, "ChangeScene");
  // Skips everything up to 4.8. Without the jump, a viewing visit would run on into the pick at
  // 0.5, just after the block ends.
  p.Jump(0.3, "End");
  // The pick: the choice layer waits for a card.
  p.Call(0.5, "PlaySe", "main_SE015");
  p.Assign(0.6, "SceneNo", "0");
  // SceneNo is 0 while the choice is open and becomes 1 once the timeline moves on.
  p.Call(0.7, "SelectCardStart");
  p.Assign(0.8, "SceneNo", "1");
  // The reveal: the drawn face, upright or reversed; a tap opens the pages.
  p.Call(0.9, "SetTarotCardSprite");
  p.Call(1.0, "ClickWait");
  p.Call(1.1, "PlaySe", "main_SE016");
  // One page each pass; a tap while a page plays skips to the next one.
  p.Label(1.2, "NextDescription");
  p.Call(1.3, "ShowArcanaDescription");
  // Leaves the loop when the index has reached the count. With two pages the index is 0, 1 and
  // then 2 at this check, and 2 equals the count. ShowArcanaDescription comes before the check, so
  // it is also called once with the index equal to the count; with no pages that happens on the
  // first pass, at 0.
  p.If(1.35, 1.45, "PulledArcanaVoiceIndex", "$PulledArcanaVoiceCount");
  p.Jump(1.38, "BonusItem");
  // Starts exactly where the block above ends, so it runs on the passes that stay in the loop.
  p.Call(1.45, "PlayArcanaVoice");
  // Counts the page before the wait, so a tap that jumps back early still finds the next page.
  p.Add(1.5, "PulledArcanaVoiceIndex", "1");
  // A page has from 1.5 to 2.7 to play before the timeline stops for a tap.
  p.Call(2.7, "ClickWaitForNextDescription");
  p.Jump(2.8, "NextDescription");
  // The reward card and the host's line; then the board with the new card.
  p.Label(2.9, "BonusItem");
  // The pages are over, so a tap must no longer jump back to "NextDescription".
  p.Call(3.0, "ClearJumpLabel");
  p.Call(3.1, "SetBonusItemCardSprite");
  p.Call(3.2, "ShowItemDescription");
  p.Call(3.3, "ClickWait");
  p.Call(3.4, "SetTarotCardSprites");
  p.If(3.5, 3.65, "IsGetNewCard", "True");
  // Alone inside its block: a card the player already had is not flipped.
  p.Call(3.55, "FlipPulledTarotCard");
  // Comes 0.35 seconds after the flip call, which leaves room for the 0.25 second Flip state.
  p.Call(3.9, "SetPulledTarotCardToFrontSprite");
  p.Call(4.0, "ClickWait");
  // The completion gift.
  p.If(4.1, 4.45, "IsAllCollected", "True");
  // The gift, its text and its wait all lie inside the block, so a visit without the full set goes
  // straight on to 4.5.
  p.Call(4.15, "ShowCompleteBonusCard");
  p.Call(4.25, "ShowTarotCompleteText");
  p.Call(4.35, "ClickWait");
  p.Call(4.5, "StopSe");
  // A drawing visit leaves here. "End" comes after this call, so a viewing visit, which has
  // already called ChangeScene at 0.2, does not call it twice.
  p.Call(4.6, "ChangeScene");
  p.Label(4.8, "End");
  return asset;
}

namespace {

TarotCard* Card(const std::string& name, Node* parent, engine::Vector2 position) {
  Node* node = layout::Rect(name, parent, position, {120, 200});
  node->AddComponent<engine::ui::SpriteRenderer>();
  auto* card = node->AddComponent<TarotCard>();
  card->BackSpriteRenderer = layout::Rect("Back", node, {0, 0}, {120, 200})->AddComponent<engine::ui::SpriteRenderer>();
  auto* animator = node->AddComponent<Animator>();
  animator->AddState(0, {"Idle", 0.1f, true});
  animator->AddState(0, {"Flip", 0.25f});
  animator->AddState(0, {"Shown", 0.1f, true});
  // The "Flip" condition starts the turn. The next transition has no condition, so the card goes
  // on to Shown without a second call.
  animator->AddTransition(0, {"", "Flip", {{Animator::Condition::Mode::If, "Flip"}}});
  animator->AddTransition(0, {"Flip", "Shown", {}, true, 1});
  return card;
}

void RewardCanvas(TarotCard* card, Node* parent, engine::Vector2 position) {
  // Fills the reward fields of a card and hides the canvas until it is needed. The Front card in
  // BuildTarotEffect has no TarotCard, so its canvas is wired to the scene's own fields instead.
  Node* canvas = layout::Rect("RewardCanvas", parent, position, {400, 300});
  card->TopFrontRewardCanvas = canvas;
  auto* image = layout::Rect("RewardImage", canvas, {0, 40}, {160, 160})->AddComponent<engine::ui::Image>();
  image->raycastTarget = false;
  card->TopFrontRewardImage = image;
  card->TopFrontRewardText = Label("RewardText", canvas, {0, -100});
  canvas->SetActive(false);
}

Node* BuildTarotEffect() {
  TarotEffectScene::RegisterReflection();
  Node* root = ScreenRoot(TarotEffectScene::kSceneName);
  auto* director = root->AddComponent<engine::timeline::Director>();
  // The asset is in place before the root is activated at the end of the builder.
  director->SetAsset(TarotEffectTimeline());
  auto* s = root->AddComponent<TarotEffectScene>();
  s->PlayableDirector = director;
  s->AdmiralImage = Picture(root, {-600, 0}, {900, 900});
  // The host stands there from the start; the pages change her face.
  s->AdmiralImage->AssetName = "kvr1A01Z+kvr1H01Za";

  Node* board = layout::Rect("Board", root, {300, 200}, {1200, 500});
  s->CardListTransform = board;
  // Two rows of eleven. Card 0 stands at (-550, 120) and card 10 at (450, 120); card 11 begins the
  // lower row at (-550, -120) and card 21 ends it at (450, -120). The creation order is the card
  // number.
  for (int i = 0; i < kBoardCards; ++i)
    Card("Card" + std::to_string(i), board, {-550.0f + 100 * (i % 11), i < 11 ? 120.0f : -120.0f});

  Node* front = layout::Rect("Front", root, {300, 0}, {400, 660});
  s->TopFrontTarotCard = front->AddComponent<engine::ui::SpriteRenderer>();
  Node* canvas = layout::Rect("RewardCanvas", front, {0, 0}, {400, 300});
  s->TopFrontRewardCanvas = canvas;
  s->TopFrontRewardImage = layout::Rect("RewardImage", canvas, {0, 40}, {160, 160})->AddComponent<engine::ui::Image>();
  s->TopFrontRewardText = Label("RewardText", canvas, {0, -100});
  canvas->SetActive(false);

  Node* complete = layout::Rect("CompleteBonusCard", root, {700, 0}, {400, 660});
  auto* bonus = complete->AddComponent<TarotCard>();
  RewardCanvas(bonus, complete, {0, 0});
  s->CompleteBonusCard = bonus;

  s->Description = Label("Description", root, {0, -400});
  s->TapToOpenCardText = Label("TapToOpenCard", root, {300, -300});
  s->TapToOpenCardText->text = "カードをタップしてください";

  // The pick's face-down cards, then the full-screen button over everything.
  Node* choice = layout::Rect("Scene0", root, {0, 0}, kScreen);
  // Each lies face down: it shows the cards' back.
  for (int i = 0; i < kChoiceCards; ++i)
    layout::Button("Card" + std::to_string(i), choice, {-400.0f + 400 * i, 0}, {300, 500}, s,
                   &TarotEffectScene::SelectCardEnd, static_cast<int32_t>(i))
        ->AddComponent<core::binder::ImageBinder>()
        ->AssetPath = "AdmiralLounge/Arcana/Back.png";
  // The cards stand at x = -400, 0 and 400, and each passes its own position, 0 to 2, to
  // SelectCardEnd.
  choice->SetActive(false);
  s->Scene0Transform = choice;
  Node* all = layout::Button("AllScreen", root, {0, 0}, kScreen, s, &TarotEffectScene::OnAllScreenTap);
  // Must start hidden: it is built last and covers the screen, so while active it would take the
  // taps meant for the three cards.
  all->SetActive(false);
  s->AllScreenTransform = all;
  root->SetActive(true);
  return root;
}

}  // namespace

}  // namespace tarot

// Stores a builder under each scene name. The name is the one used to open the scene, such as
// "TarotEffect" in KavroRoomScene::StartTarot.
void RegisterLoungeScenes() {
  engine::SceneManager::RegisterScene(AdmiralLoungeScene::kSceneName, [](engine::Scene&) { BuildLounge(); });
  engine::SceneManager::RegisterScene(tarot::KavroRoomScene::kSceneName, [](engine::Scene&) { tarot::BuildKavroRoom(); });
  engine::SceneManager::RegisterScene(tarot::TarotEffectScene::kSceneName,
                                      [](engine::Scene&) { tarot::BuildTarotEffect(); });
}

}  // namespace kavro::scenes::home::admiral_lounge
