/*
 * Fills and drives two detail screens, one for an admiral and one for a battleark. LoadAsync picks
 * the record in a fixed order: a master id, the id of a held record, the support unit, then the
 * first held record. The choice is kept in _admiral or _battleark, bound for the views, and used
 * by the later button actions. Lock and favourite run as forgotten coroutines, send a batch
 * request for held records only, and refresh the binding after a result.
 */
#include "screens/formation/detail_scenes.h"

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "framework/analytics.h"
#include "framework/debug.h"
#include "framework/framework_services.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "framework/sound_manager.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "screens/formation/scene_keys.h"
#include "shell/menu.h"

namespace kavro::scenes::formation::detail {

using core::binding::DataBinding;
namespace user = api::types::user;

namespace {

// The same 20, 50 and 80 are passed to SyncWithProgress in Initialize, so change both together.
// With publishScene off, LoadAsync calls BindScene itself, except when it shows a master id.
ScreenValues DetailValues() {
  ScreenValues v;
  v.progress[0] = 20;
  v.progress[1] = 50;
  v.progress[2] = 80;
  v.publishScene = false;
  return v;
}

// The initialisation both screens share: the syncs and the header shown.
engine::Task<void> Initialize(core::SceneBehaviour& screen) {
  // A NullReference from either step is logged and loading goes on; other exceptions reach the
  // caller. If the sync throws, the menu call is skipped.
  try {
    co_await SyncWithProgress(screen, 20, 50, 80);
    co_await game::Menu::SetEnableOnShell(true, false, false);
  } catch (const NullReference& e) {
    core::Debug::LogError(e.what());
  }
}

// The header's title and deck cost: the given cost text, else the active deck's.
void Header(const core::SceneData& data, const std::string& title, const std::string& subTitle) {
  auto* bar = game::Menu::Instance;
  if (bar) bar->SetName(title, subTitle);
  if (data.Exist("FormationDeckCost")) {
    if (bar) bar->SetMenu(257);
    DataBinding::Set("DeckCost", data.GetString("FormationDeckCost", ""), false);
    return;
  }
  if (bar) bar->SetMenu(1);
  auto all = api::DataManager::User();
  // Needs user data, decks and profile together. If one is missing, DeckCost is not set and keeps
  // what was bound before.
  auto deck = all && all->Decks() && all->Profile() ? (*all->Decks())[all->Profile()->ActiveDeckNo()] : nullptr;
  if (deck) {
    DataBinding::Set("DeckCost", deck->CostView(), false);
  } else {
    core::Debug::LogWarning("Detail: the active deck is not held; no deck cost");
  }
}

std::shared_ptr<user::Unit> SupportUnitOf(const core::SceneData& data) {
  return keys::Typed<std::shared_ptr<user::Unit>>(data, "SupportUnit").value_or(nullptr);
}

// Linear search that skips null entries and gives the first match, or null for a missing list or
// unknown id. The decayed return type hands the caller its own pointer, not a reference into the
// list; front() is not evaluated there, so an empty list does no harm.
template <class List>
auto HeldById(const List& list, int64_t id) -> std::decay_t<decltype(list->Items().front())> {
  if (!list) return nullptr;
  for (const auto& r : list->Items())
    if (r && r->Id() == id) return r;
  return nullptr;
}

template <class List>
bool Holds(const List& list, int64_t id) {
  return id > 0 && HeldById(list, id) != nullptr;
}

}  // namespace

// ---- the admiral -----------------------------------------------------------------------------

AdmiralDetailScene::AdmiralDetailScene() : ScreenSkeleton(DetailValues()) {}

void AdmiralDetailScene::RegisterReflection() {
  // The static's initialiser runs on the first call only, so a second call does not register
  // again. The quoted names do not follow a C++ rename, so changing one breaks lookups by the old
  // name.
  static const bool once = [] {
    engine::reflect::Register<AdmiralDetailScene>("Kavro.Scenes.Formation.Detail.AdmiralDetailScene")
        .Base<core::SceneBehaviour>()
        .Field("IsHasLeader", &AdmiralDetailScene::IsHasLeader)
        .Field("IsHasSpecial", &AdmiralDetailScene::IsHasSpecial)
        .Field("IsHasPersonal", &AdmiralDetailScene::IsHasPersonal)
        .Field("IsHasEnhance", &AdmiralDetailScene::IsHasEnhance)
        .Field("IsGachaResult", &AdmiralDetailScene::IsGachaResult)
        .Field("IsFavoriteDisable", &AdmiralDetailScene::IsFavoriteDisable)
        .Field("IsUseMultifunctional", &AdmiralDetailScene::IsUseMultifunctional)
        .Field("IsHasCharacterVoice", &AdmiralDetailScene::IsHasCharacterVoice)
        .Field("IsNotSupport", &AdmiralDetailScene::IsNotSupport)
        .Property("PersonalSelectId", &AdmiralDetailScene::PersonalSelectId)
        .Property("NormalSelectId", &AdmiralDetailScene::NormalSelectId)
        .Method("Lock", &AdmiralDetailScene::Lock)
        .Method("FavoriteAdmiral", &AdmiralDetailScene::FavoriteAdmiral)
        .Method("LeaderOpen", &AdmiralDetailScene::LeaderOpen)
        .Method("BackScene", &AdmiralDetailScene::BackScene);
    return true;
  }();
  (void)once;
}

int64_t AdmiralDetailScene::PersonalSelectId() const {
  return PersonalSelector && !PersonalSelector->SelectedIds.empty() ? PersonalSelector->SelectedIds.front() : 0;
}

int64_t AdmiralDetailScene::NormalSelectId() const {
  return NormalSelector && !NormalSelector->SelectedIds.empty() ? NormalSelector->SelectedIds.front() : 0;
}

engine::Task<void> AdmiralDetailScene::InitializeAsync() {
  co_await core::SceneBehaviour::InitializeAsync();
  co_await Initialize(*this);
}

engine::Task<void> AdmiralDetailScene::LoadAsync(core::SceneState& state) {
  co_await core::SceneBehaviour::LoadAsync(state);
  const core::SceneData empty;
  // Stands in for missing scene data, so the Exist calls below need no null check. It lives in the
  // coroutine frame, which keeps data valid across the awaits.
  const core::SceneData& data = state.Data ? *state.Data : empty;
  Header(data, "アドミラル", "ADMIRAL");
  IsGachaResult = data.Exist("GachaResult");
  // A master id wins over the other keys. This path returns before BindScene, Process(100) and the
  // badge flags below; of those flags CreateAdmiral sets just IsHasLeader.
  if (data.Exist("MasterAdmiralId")) {
    CreateAdmiral(data.GetInt("MasterAdmiralId", 0));
    co_await game::Menu::SetEnableOnShell(true, false, data.Exist("Tutorial") && data.GetBool("Tutorial", false));
    co_return;
  }
  if (data.Exist("AdmiralId")) {
    UpdateAdmiral(data.GetLong("AdmiralId", 0));
    IsUseMultifunctional = true;
  } else if (auto unit = SupportUnitOf(data)) {
    // The -1 skips the lookup by id, so the unit's own admiral is shown even if the user does not
    // hold it.
    UpdateAdmiral(-1, unit->Admiral);
    IsNotSupport = false;
  } else {
    // With no key to go by, the first held admiral is shown; if there is none, id 0 leaves
    // _admiral as it was.
    auto all = api::DataManager::User();
    auto first = all && all->Admirals() && !all->Admirals()->Items().empty() ? all->Admirals()->Items().front() : nullptr;
    UpdateAdmiral(first ? first->Id() : 0);
  }
  if (_admiral) {
    auto row = _admiral->Master();
    // Leader, personal and voice flags come from the master row, special and enhance from the
    // record itself. With no admiral they keep their earlier values.
    IsHasLeader = row->LeaderBadge() != 0;
    IsHasSpecial = _admiral->SpecialBadge() != api::types::SpecialBadge::Unknown;
    IsHasPersonal = !row->PersonalBadge().empty();
    IsHasEnhance = !_admiral->NormalBadge().empty();
    IsHasCharacterVoice = !row->Cv().empty();
  } else {
    core::Debug::LogWarning("AdmiralDetail: no admiral to show");
  }
  core::Services().BindScene(this);
  co_await Process(100);
}

void AdmiralDetailScene::ShowTexts(const api::types::master::Admiral& row) {
  if (auto skill = row.Skill1Data()) DataBinding::Set("Skill1TargetName", skill->TargetNameDisplay(), false);
  if (auto skill = row.Skill2Data()) DataBinding::Set("Skill2TargetName", skill->TargetNameDisplay(), false);
  if (profileText) profileText->text = row.Profile();
}

// An id of 1 or more is looked up afresh, else a given record is taken, else the current one
// stays. If id 5 is not held, _admiral becomes null and null is bound; with id 0 and nothing
// given, the same admiral is bound again.
void AdmiralDetailScene::UpdateAdmiral(int64_t id, std::shared_ptr<user::Admiral> given) {
  if (id >= 1) {
    auto all = api::DataManager::User();
    _admiral = HeldById(all ? all->Admirals() : nullptr, id);
  } else if (given) {
    _admiral = given;
  }
  DataBinding::Set("Admiral", _admiral, false);
  IsFavoriteDisable = _admiral && _admiral->Master()->IsTakomiral();
  if (_admiral) ShowTexts(*_admiral->Master());
}

// Builds a level 1 record for this screen alone, without adding it to the user's list. The master
// id is set before Master() is called, since it decides which row is meant.
void AdmiralDetailScene::CreateAdmiral(int32_t masterId) {
  _admiral = std::make_shared<user::Admiral>();
  _admiral->SetAdmiralId(masterId);
  _admiral->SetLevel(1);
  _admiral->SetSkill1Level(1);
  _admiral->SetSkill2Level(1);
  auto row = _admiral->Master();
  IsHasLeader = row->LeaderBadge() != 0;
  ShowTexts(*row);
  DataBinding::Set("Admiral", _admiral, false);
}

void AdmiralDetailScene::Message(const std::string& text) { MessageBox(text, {core::MakeButton("OK")}); }

// Gate for lock and favourite: gives the shown admiral if it may be sent, else null. Id 0 is
// tested before Holds, which also refuses 0 but would leave only a log line and no message for the
// player.
std::shared_ptr<user::Admiral> AdmiralDetailScene::Actionable(const char* tutorialMessage) {
  if (!_admiral) {
    core::Debug::LogWarning("AdmiralDetail: no admiral shown; nothing is sent");
    return nullptr;
  }
  if (_admiral->Id() == 0) {
    Message(tutorialMessage);
    return nullptr;
  }
  auto all = api::DataManager::User();
  if (!Holds(all ? all->Admirals() : nullptr, _admiral->Id())) {
    core::Debug::LogWarning("AdmiralDetail: admiral " + std::to_string(_admiral->Id()) + " is not held; nothing is sent");
    return nullptr;
  }
  return _admiral;
}

// Returns at once; Forget lets the coroutine run on with no caller waiting for its result.
void AdmiralDetailScene::Lock() { engine::Forget(LockAsync()); }

engine::Task<void> AdmiralDetailScene::LockAsync() {
  auto admiral = Actionable("チュートリアル中のため、ロックできません。");
  if (!admiral) co_return;
  // Shared with the lambda below, so the request lives as long as the stored call that reads it.
  auto request = std::make_shared<api::types::ChangeAttribute>();
  request->Id().push_back(admiral->Id());
  request->SetLock(admiral->Locked() ? user::LockStatus::Unlocked : user::LockStatus::Locked);
  api::DataManager::BatchFunction call = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.SetUserAdmiralAttrAsync(*request)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  if (!result) co_return;
  // Reads the record again from user data, so the binding and the message show what is held now.
  // The id comes from the local admiral, as _admiral may have changed during the await.
  UpdateAdmiral(admiral->Id());
  Message(_admiral && _admiral->Locked() ? "アドミラルをロックしました" : "アドミラルのロックを解除しました");
}

void AdmiralDetailScene::FavoriteAdmiral() { engine::Forget(FavoriteAsync()); }

engine::Task<void> AdmiralDetailScene::FavoriteAsync() {
  auto admiral = Actionable("チュートリアル中のため、お気に入りに設定できません。");
  if (!admiral) co_return;
  // A fresh profile on which just two fields are set: the new favourite and a special favourite of
  // 0.
  auto profile = std::make_shared<user::Profile>();
  profile->SetFavoriteAdmiralId(admiral->Id());
  profile->SetSpecialFavoriteAdmiralId(0);
  api::DataManager::BatchFunction call = [profile](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionSetProfileAsync(*profile)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  if (!result) co_return;
  core::Analytics::UpdateUserProperties();
  // The bound admiral is still the same object, so the views are notified instead of being given a
  // new record.
  DataBinding::Notify("Admiral");
  Message("お気に入りに設定しました");
}

void AdmiralDetailScene::LeaderOpen() { engine::Forget(LeaderOpenAsync()); }

engine::Task<void> AdmiralDetailScene::LeaderOpenAsync() {
  co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav", -1, 1);
  if (LeaderBadgeDialog) LeaderBadgeDialog->ForceOpen();
}

void AdmiralDetailScene::BackScene() {
  engine::Forget(core::GameManager::BackScene(std::shared_ptr<core::SceneData>(), core::GameManager::LoadingType::Fast));
}

void BadgeRepeatItem::Awake() {
  RepeatItem::Awake();
  _scene = GetComponentInParent<AdmiralDetailScene>(true);
}

void BadgeRepeatItem::OnDestroy() {
  _scene.Reset();
  RepeatItem::OnDestroy();
}

void BadgeRepeatItem::PersonalDialogOpen() { engine::Forget(Open(true)); }
void BadgeRepeatItem::NormalDialogOpen() { engine::Forget(Open(false)); }

engine::Task<void> BadgeRepeatItem::Open(bool personal) {
  co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav", -1, 1);
  // The tapped slot's index is bound before the dialog opens, so it is already in place for the
  // dialog to read. It is widened to int64_t, the type the scene's select id properties return.
  DataBinding::Set(personal ? "PersonalSelectId" : "NormalSelectId", engine::reflect::Value(static_cast<int64_t>(Index)),
                   false);
  AdmiralDetailScene* scene = _scene.Get();
  auto& dialog = personal ? scene->PersonalBadgeDialog : scene->NormalBadgeDialog;
  if (scene && dialog) dialog->ForceOpen();
}

// ---- the battleark ---------------------------------------------------------------------------

BattlearkDetailScene::BattlearkDetailScene() : ScreenSkeleton(DetailValues()) {}

void BattlearkDetailScene::RegisterReflection() {
  static const bool once = [] {
    engine::reflect::Register<BattlearkDetailScene>("Kavro.Scenes.Formation.Detail.BattlearkDetailScene")
        .Base<core::SceneBehaviour>()
        .Field("IsGachaResult", &BattlearkDetailScene::IsGachaResult)
        .Field("IsUseMultifunctional", &BattlearkDetailScene::IsUseMultifunctional)
        .Field("IsNotSupport", &BattlearkDetailScene::IsNotSupport)
        .Method("Lock", &BattlearkDetailScene::Lock)
        .Method("BackScene", &BattlearkDetailScene::BackScene)
        .Method("MoveScene", &BattlearkDetailScene::MoveScene);
    return true;
  }();
  (void)once;
}

engine::Task<void> BattlearkDetailScene::InitializeAsync() {
  co_await core::SceneBehaviour::InitializeAsync();
  co_await Initialize(*this);
}

engine::Task<void> BattlearkDetailScene::LoadAsync(core::SceneState& state) {
  co_await core::SceneBehaviour::LoadAsync(state);
  const core::SceneData empty;
  const core::SceneData& data = state.Data ? *state.Data : empty;
  Header(data, "バトルアーク", "BATTLE RUD");
  IsGachaResult = data.Exist("GachaResult");
  // Sources rank as on the admiral screen. The master id is set before Master() supplies the
  // profile text, and this path too returns before BindScene and Process(100).
  if (data.Exist("MasterBattlearkId")) {
    _battleark = std::make_shared<user::Battleark>();
    _battleark->SetBattlearkId(data.GetInt("MasterBattlearkId", 0));
    _battleark->SetLevel(1);
    if (profileText) profileText->text = _battleark->Master()->Profile();
    DataBinding::Set("Battleark", _battleark, false);
    co_await game::Menu::SetEnableOnShell(true, false, data.Exist("Tutorial") && data.GetBool("Tutorial", false));
    co_return;
  }
  // The key alone turns on IsUseMultifunctional, even when the id is not held and no battleark is
  // found.
  if (data.Exist("BattlearkId")) {
    UpdateBattleark(data.GetLong("BattlearkId", 0));
    IsUseMultifunctional = true;
  } else if (auto unit = SupportUnitOf(data)) {
    UpdateBattleark(-1, unit->Battleark);
    IsNotSupport = false;
  } else {
    auto all = api::DataManager::User();
    auto first =
        all && all->Battlearks() && !all->Battlearks()->Items().empty() ? all->Battlearks()->Items().front() : nullptr;
    UpdateBattleark(first ? first->Id() : 0);
  }
  if (!_battleark) core::Debug::LogWarning("BattlearkDetail: no battleark to show");
  core::Services().BindScene(this);
  co_await Process(100);
}

// Chooses between id, given and current record as UpdateAdmiral does. When the result is null,
// null is bound but the profile text keeps its earlier words.
void BattlearkDetailScene::UpdateBattleark(int64_t id, std::shared_ptr<user::Battleark> given) {
  if (id >= 1) {
    auto all = api::DataManager::User();
    _battleark = HeldById(all ? all->Battlearks() : nullptr, id);
  } else if (given) {
    _battleark = given;
  }
  DataBinding::Set("Battleark", _battleark, false);
  if (_battleark && profileText) profileText->text = _battleark->Master()->Profile();
}

void BattlearkDetailScene::Message(const std::string& text) {
  core::OpenMessageBox(text, {core::MakeButton("OK")});
}

void BattlearkDetailScene::Lock() { engine::Forget(LockAsync()); }

engine::Task<void> BattlearkDetailScene::LockAsync() {
  // Without a lock the tap is dropped. Being a local, the lock is held across the awaits until the
  // coroutine ends, refresh and message included.
  auto lock = TakeRequest();
  if (!lock) co_return;
  if (!_battleark) {
    core::Debug::LogWarning("BattlearkDetail: no battleark shown; nothing is sent");
    co_return;
  }
  if (_battleark->Id() == 0) {
    Message("チュートリアル中のため、ロックできません。");
    co_return;
  }
  auto all = api::DataManager::User();
  if (!Holds(all ? all->Battlearks() : nullptr, _battleark->Id())) {
    core::Debug::LogWarning("BattlearkDetail: battleark " + std::to_string(_battleark->Id()) + " is not held; nothing is sent");
    co_return;
  }
  // Copied before the await, since _battleark may be replaced while the batch runs.
  const int64_t id = _battleark->Id();
  auto request = std::make_shared<api::types::ChangeAttribute>();
  request->Id().push_back(id);
  request->SetLock(_battleark->Locked() ? user::LockStatus::Unlocked : user::LockStatus::Locked);
  api::DataManager::BatchFunction call = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.SetUserBattlearkAttrAsync(*request)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  // An empty result ends here with no refresh and no message, so the lock state on screen stays.
  if (!result) co_return;
  UpdateBattleark(id);
  Message(_battleark && _battleark->Locked() ? "バトルアークをロックしました" : "バトルアークのロックを解除しました");
}

void BattlearkDetailScene::BackScene() { engine::Forget(BackAsync()); }

engine::Task<void> BattlearkDetailScene::BackAsync() {
  // Both ways of leaving this screen, BackAsync and MoveAsync, take an action lock first and do
  // nothing without one.
  auto lock = TakeAction();
  if (!lock) co_return;
  co_await core::GameManager::BackScene(std::shared_ptr<core::SceneData>(), core::GameManager::LoadingType::Fast);
}

// The address is taken by value and moved on, so the coroutine owns the text after this call
// returns; a reference could dangle once it suspends.
void BattlearkDetailScene::MoveScene(std::string address) { engine::Forget(MoveAsync(std::move(address))); }

engine::Task<void> BattlearkDetailScene::MoveAsync(std::string address) {
  auto lock = TakeAction();
  if (!lock) co_return;
  // "Back" is a reserved address that returns to the earlier scene; other text goes to NextScene
  // as the scene to open, with no data.
  if (address == "Back") {
    co_await core::GameManager::BackScene(std::shared_ptr<core::SceneData>(), core::GameManager::LoadingType::Fast);
  } else {
    co_await core::GameManager::NextScene(address, nullptr, core::GameManager::LoadingType::Fast);
  }
}

}  // namespace kavro::scenes::formation::detail
