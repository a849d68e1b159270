// The battle screen's lifecycle: initialisation, building or restoring the battle, release, the
// resume record and the in-battle sound settings.
#include "scenes/battle/battle_scene.h"

#include <algorithm>

#include "api/data_manager.h"
#include "api/error_handling.h"
#include "base/log.h"
#include "battle/battle_serializer.h"
#include "binding/data_binding.h"
#include "data/user/admiral_voice_unlock_manager.h"
#include "data/user/unit.h"
#include "engine/core/node.h"
#include "engine/reflect/registry.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "engine/timeline/director.h"
#include "engine/ui/controls.h"
#include "framework/analytics.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/save_manager.h"
#include "framework/scene_state.h"
#include "framework/sound_manager.h"
#include "framework/user_settings_manager.h"
#include "kavro/types/rpc.msg.h"
#include "scenes/battle/battle_debug.h"
#include "scenes/battle/battle_transition.h"
#include "scenes/battle/field/fields_controller.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/unit/fleet_controller.h"
#include "shell/menu.h"
#include "ui/effects/sprite_effect.h"
#include "ui/widgets/video_image.h"

namespace kavro::scenes::battle {

namespace user = api::types::user;
namespace master = api::types::master;
using adv::manager::SaveManager;
using api::DataManager;
using core::binding::DataBinding;

// Set by InitializeAsync and cleared by ReleaseAsync or the destructor. Both clear it only while
// it still points at their own object, so the late teardown of one scene cannot wipe the pointer
// of a scene that came after it.
BattleScene* BattleScene::Instance = nullptr;

namespace {

// "Stage" of the scene parameters: the profile's stage in progress when it has one.
int32_t StageParameter(const core::SceneData* data) {
  auto all = DataManager::User();
  int32_t now = all && all->Profile() ? all->Profile()->NowStageId() : 0;
  // A stage id below 1 counts as no stage in progress. With 12 in the profile the fallback is 12,
  // with 0 or no profile it is kDefaultStage, and a "Stage" value in the parameters wins over
  // both.
  int32_t fallback = now >= 1 ? now : BattleScene::kDefaultStage;
  return data ? data->GetInt("Stage", fallback) : fallback;
}

// "Type": the story type itself, or its number.
adv::manager::StageStoryType TypeParameter(const core::SceneData* data) {
  using T = adv::manager::StageStoryType;
  auto value = data ? data->GetValue("Type") : nullptr;
  if (!value) return T::StoryBattle;
  // The pointer form of any_cast yields null on another type instead of throwing, so a plain
  // number falls through to GetInt below.
  if (const auto* t = std::any_cast<T>(&value->Value())) return *t;
  return static_cast<T>(data->GetInt("Type", static_cast<int>(T::StoryBattle)));
}

// A value of any other type counts as no support, without an exception. LoadSaveBattle then looks
// the support up from the ids in the record.
std::shared_ptr<user::Support> SupportParameter(const core::SceneData* data) {
  auto value = data ? data->GetValue("SupportUser") : nullptr;
  if (!value) return nullptr;
  if (const auto* s = std::any_cast<std::shared_ptr<user::Support>>(&value->Value())) return *s;
  return nullptr;
}

}  // namespace

// The master and user stores are handed over as getters, not as pointers, because the scene is
// constructed before InitializeAsync synchronises them.
BattleScene::BattleScene()
    : BattleSave(std::make_shared<BattleData>()),
      _master([] { return std::shared_ptr<const master::All>(DataManager::Master()); },
              [] { return std::shared_ptr<const user::All>(DataManager::User()); }) {}

BattleScene::~BattleScene() {
  if (Instance == this) Instance = nullptr;
}

// Returns a reference to a function-local static, so assigning to the result changes the seed of
// later battles. LoadBattle calls it only when it builds a battle; a restored one draws no seed
// here.
std::function<int32_t()>& BattleScene::SeedSource() {
  static std::function<int32_t()> source = [] { return battle_system::BattleSystem::DrawSeed(); };
  return source;
}

// The lookup is lazy and only a found director is kept, so a call that finds none searches again
// next time. ReleaseAsync drops the cached pointer.
engine::timeline::Director* BattleScene::PlayableDirector() {
  // A wait of a step may end as the screen is torn down: no director then.
  if (IsDestroyed() || !GetNode()) return nullptr;
  if (!_playableDirector) _playableDirector = GetNode()->GetComponent<engine::timeline::Director>();
  return _playableDirector;
}

// Hands out raw pointers to this scene and its _master member, so a battle built or restored with
// them must not use them after the scene is gone.
battle_system::BattleServices BattleScene::Services() { return {&_master, this, nullptr}; }

engine::Task<void> BattleScene::InitializeAsync() {
  co_await core::SceneBehaviour::InitializeAsync();
  Instance = this;
  DataBinding::Set("Scene", engine::reflect::Ref(*this), false);
  co_await game::Menu::SetEnableOnShell(false, false, false);
  co_await Process(10);
  co_await DataManager::SyncMasterAllAsync(false);
  co_await Process(20);
  co_await DataManager::SyncUserAllAsync(false);
  co_await Process(40);
  if (BattleEffect) co_await BattleEffect->Prepare();
  co_await Process(50);
  // Counted per visit to the screen: the resume record is not consulted for it.
  ContinueCount = 0;
}

engine::Task<void> BattleScene::LoadAsync(core::SceneState& state) {
  co_await core::SceneBehaviour::LoadAsync(state);
  co_await Process(90);
  bool loaded = co_await LoadBattle(state);
  // The progress stays short of 100 here; LoadBattle has already started the error dialog or the
  // way home.
  if (!loaded) co_return;
  co_await Process(100);
}

// The load's steps; false when it ended early (the screen is then left).
engine::Task<bool> BattleScene::LoadBattle(core::SceneState& state) {
  const core::SceneData* data = state.Data.get();
  // "Load" marks a resume: the existing record is used as it is, and the server is not told again
  // that the stage starts.
  const bool isLoad = data && data->GetBool("Load", false);
  if (!isLoad) {
    StageNo = StageParameter(data);
    StoryType = TypeParameter(data);
    SupportUser = SupportParameter(data);
    auto all = DataManager::User();
    int32_t activeDeck = all && all->Profile() ? all->Profile()->ActiveDeckNo() : 0;
    DeckNo = data ? data->GetInt("DeckNo", activeDeck) : activeDeck;
    // The new record goes to storage first and LoadSaveBattle reads it back, so new and resumed
    // battles share one path. The three flags mark the story before the battle as finished, leave
    // ExistAfterADV false and remove the stage's instant save.
    BattleSave = SaveBeforeBattle(StoryType, SupportUser, StageNo, DeckNo, true, false, true);
  }
  co_await LoadSaveBattle(state);
  if (!BattleSave) co_return false;  // the error dialog leads away
  if (!Stage) {
    core::Debug::LogError("Stage Error");
    // LeaveToHome waits until loading has ended, and this load is part of that loading. Awaiting
    // it here would leave each waiting for the other, so it is started and left to run while the
    // load returns false.
    engine::Forget(LeaveToHome());
    co_return false;
  }
  if (!isLoad) {
    // Must come before the waves are collected: they are read from the user profile, and a
    // successful request returns the merged store.
    auto started = co_await RequestBattleStart(Stage, SupportUser);
    // A battle the server did not start is not played.
    if (!started) {
      engine::Forget(LeaveToHome());
      co_return false;
    }
  }
  co_await Process(92);
  Waves.clear();
  auto all = DataManager::User();
  auto masterAll = DataManager::Master();
  if (all && all->Profile() && masterAll && masterAll->StageWaves()) {
    // The waves follow the order of the profile's reward entries. Null entries and those without a
    // master row are left out, so a later wave's position in Waves can be lower than its position
    // in the profile.
    for (const auto& entry : all->Profile()->NowStageReward()) {
      if (!entry) continue;
      if (auto wave = (*masterAll->StageWaves())[entry->StageWaveId()]) Waves.push_back(wave);
    }
  }
  if (Waves.empty()) {
    core::Debug::LogError("Stage Wave Error");
    engine::Forget(LeaveToHome());
    co_return false;
  }
  // A restored battle is not counted as a start again. A resumed record that holds no battle state
  // has left BattleSystem null and is counted.
  if (!BattleSystem) core::Analytics::BattleStart(*Stage);

  // Both conditions are needed: a resume whose record was written before any battle state existed
  // takes the other branch and builds the battle from the deck.
  if (isLoad && BattleSystem) {
    co_await Process(94);
    co_await PlayerFleetController->Initialize(this, BattleSystem->PlayerFleet);
    const int32_t wave = BattleSystem->Wave;
    // Wave numbers start at 1 while Waves is indexed from 0. With three waves, wave 3 reads index
    // 2, and 0 or 4 is refused before the subtraction can index outside the vector.
    if (wave < 1 || static_cast<size_t>(wave) > Waves.size()) {
      core::Debug::LogError("Stage Wave Error");
      engine::Forget(LeaveToHome());
      co_return false;
    }
    Wave = Waves[static_cast<size_t>(wave - 1)];
    co_await EnemyFleetController->Initialize(this, BattleSystem->EnemyFleet);
    DataBinding::Set("BattleSystem", BattleSystem, false);
    co_await core::GameManager::CollectGC();
  } else {
    int32_t flagship = 0;
    int32_t supportship = -1;
    // Fills flagship and supportship as well as returning the units; an empty list means the deck
    // was not found or the fixed fleet has no units.
    auto units = PlayerUnits(flagship, supportship);
    if (units.empty()) {
      core::Debug::LogError("Deck Error");
      engine::Forget(LeaveToHome());
      co_return false;
    }
    co_await Process(92);
    BattleSystem = std::make_shared<battle_system::BattleSystem>(units, flagship, supportship, Services(),
                                                                 SeedSource()());
    co_await Process(94);
    co_await PlayerFleetController->Initialize(this, BattleSystem->PlayerFleet);
    // The battle has been built from the player's units alone, so the first wave has to be set up
    // here before the steps below can run; false ends the load.
    bool next = co_await NextWave();
    if (!next) {
      engine::Forget(LeaveToHome());
      co_return false;
    }
  }

  co_await Process(96);
  if (SpriteEffect) {
    for (const auto& unit : BattleSystem->PlayerFleet->Units) {
      co_await SpriteEffect->Prepare(unit->GetFireName());
      co_await SpriteEffect->Prepare(unit->GetHitName());
    }
    co_await SpriteEffect->Prepare("WaterColumnGatling");
    co_await SpriteEffect->Prepare("WaterColumnCannon");
  }
  co_await SetUpField();
  co_await Strategy->Initialize(PlayerFleetController);
  co_await Process(98);

  // An unfinished continue is replayed before the battle runs: a replay the server refuses
  // leaves the record's flag for the next resume and the battle is not played.
  if (BattleSave->Continue) {
    auto config = all ? all->Config() : nullptr;
    // SendContinue sends the payment and sets "Battle_Continue" to 1 in one batch. A value of 1
    // therefore shows that the server already took the continue, and sending it again would ask
    // for a second payment; only the local part is then replayed.
    if ((config ? config->GetInt("Battle_Continue", 0) : 0) != 1) {
      auto answer = co_await SendContinue(StageNo);
      if (!answer) {
        engine::Forget(LeaveToHome());
        co_return false;
      }
    }
    // The turn and the units change inside objects that are already bound, so the bindings are
    // told by path afterwards.
    BattleSystem->PlayerNextTurn();
    for (const char* path : {"BattleSystem.Turn", "BattleSystem.PlayerFleet.Units", "BattleSystem.EnemyFleet.Units"}) {
      DataBinding::Notify(path);
    }
    core::Analytics::BattleContinue(*Stage, BattleSystem->Wave, BattleSystem->Turn);
    core::Analytics::UseRavEzede("BattleContinue", battle_system::BattleSettings::ContinueCost);
  }

  if (BattleTransitionEffect) BattleTransitionEffect->OnChangeAction = [this] { OnChangeCameraTiming(); };
  if (BattleSave->FinishBattle) {
    // The win was being reported when the battle was left: report it again, no turns are played.
    engine::Forget(ReportWin());
  } else if (auto* director = PlayableDirector()) {
    // The asset plays once the director is enabled.
    director->SetEnabled(true);
    // Enabling the director may already have started its asset, so Play is called only when it is
    // not running.
    if (director->asset() && !director->IsPlaying()) director->Play();
  }
  co_await PlayStageBgm(Wave ? Wave->Bgm() : 0, 1, WithoutRow::Stop);
  co_return true;
}

engine::Task<void> BattleScene::LoadSaveBattle(core::SceneState& state) {
  const core::SceneData* data = state.Data.get();
  // Replaces the record in memory with the stored one, including the one SaveBeforeBattle has just
  // returned.
  BattleSave = SaveManager::LoadBattleData(kRecordName);
  if (BattleSave && BattleSave->battleSystem) {
    const auto& bytes = *BattleSave->battleSystem;
    // The view borrows the record's bytes without copying them, so BattleSave must stay untouched
    // until Load has returned.
    std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::shared_ptr<battle_system::BattleSystem> battle = battle_system::BattleSerializer::Load(view, Services());
    // A record whose battle state does not read is no record.
    if (battle) {
      BattleSystem = std::move(battle);
    } else {
      BattleSave = nullptr;
    }
  }
  // Reached both when no record was stored and when its battle state could not be read. BattleSave
  // stays null, which is how LoadBattle knows to stop.
  if (!BattleSave) {
    core::Debug::LogWarning("セーブデータの生成に失敗しました。実行を続けることができません。");
    co_await api::ErrorHandling::Call(api::ErrorHandling::Type::UnexpectedError, -1);
    co_return;
  }
  // The stage is taken from the scene parameters or the profile, whereas the story type and the
  // deck come from the record and overwrite what LoadBattle set.
  StageNo = StageParameter(data);
  auto masterAll = DataManager::Master();
  Stage = masterAll && masterAll->Stages() ? (*masterAll->Stages())[StageNo] : nullptr;
  StoryType = BattleSave->StoryType;
  DeckNo = BattleSave->DeckNo;
  SupportUser = SupportParameter(data);
  if (!SupportUser) {
    // An NPC id of 0 means the support is a friend or absent; any other id is looked up in the
    // master table. If neither search finds a match, SupportUser stays null and the load goes on.
    if (BattleSave->SupportNpcId == 0) {
      // The support recorded by its friend code, fetched again; nothing without one.
      const int64_t code = BattleSave->SupportUserFriendCode;
      if (code != 0) {
        auto ids = std::make_shared<api::types::IdList>();
        ids->Id().push_back(code);
        // The id list is held by a shared pointer captured in the function, so it stays alive as
        // long as the function that passes it to the client does.
        DataManager::BatchFunction fetch = [ids](api::Api::ApiClient& c) {
          return api::Api::ApiClient::BatchCalls{c.GetUserFriendProfileAsync(*ids)};
        };
        co_await DataManager::OnBatchAsync(fetch);
        auto all = DataManager::User();
        auto response = all ? all->UserApiResponse() : nullptr;
        auto friends = response ? response->Friend() : nullptr;
        if (friends) {
          for (const auto& s : friends->Items()) {
            if (s && s->FriendCode() == code) {
              SupportUser = s;
              break;
            }
          }
        }
      }
    } else if (masterAll && masterAll->Npc()) {
      for (const auto& npc : masterAll->Npc()->Items()) {
        if (npc && npc->Id() == BattleSave->SupportNpcId) {
          SupportUser = npc->CreateNpcSupport();
          break;
        }
      }
    }
  }
  ExistAfterADV = BattleSave->ExistAfterADV;
}

std::vector<std::shared_ptr<battle_system::BattleUnitStatus>> BattleScene::PlayerUnits(int32_t& flagship,
                                                                                       int32_t& supportship) {
  std::vector<std::shared_ptr<battle_system::BattleUnitStatus>> units;
  // A stage with a wave -1 brings its own player fleet, stored as that wave's enemy units, and the
  // deck is ignored. Its flagship counts from 1, so 1 becomes index 0; the deck's flagship further
  // down is used unchanged.
  if (auto fixed = Stage->GetWave(-1)) {
    units = fixed->EnemyUnits();
    flagship = fixed->FlagShip() - 1;
    supportship = -1;
    return units;
  }
  auto all = DataManager::User();
  auto deck = all && all->Decks() ? (*all->Decks())[DeckNo] : nullptr;
  if (!deck) return units;
  // A temporary unit carrying the support's admiral and battleark. It stands in for deck slots
  // that yield neither a unit of their own nor a mob.
  user::Unit support(-1, -1, deck);
  support.Admiral = SupportUser && SupportUser->All() ? SupportUser->All()->Admiral() : nullptr;
  support.Battleark = SupportUser && SupportUser->All() ? SupportUser->All()->Battleark() : nullptr;
  auto& slots = deck->Units();
  // Exactly one status is added per slot, even for an empty one, so positions in units match the
  // deck's slots and the deck's flagship and supportship numbers can index it directly.
  for (const auto& unit : slots) {
    // Each slot gets a status of its own: badges change a status in place.
    if (unit && unit->HasUnit()) {
      units.push_back(unit->GetUnitStatus());
    } else if (unit && unit->IsMob() && deck->FlagShip() >= 1 && deck->FlagShip() < user::Deck::kSlotCount &&
               slots[static_cast<size_t>(deck->FlagShip())]) {
      // A mob takes its status from the flagship's slot. The condition bounds the index first:
      // with flagship 2 it reads slots[2], while 0 or kSlotCount fails the test and the slot falls
      // through to the support.
      units.push_back(slots[static_cast<size_t>(deck->FlagShip())]->GetMobUnitStatus());
    } else if (support.HasUnit()) {
      units.push_back(support.GetUnitStatus());
    } else {
      units.push_back(user::Deck::GetSupportStatus());
    }
  }
  flagship = deck->FlagShip();
  supportship = deck->Supportship();
  return units;
}

engine::Task<void> BattleScene::LeaveToHome() {
  // The load is still part of the change into this screen, and the navigator would compare the
  // request with the screen being left: it is made once that change has ended.
  while (core::GameManager::IsLoading()) co_await engine::NextFrame();
  auto data = std::make_shared<core::SceneData>();
  data->Set("StageID", StageNo);
  co_await core::GameManager::ChangeScene("Home", data);
}

// Both fleet controllers are released before the base class, and the cached director is forgotten
// so that later calls do not use a pointer from before the release.
engine::Task<void> BattleScene::ReleaseAsync() {
  if (PlayerFleetController) PlayerFleetController->Release();
  if (EnemyFleetController) EnemyFleetController->Release();
  _playableDirector = nullptr;
  if (Instance == this) Instance = nullptr;
  co_await core::SceneBehaviour::ReleaseAsync();
}

// OnDestroy cannot wait for a task, so the unlock is started and left to run. It is a static call
// that is given nothing of this scene.
void BattleScene::OnDestroy() { engine::Forget(user::AdmiralVoiceUnlockManager::TryUnlockReservedVoicesAsync()); }

// Returns the same record it has written. It carries no battle state, which makes the next load
// build the battle afresh, and without a support both support ids keep their defaults.
std::shared_ptr<BattleScene::BattleData> BattleScene::SaveBeforeBattle(StageStoryType type,
                                                                      const std::shared_ptr<Support>& support,
                                                                      int32_t stageNo, int32_t deckNo,
                                                                      bool finishBeforeBattleADV, bool existAfterADV,
                                                                      bool removeADVSave) {
  auto record = std::make_shared<BattleData>();
  record->StoryType = type;
  record->DeckNo = deckNo;
  record->StageNo = stageNo;
  record->FinishBeforeBattleADV = finishBeforeBattleADV;
  record->ExistAfterADV = existAfterADV;
  if (support) {
    record->SupportUserFriendCode = support->FriendCode();
    record->SupportNpcId = support->NpcId();
  }
  if (removeADVSave) {
    auto masterAll = DataManager::Master();
    auto stage = masterAll && masterAll->Stages() ? (*masterAll->Stages())[stageNo] : nullptr;
    // The instant save is keyed by the stage's address, so it can be removed only when the master
    // table knows the stage; the battle record is written either way.
    if (stage) SaveManager::RemoveInstantSaveData(stage->Address());
  }
  SaveManager::SaveBattleData(*record, kRecordName);
  return record;
}

// Does nothing after a load that left no record. Without a running battle, any state bytes already
// in the record are kept; otherwise they are replaced by the current state.
void BattleScene::SaveRecord() {
  if (!BattleSave) return;
  if (BattleSystem) {
    std::string bytes = battle_system::BattleSerializer::Save(*BattleSystem);
    BattleSave->battleSystem.emplace(bytes.begin(), bytes.end());
  }
  SaveManager::SaveBattleData(*BattleSave, kRecordName);
}

bool BattleScene::IsTutorialStage() const { return Stage && Stage->IsTutorialBannerDesign(); }
bool BattleScene::IsInvincible() const { return BattleDebug::IsInvincible(); }
bool BattleScene::BattleLogEnabled() const { return BattleDebug::LogEnabled(); }
void BattleScene::AddBattleLog(std::string_view text) { BattleDebug::AddBattleLog(text); }
void BattleScene::LogWarning(std::string_view text) { core::Debug::LogWarning(text); }
void BattleScene::Notify(std::string_view path) { DataBinding::Notify(std::string(path)); }

// Like ClearContinue, this changes only the record in memory; the change reaches storage with the
// next SaveRecord.
void BattleScene::AppendWaveTurn(int32_t turn) {
  if (BattleSave) BattleSave->Turn.push_back(turn);
}

void BattleScene::ClearContinue() {
  if (BattleSave) BattleSave->Continue = false;
}

// The side is ignored: Strategy gets the same call for either fleet.
void BattleScene::HideMaxHp(bool) {
  if (Strategy) Strategy->HideMaxHp();
}

void BattleScene::SetSliderValue(engine::ui::Slider* slider) {
  auto* settings = core::UserSettingsManager::Instance;
  // The null check also protects the comparisons below, where a null argument would match a slider
  // member the layout has not set.
  if (!slider || !settings) return;
  const float range = slider->MaxValue() - slider->MinValue();
  // Maps the slider's own range to 0 to 1: a range of 0 to 10 with the handle at 4 gives 0.4. A
  // slider whose ends are equal gives 0 instead of dividing by zero.
  const float value = range == 0 ? 0.0f : (slider->Value() - slider->MinValue()) / range;
  if (slider == BgmSlider) {
    settings->SetNormalizedBGMVolume(value);
    core::SoundManager::UpdateBGMVolume();
  } else if (slider == VoiceSlider) {
    settings->SetNormalizedVoiceVolume(value);
    core::SoundManager::UpdateVoiceVolume();
  } else if (slider == SESlider) {
    settings->SetNormalizedBattleSEVolume(value);
    core::SoundManager::UpdateBattleSEVolume();
  } else {
    core::Debug::LogWarning("変更結果が反映されていません!");
  }
}

// The inverse of SetSliderValue: a stored 0.4 on a slider from 0 to 10 puts the handle at 4.
// Sliders missing from the layout are skipped.
void BattleScene::UpdateValue() {
  auto* settings = core::UserSettingsManager::Instance;
  if (!settings) return;
  auto set = [](engine::ui::Slider* slider, float normalized) {
    if (slider) slider->SetValue(slider->MinValue() + (slider->MaxValue() - slider->MinValue()) * normalized);
  };
  set(BgmSlider, settings->NormalizedBGMVolume());
  set(SESlider, settings->NormalizedBattleSEVolume());
  set(VoiceSlider, settings->NormalizedVoiceVolume());
}

void BattleScene::SaveAllSettings() {
  if (auto* settings = core::UserSettingsManager::Instance) settings->SaveAllSettings();
}

}  // namespace kavro::scenes::battle
