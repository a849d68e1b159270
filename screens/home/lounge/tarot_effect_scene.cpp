/*
 * Draws or shows tarot cards in step with a timeline: loading decides the card and prepares its
 * pictures, and the timeline then calls back by name into the methods registered in
 * RegisterReflection. Control passes both ways, since methods here pause, resume or jump the
 * director, while timeline variables such as PulledArcanaVoiceIndex tell them which page is
 * current. JumpLabelName decides what a screen tap does. IsDrawTarotToday true means a viewing
 * visit, which leaves the pulled card's sprites unloaded unless a draw was tried and failed.
 * Loaded sprites stay in the scene's fields and on the board's renderers until ReleaseAsync gives
 * them back.
 */
#include "screens/home/lounge/tarot_effect_scene.h"

#include <algorithm>

#include "api/data_manager.h"
#include "api/error_handling.h"
#include "data/master/reward.h"
#include "engine/core/quaternion.h"
#include "engine/platform/random.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/addressables_util.h"
#include "framework/analytics.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/scene_data.h"
#include "framework/scene_state.h"
#include "framework/sound_manager.h"
#include "google/protobuf/empty.msg.h"
#include "kavro/types/rpc.msg.h"
#include "screens/home/lounge/host_voice.h"
#include "screens/home/lounge/lounge_lines.h"
#include "shell/screen_skeleton.h"
#include "shell/menu.h"
#include "ui/timeline/director_extensions.h"

