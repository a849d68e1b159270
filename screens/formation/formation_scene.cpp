/*
 * Runs the screen on which a fleet deck is edited. Loading takes the deck from the scene's data
 * bag when unsaved ids were left there, else from the user's stored decks, and unloading writes
 * the unsaved state back. Deck is the working copy, indexed by slot, while SortedDeck gives the
 * order in which the cards stand and serves for comparing, keeping and drawing. Switching or
 * clearing swaps Deck, puts the support unit in, publishes to the bindings and then rebuilds the
 * unit views through UnitInit. Switching decks or going back with unsaved edits asks first.
 */
#include "screens/formation/formation_scene.h"

#include <algorithm>

#include "api/data_manager.h"
#include "base/format.h"
#include "battle/battle_fleet.h"
#include "battle/battle_system.h"
#include "battle/master_battle_data.h"
#include "binding/data_binding.h"
#include "engine/core/while_alive.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/debug.h"
#include "framework/framework_services.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "framework/sound_manager.h"
#include "kavro/types/master.msg.h"
#include "scenes/battle/unit/fleet_controller.h"
#include "scenes/battle/unit/unit_controller.h"
#include "screens/formation/deck_slider.h"
#include "screens/formation/scene_keys.h"
#include "screens/formation/unit_card.h"
#include "shell/game_scene.h"
#include "shell/menu.h"

