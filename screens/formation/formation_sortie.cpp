// The deck rules, saving the deck, the decide button (save, then the battle or its story) and
// making a deck the active one.
#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/core/color.h"
#include "engine/reflect/registry.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "framework/sound_manager.h"
#include "kavro/types/master.msg.h"
#include "screens/formation/formation_scene.h"

namespace kavro::scenes::formation::formation {

using core::binding::DataBinding;

namespace {

// Without a user or profile the limit is 0, so any deck with a positive cost counts as over it.
int32_t CostLimit() {
  auto user = api::DataManager::User();
  return user && user->Profile() ? user->Profile()->Cost() : 0;
}

}  // namespace

// Returns the reason for a refusal, or an empty string when the deck passes. Before a battle the
// deck must merely not be empty. In plain editing a deck that cannot sortie is still accepted as
// long as another stored deck can, so the player is never left without a usable one.
std::string FormationScene::GetMessageAvailableDeck(UserDeck& deck) {
  if (IsBattleStart) {
    if (deck.IsEmpty()) return "ユニットが編成されていません";
  } else if (!deck.CanSortie()) {
    // The decks as stored now: a save earlier in this visit counts.
    bool another = false;
    auto user = api::DataManager::User();
    if (user && user->Decks())
      for (const auto& other : user->Decks()->Items())
        if (other && other->DeckNo() != deck.DeckNo() && other->CanSortie()) another = true;
    if (!another) return "出撃可能な編成が無くなるため保存することが出来ません";
  }
  bool lonelyBattleark = false, lonelyAdmiral = false;
  const auto admirals = deck.Admirals(), battlearks = deck.Battlearks();
  // The flags gather over all slots and name what is present, while the messages name what is
  // missing. Admiral 0 with battleark 5 in one slot sets `lonelyBattleark` and reports a missing
  // admiral; a second slot with the opposite gap gives the combined message.
  for (int i = 0; i < UserDeck::kSlotCount; ++i) {
    lonelyBattleark |= admirals[i] == 0 && battlearks[i] > 0;
    lonelyAdmiral |= admirals[i] >= 1 && battlearks[i] == 0;
  }
  if (lonelyBattleark && lonelyAdmiral) return "アドミラル・バトルアークが編成されていません";
  if (lonelyBattleark) return "アドミラルが編成されていません";
  if (lonelyAdmiral) return "バトルアークが編成されていません";
  return "";
}

bool FormationScene::IsValidDeck(UserDeck& deck) {
  const std::string message = GetMessageAvailableDeck(deck);
  if (message.empty()) return true;
  MessageBox(message, {core::MakeButton("OK")});
  return false;
}

// A cost equal to the limit passes: with a limit of 100, 100 is accepted and 101 opens the cost
// dialog. The check shows that dialog itself, so callers only have to stop.
bool FormationScene::IsOverDeckCost(UserDeck& deck) {
  if (deck.Cost() <= CostLimit()) return false;
  DataBinding::Notify("Deck.CostView");
  if (CostLack) CostLack->Open();
  return true;
}

// Both rule checks run on the position-ordered copy, and the screen's state changes only after the
// server call succeeds. A refusal or failed call leaves `Deck` and the drag order as they were.
engine::Task<bool> FormationScene::TrySaveDeckAsync() {
  auto d = SortedDeck();
  if (!IsValidDeck(*d)) co_return false;
  if (IsOverDeckCost(*d)) co_return false;
  auto sent = std::make_shared<UserDeck>(*d);
  api::DataManager::BatchFunction call = [sent](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.SetUserDeckAsync(*sent)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  if (!result) co_return false;
  IsDecision = true;
  // From here the slots themselves are in position order, so the card positions used to build this
  // deck no longer apply to it.
  Deck = d;
  SetSupport();
  co_return true;
}

// An open edit is decided first so that the save includes it. If the save is then refused, the
// decided pair stays in `Deck`.
engine::Task<bool> FormationScene::TryEndEditDeckAsync() {
  auto lock = TakeAction();
  if (!lock) co_return false;
  if (IsSelectedUnitEdited()) {
    const bool decided = co_await TryDecideUnitAsync();
    if (!decided) co_return false;
  }
  co_return co_await TrySaveDeckAsync();
}

void FormationScene::Ok() { engine::Forget(OkAsync()); }

// The lock is held in a local for the whole save and scene change, so a second press meanwhile
// does nothing.
engine::Task<void> FormationScene::OkAsync() {
  auto lock = TakeAction();
  if (!lock) co_return;
  const bool saved = co_await TrySaveDeckAsync();
  if (!saved) co_return;
  if (IsBattleStart) {
    if (auto* shell = core::GameManager::GameScene()) co_await shell->OnLoadStart();
    auto data = std::make_shared<core::SceneData>();
    // A battle without story goes directly to the battle scene. The other types go to the story
    // scene first, which receives the same four battle values along with the script.
    if (Type == StageStoryType::BattleOnly) {
      data->Set("DeckNo", static_cast<int>(Deck->DeckNo()));
      data->Set("Stage", StageNo);
      data->Set("SupportUser", SupportUser);
      data->Set("Type", Type);
      co_await core::GameManager::ChangeScene("Battle", data, core::GameManager::LoadingType::Normal, false);
      co_return;
    }
    std::string script;
    bool found = false;
    if (auto master = api::DataManager::Master(); master && master->Stages())
      for (const auto& stage : master->Stages()->Items())
        if (stage && stage->Id() == StageNo) {
          script = stage->Address();
          found = true;
          break;
        }
    // `found` tells a missing stage row from a row whose address is empty. The sortie continues in
    // both cases, with an empty script.
    if (!found) core::Debug::LogWarning("Formation: stage " + std::to_string(StageNo) + " has no master row; no script");
    data->Set("StartScript", script);
    data->Set("BaseImageColor", engine::Color{0, 0, 0, 1});
    data->Set("DeckNo", static_cast<int>(Deck->DeckNo()));
    data->Set("Stage", StageNo);
    data->Set("SupportUser", SupportUser);
    data->Set("Type", Type);
    data->Set("IsStoryOnly", false);
    co_await core::GameManager::ChangeScene(std::string(core::GameManager::kAdvSceneName), data,
                                            core::GameManager::LoadingType::Normal, false);
    co_return;
  }
  DataBinding::Set("Deck", Deck, false);
  DataBinding::Set("DeckCost", Deck->CostView(), false);
  DataBinding::Set("SortedDeck", Deck, false);
  MessageBox("編成内容を保存しました");
  // The saved deck already contains the dragged order, so the cards must return to their start. If
  // the pair of slot 2 was dragged to position 0, it is now slot 0, and keeping the old order
  // would move it a second time.
  if (DragDrop) DragDrop->Reset();
}

void FormationScene::ActiveDeckChange(int deckNo) { engine::Forget(ActiveDeckChangeAsync(deckNo)); }

// Only the active deck number is set on this fresh profile object. When the call fails, neither
// the refresh nor the confirmation appears.
engine::Task<void> FormationScene::ActiveDeckChangeAsync(int deckNo) {
  co_await core::SoundManager::PlaySystemSE("SE/main_SE003.wav", -1, 1);
  auto profile = std::make_shared<api::types::user::Profile>();
  profile->SetActiveDeckNo(deckNo);
  api::DataManager::BatchFunction call = [profile](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionSetProfileAsync(*profile)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  if (!result) co_return;
  DataBinding::Notify("User.Decks");
  MessageBox("アクティブ編成に設定しました\n\n編成番号：" + std::to_string(deckNo));
}

}  // namespace kavro::scenes::formation::formation