namespace kavro::scenes::home::admiral_lounge::tarot {
namespace {

namespace user = api::types::user;
namespace master = api::types::master;
using addressable::AddressablesUtil;
using programmable_timeline::core::extensions::PlayableDirectorExtensions;
using programmable_timeline::core::program::VariableValue;

// Picture used for the host's fixed lines, which have no page of their own to name a face.
constexpr const char* kHostPicture = "kvr1A01Z+kvr1H01Za";

// Reads the user data afresh on each call, so two calls around a draw can differ. Missing data
// gives an empty list, the same result as having no cards.
std::vector<int32_t> CollectedNumbers() {
  std::vector<int32_t> out;
  auto all = api::DataManager::User();
  auto tarot = all ? all->Tarot() : nullptr;
  if (!tarot) return out;
  for (const auto& card : tarot->MatchMajorArcana())
    if (card) out.push_back(card->No());
  return out;
}

// Returns the first row with this number, or null when the table or the row is missing. The number
// -1 is also looked up here: its row carries the reward for completing the collection.
std::shared_ptr<master::MajorArcana> ArcanaRow(int32_t number) {
  auto all = api::DataManager::Master();
  auto table = all ? all->Tarot() : nullptr;
  if (!table) return nullptr;
  for (const auto& row : table->Items())
    if (row && row->No() == number) return row;
  return nullptr;
}

// Only the first reward is used by the effect; further entries in the list are ignored, and an
// empty list gives null.
std::shared_ptr<api::types::Reward> FirstOf(const std::vector<std::shared_ptr<api::types::Reward>>& rewards) {
  return rewards.empty() ? nullptr : rewards.front();
}

// A null item still gives an address, the bare "UI/Icon.png", so callers can load without a check.
std::string IconAddress(const std::shared_ptr<const master::Item>& item) {
  return (item ? item->ImageId() : std::string()) + "UI/Icon.png";
}

// A variable holding another type reads as 0. For SelectCardEnd that means scene 0, and for the
// page methods it means the first page.
int32_t IntOf(const VariableValue& v) {
  const auto* i = std::get_if<std::int32_t>(&v);
  return i ? *i : 0;
}

void Show(const engine::Ref<engine::Node>& node, bool shown) {
  if (engine::Node* n = node.Get()) n->SetActive(shown);
}

}  // namespace

std::string ArcanaAddress(int32_t number) { return "AdmiralLounge/Arcana/" + std::to_string(number) + ".png"; }
std::string RewardCardAddress(int32_t number) {
  return "AdmiralLounge/Reward/TarotBG" + std::to_string(number) + ".png";
}
// Number 3, Reverse and the name "a" give "TarotVoice/3/Reverse/a.wav". Any position other than
// Reverse falls into the Upright folder.
std::string ArcanaVoiceAddress(int32_t number, user::TarotPosition position, const std::string& name) {
  return "TarotVoice/" + std::to_string(number) + "/" + (position == user::TarotPosition::Reverse ? "Reverse" : "Upright") +
         "/" + name + ".wav";
}

// ---- one card --------------------------------------------------------------------------------

engine::media::Animator* TarotCard::Animator() {
  // Looked up on first use and kept. If the component is missing the reference stays empty, so the
  // next call searches again and callers must accept null.
  if (!_animator) _animator = GetComponent<engine::media::Animator>();
  return _animator.Get();
}

engine::ui::SpriteRenderer* TarotCard::FrontSpriteRenderer() {
  if (!_frontSpriteRenderer) _frontSpriteRenderer = GetComponent<engine::ui::SpriteRenderer>();
  return _frontSpriteRenderer.Get();
}

void TarotCard::Flip() {
  if (auto* animator = Animator()) animator->SetTrigger("Flip");
}

// The card borrows the sprite: the scene keeps it in BonusItemSprite and releases it there, so
// nothing is released on the card's side.
void TarotCard::SetBonusItem(const engine::media::SpritePtr& bonusItem, const std::string& itemName, int32_t count) {
  if (auto* image = TopFrontRewardImage.Get()) image->sprite = bonusItem;
  if (auto* text = TopFrontRewardText.Get()) text->text = itemName + " × " + std::to_string(count);
}

void TarotCard::OnDestroy() {
  _animator.Reset();
  _frontSpriteRenderer.Reset();
}

// ---- the screen ------------------------------------------------------------------------------

void TarotEffectScene::RegisterReflection() {
  // The static initialiser runs once per process, so LoadAsync can call this on every visit
  // without registering the methods twice.
  static const bool once = [] {
    using S = TarotEffectScene;
    // The strings are the names the timeline calls and are independent of the C++ names. Renaming
    // a method here leaves them as they are; changing a string breaks the callers that use it.
    engine::reflect::Register<S>("TarotEffectScene")
        .Base<core::SceneBehaviour>()
        .Method("SelectCardStart", &S::SelectCardStart)
        .Method("ClickWait", &S::ClickWait)
        .Method("ClickWaitForNextDescription", &S::ClickWaitForNextDescription)
        .Method("ClearJumpLabel", &S::ClearJumpLabel)
        // The timeline holds until the board is filled.
        .Method("SetTarotCardSprites", &S::SetTarotCardSpritesHeld)
        .Method("FlipPulledTarotCard", &S::FlipPulledTarotCard)
        .Method("SetPulledTarotCardToFrontSprite", &S::SetPulledTarotCardToFrontSprite)
        .Method("SetTarotCardSprite", &S::SetTarotCardSprite)
        .Method("SetBonusItemCardSprite", &S::SetBonusItemCardSprite)
        .Method("ShowCompleteBonusCard", &S::ShowCompleteBonusCard)
        .Method("ShowArcanaDescription", &S::ShowArcanaDescription)
        .Method("PlayArcanaVoice", &S::PlayArcanaVoice)
        .Method("ShowItemDescription", &S::ShowItemDescription)
        .Method("ShowTarotCompleteText", &S::ShowTarotCompleteText)
        .Method("PlaySe", &S::PlaySe)
        .Method("StopSe", &S::StopSe)
        .Method("ChangeAdmiralFace", &S::ChangeAdmiralFace)
        .Method("ChangeScene", &S::ChangeScene)
        .Method("SelectCardEnd", &S::SelectCardEnd)
        .Method("OnAllScreenTap", &S::OnAllScreenTap);
    return true;
  }();
  (void)once;
}

// A child that is inactive or has no TarotCard takes up no index. With children 0, 1 and 2 and
// child 1 inactive, child 2 becomes card 1, so hiding a child renumbers those after it.
std::vector<TarotCard*> TarotEffectScene::TarotCardItems() const {
  std::vector<TarotCard*> out;
  engine::Node* board = CardListTransform.Get();
  if (!board) return out;
  for (int i = 0; i < board->ChildCount(); ++i) {
    engine::Node* child = board->GetChild(i);
    if (!child->ActiveSelf()) continue;
    if (auto* card = child->GetComponent<TarotCard>()) out.push_back(card);
  }
  return out;
}

// Numbers outside the board, including the -1 of a failed draw, give null. The list is rebuilt on
// each call, so the result follows the children active at that moment.
TarotCard* TarotEffectScene::BoardCard(int32_t number) const {
  auto cards = TarotCardItems();
  return number >= 0 && static_cast<size_t>(number) < cards.size() ? cards[static_cast<size_t>(number)] : nullptr;
}

// Filling and releasing the board both walk this list. They cover the same cards as long as
// AlreadyPulledTarot, IsGetNewCard and PulledTarotCardIndex do not change in between.
std::vector<int32_t> TarotEffectScene::BoardNumbers() const {
  std::vector<int32_t> out;
  for (int32_t n : AlreadyPulledTarot)
    if (!(IsGetNewCard && n == PulledTarotCardIndex)) out.push_back(n);
  return out;
}

// The address is taken by value so that the coroutine owns it. A reference to the temporary built
// by a caller could dangle once the load suspends.
engine::Task<TarotEffectScene::SpritePtr> TarotEffectScene::LoadSprite(std::string address) {
  co_return co_await AddressablesUtil::LoadAsset<engine::media::Sprite>(std::move(address));
}

// Clearing the reference makes a second call do nothing, so one field is not given back twice.
void TarotEffectScene::Release(SpritePtr& sprite) {
  if (!sprite) return;
  AddressablesUtil::ReleaseAsset(sprite);
  sprite = nullptr;
}

engine::Task<void> TarotEffectScene::InitializeAsync() {
  co_await SceneBehaviour::InitializeAsync();
  co_await SyncWithProgress(*this, 10, 20, 30);
  co_await game::Menu::SetEnableOnShell(false, false, false);
}

engine::Task<void> TarotEffectScene::LoadAsync(core::SceneState& state) {
  // Registration has to precede Play at the end of this method, because the timeline finds its
  // methods by these names.
  RegisterReflection();
  co_await SceneBehaviour::LoadAsync(state);
  auto clip = co_await SceneBehaviour::LoadBgmAudioClip("M55", true);
  core::SoundManager::PlayBGM(clip, 0, true, 0, -1, 1, 1);
  co_await Process(40);
  const core::SceneData* data = state.Data.get();
  // Missing scene data or a missing entry counts as false, so the visit starts with a draw.
  IsDrawTarotToday = data && data->GetBool("IsDrawTarotToday", false);
  if (!IsDrawTarotToday) {
    co_await DecidePulledTarotCard();
    // A failed draw goes on as a viewing visit.
    if (PulledTarotCardIndex < 0) IsDrawTarotToday = true;
  }
  // Set after the draw attempt, so a failed draw reaches the timeline as true and it takes the
  // viewing path.
  PlayableDirectorExtensions::Set(PlayableDirector.Get(), "IsDrawTarotToday", IsDrawTarotToday);
  if (auto* hint = TapToOpenCardText.Get()) hint->GetNode()->SetActive(!IsDrawTarotToday);
  if (IsDrawTarotToday) {
    // Read here because a viewing visit without a draw attempt has not filled the list yet.
    AlreadyPulledTarot = CollectedNumbers();
    IsGetNewCard = false;
    PlayableDirectorExtensions::Set(PlayableDirector.Get(), "IsAllCollected", false);
    // The director is not playing yet, so a plain await is enough. The timeline's own call goes
    // through SetTarotCardSpritesHeld, which has to pause it.
    co_await SetTarotCardSprites();
  }
  co_await Process(90);
  // Play comes last: the timeline reads the variables and sprites prepared above.
  if (auto* director = PlayableDirector.Get()) director->Play();
}

engine::Task<void> TarotEffectScene::DecidePulledTarotCard() {
  // Taken before the request. A list read afterwards could already hold the drawn card, and
  // IsGetNewCard would then come out false for a new one.
  AlreadyPulledTarot = CollectedNumbers();
  // Marks "no card" until the response arrives. The field's default of 0 is a valid board number,
  // so LoadAsync could not recognise a failed request without this.
  PulledTarotCardIndex = -1;
  api::DataManager::BatchFunction call = [](api::Api::ApiClient& c) {
    wkt::Empty e;
    return api::Api::ApiClient::BatchCalls{c.ActionDrawTarotAsync(e)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  if (!result) co_return;
  auto response = result->User() ? result->User()->UserApiResponse() : nullptr;
  auto status = response ? response->TarotDrawStatus() : nullptr;
  if (!status) status = std::make_shared<user::TarotDrawStatus>();
  PulledTarotCardPosition = status->Status();
  PulledTarotCardIndex = status->No();
  core::Analytics::Tarot(*status);
  // A negative number in the response is reported as an error and left in the field, so LoadAsync
  // falls back to viewing.
  if (PulledTarotCardIndex < 0) {
    co_await api::ErrorHandling::Call(api::ErrorHandling::Type::UnexpectedError, -1);
    co_return;
  }
  const bool reversed = PulledTarotCardPosition == user::TarotPosition::Reverse;

  // The faces are loaded together rather than one after another. ReleaseAsync gives them back
  // through TarotCardSprites, separately from the sprites SetTarotCardSprites loads for the board.
  std::vector<engine::Task<SpritePtr>> faces;
  for (int32_t n : CollectedNumbers()) faces.push_back(LoadSprite(ArcanaAddress(n)));
  TarotCardSprites = co_await engine::WhenAll(std::move(faces));

  auto row = ArcanaRow(PulledTarotCardIndex);
  // Cleared first, so a card without a master row ends up with a page count of 0 rather than with
  // earlier pages.
  PulledArcanaVoice.clear();
  std::shared_ptr<api::types::Reward> reward;
  if (row) {
    PulledArcanaVoice = reversed ? row->ReverseVoice() : row->UprightVoice();
    reward = FirstOf(reversed ? row->ReverseReward() : row->UprightReward());
  }

  if (status->IsCompleted()) {
    // The completion reward is taken from the upright list of row -1, whichever way the drawn card
    // lies.
    auto completion = ArcanaRow(-1);
    auto bonus = completion ? FirstOf(completion->UprightReward()) : nullptr;
    if (bonus) {
      auto item = api::types::RewardItem(*bonus);
      BonusItemSprite = co_await LoadSprite(IconAddress(item));
      if (auto* card = CompleteBonusCard.Get())
        card->SetBonusItem(BonusItemSprite, item ? item->Name() : std::string(), bonus->Count());
    }
  }

  PulledTarotCardSprite = co_await LoadSprite(ArcanaAddress(PulledTarotCardIndex));
  BonusItemCardBGSprite = co_await LoadSprite(RewardCardAddress(PulledTarotCardIndex));
  auto rewardItem = reward ? api::types::RewardItem(*reward) : nullptr;
  BonusItemCardSprite = co_await LoadSprite(IconAddress(rewardItem));
  // An item named "Coin" with count 3 gives "Coin × 3". Without a reward only the " × " remains.
  BonusItemCardName = reward ? (rewardItem ? rewardItem->Name() : std::string()) + " × " + std::to_string(reward->Count())
                             : std::string(" × ");

  // Both reward canvases start hidden; SetBonusItemCardSprite and ShowCompleteBonusCard reveal
  // them when the timeline gets there.
  Show(TopFrontRewardCanvas, false);
  if (auto* card = CompleteBonusCard.Get()) Show(card->TopFrontRewardCanvas, false);

  auto* director = PlayableDirector.Get();
  // OnAllScreenTapAsync compares these two to choose between the next page and the reward, so they
  // must describe the same card. This class writes the index only here.
  PlayableDirectorExtensions::Set(director, "PulledArcanaVoiceCount", static_cast<int32_t>(PulledArcanaVoice.size()));
  PlayableDirectorExtensions::Set(director, "PulledArcanaVoiceIndex", int32_t{0});
  if (auto* text = Description.Get()) text->text.clear();

  // With {0, 3} collected before the draw, pulling 5 is new and pulling 3 is a repeat.
  IsGetNewCard = std::find(AlreadyPulledTarot.begin(), AlreadyPulledTarot.end(), PulledTarotCardIndex) ==
                 AlreadyPulledTarot.end();
  PlayableDirectorExtensions::Set(director, "IsGetNewCard", IsGetNewCard);
  PlayableDirectorExtensions::Set(director, "IsAllCollected", status->IsCompleted());
}

engine::Task<void> TarotEffectScene::SetTarotCardSprites() {
  for (int32_t n : BoardNumbers()) {
    auto sprite = co_await LoadSprite(ArcanaAddress(n));
    // Looked up after the await, so no raw card pointer is held while the load is suspended.
    TarotCard* card = BoardCard(n);
    engine::ui::SpriteRenderer* renderer = card ? card->FrontSpriteRenderer() : nullptr;
    if (!renderer) {
      // ReleaseAsync finds board sprites through their renderers, so a sprite with no renderer has
      // to be given back at once.
      Release(sprite);
      continue;
    }
    renderer->sprite = sprite;
  }
}

// The timeline gets a plain void method; the coroutine runs on by itself and does the pausing.
void TarotEffectScene::SetTarotCardSpritesHeld() { engine::Forget(HoldWhileBoardFills()); }

engine::Task<void> TarotEffectScene::HoldWhileBoardFills() {
  // The copy lives in the coroutine, so the same director that was paused is resumed even if the
  // field changes during the load.
  engine::Ref<engine::timeline::Director> director = PlayableDirector;
  if (director) director->Pause();
  co_await SetTarotCardSprites();
  if (director) director->Resume();
}

// ---- the card choice and the waits --------------------------------------------------------------

void TarotEffectScene::SelectCardStart() {
  // The director stays paused until SelectCardEnd resumes it. The two nodes are set the opposite
  // way round from ClickWait.
  if (auto* director = PlayableDirector.Get()) director->Pause();
  Show(AllScreenTransform, false);
  Show(Scene0Transform, true);
  PlayChooseACardVoice();
}

void TarotEffectScene::SelectCardEnd(int32_t selectedNo) {
  auto* director = PlayableDirector.Get();
  // Picks are accepted only while SceneNo is 0, so a late one cannot overwrite SelectedNo or
  // resume a later pause.
  if (IntOf(PlayableDirectorExtensions::Get(director, "SceneNo")) != 0) return;
  // Stored before resuming, so the timeline finds the pick when it moves on. The pick does not
  // change which card was drawn; that was settled during loading.
  PlayableDirectorExtensions::Set(director, "SelectedNo", selectedNo);
  if (director) director->Resume();
  Show(Scene0Transform, false);
  Show(AllScreenTransform, false);
}

// Holds the timeline until a tap reaches OnAllScreenTapAsync, which resumes it.
void TarotEffectScene::ClickWait() {
  if (auto* director = PlayableDirector.Get()) director->Pause();
  Show(AllScreenTransform, true);
  Show(Scene0Transform, false);
}

void TarotEffectScene::ClickWaitForNextDescription() { ClickWait(); }

// With the label empty, the next tap resumes the timeline instead of turning a page.
void TarotEffectScene::ClearJumpLabel() { JumpLabelName.clear(); }

// ---- the reveal ------------------------------------------------------------------------------

void TarotEffectScene::SetTarotCardSprite() {
  auto* front = TopFrontTarotCard.Get();
  if (!front) return;
  front->sprite = PulledTarotCardSprite;
  // A reversed card uses the same picture turned by 180 degrees. Upright sets 0 explicitly, so an
  // earlier turn does not remain.
  const float angle = PulledTarotCardPosition == user::TarotPosition::Reverse ? 180.0f : 0.0f;
  front->GetNode()->SetLocalRotation(engine::Quaternion::Euler(0, 0, angle));
}

void TarotEffectScene::FlipPulledTarotCard() {
  TarotCard* card = BoardCard(PulledTarotCardIndex);
  if (!card) return;
  // The pulled face goes on the back renderer before the trigger, so it is in place when the flip
  // starts.
  if (auto* back = card->BackSpriteRenderer.Get()) back->sprite = PulledTarotCardSprite;
  card->Flip();
}

void TarotEffectScene::SetPulledTarotCardToFrontSprite() {
  // On a visit without a draw attempt PulledTarotCardIndex is still 0, which would otherwise match
  // board card 0 and give it an empty sprite.
  if (IsDrawTarotToday) return;
  TarotCard* card = BoardCard(PulledTarotCardIndex);
  if (!card) return;
  if (auto* front = card->FrontSpriteRenderer()) front->sprite = PulledTarotCardSprite;
  // Disabled before the rotation is reset, since a running animator could write its own pose over
  // it.
  if (auto* animator = card->Animator()) animator->SetEnabled(false);
  card->GetNode()->SetLocalRotation(engine::Quaternion::Identity());
}

void TarotEffectScene::SetBonusItemCardSprite() {
  if (auto* front = TopFrontTarotCard.Get()) front->sprite = BonusItemCardBGSprite;
  if (auto* text = TopFrontRewardText.Get()) text->text = BonusItemCardName;
  if (auto* image = TopFrontRewardImage.Get()) image->sprite = BonusItemCardSprite;
  Show(TopFrontRewardCanvas, true);
}

void TarotEffectScene::ShowCompleteBonusCard() {
  if (auto* card = CompleteBonusCard.Get()) Show(card->TopFrontRewardCanvas, true);
}

// ---- the pages -------------------------------------------------------------------------------

void TarotEffectScene::ShowArcanaDescription() {
  const int32_t i = IntOf(PlayableDirectorExtensions::Get(PlayableDirector.Get(), "PulledArcanaVoiceIndex"));
  // With three pages, indices 0 to 2 show text and 3 ends the pages. Clearing the label there
  // returns taps to their plain resume.
  if (i < 0 || static_cast<size_t>(i) >= PulledArcanaVoice.size()) {
    JumpLabelName.clear();
    return;
  }
  JumpLabelName = "NextDescription";
  Show(AllScreenTransform, true);
  Show(Scene0Transform, false);
  const auto& page = PulledArcanaVoice[static_cast<size_t>(i)];
  // A missing page blanks the text, so the previous page's words do not stay on screen.
  if (auto* text = Description.Get()) text->text = page ? page->Text() : std::string();
  // An empty face keeps the picture.
  if (page) ChangeAdmiralFace(page->Face());
}

void TarotEffectScene::PlayArcanaVoice() {
  // Reads the same index as ShowArcanaDescription, so voice and text belong to the same page as
  // long as the index does not move between the two calls. A missing page plays nothing.
  const int32_t i = IntOf(PlayableDirectorExtensions::Get(PlayableDirector.Get(), "PulledArcanaVoiceIndex"));
  if (i < 0 || static_cast<size_t>(i) >= PulledArcanaVoice.size() || !PulledArcanaVoice[static_cast<size_t>(i)]) return;
  PlayHostVoice(ArcanaVoiceAddress(PulledTarotCardIndex, PulledTarotCardPosition,
                                   PulledArcanaVoice[static_cast<size_t>(i)]->Name()));
}

// ---- the host's lines ------------------------------------------------------------------------

void TarotEffectScene::ShowItemDescription() {
  // One random number picks both the text and the recording, so they match: 1 goes with
  // "BonusItem01.wav".
  const int r = engine::platform::Random::Range(1, 3);
  if (auto* text = Description.Get()) text->text = ItemDescriptionLine(r);
  ChangeAdmiralFace(kHostPicture);
  PlayBonusItemVoice(r);
}

void TarotEffectScene::ShowTarotCompleteText() {
  if (auto* text = Description.Get()) text->text = TarotCompleteLine();
  ChangeAdmiralFace(kHostPicture);
  PlayTarotCompleteVoice();
}

void TarotEffectScene::ChangeAdmiralFace(std::string assetName) {
  if (assetName.empty()) return;
  if (auto* image = AdmiralImage.Get()) {
    image->AssetName = std::move(assetName);
    image->SetDirty(true);
  }
}

void TarotEffectScene::PlayChooseACardVoice() { PlayHostVoice("TarotVoice/Other/ChooseACard.wav"); }
void TarotEffectScene::PlayBonusItemVoice(int index) {
  // The fixed "0" gives two-digit names for single-digit indices only.
  PlayHostVoice("TarotVoice/Other/BonusItem0" + std::to_string(index) + ".wav");
}
void TarotEffectScene::PlayTarotCompleteVoice() { PlayHostVoice("TarotVoice/Other/TarotComplete.wav"); }

void TarotEffectScene::PlaySe(std::string seType) {
  engine::Forget(core::SoundManager::PlaySystemSE("SE/" + seType + ".wav"));
}

void TarotEffectScene::StopSe() { core::SoundManager::StopSystemSEs(); }

// ---- taps and the way out ----------------------------------------------------------------------

void TarotEffectScene::OnAllScreenTap() { engine::Forget(OnAllScreenTapAsync()); }

engine::Task<void> TarotEffectScene::OnAllScreenTapAsync() {
  engine::Ref<engine::timeline::Director> director = PlayableDirector;
  // Without the page label a tap ends a plain wait: the sound call is awaited, the director
  // resumes and both nodes are hidden again.
  if (JumpLabelName != "NextDescription") {
    co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav");
    if (director) director->Resume();
    Show(AllScreenTransform, false);
    Show(Scene0Transform, false);
    co_return;
  }
  // A tap while a page is still running cuts it short by jumping. With a count of 3, index 2 jumps
  // to "NextDescription" and index 3 to "BonusItem".
  if (director && director->IsPlaying()) {
    const int32_t index = IntOf(PlayableDirectorExtensions::Get(director.Get(), "PulledArcanaVoiceIndex"));
    const int32_t count = IntOf(PlayableDirectorExtensions::Get(director.Get(), "PulledArcanaVoiceCount"));
    PlayableDirectorExtensions::Jump(director.Get(), index < count ? "NextDescription" : "BonusItem");
    co_return;
  }
  // The timeline is paused on a page, so the tap just lets it continue. The nodes are left alone,
  // which keeps them as ShowArcanaDescription set them.
  co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav");
  if (director) director->Resume();
}

void TarotEffectScene::ChangeScene() { engine::Forget(ChangeSceneAsync()); }

engine::Task<void> TarotEffectScene::ChangeSceneAsync() {
  // The lock is held until this coroutine ends. A second call in that time gets none and leaves,
  // so one scene change is started.
  auto lock = _gate.Take();
  if (!lock) co_return;
  // A failed draw also takes this way back, because LoadAsync set the flag; it therefore does not
  // report IsTarotEnd to the next scene.
  if (IsDrawTarotToday) {
    co_await core::GameManager::BackScene(std::shared_ptr<core::SceneData>(), core::GameManager::LoadingType::Fast);
    co_return;
  }
  auto data = std::make_shared<core::SceneData>();
  data->Set("IsTarotEnd", true);
  co_await core::GameManager::ChangeScene("KavroRoom", data, core::GameManager::LoadingType::Fast, false);
}

engine::Task<void> TarotEffectScene::ReleaseAsync() {
  // A newly drawn card is not in this list. Its board renderer shares PulledTarotCardSprite, which
  // is released through the field below.
  for (int32_t n : BoardNumbers()) {
    TarotCard* card = BoardCard(n);
    engine::ui::SpriteRenderer* renderer = card ? card->FrontSpriteRenderer() : nullptr;
    if (renderer && renderer->sprite) {
      AddressablesUtil::ReleaseAsset(renderer->sprite);
      renderer->sprite = nullptr;
    }
  }
  for (auto& sprite : TarotCardSprites) Release(sprite);
  TarotCardSprites.clear();
  Release(PulledTarotCardSprite);
  Release(BonusItemSprite);
  Release(BonusItemCardBGSprite);
  Release(BonusItemCardSprite);
  // The base class goes last, because the steps above still need the board's nodes and renderers.
  co_await SceneBehaviour::ReleaseAsync();
}

}  // namespace kavro::scenes::home::admiral_lounge::tarot
