/*
 * Runs a sale list from load to exit on copies of the player's units, for whichever unit kind the
 * screen's rules describe. A tap on a card changes either the selection, which refreshes the
 * preview, or the lock of the unit's copy, which is collected in Changes() until it is sent. A
 * sale goes from the confirmation through the limit check to the server batch and then loads the
 * list again. Three sets steer which cards can be tapped: the one found at load, the same one
 * adjusted by lock changes, and DisableIds for a full selection.
 */
#include "screens/training/sale_list.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "api/data_manager.h"
#include "binding/data_binder.h"
#include "binding/data_binding.h"
#include "engine/core/while_alive.h"
#include "engine/reflect/reflect.h"
#include "engine/task/when_all.h"
#include "framework/framework_services.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "framework/sound_manager.h"
#include "kavro/types/master.msg.h"

namespace kavro::scenes::training {

namespace {

using core::binding::DataBinding;
using LockStatus = api::types::user::LockStatus;

constexpr const char* kTapSe = "SE/main_SE002.wav";

bool Has(const std::vector<int64_t>& ids, int64_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Takes out the first match only; an id that is not in the list changes nothing.
void RemoveOne(std::vector<int64_t>& ids, int64_t id) {
  auto it = std::find(ids.begin(), ids.end(), id);
  if (it != ids.end()) ids.erase(it);
}

int64_t FavouriteAdmiralId() {
  auto user = api::DataManager::User();
  return user && user->Profile() ? user->Profile()->FavoriteAdmiralId() : 0;
}

}  // namespace

// ---- the card --------------------------------------------------------------------------------

template <class Unit>
SaleList<Unit>* SaleItem<Unit>::Scene() {
  if (!_scene) _scene = this->template GetComponentInParent<SaleList<Unit>>(true);
  return _scene.Get();
}

template <class Unit>
std::shared_ptr<Unit> SaleItem<Unit>::GetUnit() {
  SaleList<Unit>* scene = Scene();
  return scene ? scene->Listed(this->GetId()) : nullptr;
}

// Runs after the selector has taken the tap, so IsSelected gives the new state. A selected id
// leaves DisableIds, a released one returns: of 1, 2 and 3 listed, a tap on 2 leaves {1, 3}, and a
// second tap gives {1, 3, 2}. The order has no meaning, as the set is only used for lookups.
template <class Unit>
void SaleItem<Unit>::DisplayContent() {
  SaleList<Unit>* scene = Scene();
  if (!scene || scene->Mode() == SaleList<Unit>::TapMode::Lock || !this->IsSelectable) return;
  const int64_t id = this->GetId();
  if (scene->Selector && scene->Selector->IsSelected(id)) {
    RemoveOne(scene->DisableIds, id);
  } else if (!Has(scene->DisableIds, id)) {
    scene->DisableIds.push_back(id);
  }
  scene->DisplayContentUpdate();
}

template <class Unit>
void SaleItem<Unit>::OnPointerClick() {
  engine::Forget(Click());
}

template <class Unit>
engine::Task<void> SaleItem<Unit>::Click() {
  // A click that comes with the flag set belongs to a long tap: it only clears the flag, so the
  // card is not selected or locked as well.
  if (this->IsLongTap) {
    this->IsLongTap = false;
    co_return;
  }
  // Kept as a Ref because the screen can be destroyed while the sound is awaited; it is tested
  // again after that.
  engine::Ref<SaleList<Unit>> scene(Scene());
  if (!scene) co_return;
  if (scene->Mode() == SaleList<Unit>::TapMode::Select) {
    co_await this->Select(true);
    this->OnTap();
    DisplayContent();
    co_return;
  }
  if (!this->IsSelectable) co_return;
  co_await core::SoundManager::PlaySystemSE(kTapSe, -1, 1);
  if (!scene) co_return;
  auto unit = GetUnit();
  if (!unit) co_return;
  // Flips the list's own copy; nothing is sent here. Changes() holds the same pointers as the
  // list, so the search below compares identity: the first tap on an unlocked unit adds it, the
  // second takes it out.
  unit->SetLock(unit->Locked() ? LockStatus::Unlocked : LockStatus::Locked);
  auto& changed = scene->Changes();
  // Toggled back, it is no change.
  if (auto it = std::find(changed.begin(), changed.end(), unit); it != changed.end()) {
    changed.erase(it);
  } else {
    changed.push_back(unit);
  }
  if (auto* group = this->template GetComponentInParent<core::binding::AliasGroup>(true)) DataBinding::Notify(group->GetKey());
}

template <class Unit>
void SaleItem<Unit>::OnLongTap() {
  engine::Forget(LongTap());
}

template <class Unit>
engine::Task<void> SaleItem<Unit>::LongTap() {
  auto unit = GetUnit();
  SaleList<Unit>* scene = Scene();
  if (!unit || !scene || unit->Master()->ExpItem() == api::types::master::ExpItem::Exponly) co_return;
  // Copied into the coroutine before the first wait, since the screen that owns the rules may be
  // gone when the sound returns.
  const std::string address = scene->_rules.detailScene;
  const std::string key = scene->_rules.detailKey;
  co_await core::SoundManager::PlaySystemSE(kTapSe, -1, 1);
  auto data = std::make_shared<core::SceneData>();
  data->Set(key, unit->Id());
  co_await core::GameManager::NextScene(address, data, core::GameManager::LoadingType::Fast);
}

template <class Unit>
void SaleItem<Unit>::OnDestroy() {
  _scene.Reset();
  core::selector::SelectItem::OnDestroy();
}

// ---- the screen ------------------------------------------------------------------------------

template <class Unit>
ScreenValues SaleList<Unit>::Values(std::string title, std::string subTitle, int menu) {
  // These are the early progress marks; LoadList and EndLoad go on from 60 to 100. The scene is
  // not published by the skeleton because EndLoad binds it itself, once the list and the count are
  // in place.
  ScreenValues v;
  v.progress = {10, 20, 30, 40};
  v.publishScene = false;
  v.title = std::move(title);
  v.subTitle = std::move(subTitle);
  v.menu = menu;
  return v;
}

template <class Unit>
SaleList<Unit>::SaleList(ScreenValues values, Rules rules) : ScreenSkeleton(std::move(values)), _rules(std::move(rules)) {}

template <class Unit>
typename SaleList<Unit>::TapMode SaleList<Unit>::Mode() const {
  if (!ModeSelector || ModeSelector->SelectedIds.empty()) return TapMode::Select;
  return ModeSelector->SelectedIds.front() == 1 ? TapMode::Lock : TapMode::Select;
}

template <class Unit>
typename SaleList<Unit>::UnitPtr SaleList<Unit>::Listed(int64_t id) {
  for (const auto& u : List())
    if (u && u->Id() == id) return u;
  return nullptr;
}

template <class Unit>
typename SaleList<Unit>::Card* SaleList<Unit>::FindCard(int64_t id) const {
  if (!Selector) return nullptr;
  for (engine::Node* child : Selector->GetNode()->Children()) {
    auto* card = child->GetComponent<Card>();
    if (card && child->ActiveSelf() && card->GetId() == id) return card;
  }
  return nullptr;
}

template <class Unit>
void SaleList<Unit>::AllListed() {
  DisableIds.clear();
  for (const auto& u : List()) DisableIds.push_back(u->Id());
}

template <class Unit>
engine::Task<void> SaleList<Unit>::LoadList(core::SceneState& state, bool filterFirst) {
  auto& selector = Require(Selector.Get(), "Selector");
  const core::SceneData empty;
  const core::SceneData& data = state.Data ? *state.Data : empty;
  // The list gets copies, so a lock flipped on a card leaves the store's record alone until the
  // server has answered.
  List().clear();
  for (const auto& u : _rules.held()) List().push_back(std::make_shared<Unit>(*u));
  selector.Count = data.GetInt("Count", MAX_COUNT);
  EmptyYield(true);
  co_await Process(60);
  // Needs the filled list and leaves its result in the selector, from where it is copied below.
  // _backupDisableIds keeps the set as loaded, the base for each mode change; _tmpDisableIds is
  // the one in force while the selection is not full.
  DisableUnits(data);
  AllListed();
  _backupDisableIds = _tmpDisableIds = selector.DisableIds;
  co_await Process(70);
  selector.SelectedIds.clear();
  if (data.Exist("Selector")) {
    const int64_t favourite = _rules.tags->favourite ? FavouriteAdmiralId() : 0;
    for (int64_t id : data.Get<std::vector<int64_t>>("Selector", {})) {
      // Looked up in the store, not in the restored data: a unit that was locked or made the
      // favourite since the selection was saved is dropped from it.
      auto held = _rules.find(id);
      if ((held && held->Locked()) || (favourite != 0 && id == favourite)) continue;
      selector.SelectedIds.push_back(id);
      RemoveOne(DisableIds, id);
    }
    DisplayContentUpdate();
  }
  if (!filterFirst) co_await Process(80);
  if (data.Exist("FilterIds") && FilterSelector) {
    FilterSelector->SelectedIds = data.Get<std::vector<int64_t>>("FilterIds", {});
    // The mask is the sum of the chosen ids, which equals their bitwise OR as long as each is a
    // different single bit: 1 and 4 give 5.
    FilterBy = static_cast<int32_t>(
        std::accumulate(FilterSelector->SelectedIds.begin(), FilterSelector->SelectedIds.end(), int64_t{0}));
  }
  if (filterFirst) co_await Process(80);
}

template <class Unit>
engine::Task<void> SaleList<Unit>::EndLoad() {
  _selectCount = Selector ? static_cast<int>(Selector->SelectedIds.size()) : 0;
  DataBinding::Set("SelectCount", engine::reflect::ToValue(_selectCount));
  co_await Process(90);
  core::Services().BindScene(this);
  co_await Process(100);
}

template <class Unit>
void SaleList<Unit>::DisableUnits(const core::SceneData& data) {
  using formation::box::Favourite;
  std::optional<Favourite> favourite;
  if (data.Exist("DisableFavorite")) favourite = Favourite{FavouriteAdmiralId(), formation::box::FavouriteRule::kSale};
  Selector->DisableIds = formation::box::DisableRecords(data, List(), *_rules.tags, favourite).ids;
}

template <class Unit>
void SaleList<Unit>::ApplyDisabled(const std::vector<int64_t>& ids) {
  Selector->DisableIds = ids;
  // What the selector's own pass does for each shown card, with one lookup set for all of them.
  const std::unordered_set<int64_t> off(ids.begin(), ids.end());
  for (engine::Node* child : Selector->GetNode()->Children()) {
    auto* card = child->GetComponent<core::selector::SelectItem>();
    if (!card) continue;
    const bool disabled = off.count(card->GetId()) != 0;
    if (engine::Node* mark = card->DisabledObject.Get()) mark->SetActive(disabled);
    card->IsSelectable = !disabled;
  }
}

template <class Unit>
std::vector<typename SaleList<Unit>::UnitPtr> SaleList<Unit>::SelectedHeld() const {
  std::vector<UnitPtr> out;
  for (int64_t id : Selector->SelectedIds)
    if (auto u = _rules.find(id)) out.push_back(u);
  return out;
}

// Switches between the normal and the full state. With 250 units listed and 100 selected,
// DisableIds holds the other 150 and they go dark; when one is released the count is 99, the sizes
// differ and _tmpDisableIds is put back. Comparing sizes spares an ordinary tap the pass over the
// cards.
template <class Unit>
void SaleList<Unit>::DisplayContentUpdate() {
  if (!Selector) return;
  _selectCount = static_cast<int>(Selector->SelectedIds.size());
  if (_selectCount < MAX_COUNT) {
    if (Selector->DisableIds.size() != _tmpDisableIds.size()) ApplyDisabled(_tmpDisableIds);
  } else {
    // Full: only the selected cards stay tappable.
    ApplyDisabled(DisableIds);
  }
  Yield(SelectedHeld());
  DataBinding::Set("SelectCount", engine::reflect::ToValue(_selectCount));
}

template <class Unit>
void SaleList<Unit>::DisplayContentInitialize() {
  _selectCount = 0;
  EmptyYield(false);
  DataBinding::Set("SelectCount", engine::reflect::ToValue(0));
}

template <class Unit>
void SaleList<Unit>::AllRelease() {
  if (!Selector) return;
  Selector->Initialize();
  AllListed();
  // In Lock mode the update is avoided: it could put _tmpDisableIds back and darken locked units,
  // which must stay tappable there to be unlocked.
  if (Mode() == TapMode::Select) {
    DisplayContentUpdate();
  } else {
    DisplayContentInitialize();
  }
}

// Either direction drops the selection. Lock mode enables every card; the way back rebuilds the
// disabled set from the one found at load and the lock changes not yet sent. With {5, 7} at load,
// 5 unlocked and 9 locked, it becomes {7, 9}.
template <class Unit>
void SaleList<Unit>::ModeChange() {
  if (!Selector) return;
  Selector->Initialize();
  AllListed();
  DisplayContentInitialize();
  if (Mode() == TapMode::Lock) {
    ApplyDisabled({});
    return;
  }
  std::vector<int64_t> ids = _backupDisableIds;
  for (const auto& u : Changes()) {
    if (u->Locked()) {
      ids.push_back(u->Id());
    } else {
      RemoveOne(ids, u->Id());
    }
  }
  // Stored too, so that leaving a full selection later restores this set and not the one from the
  // load.
  _tmpDisableIds = ids;
  ApplyDisabled(ids);
}

template <class Unit>
void SaleList<Unit>::Filter(std::string bindItem) {
  if (!FilterSelector) return;
  if (auto own = OwnData()) own->Set("FilterIds", FilterSelector->SelectedIds);
  const int64_t sum = std::accumulate(FilterSelector->SelectedIds.begin(), FilterSelector->SelectedIds.end(), int64_t{0});
  if (DataBinding::GetValue<int64_t>(bindItem) != sum) DataBinding::SetValue(bindItem, engine::reflect::ToValue(sum));
  if (auto* dialog = FilterDialog.Get()) dialog->Close(true);
}

template <class Unit>
void SaleList<Unit>::LoadviewPortPosition(float posY) {
  if (auto* rect = ViewPort.Get()) {
    auto p = rect->AnchoredPosition();
    p.y = posY;
    rect->SetAnchoredPosition(p);
  }
}

template <class Unit>
void SaleList<Unit>::ShowBox(const std::string& message, std::vector<core::ButtonActionPtr> buttons) {
  _messageBox = MessageBox(message, std::move(buttons));
}

template <class Unit>
void SaleList<Unit>::SaleConfirmation() {
  if (_selectCount == 0) {
    ShowBox(_rules.texts.noSelection, {});
    return;
  }
  // The box can outlast the screen, so the button acts only while the screen lives. Its closing
  // sound is muted because both ways on from LimitCheck play the tap sound themselves.
  auto go = engine::WhileAlive(this, [](SaleList* s) { engine::Forget(s->LimitCheck()); });
  ShowBox(_rules.texts.confirm,
          {core::MakeButton("キャンセル"), core::MakeButton(_rules.texts.act, go, {.muteCloseSE = true})});
}

template <class Unit>
engine::Task<void> SaleList<Unit>::LimitCheck() {
  const std::vector<std::string> over = OverLimit(SelectedHeld());
  if (over.empty()) {
    co_await Sale();
    co_return;
  }
  co_await core::SoundManager::PlaySystemSE(kTapSe, -1, 1);
  std::string names;
  for (const auto& n : over) names += (names.empty() ? "" : " / ") + n;
  auto go = engine::WhileAlive(this, [](SaleList* s) { engine::Forget(s->Sale()); });
  const Texts& t = _rules.texts;
  ShowBox(t.overLimit + "\n" + names + "\n" + t.discarded + "\n" + t.goOn,
          {core::MakeButton("キャンセル"), core::MakeButton(t.act, go, {.muteCloseSE = true})});
}

// Sorts the changed units by the state they have now, so the calls carry the wanted state and not
// a toggle. The two lists are shared with the batch function, which keeps them alive until it has
// run. Changes() is left untouched.
template <class Unit>
engine::Task<std::shared_ptr<api::types::RpcResult>> SaleList<Unit>::SendLockChanges() {
  auto locked = std::make_shared<api::types::ChangeAttribute>();
  auto unlocked = std::make_shared<api::types::ChangeAttribute>();
  locked->SetLock(LockStatus::Locked);
  unlocked->SetLock(LockStatus::Unlocked);
  for (const auto& u : Changes()) (u->Locked() ? locked : unlocked)->Id().push_back(u->Id());
  api::DataManager::BatchFunction call = engine::WhileAlive(
      this, [locked, unlocked](SaleList* s, ApiClient& c) { return s->LockCalls(c, *locked, *unlocked); });
  co_return co_await api::DataManager::OnBatchAsync(call);
}

template <class Unit>
engine::Task<void> SaleList<Unit>::Sale() {
  co_await core::SoundManager::PlaySystemSE(kTapSe, -1, 1);
  auto ids = std::make_shared<api::types::IdList>();
  ids->Id() = Selector->SelectedIds;
  // A unit unlocked on this screen can be among those for sale, so the locks go to the server
  // first; if that batch fails, nothing is sold.
  if (!Changes().empty()) {
    auto changed = co_await SendLockChanges();
    if (!changed) co_return;
  }
  // The records as they were, for the events once the sale went through.
  std::vector<UnitPtr> sold;
  for (int64_t id : ids->Id())
    if (auto u = _rules.find(id)) sold.push_back(u);
  api::DataManager::BatchFunction call =
      engine::WhileAlive(this, [ids](SaleList* s, ApiClient& c) { return s->SaleCalls(c, *ids); });
  auto pending = api::DataManager::OnBatchAsync(call);
  if (auto* shell = core::Services().Shell()) shell->StartSimpleLoading();
  auto result = co_await std::move(pending);
  if (!result) co_return;
  for (const auto& u : sold) LogSale(*u);
  Changes().clear();
  if (auto* list = SortableRepeater.Get()) list->IsInitialize = true;
  Selector->Initialize();
  // Removed before the load, which would otherwise take the sold ids from here as a selection to
  // restore. The repeater is reset after the load, when the shorter list is there.
  if (auto own = OwnData()) own->Remove("Selector");
  co_await Reload();
  if (auto* list = SortableRepeater.Get()) co_await list->Reset(true);
  if (auto* shell = core::Services().Shell()) shell->EndSimpleLoading();
  ShowBox(_rules.texts.done, {});
  co_await core::SoundManager::PlaySystemSE("SE/main_SE003.wav", -1, 1);
}

template <class Unit>
engine::Task<void> SaleList<Unit>::UnloadAsync() {
  bool saved = true;
  // Without changes there is nothing to send and `saved` stays true. If the batch fails, selection
  // and scroll position are not stored for the next visit, but the base class unloads all the
  // same.
  if (!Changes().empty()) saved = (co_await SendLockChanges()) != nullptr;
  if (saved) {
    if (auto own = OwnData()) {
      if (Selector) own->Set("Selector", Selector->SelectedIds);
      own->Set("VerticalNormalizedPosition", ScrollView ? ScrollView->VerticalNormalizedPosition() : 0.0f);
    }
  }
  co_await ScreenSkeleton::UnloadAsync();
}

template <class Unit>
void SaleList<Unit>::Start() {
  auto own = OwnData();
  if (!own || !own->Exist("VerticalNormalizedPosition") || !ScrollView) return;
  ScrollView->SetVerticalNormalizedPosition(own->GetFloat("VerticalNormalizedPosition", 0));
  if (auto* rect = ViewPort.Get()) DataBinding::LateRebuild(rect->GetNode(), nullptr, false);
}

// The members are defined here and the header declares these instances extern, so a further unit
// kind needs its lines in both places or it will not link.
template class SaleItem<UserAdmiral>;
template class SaleItem<UserBattleark>;
template class SaleList<UserAdmiral>;
template class SaleList<UserBattleark>;

}  // namespace kavro::scenes::training
