/*
 * Loads a unit box from its request, keeps the disabled cards in step with the selection and hands
 * the answer back to the calling scene. Loading lists copies of the records, turns the request's
 * keys into tags and disabled ids, restores the preselection and only then builds the preview
 * lists. After that, DisplayContentUpdate chooses which id list the selector disables: the
 * request's, the unpicked cards, or in the admiral box a list that spares cards of the base's
 * admiral. Changed locks are sent in one batch when the box unloads.
 */
#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_set>
#include <utility>

#include "api/data_manager.h"
#include "api/member_reflection.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/debug.h"
#include "framework/framework_services.h"
#include "framework/game_manager.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "screens/formation/box_scenes.h"
#include "shell/menu.h"

namespace kavro::scenes::formation::box {

namespace {

using core::binding::DataBinding;
namespace user = api::types::user;

// publishScene is off here, and FinishLoad calls BindScene itself once the lists are filled.
ScreenValues BoxValues() {
  ScreenValues v;
  v.publishScene = false;
  return v;
}

bool Has(const std::vector<int64_t>& ids, int64_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// `ids` less `drop`, in order.
std::vector<int64_t> Without(const std::vector<int64_t>& ids, const std::vector<int64_t>& drop) {
  if (drop.empty()) return ids;
  const std::unordered_set<int64_t> off(drop.begin(), drop.end());
  std::vector<int64_t> out;
  out.reserve(ids.size());
  for (int64_t id : ids)
    if (!off.count(id)) out.push_back(id);
  return out;
}

// Searches the user store and skips null entries. The result is the store's own record, not the
// box's tagged copy, and is null when the list is missing or has no such id.
template <class List>
auto StoreRecord(const List& list, int64_t id) -> std::decay_t<decltype(list->Items().front())> {
  if (!list) return nullptr;
  for (const auto& r : list->Items())
    if (r && r->Id() == id) return r;
  return nullptr;
}

template <class List>
std::vector<int64_t> LockedInStore(const List& list) {
  std::vector<int64_t> ids;
  if (!list) return ids;
  for (const auto& r : list->Items())
    if (r && r->Locked()) ids.push_back(r->Id());
  return ids;
}

int64_t FavouriteId() {
  auto all = api::DataManager::User();
  return all && all->Profile() ? all->Profile()->FavoriteAdmiralId() : 0;
}

// The luck a material of the base's own admiral adds, by the material's rarity: 3 adds 1, 6 adds
// 5, and a value outside 1 to 6 adds nothing.
int32_t LuckOfRarity(int32_t rarity) {
  switch (rarity) {
    case 1:
    case 2:
    case 3:
      return 1;
    case 4:
      return 2;
    case 5:
      return 3;
    case 6:
      return 5;
    default:
      return 0;
  }
}

// One common tag is enough; if either side has no tags, nothing is shared.
bool ShareFaction(const api::types::master::Admiral& a, const api::types::master::Admiral& b) {
  for (auto tag : a.Faction())
    if (std::find(b.Faction().begin(), b.Faction().end(), tag) != b.Faction().end()) return true;
  return false;
}

// A box's type registered under `name` with the common fields; the list arranges the records
// and the cards read their ids by name.
template <class T>
engine::reflect::TypeBuilder<T> Registered(std::string name) {
  api::RegisterMemberReflection();
  auto b = engine::reflect::Register<T>(std::move(name));
  b.template Base<core::SceneBehaviour>()
      .Field("OrderBy", &T::OrderBy)
      .Field("OrderDirection", &T::OrderDirection)
      .Field("FilterBy", &T::FilterBy)
      .Field("BaseId", &T::BaseId)
      .Field("AheadIds", &T::AheadIds)
      .Field("BehindIds", &T::BehindIds)
      .Field("ExpFirst", &T::ExpFirst)
      .Field("IsTapSelect", &T::IsTapSelect)
      .Field("DisableIds", &T::DisableIds)
      .Field("GetExperiment", &T::GetExperiment)
      .Method("BackScene", &T::BackScene)
      .Method("ModeChange", &T::ModeChange)
      .Method("LoadviewPortPosition", &T::LoadviewPortPosition)
      .Method("DisplayContentUpdate", &T::DisplayContentUpdate);
  return b;
}

}  // namespace

// ---- both boxes ------------------------------------------------------------------------------

UnitBoxScene::TapMode UnitBoxScene::Mode() const {
  // Without a mode selector, or with nothing chosen in it, taps select.
  if (!ModeSelector || ModeSelector->SelectedIds.empty()) return TapMode::Select;
  return ModeSelector->SelectedIds.front() == static_cast<int64_t>(TapMode::Lock) ? TapMode::Lock : TapMode::Select;
}

void UnitBoxScene::StartLoad() {
  Require(Selector.Get(), "Selector").Initialize();
  if (SortableRepeater) SortableRepeater->IsInitialize = true;
  // These are reset here because loading writes BaseId, AheadIds, BehindIds and ExpFirst only when
  // the request asks for them; otherwise values of an earlier load would remain. A TapId of 0
  // means that no card was tapped.
  BaseId = 0;
  AheadIds.clear();
  BehindIds.clear();
  ExpFirst = false;
  TapId = 0;
  GetExperiment = 0;
}

engine::Task<void> UnitBoxScene::ShowHeaderAsync(const core::SceneData& data, std::optional<int> fixedMenu, int ownMenu,
                                                 const char* title, const char* subTitle) {
  int menu = ownMenu;
  // A fixed menu wins over the Formation test, so the favourite picker keeps its own menu and
  // publishes no deck cost.
  if (fixedMenu) {
    menu = *fixedMenu;
  } else if (auto back = core::GameManager::PreviewState(); back && back->Name() == "Formation") {
    DataBinding::Set("DeckCost", engine::reflect::Value(data.GetString("FormationDeckCost", "")), false);
    menu = 257;
  }
  const std::string name = data.GetString("SceneName", "");
  // A name in the request replaces the title, while the subtitle stays.
  if (auto* bar = game::Menu::Instance) {
    bar->SetMenu(menu);
    bar->SetName(name.empty() ? std::string(title) : name, subTitle);
  }
  co_await game::Menu::SetEnableOnShell(true, false, false);
}

// A NullReference from StartLoad is logged and becomes false, on which both LoadAsync methods stop
// before they touch the selector.
bool UnitBoxScene::BeginLoad(const core::SceneState& state) {
  _request = state.Data;
  try {
    StartLoad();
  } catch (const NullReference& e) {
    core::Debug::LogError(e.what());
    return false;
  }
  return true;
}

engine::Task<void> UnitBoxScene::FinishLoad(int32_t step, const char* story, int32_t next) {
  // The preview lists read the request's disabled ids: keep them first.
  _backupDisableIds = _tmpDisableIds = Selector->DisableIds;
  BuildPreviewLists();
  core::Services().BindScene(this);
  co_await Tutorial(step, story, next);
  DisplayContentUpdate();
}

// These are the cards to disable once no further pick is allowed. With 1, 2 and 3 listed and 2
// selected, the list is {1, 3}.
void UnitBoxScene::BuildPreviewLists() { DisableIds = Without(ListedIds(), Selector->SelectedIds); }

void UnitBoxScene::ApplyDisabled(const Disabled& disabled, int32_t count) {
  Selector->Count = count;
  Selector->DisableIds = disabled.ids;
  _isLockDisable = disabled.lockDisable;
  // Reads a flag that LoadAsync must have set before this call.
  if (_isEnableBehindIds) BehindIds = disabled.ids;
}

// Filter keeps its ids under this key, so a box loaded again from the same bag gets its filter
// back. FilterBy is their sum: {1, 4} gives 5. Without the key, the filter stays as it is.
void UnitBoxScene::RestoreFilters(const core::SceneData& data) {
  auto ids = keys::Typed<std::vector<int64_t>>(data, "FilterIds");
  if (!ids) return;
  if (FilterSelector) FilterSelector->SelectedIds = *ids;
  FilterBy = static_cast<int32_t>(std::accumulate(ids->begin(), ids->end(), int64_t{0}));
}

// A capacity of 1 answers on the first tap, 2 or more shows the select object, and 0 does neither.
void UnitBoxScene::ShowPickMode(int32_t count) {
  if (!SelectObject) return;
  IsTapSelect = count == 1;
  SelectObject->SetActive(count >= 2);
}

// DisableObjects takes no ids, so the list has to be in place before the call.
void UnitBoxScene::SetDisabled(const std::vector<int64_t>& ids) {
  Selector->DisableIds = ids;
  Selector->DisableObjects();
}

// Loads the story only while the stored tutorial step equals `step`, and its exit callback stores
// `next`. The admiral box shows tutorial7 at step 60 and moves on to 70, so a later visit skips
// it.
engine::Task<void> UnitBoxScene::Tutorial(int32_t step, const char* story, int32_t next) {
  auto all = api::DataManager::User();
  if (!all || !all->Config() || all->Config()->GetInt("System_Tutorial_Main", 0) != step) co_return;
  std::function<engine::Task<void>()> exit = [next]() -> engine::Task<void> {
    co_await user::Config::SetTutorialMain(next);
  };
  co_await core::GameManager::LoadADVScene(story, "", std::nullopt, exit, nullptr, false, nullptr);
}

void UnitBoxScene::BackScene() { engine::Forget(BackAsync()); }

engine::Task<void> UnitBoxScene::BackAsync() {
  auto busy = TakeAction();
  if (!busy) co_return;
  co_await EndAsync();
}

// A browsing box goes back without an answer. A capacity of 1 answers one id under IdKey, and a
// larger one answers the selected ids as an array under the same key with an "s" added. Without a
// selector the box answers as a single pick.
engine::Task<void> UnitBoxScene::EndAsync() {
  const int32_t count = Selector ? Selector->Count : 1;
  if (count == 0) {
    co_await core::GameManager::BackScene(std::shared_ptr<core::SceneData>(), core::GameManager::LoadingType::Fast);
    co_return;
  }
  auto answer = std::make_shared<core::SceneData>();
  const std::vector<int64_t> selected = Selector ? Selector->SelectedIds : std::vector<int64_t>{};
  if (count != 1) {
    answer->Set(std::string(IdKey()) + "s", selected);
  } else {
    answer->Set(IdKey(), SinglePick(TapId, selected, BaseId));
  }
  co_await core::GameManager::BackScene(answer, core::GameManager::LoadingType::Fast);
}

// Takes the selection as empty, so all the listed ids count as unpicked.
void UnitBoxScene::RebuildForEmptySelection() { DisableIds = ListedIds(); }

void UnitBoxScene::ModeChange() {
  if (!Selector) return;
  Selector->Initialize();
  RebuildForEmptySelection();
  // When browsing, or when the request did not ask for locked records to be disabled, a lock
  // change has no effect on the disabled list.
  if (Selector->Count <= 0 || !_isLockDisable) return;
  // Lock mode disables nothing, so that locked cards can be tapped and unlocked too.
  if (Mode() == TapMode::Lock) {
    SetDisabled({});
    return;
  }
  // Starts from the request's list each time and lays the lock changes over it, so repeated mode
  // changes do not pile up. With {3, 8} from the request, unlocking 3 and locking 5 gives {8, 5}.
  std::vector<int64_t> ids = _backupDisableIds;
  for (const auto& [id, locked] : ChangedLocks()) {
    if (locked) {
      if (!Has(ids, id)) ids.push_back(id);
    } else {
      std::erase(ids, id);
    }
  }
  _tmpDisableIds = ids;
  SetDisabled(ids);
}

void UnitBoxScene::Filter(std::string bindItem) {
  if (!FilterSelector) return;
  // Kept in the request for RestoreFilters.
  if (_request) _request->Set("FilterIds", FilterSelector->SelectedIds);
  const int64_t sum =
      std::accumulate(FilterSelector->SelectedIds.begin(), FilterSelector->SelectedIds.end(), int64_t{0});
  // An unchanged sum is not written again, so the bound item sees no needless change.
  if (DataBinding::GetValue<int64_t>(bindItem) != sum)
    DataBinding::SetValue(bindItem, engine::reflect::Value(static_cast<int64_t>(sum)));
  if (auto* dialog = FilterDialog.Get()) dialog->Close(true);
}

void UnitBoxScene::LoadviewPortPosition(float posY) {
  if (auto* rect = ViewPort.Get()) {
    auto p = rect->AnchoredPosition();
    p.y = posY;
    rect->SetAnchoredPosition(p);
  }
}

engine::Task<void> UnitBoxScene::UnloadAsync() {
  // Stays true when there is nothing to send. A failed batch makes it false, and the scroll
  // position is then not stored.
  bool kept = true;
  const auto changes = ChangedLocks();
  if (!changes.empty()) {
    // A change object carries one lock status for all its ids, so locking and unlocking need one
    // each.
    auto locked = std::make_shared<api::types::ChangeAttribute>();
    auto unlocked = std::make_shared<api::types::ChangeAttribute>();
    locked->SetLock(user::LockStatus::Locked);
    unlocked->SetLock(user::LockStatus::Unlocked);
    for (const auto& [id, isLocked] : changes) (isLocked ? locked : unlocked)->Id().push_back(id);
    api::DataManager::BatchFunction call = LockBatch(locked, unlocked);
    kept = (co_await api::DataManager::OnBatchAsync(call)) != nullptr;
    // The changes are dropped whether or not the batch succeeded, so they are not sent a second
    // time.
    DropChanges();
  }
  auto* scroll = SortableRepeater ? SortableRepeater->ScrollRect() : nullptr;
  if (kept && _request && scroll) _request->Set("VerticalNormalizedPosition", scroll->VerticalNormalizedPosition());
  co_await ScreenSkeleton::UnloadAsync();
}

// Puts back the scroll position that UnloadAsync left in the request. Without that key the list
// stays where it is.
void UnitBoxScene::Start() {
  if (!_request || !_request->Exist("VerticalNormalizedPosition")) return;
  auto* scroll = SortableRepeater ? SortableRepeater->ScrollRect() : nullptr;
  if (!scroll) return;
  scroll->SetVerticalNormalizedPosition(_request->GetFloat("VerticalNormalizedPosition", 1));
  if (auto* rect = ViewPort.Get()) DataBinding::LateRebuild(rect->GetNode(), nullptr, false);
}

// ---- the admiral box -------------------------------------------------------------------------

AdmiralBoxScene::AdmiralBoxScene() : UnitBoxOf(BoxValues()) {}

void AdmiralBoxScene::RegisterReflection() {
  // The static initialiser registers the type once, however often this is called. TapId, IsPreview
  // and Filter belong to both boxes but are registered under names of each box's own.
  static const bool once = [] {
    Registered<AdmiralBoxScene>("Kavro.Scenes.Formation.Box.AdmiralBoxScene")
        .Field("Admirals", &AdmiralBoxScene::Admirals)
        .Field("BaseAdmiral", &AdmiralBoxScene::BaseAdmiral)
        .Field("TapAdmiralId", &AdmiralBoxScene::TapId)
        .Field("IsPowerUp", &AdmiralBoxScene::IsPreview)
        .Field("FavoritePlace", &AdmiralBoxScene::FavoritePlace)
        .Field("GetLuk", &AdmiralBoxScene::GetLuk)
        .Method("AdmiralFilter", &AdmiralBoxScene::Filter)
        .Method("FavoriteAdmiralSetting", &AdmiralBoxScene::FavoriteAdmiralSetting);
    return true;
  }();
  (void)once;
}

engine::Task<void> AdmiralBoxScene::InitializeAsync() {
  // A NullReference is logged and goes no further, so the caller sees a normal end; other
  // exceptions pass through.
  try {
    co_await SceneBehaviour::InitializeAsync();
    co_await SyncWithProgress(*this, 10, 20, 30);
    co_await Process(40);
  } catch (const NullReference& e) {
    core::Debug::LogError(e.what());
  }
}

engine::Task<void> AdmiralBoxScene::LoadAsync(core::SceneState& state) {
  co_await SceneBehaviour::LoadAsync(state);
  co_await Process(50);
  if (!BeginLoad(state)) co_return;
  const core::SceneData& data = *_request;
  IsPreview = data.Exist("IsPowerUp");
  _isFavoriteSelect = data.Exist("FavoriteAdmiral");
  // Must come before DisableRecords, which sets its tags on these copies.
  Admirals = ListAdmirals(data, _isFavoriteSelect);
  co_await ShowHeaderAsync(data, _isFavoriteSelect ? std::optional<int>(33) : std::nullopt, 49, "アドミラル選択",
                           "ADMIRAL BOX");
  co_await Process(60);
  const int32_t count = Capacity(data);
  co_await Process(70);
  // ApplyDisabled reads this flag, so it is set first.
  _isEnableBehindIds = data.Exist("EnableBehindIds");
  const int64_t favourite = FavouriteId();
  ApplyDisabled(DisableRecords(data, Admirals, AdmiralTagKeys(),
                               data.Exist("DisableFavorite") ? std::optional<Favourite>(Favourite{favourite}) : std::nullopt),
                count);
  auto all = api::DataManager::User();
  BaseAdmiral = nullptr;
  // BaseId is kept even when the store has no such admiral. BaseAdmiral is then null, and the
  // preview shows no gain.
  if (auto base = Number(data, "BaseId")) {
    BaseId = *base;
    BaseAdmiral = StoreRecord(all ? all->Admirals() : nullptr, BaseId);
  }
  // In favourite mode the key's mere presence counts: the current favourite goes ahead, and the
  // ids stored under the key are not read.
  if (data.Exist("AheadIds")) AheadIds = _isFavoriteSelect ? std::vector<int64_t>{favourite} : IdArray(data, "AheadIds");
  RestoreFilters(data);
  if (data.Exist("ExpFirst")) ExpFirst = data.GetBool("ExpFirst", false);
  // The favourite is dropped from the preselection even when the request does not ask to disable
  // it. This must be filled before FinishLoad, whose preview lists leave the selected ids out.
  Selector->SelectedIds =
      Preselected(data, "AdmiralId", "AdmiralIds", LockedInStore(all ? all->Admirals() : nullptr), favourite);
  co_await Process(80);
  ShowPickMode(count);
  co_await Process(90);
  co_await FinishLoad(60, "tutorial7", 70);
  co_await Process(100);
}

// Builds two lists of cards to disable. With 1 to 4 listed, base 1, card 2 of the same admiral, 3
// selected and nothing disabled by the request, DisableIds is {1, 2, 4} and
// DisableDifferentSameGroupIds is {1, 4}, so 2 can still be picked.
void AdmiralBoxScene::BuildPreviewLists() {
  const std::vector<int64_t> listed = ListedIds();
  SameAdmiralIds.clear();
  if (BaseAdmiral)
    for (const auto& a : Admirals)
      if (a->AdmiralId() == BaseAdmiral->AdmiralId()) SameAdmiralIds.push_back(a->Id());
  // Same-master admirals the request leaves enabled stay selectable once the level is capped.
  const std::unordered_set<int64_t> requested(_backupDisableIds.begin(), _backupDisableIds.end());
  std::vector<int64_t> raisers;
  for (int64_t id : SameAdmiralIds)
    if (id != BaseId && !requested.count(id)) raisers.push_back(id);
  const std::vector<int64_t>& selected = Selector->SelectedIds;
  DisableIds = Without(listed, selected);
  DisableDifferentSameGroupIds = Without(Without(listed, raisers), selected);
}

// This box has a second list to refresh besides DisableIds, so the whole build runs again.
void AdmiralBoxScene::RebuildForEmptySelection() { BuildPreviewLists(); }

api::DataManager::BatchFunction AdmiralBoxScene::LockBatch(std::shared_ptr<api::types::ChangeAttribute> locked,
                                                           std::shared_ptr<api::types::ChangeAttribute> unlocked) {
  // The captured shared pointers keep both change objects alive as long as the function is held.
  // Both calls are made even when one of the id lists is empty.
  return [locked, unlocked](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.SetUserAdmiralAttrAsync(*locked), c.SetUserAdmiralAttrAsync(*unlocked)};
  };
}

// Previews what the selected materials would give the base, then chooses the cards to disable from
// that result. It runs after loading and after each preview toggle, and it starts the sums afresh
// each time.
void AdmiralBoxScene::DisplayContentUpdate() {
  if (!Selector) return;
  GetExperiment = 0;
  // Without a base there is nothing to raise, so the request's own list applies.
  if (!BaseAdmiral) {
    GetLuk = 0;
    SetDisabled(_tmpDisableIds);
  } else {
    GetLuk = BaseAdmiral->Luk();
    const auto& selected = Selector->SelectedIds;
    if (selected.empty()) {
      SetDisabled(_tmpDisableIds);
    } else {
      auto all = api::DataManager::User();
      auto base = BaseAdmiral->Master();
      // Both caps are those of the base before any material is added, so they hold for the whole
      // loop.
      const bool levelCapped = BaseAdmiral->IsMaxLevel();
      const bool luckMaxed = BaseAdmiral->IsLukMax();
      for (int64_t id : selected) {
        auto material = StoreRecord(all ? all->Admirals() : nullptr, id);
        if (!material) continue;
        auto row = material->Master();
        if (!levelCapped) {
          const int32_t exp = row->Exp();
          // A shared faction gives a fifth more, cut to a whole number for each material: 333
          // becomes 399.
          GetExperiment += ShareFaction(*base, *row) ? static_cast<int32_t>(static_cast<double>(exp) * 1.2) : exp;
        }
        // GetLuk starts at the base's luck, so it is a total and not a gain: a base with 10 and
        // two materials of its own admiral, of rarity 4 and 6, shows 17.
        if (!luckMaxed && material->AdmiralId() == BaseAdmiral->AdmiralId()) GetLuk += LuckOfRarity(row->Rarity());
      }
      // With the selection full, the unpicked cards are disabled, while the picked ones are left
      // out of the list so that they can be dropped again.
      if (static_cast<int64_t>(selected.size()) >= Selector->Count) {
        SetDisabled(DisableIds);
      } else if (BaseAdmiral->NextLevel(GetExperiment) == BaseAdmiral->MaxLevel()) {
        // At the level cap more experience is of no use, but cards of the base's admiral still add
        // luck. They stay enabled until the previewed luck reaches 100.
        SetDisabled(GetLuk >= 100 ? DisableIds : DisableDifferentSameGroupIds);
      } else if (Selector->DisableIds.size() != _tmpDisableIds.size()) {
        SetDisabled(_tmpDisableIds);
      }
    }
  }
  // The bindings are told after the sums are complete, so they do not show a partial value.
  DataBinding::Notify("Scene.GetExperiment");
  DataBinding::Notify("Scene.GetLuk");
}

engine::Task<void> AdmiralBoxScene::EndAsync() {
  if (!Selector || Selector->Count != 1 || !_isFavoriteSelect) {
    co_await UnitBoxScene::EndAsync();
    co_return;
  }
  auto all = api::DataManager::User();
  auto profile = all ? all->Profile() : nullptr;
  // FavoriteAsync resets the special favourite to 0, so when one is set the confirmation opens
  // first and the box stays open. FavoriteAdmiralSetting is the way on from there.
  if (profile && profile->SpecialFavoriteAdmiralId() != 0) {
    FavoritePlace = profile->IsHallam() ? "プロフィール" : "アドミラルラウンジ";
    DataBinding::Notify("Scene.FavoritePlace");
    if (FavoriteConfirmation) FavoriteConfirmation->Open();
    co_return;
  }
  co_await FavoriteAsync();
}

void AdmiralBoxScene::FavoriteAdmiralSetting() { engine::Forget(FavoriteSettingAsync()); }

engine::Task<void> AdmiralBoxScene::FavoriteSettingAsync() {
  // When the guard is refused the call ends here, so the profile is not sent twice at the same
  // time.
  auto busy = TakeRequest();
  if (!busy) co_return;
  co_await FavoriteAsync();
}

engine::Task<void> AdmiralBoxScene::FavoriteAsync() {
  const auto& selected = Selector->SelectedIds;
  // In tap mode the tapped card wins, then the first selected one, and 0 is sent when there is
  // neither. Unlike SinglePick, the base plays no part.
  const int64_t id = IsTapSelect && TapId != 0 ? TapId : selected.empty() ? 0 : selected.front();
  auto profile = std::make_shared<user::Profile>();
  profile->SetFavoriteAdmiralId(id);
  profile->SetSpecialFavoriteAdmiralId(0);
  api::DataManager::BatchFunction call = [profile](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionSetProfileAsync(*profile)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  // A failed batch leaves the box open with its selection, so the player can try again.
  if (!result) co_return;
  core::Analytics::UpdateUserProperties();
  // No answer goes back, because the choice is already stored in the profile.
  co_await core::GameManager::BackScene(std::shared_ptr<core::SceneData>(), core::GameManager::LoadingType::Fast);
}

// ---- the battleark box -----------------------------------------------------------------------

BattlearkBoxScene::BattlearkBoxScene() : UnitBoxOf(BoxValues()) {}

void BattlearkBoxScene::RegisterReflection() {
  static const bool once = [] {
    Registered<BattlearkBoxScene>("Kavro.Scenes.Formation.Box.BattlearkBoxScene")
        .Field("Battleark", &BattlearkBoxScene::Battleark)
        .Field("TapBattlearkId", &BattlearkBoxScene::TapId)
        .Field("IsBuildUp", &BattlearkBoxScene::IsPreview)
        .Method("BattlearkFilter", &BattlearkBoxScene::Filter);
    return true;
  }();
  (void)once;
}

engine::Task<void> BattlearkBoxScene::InitializeAsync() {
  try {
    co_await SceneBehaviour::InitializeAsync();
    co_await Process(20);
    // Master data is synced before user data, whose records look up their master rows.
    co_await api::DataManager::SyncMasterAllAsync(false);
    co_await engine::Delay(100);
    co_await Process(50);
    co_await engine::Delay(100);
    co_await api::DataManager::SyncUserAllAsync(false);
    co_await Process(80);
    co_await engine::Delay(100);
    co_await Process(100);
    co_await engine::Delay(100);
  } catch (const NullReference& e) {
    core::Debug::LogError(e.what());
  }
}

engine::Task<void> BattlearkBoxScene::LoadAsync(core::SceneState& state) {
  co_await SceneBehaviour::LoadAsync(state);
  if (!BeginLoad(state)) co_return;
  const core::SceneData& data = *_request;
  Battleark = ListBattlearks(data);
  co_await ShowHeaderAsync(data, std::nullopt, 81, "バトルアーク選択", "BATTLE RUD BOX");
  const int32_t count = Capacity(data);
  _isEnableBehindIds = data.Exist("EnableBehindIds");
  // Battlearks have no favourite, so "DisableFavorite" is not looked at here.
  ApplyDisabled(DisableRecords(data, Battleark, BattlearkTagKeys(), std::nullopt), count);
  if (auto base = Number(data, "BaseId")) BaseId = *base;
  if (data.Exist("AheadIds")) AheadIds = IdArray(data, "AheadIds");
  if (data.Exist("ExpFirst")) ExpFirst = data.GetBool("ExpFirst", false);
  RestoreFilters(data);
  IsPreview = data.Exist("IsBuildUp");
  auto all = api::DataManager::User();
  // Locks are read from the user store, and the result must be in place before FinishLoad builds
  // DisableIds from it.
  Selector->SelectedIds =
      Preselected(data, "BattlearkId", "BattlearkIds", LockedInStore(all ? all->Battlearks() : nullptr), std::nullopt);
  ShowPickMode(count);
  co_await FinishLoad(80, "tutorial9", 90);
}

api::DataManager::BatchFunction BattlearkBoxScene::LockBatch(std::shared_ptr<api::types::ChangeAttribute> locked,
                                                             std::shared_ptr<api::types::ChangeAttribute> unlocked) {
  return [locked, unlocked](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.SetUserBattlearkAttrAsync(*locked), c.SetUserBattlearkAttrAsync(*unlocked)};
  };
}

// Looks the base up in the store on each call instead of keeping the record, and adds up plain
// experience without a faction factor: materials worth 100 and 250 preview 350.
void BattlearkBoxScene::DisplayContentUpdate() {
  if (!Selector) return;
  auto all = api::DataManager::User();
  auto base = StoreRecord(all ? all->Battlearks() : nullptr, BaseId);
  GetExperiment = 0;
  const auto& selected = Selector->SelectedIds;
  if (!base || selected.empty()) {
    SetDisabled(_tmpDisableIds);
  } else {
    // A base was found, so `all` cannot be null here.
    for (int64_t id : selected)
      if (auto material = StoreRecord(all->Battlearks(), id)) GetExperiment += material->Master()->Exp();
    // Reaching the level cap counts like a full selection: the unpicked cards are disabled, even
    // with room left.
    if (base->NextLevel(GetExperiment) == base->MaxLevel()) {
      SetDisabled(DisableIds);
    } else if (static_cast<int64_t>(selected.size()) < Selector->Count) {
      SetDisabled(Selector->DisableIds.size() == _tmpDisableIds.size() ? Selector->DisableIds : _tmpDisableIds);
    } else {
      SetDisabled(DisableIds);
    }
  }
  DataBinding::Notify("Scene.GetExperiment");
}

}  // namespace kavro::scenes::formation::box