namespace kavro::scenes::formation::formation {

using core::binding::DataBinding;
using UserDeck = FormationScene::UserDeck;
using UserUnit = FormationScene::UserUnit;

// Set in InitializeAsync and cleared on release or destruction if it still names that scene. The
// shell hook reaches the screen through it, so null is a normal value.
FormationScene* FormationScene::Instance = nullptr;

namespace {

ScreenValues FormationValues() {
  ScreenValues v;
  v.title = "艦隊編成";
  v.subTitle = "FLEET FORMATION";
  v.menu = 1 | 2 | 128 | 256;
  return v;
}

std::shared_ptr<api::types::user::All> User() { return api::DataManager::User(); }

// Without a user or config this reads as step 0, which Load and Recommend treat as below 210.
int32_t TutorialMain() {
  auto user = User();
  return user && user->Config() ? user->Config()->GetInt("System_Tutorial_Main", 0) : 0;
}

std::shared_ptr<UserDeck> StoredDeck(int deckNo) {
  auto user = User();
  return user && user->Decks() ? (*user->Decks())[deckNo] : nullptr;
}

// A deck with only the wire fields a formation edits.
std::shared_ptr<UserDeck> NewDeck(int deckNo, std::string name, int flagShip, const std::array<int64_t, 6>& admirals,
                                  const std::array<int64_t, 6>& battlearks) {
  auto deck = std::make_shared<UserDeck>();
  deck->SetDeckNo(deckNo);
  deck->SetName(std::move(name));
  deck->SetFlagShip(flagShip);
  for (int i = 0; i < UserDeck::kSlotCount; ++i) deck->SetUnit(i, admirals[i], battlearks[i]);
  return deck;
}

// Extra ids are dropped and missing ones become 0: {11, 12} gives {11, 12, 0, 0, 0, 0}.
std::array<int64_t, 6> SixIds(const std::vector<int64_t>& ids) {
  std::array<int64_t, 6> six{};
  for (size_t i = 0; i < six.size() && i < ids.size(); ++i) six[i] = ids[i];
  return six;
}

// The bag holds these ids as a vector because Load reads them back as one.
std::vector<int64_t> ToVector(const std::array<int64_t, 6>& ids) { return {ids.begin(), ids.end()}; }

// The deck as a unit refers to it without owning it: the deck owns its units, the support unit
// among them.
std::shared_ptr<UserDeck> Unowned(const std::shared_ptr<UserDeck>& deck) {
  // Aliasing constructor with an empty owner: the pointer works but adds no reference count, so
  // deck and unit do not keep each other alive. It dangles once the deck is gone, so PublishDeck
  // has to point the support unit at the new deck after a swap.
  return std::shared_ptr<UserDeck>(std::shared_ptr<UserDeck>(), deck.get());
}

}  // namespace

FormationScene::FormationScene() : ScreenSkeleton(FormationValues()) {}

FormationScene::~FormationScene() {
  // The check matters when a newer scene has already put itself in Instance; clearing without it
  // would cut the shell off from that scene.
  if (Instance == this) Instance = nullptr;
}

void FormationScene::InstallShellSeam() {
  // Captures nothing and looks Instance up at each call, so the hook can be installed before a
  // screen exists and does nothing while there is none.
  game::GameScene::Hooks().formationClearConfirmation = [] {
    if (Instance) Instance->ClearConfirmation();
  };
}

void FormationScene::RegisterReflection() {
  // A static local initialised by a lambda: the first call registers, later calls do nothing.
  static const bool once = [] {
    engine::reflect::Register<FormationScene>("Kavro.Scenes.Formation.Formation.FormationScene")
        .Base<core::SceneBehaviour>()
        .Field("Deck", &FormationScene::Deck)
        .Field("Decks", &FormationScene::Decks)
        .Field("SupportUnit", &FormationScene::SupportUnit)
        .Field("SelectedUnit", &FormationScene::SelectedUnit)
        .Field("IsBattleStart", &FormationScene::IsBattleStart)
        .Field("StageNo", &FormationScene::StageNo)
        .Field("IsDecision", &FormationScene::IsDecision)
        .Property("IsUnitEmpty",
                  [](const FormationScene& s) { return std::vector<bool>(s.IsUnitEmpty.begin(), s.IsUnitEmpty.end()); })
        .Method("ClearConfirmation", &FormationScene::ClearConfirmation)
        .Method("DecideStatusWindow", &FormationScene::DecideStatusWindow)
        .Method("SetFlagShip", &FormationScene::SetFlagShip)
        .Method("UnitRemove", &FormationScene::UnitRemove)
        .Method("Ok", &FormationScene::Ok)
        .Method("AdmiralBoxButton", &FormationScene::AdmiralBoxButton)
        .Method("BattlearkBoxButton", &FormationScene::BattlearkBoxButton)
        .Method("SelectedUnitAdmiralDetail", &FormationScene::SelectedUnitAdmiralDetail)
        .Method("SelectedUnitBattlearkDetail", &FormationScene::SelectedUnitBattlearkDetail)
        .Method("NextScene", &FormationScene::NextScene)
        .Method("RecommendOrganizationSelect", &FormationScene::RecommendOrganizationSelect);
    return true;
  }();
  (void)once;
}

// ---- lifecycle -------------------------------------------------------------------------------

engine::Task<void> FormationScene::InitializeAsync() {
  co_await core::SceneBehaviour::InitializeAsync();
  // Set before the sync below, so the shell hook already finds the screen during that wait.
  Instance = this;
  try {
    co_await SyncWithProgress(*this, 10, 20, 30);
    core::Services().BindScene(this);
    SetHeader(Values().title, Values().subTitle, Values().menu);
    co_await Process(40);
  } catch (const NullReference& e) {
    core::Debug::LogError(e.what());
  }
}

// A NullReference ends Load at the step that raised it. It is logged and not passed on, so the
// scene finishes loading with the later steps not run.
engine::Task<void> FormationScene::LoadAsync(core::SceneState& state) {
  co_await core::SceneBehaviour::LoadAsync(state);
  try {
    co_await Load(state);
  } catch (const NullReference& e) {
    core::Debug::LogError(e.what());
  }
}

engine::Task<void> FormationScene::Load(core::SceneState& state) {
  co_await Process(50);
  if (!state.Data) state.Data = std::make_shared<core::SceneData>();
  // The bag is shared with the scene state, so what UnloadAsync writes into it is there for a
  // later Load given the same data.
  _own = state.Data;
  core::SceneData& data = *state.Data;
  auto user = User();
  const int active = user && user->Profile() ? user->Profile()->ActiveDeckNo() : 1;
  int deckNo = data.GetInt("DeckNo", active);
  if (deckNo == 0) deckNo = 1;
  // Falls back to the active deck only when that one is held. If neither is, the number stays and,
  // unless the bag has ids, the deck opens unnamed with six zero ids.
  if (!StoredDeck(deckNo) && StoredDeck(active)) {
    core::Debug::LogWarning("Formation: deck " + std::to_string(deckNo) + " is not held; the active deck opens");
    deckNo = active;
  }
  _deckNo = deckNo;
  Type = keys::Typed<StageStoryType>(data, "Type").value_or(StageStoryType::StoryBattle);

  std::string name;
  int flagShip = 0;
  std::array<int64_t, 6> admirals{}, battlearks{};
  auto keptAdmirals = keys::Typed<std::vector<int64_t>>(data, "AdmiralIds");
  auto keptBattlearks = keys::Typed<std::vector<int64_t>>(data, "BattlearkIds");
  // Both lists are needed, since a unit is an admiral and a battleark. They win over the stored
  // deck and are removed once read, so they serve a single load.
  if (keptAdmirals && keptBattlearks) {
    name = data.GetString("DeckName", "");
    flagShip = data.GetInt("FlagShip", 0);
    admirals = SixIds(*keptAdmirals);
    battlearks = SixIds(*keptBattlearks);
    data.Remove("AdmiralIds");
    data.Remove("BattlearkIds");
  } else if (auto stored = StoredDeck(deckNo)) {
    name = stored->Name();
    flagShip = stored->FlagShip();
    admirals = stored->Admirals();
    battlearks = stored->Battlearks();
  }
  co_await Process(60);

  ReadHandOff(data);

  Deck = NewDeck(deckNo, name, flagShip, admirals, battlearks);
  if (SelectedUnit) {
    SetEditingUnitDeckCost(UnitCardSelector && !UnitCardSelector->SelectedIds.empty()
                               ? static_cast<int>(UnitCardSelector->SelectedIds.front())
                               : -1);
  } else {
    DataBinding::Set("DeckCost", Deck->CostView(), false);
  }
  if (DeckSlider) DeckSlider->Reset(deckNo);
  co_await Process(70);

  // Needs Deck in place, as PlaceSupport swaps a unit inside it. UnitInit further down then draws
  // the support as well.
  if (auto support = BagSupport()) {
    SupportUser = support;
    PlaceSupport(support);
  }
  co_await Process(80);

  if (data.Exist("Stage")) StageNo = data.GetInt("Stage", 0);
  IsBattleStart = data.Exist("BattleStart") && data.GetBool("BattleStart", false);

  // Music starts from step 210 on; before that this screen leaves the sound as it is.
  if (TutorialMain() > 209) {
    auto clip = co_await core::SceneBehaviour::LoadBgmAudioClip(IsBattleStart ? "M08" : "M03", true);
    core::SoundManager::PlayBGM(clip, 0, true, 0, -1, 1, 1);
  }

  if (!UnitControllers.empty()) co_await UnitInit(-1);
  co_await Process(90);

  // Emptied first, so a second load does not list the decks twice.
  Decks.clear();
  if (user && user->Decks())
    for (const auto& d : user->Decks()->Items()) Decks.push_back(d);
  DataBinding::Set("Decks", engine::reflect::ToValue(Decks), false);
  DataBinding::Set("Deck", Deck, false);
  DataBinding::Set("SortedDeck", SortedDeck(), false);
  DataBinding::Set("SelectedUnit", SelectedUnit, false);
  DataBinding::Notify("User.Decks");
  if (DeckSlider) {
    DeckSlider->OnActiveDeckChanged = engine::WhileAlive(this, &FormationScene::ActiveDeckChange);
    // Not forced, so sliding away from an edited deck goes through the save question.
    DeckSlider->OnDeckChanged = engine::WhileAlive(this, [](FormationScene* s, int deckNo) { s->ChangeDeck(deckNo, false, false); });
  }
  co_await game::Menu::SetEnableOnShell(true, false, false);

  co_await TutorialSteps();
  co_await Process(100);
}

std::shared_ptr<FormationScene::UserSupport> FormationScene::BagSupport() {
  auto own = _own;
  if (!own) return nullptr;
  return keys::Typed<std::shared_ptr<UserSupport>>(*own, "SupportUser").value_or(nullptr);
}

// Builds the support unit with the marker ids -1 and -1, gives it the records of the support's
// pair and puts it in place of the deck's first support unit. A null support changes nothing. If
// the deck has no support unit, SupportUnit is still set but stands outside the deck.
void FormationScene::PlaceSupport(const std::shared_ptr<UserSupport>& support) {
  if (!support || !Deck) return;
  SupportUnit = std::make_shared<UserUnit>(-1, -1, Unowned(Deck));
  const auto& pair = support->All();
  SupportUnit->Admiral = pair ? pair->Admiral() : nullptr;
  SupportUnit->Battleark = pair ? pair->Battleark() : nullptr;
  for (auto& unit : Deck->Units())
    if (unit && unit->IsSupport) {
      unit = SupportUnit;
      break;
    }
}

void FormationScene::SetSupport() {
  if (SupportUser) PlaceSupport(SupportUser);
}

void FormationScene::Start() {
  ScreenSkeleton::Start();
  auto own = _own;
  if (!own || !own->Exist("Index")) return;
  const int index = own->GetInt("Index", 0);
  // Removed before the range check, so a bad index is reported once and not tried again.
  own->Remove("Index");
  if (index < 0 || index >= static_cast<int>(UnitCards.size()) || !UnitCards[static_cast<size_t>(index)]) {
    core::Debug::LogWarning("Formation: card " + std::to_string(index) + " does not exist; nothing is reopened");
    return;
  }
  UnitCards[static_cast<size_t>(index)]->UnitSelect();
}

// Plays the story due at step 50, 70 or 90 and returns at once at other steps. Step 50 also clears
// the deck first. The step moves on only when exit runs: 50 then becomes 60, and until that
// happens another load would start tutorial6 again.
engine::Task<void> FormationScene::TutorialSteps() {
  const int32_t step = TutorialMain();
  std::string story;
  int32_t next = 0;
  switch (step) {
    case 50: story = "tutorial6"; next = 60; break;
    case 70: story = "tutorial8"; next = 80; break;
    case 90: story = "tutorial10"; next = 100; break;
    default: co_return;
  }
  if (step == 50) Clear();
  std::function<engine::Task<void>()> exit = [next]() -> engine::Task<void> {
    co_await api::types::user::Config::SetTutorialMain(next);
  };
  co_await core::GameManager::LoadADVScene(story, "", std::nullopt, exit, nullptr, false, nullptr);
}

engine::Task<void> FormationScene::UnloadAsync() {
  if (auto own = _own) {
    // Kept in the order of the cards on screen, so rearranged units are stored where they stand.
    auto sorted = SortedDeck();
    own->Set("BattleStart", IsBattleStart);
    own->Set("SupportUser", SupportUser);
    own->Set("DeckNo", static_cast<int>(sorted->DeckNo()));
    // With IsDecision set, the kept ids are removed and the next Load reads the stored deck.
    // Otherwise the ids go into the bag, so the unsaved edit outlives a visit to another screen.
    // The flag is used up here.
    if (IsDecision) {
      own->Remove("FlagShip");
      own->Remove("AdmiralIds");
      own->Remove("BattlearkIds");
      IsDecision = false;
    } else {
      own->Set("DeckName", sorted->Name());
      own->Set("FlagShip", static_cast<int>(sorted->FlagShip()));
      own->Set("AdmiralIds", ToVector(sorted->Admirals()));
      own->Set("BattlearkIds", ToVector(sorted->Battlearks()));
    }
  }
  co_await ScreenSkeleton::UnloadAsync();
}

// True lets the change go ahead, false keeps the player here. The question comes up only on Back
// with edits pending; other changes leave the edits to UnloadAsync. Battle and the story scene
// pass before the edits are even looked at.
engine::Task<bool> FormationScene::PrepareChangeScene(core::ChangeSceneType changeSceneType, std::string address) {
  if (address == "Battle" || address == core::GameManager::kAdvSceneName) co_return true;
  if (!IsDeckEdited() && !IsSelectedUnitEdited()) co_return true;
  if (changeSceneType != core::ChangeSceneType::Back) co_return true;
  co_await core::SoundManager::PlaySystemSE("SE/main_SE008.wav", -1, 1);
  auto discard = core::MakeButton("破棄", nullptr, {.muteCloseSE = true});
  auto save = core::MakeButton("保存", nullptr, {.muteCloseSE = true});
  auto stay = core::MakeButton("", nullptr);
  _messageBox = Box("編成内容が保存されていません。\n現在の編成内容を保存しますか？", {discard, save}, stay);
  if (!_messageBox) co_return true;
  // A local copy keeps this box alive during the wait, even if _messageBox is reset meanwhile.
  auto box = _messageBox;
  auto pressed = co_await box->Wait();
  if (pressed == discard) {
    co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav", -1, 1);
    co_return true;
  }
  if (pressed == save) {
    co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav", -1, 1);
    // A save that does not go through gives false, so the player stays on the screen with the
    // edits.
    co_return co_await TryEndEditDeckAsync();
  }
  co_return false;
}

engine::Task<void> FormationScene::ReleaseAsync() {
  // The views go first: InitializeUnitController gave them raw pointers to units that the battle
  // system owns.
  for (auto& view : UnitControllers)
    if (view) view->Release();
  _battleSystem.reset();
  if (Instance == this) Instance = nullptr;
  co_await ScreenSkeleton::ReleaseAsync();
}

// ---- decks -----------------------------------------------------------------------------------

int FormationScene::PositionOf(int slot) {
  // A slot without a card, or whose card reports a negative index, counts as standing at its own
  // number. Otherwise the card decides: slot 0 whose card has index 2 gives 2.
  if (slot < 0 || slot >= static_cast<int>(UnitCards.size()) || !UnitCards[static_cast<size_t>(slot)]) return slot;
  const int position = UnitCards[static_cast<size_t>(slot)]->GetIndex();
  return position < 0 ? slot : position;
}

// Returns a copy indexed by position instead of slot; Deck must not be null. If the card of slot 0
// stands at position 2, its unit is found at 2 in the copy.
FormationScene::DeckPtr FormationScene::SortedDeck() {
  auto copy = std::make_shared<UserDeck>(*Deck);
  // The break keeps the flagship from being translated twice: once 0 has become 2, the loop would
  // match again at i = 2 and pass it through PositionOf a second time.
  for (int i = 0; i < UserDeck::kSlotCount; ++i)
    if (copy->FlagShip() == i) {
      copy->SetFlagShip(PositionOf(i));
      break;
    }
  // Read from Deck, because SetUnit below overwrites ids in the copy that later slots still need.
  const auto admirals = Deck->Admirals(), battlearks = Deck->Battlearks();
  for (int i = 0; i < UserDeck::kSlotCount; ++i) copy->SetUnit(PositionOf(i), admirals[i], battlearks[i]);
  return copy;
}

// Builds a separate deck from the stored values, so edits leave the stored one alone. A number
// that is not held gives an unnamed deck without units and with flagship -1.
FormationScene::DeckPtr FormationScene::CloneDeck(int deckNo) {
  auto stored = StoredDeck(deckNo);
  if (!stored) return NewDeck(deckNo, "", -1, {}, {});
  return NewDeck(stored->DeckNo(), stored->Name(), stored->FlagShip(), stored->Admirals(), stored->Battlearks());
}

// Compares in position order, so swapping two different units by moving their cards counts as an
// edit. A deck the user does not hold counts as edited, while a flagship below zero does not count
// by itself.
bool FormationScene::IsDeckEdited() {
  if (!Deck) return false;
  auto s = SortedDeck();
  auto t = StoredDeck(s->DeckNo());
  if (!t) return true;
  if (s->Name() != t->Name()) return true;
  if (s->FlagShip() != t->FlagShip() && s->FlagShip() >= 0) return true;
  return s->Admirals() != t->Admirals() || s->Battlearks() != t->Battlearks();
}

void FormationScene::PublishDeck() {
  // The support unit refers to its deck without owning it and would still name the old one after a
  // swap, so this method has to run whenever Deck has been replaced.
  if (SupportUnit) SupportUnit->Deck = Unowned(Deck);
  DataBinding::Set("Deck", Deck, false);
  DataBinding::Set("DeckCost", Deck->CostView(), false);
  DataBinding::Set("SortedDeck", SortedDeck(), false);
}

// ---- unit views ------------------------------------------------------------------------------

engine::Task<void> FormationScene::UnitInit(int index) {
  // The index is a position: -1 rebuilds all views, another value just that one. The statuses and
  // the battle system are made anew either way.
  auto s = SortedDeck();
  auto& units = s->Units();
  for (size_t i = 0; i < IsUnitEmpty.size(); ++i) IsUnitEmpty[i] = units[i] && units[i]->IsNormalUnitEmpty();
  DataBinding::Notify("Scene.IsUnitEmpty");
  std::vector<std::shared_ptr<battle_system::BattleUnitStatus>> statuses;
  for (const auto& unit : units) {
    if (!unit) {
      statuses.push_back(nullptr);
    } else if (unit->Admiral || unit->Battleark) {
      statuses.push_back(unit->GetUnitDisplay());
    } else if (unit->IsSupport && SupportUnit && SupportUnit->HasUnit()) {
      // The support unit in the sorted copy can lack both records, since SetUnit was given only
      // the ids -1. Its status then comes from SupportUnit, which carries the pair.
      statuses.push_back(SupportUnit->GetUnitStatus());
    } else {
      statuses.push_back(unit->GetUnitDisplay());
    }
  }
  // Built on the first call and kept. The two lambdas fetch master and user data when asked, so
  // they do not hold on to pointers from that first call.
  if (!_battleMaster)
    _battleMaster = std::make_unique<battle_system::MasterBattleData>(
        [] { return std::shared_ptr<const api::types::master::All>(api::DataManager::Master()); },
        [] { return std::shared_ptr<const api::types::user::All>(api::DataManager::User()); });
  // Missing statuses have no place in a fleet: they are left out, as the views show nothing.
  std::vector<std::shared_ptr<battle_system::BattleUnitStatus>> present;
  for (auto& status : statuses)
    if (status) present.push_back(status);
  _battleSystem = std::make_shared<battle_system::BattleSystem>(
      present, s->FlagShip(), s->Supportship(), battle_system::BattleServices{_battleMaster.get(), nullptr, nullptr}, 0);
  if (index == -1) {
    // The tasks are gathered and awaited together, so this method ends only when all views are
    // done.
    std::vector<engine::Task<void>> views;
    for (size_t p = 0; p < UnitControllers.size(); ++p) views.push_back(InitializeUnitController(static_cast<int>(p)));
    co_await engine::WhenAll(std::move(views));
  } else {
    co_await InitializeUnitController(index);
  }
}

engine::Task<void> FormationScene::InitializeUnitController(int index) {
  // Holding the shared pointer keeps the fleet, and the raw unit taken from it, alive through the
  // wait below even if another UnitInit replaces _battleSystem.
  auto battle = _battleSystem;
  if (!battle || !battle->PlayerFleet || battle->PlayerFleet->Units.empty()) co_return;
  if (index < 0 || static_cast<size_t>(index) >= UnitControllers.size()) co_return;
  auto* view = UnitControllers[static_cast<size_t>(index)].Get();
  if (!view) co_return;
  auto& units = battle->PlayerFleet->Units;
  // A position beyond the fleet's units gives null, and the view is still released and initialised
  // with it.
  battle_system::BattleUnit* unit = static_cast<size_t>(index) < units.size() ? units[static_cast<size_t>(index)].get() : nullptr;
  view->Release();
  co_await view->Initialize(nullptr, unit);
}

// ---- deck switch and clear -------------------------------------------------------------------

void FormationScene::ChangeDeck(int deckNo, bool force, bool isMuteSe) {
  engine::Forget(ChangeDeckAsync(deckNo, force, isMuteSe));
}

// Asking for the current deck does nothing. Without edits, or when forced, Deck is swapped for a
// clone of the wanted one. Otherwise nothing changes yet: the number waits in _nextDeckNo, and the
// answer to the box leads to DiscardDeck, SaveThenChangeDeck or CancelDeck.
engine::Task<void> FormationScene::ChangeDeckAsync(int deckNo, bool force, bool isMuteSe) {
  if (deckNo == _deckNo) co_return;
  if ((!IsDeckEdited() && !IsSelectedUnitEdited()) || force) {
    CloseStatusWindow(nullptr, false, true, false);
    Deck = CloneDeck(deckNo);
    if (DeckSlider) engine::Forget(DeckSlider->SetDeckNo(deckNo, isMuteSe));
    _deckNo = deckNo;
    if (auto support = BagSupport()) PlaceSupport(support);
    // Comes before PublishDeck, whose SortedDeck reads the positions of the cards.
    if (DragDrop) DragDrop->Reset();
    PublishDeck();
    co_await UnitInit(-1);
    co_return;
  }
  _nextDeckNo = deckNo;
  co_await core::SoundManager::PlaySystemSE("SE/main_SE008.wav", -1, 1);
  auto discard = core::MakeButton("破棄", engine::WhileAlive(this, [](FormationScene* s) {
                          engine::Forget(core::SoundManager::PlaySystemSE("SE/main_SE002.wav", -1, 1));
                          s->DiscardDeck();
                        }), {.muteCloseSE = true});
  auto save = core::MakeButton("保存", engine::WhileAlive(this, [](FormationScene* s) {
                       engine::Forget(core::SoundManager::PlaySystemSE("SE/main_SE002.wav", -1, 1));
                       engine::Forget(s->SaveThenChangeDeck());
                     }), {.muteCloseSE = true});
  auto close = core::MakeButton("", engine::WhileAlive(this, &FormationScene::CancelDeck));
  _messageBox = Box("編成内容が保存されていません。\n現在の編成内容を保存しますか？", {discard, save}, close);
}

// After a save, DiscardDeck loses nothing: it just makes the switch that was waiting. A failed
// save keeps the current deck and its edits.
engine::Task<void> FormationScene::SaveThenChangeDeck() {
  const bool saved = co_await TryEndEditDeckAsync();
  if (saved) {
    DiscardDeck();
  } else {
    CancelDeck();
  }
}

void FormationScene::DiscardDeck() {
  _messageBox.reset();
  // Forced, since the working deck may still differ from the stored one and an unforced change
  // would ask again.
  ChangeDeck(_nextDeckNo, true, true);
}

void FormationScene::CancelDeck() {
  _messageBox.reset();
  // The slider may already show the other deck; this brings it back to the one still being edited.
  if (DeckSlider && Deck) engine::Forget(DeckSlider->SetDeckNo(Deck->DeckNo(), true));
}

void FormationScene::ClearConfirmation() {
  // One question at a time: while a box is remembered, further requests are ignored.
  if (_dialogBox) return;
  auto no = core::MakeButton("いいえ");
  auto yes = core::MakeButton("はい", engine::WhileAlive(this, [](FormationScene* s) {
                      engine::Forget(core::SoundManager::PlaySystemSE("SE/main_SE003.wav", -1, 1));
                      s->Clear();
                    }), {.muteCloseSE = true});
  _dialogBox = Box("編成状態をクリアします。\nよろしいですか？", {no, yes});
  if (!_dialogBox) return;
  // A box left without "はい" is gone; "はい" clears it at the end of the clear.
  engine::Forget(ForgetClearQuestion(_dialogBox, yes));
}

engine::Task<void> FormationScene::ForgetClearQuestion(core::ShellDialogPtr box, core::ButtonActionPtr yes) {
  auto pressed = co_await box->Wait();
  // "はい" is left to ClearAsync, which resets the pointer once the views are rebuilt, so no second
  // question opens before that. The comparison with box spares a newer question that has taken its
  // place.
  if (pressed != yes && _dialogBox == box) _dialogBox.reset();
}

void FormationScene::Clear() { engine::Forget(ClearAsync()); }

// Swaps in an empty deck with flagship slot 1, the support marker -1 in slot 5 and a default name,
// "艦隊 2" for deck 2. Recommend reads Deck right after calling Clear, so the swap has to stay ahead
// of the first co_await.
engine::Task<void> FormationScene::ClearAsync() {
  std::array<int64_t, 6> admirals{0, 0, 0, 0, 0, -1}, battlearks{0, 0, 0, 0, 0, -1};
  Deck = NewDeck(_deckNo, "艦隊 " + std::to_string(_deckNo), 1, admirals, battlearks);
  if (DeckSlider) engine::Forget(DeckSlider->SetDeckNo(_deckNo, false));
  if (auto support = BagSupport()) PlaceSupport(support);
  CloseStatusWindow(nullptr, false, true, false);
  // UnloadAsync then keeps the cleared deck as an unsaved edit.
  IsDecision = false;
  if (DragDrop) DragDrop->Reset();
  PublishDeck();
  co_await UnitInit(-1);
  DataBinding::Notify("User.Decks");
  _dialogBox.reset();
}

// ---- shared ----------------------------------------------------------------------------------

core::ShellDialogPtr FormationScene::Box(const std::string& message, std::vector<core::ButtonActionPtr> buttons,
                                         core::ButtonActionPtr closeButton) {
  // Callers take a null result as no box on screen: PrepareChangeScene then lets the change go on,
  // and ClearConfirmation waits for no answer.
  return core::OpenMessageBox(message, std::move(buttons), {.closeButton = std::move(closeButton), .parent = Dialogs});
}

bool FormationScene::BusyOrLocked() const { return !IsActionFree(); }

}  // namespace kavro::scenes::formation::formation
