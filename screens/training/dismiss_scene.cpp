#include "screens/training/dismiss_scene.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/core/while_alive.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/framework_services.h"
#include "framework/game_manager.h"
#include "framework/sound_manager.h"

namespace kavro::scenes::trainingroom::dismiss {

namespace {

using core::binding::DataBinding;
using training::UserAdmiral;
using training::UserAdmiralPtr;
using api::types::master::ItemDetail;

ScreenValues DismissValues() {
  ScreenValues v;
  v.progress[0] = 10;
  v.progress[1] = 20;
  v.progress[2] = 30;
  v.progress[3] = 40;
  v.publishScene = false;
  v.title = "アドミラル解任";
  v.subTitle = "DISMISS";
  v.menu = 1 | 16 | 32;
  return v;
}

bool Has(const std::vector<int64_t>& ids, int64_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void RemoveOne(std::vector<int64_t>& ids, int64_t id) {
  auto it = std::find(ids.begin(), ids.end(), id);
  if (it != ids.end()) ids.erase(it);
}

bool GrowthTag(const UserAdmiral& a) {
  return a.HasArmamentAnnotation || a.HasLastEvolutionAnnotation || a.HasAwakenAnnotation || a.HasLevelMaxAnnotation ||
         a.HasBadgeLevelMaxAnnotation || a.HasSkillLevelMaxAnnotation;
}

// Count of the first yield entry whose master item has that detail; 0 without one.
int32_t FirstOfDetail(const api::types::master::Admiral& master, ItemDetail detail) {
  for (const auto& item : master.DismissId()) {
    auto row = item ? item->Master() : nullptr;
    if (row && row->DetailId() == detail) return item->Count();
  }
  return 0;
}

int32_t AllOfItem(const api::types::master::Admiral& master, int32_t itemId) {
  int32_t sum = 0;
  for (const auto& item : master.DismissId())
    if (item && item->ItemId() == itemId) sum += item->Count();
  return sum;
}

}  // namespace

// ---- the card --------------------------------------------------------------------------------

DismissScene* AdmiralItem::Scene() {
  if (!_dismissScene) _dismissScene = GetComponentInParent<DismissScene>(true);
  return _dismissScene.Get();
}

UserAdmiralPtr AdmiralItem::GetAdmiral() {
  DismissScene* scene = Scene();
  if (!scene) return nullptr;
  const int64_t id = GetId();
  for (const auto& a : scene->Admirals)
    if (a->Id() == id) return a;
  return nullptr;
}

void AdmiralItem::DisplayContent() {
  DismissScene* scene = Scene();
  if (!scene || scene->Mode() == DismissScene::TapMode::Lock || !IsSelectable) return;
  const int64_t id = GetId();
  if (scene->Selector && scene->Selector->IsSelected(id)) {
    RemoveOne(scene->DisableIds, id);
  } else if (!Has(scene->DisableIds, id)) {
    scene->DisableIds.push_back(id);
  }
  scene->DisplayContentUpdate();
}

void AdmiralItem::OnPointerClick() { engine::Forget(Click()); }

engine::Task<void> AdmiralItem::Click() {
  if (IsLongTap) {
    IsLongTap = false;
    co_return;
  }
  DismissScene* scene = Scene();
  if (!scene) co_return;
  if (scene->Mode() == DismissScene::TapMode::Select) {
    co_await Select(true);
    OnTap();
    DisplayContent();
    co_return;
  }
  if (!IsSelectable) co_return;
  co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav", -1, 1);
  auto admiral = GetAdmiral();
  if (!admiral || !Scene()) co_return;
  admiral->SetLock(admiral->Locked() ? api::types::user::LockStatus::Unlocked : api::types::user::LockStatus::Locked);
  auto& changed = scene->ChangeAdmirals;
  auto it = std::find(changed.begin(), changed.end(), admiral);
  // Toggled back, it is no change.
  if (it != changed.end()) {
    changed.erase(it);
  } else {
    changed.push_back(admiral);
  }
  DataBinding::Notify("Scene.Admirals");
}

void AdmiralItem::OnLongTap() { engine::Forget(LongTap()); }

engine::Task<void> AdmiralItem::LongTap() {
  auto admiral = GetAdmiral();
  if (!admiral || admiral->Master()->ExpItem() == api::types::master::ExpItem::Exponly) co_return;
  co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav", -1, 1);
  auto data = std::make_shared<core::SceneData>();
  data->Set("AdmiralId", admiral->Id());
  co_await core::GameManager::NextScene("AdmiralDetail", data, core::GameManager::LoadingType::Fast);
}

void AdmiralItem::OnDestroy() {
  _dismissScene.Reset();
  SelectItem::OnDestroy();
}

// ---- the screen ------------------------------------------------------------------------------

DismissScene::DismissScene() : ScreenSkeleton(DismissValues()) {}

void DismissScene::RegisterReflection() {
  static const bool once = [] {
    engine::reflect::Register<DismissScene>("Kavro.Scenes.TrainingRoom.Dismiss.DismissScene")
        .Base<core::SceneBehaviour>()
        .Field("OrderBy", &DismissScene::OrderBy)
        .Field("OrderDirection", &DismissScene::OrderDirection)
        .Field("FilterBy", &DismissScene::FilterBy)
        .Field("Admirals", &DismissScene::Admirals)
        .Method("ModeChange", &DismissScene::ModeChange)
        .Method("AllRelease", &DismissScene::AllRelease)
        .Method("SaleConfirmation", &DismissScene::SaleConfirmation)
        .Method("AdmiralFilter", &DismissScene::AdmiralFilter)
        .Method("LoadviewPortPosition", &DismissScene::LoadviewPortPosition);
    return true;
  }();
  (void)once;
}

DismissScene::TapMode DismissScene::Mode() const {
  if (!ModeSelector || ModeSelector->SelectedIds.empty()) return TapMode::Select;
  return ModeSelector->SelectedIds.front() == 1 ? TapMode::Lock : TapMode::Select;
}

std::string DismissScene::DisplayPaddingValue(const std::string& text) {
  if (text == "0") return "<color=#808080>00000000</color>";
  if (text.size() >= 8) return text;
  return "<color=#808080>" + std::string(8 - text.size(), '0') + "</color>" + text;
}

engine::Task<bool> DismissScene::LoadView(core::SceneState& state) {
  co_await Process(50);
  co_await Initialize(state);
  co_return true;
}

engine::Task<void> DismissScene::Initialize(core::SceneState& state) {
  auto& selector = Require(Selector.Get(), "Selector");
  const core::SceneData empty;
  const core::SceneData& data = state.Data ? *state.Data : empty;
  Admirals.clear();
  for (const auto& a : training::HeldAdmirals()) Admirals.push_back(std::make_shared<UserAdmiral>(*a));
  selector.Count = data.GetInt("Count", MAX_COUNT);
  co_await Process(60);
  _adp = _defaultValue;
  _green = _blue = _red = DisplayPaddingValue("0");
  DisableAdmiral(data);
  DisableIds.clear();
  for (const auto& a : Admirals) DisableIds.push_back(a->Id());
  _backupDisableIds = _tmpDisableIds = selector.DisableIds;
  co_await Process(70);
  selector.SelectedIds.clear();
  if (data.Exist("Selector")) {
    auto user = api::DataManager::User();
    const int64_t favourite = user && user->Profile() ? user->Profile()->FavoriteAdmiralId() : 0;
    for (int64_t id : data.Get<std::vector<int64_t>>("Selector", {})) {
      auto held = training::FindAdmiral(id);
      if ((held && held->Locked()) || id == favourite) continue;
      selector.SelectedIds.push_back(id);
      RemoveOne(DisableIds, id);
    }
    DisplayContentUpdate();
  }
  co_await Process(80);
  if (data.Exist("FilterIds") && FilterSelector) {
    FilterSelector->SelectedIds = data.Get<std::vector<int64_t>>("FilterIds", {});
    FilterBy = static_cast<int32_t>(std::accumulate(FilterSelector->SelectedIds.begin(), FilterSelector->SelectedIds.end(), int64_t{0}));
  }
  _selectCount = static_cast<int>(selector.SelectedIds.size());
  DataBinding::Set("SelectCount", engine::reflect::ToValue(_selectCount));
  co_await Process(90);
  BuildCards();
  core::Services().BindScene(this);
  Publish();
  co_await Process(100);
}

void DismissScene::DisableAdmiral(const core::SceneData& data) {
  auto& disabled = Selector->DisableIds;
  disabled.clear();
  auto find = [this](int64_t id) -> UserAdmiralPtr {
    for (const auto& a : Admirals)
      if (a->Id() == id) return a;
    return nullptr;
  };
  auto ids = [&data](const char* key) { return data.Get<std::vector<int64_t>>(key, {}); };
  // A card of the current base carries no other reason.
  auto tag = [&find](int64_t id, bool UserAdmiral::*flag) {
    if (auto a = find(id); a && !a->HasBaseSelectAnnotation) (*a).*flag = true;
  };
  if (data.Exist("DisableBaseSelectId")) {
    const int64_t id = data.GetLong("DisableBaseSelectId", 0);
    if (auto a = find(id)) a->HasBaseSelectAnnotation = true;
    disabled.push_back(id);
  }
  const std::pair<const char*, bool UserAdmiral::*> growth[] = {
      {"DisableLastEvolutionIds", &UserAdmiral::HasLastEvolutionAnnotation},
      {"DisableLvMaxIds", &UserAdmiral::HasLevelMaxAnnotation},
      {"DisableSkillLvMaxIds", &UserAdmiral::HasSkillLevelMaxAnnotation},
      {"DisableBadgeLvMaxIds", &UserAdmiral::HasBadgeLevelMaxAnnotation},
      {"DisableArmamentIds", &UserAdmiral::HasArmamentAnnotation},
      {"DisableAwakenIds", &UserAdmiral::HasAwakenAnnotation},
  };
  for (const auto& [key, flag] : growth)
    for (int64_t id : ids(key)) {
      tag(id, flag);
      disabled.push_back(id);
    }
  const int64_t support = data.GetLong("DisableSupportId", 0);
  if (data.Exist("DisableSupportId")) {
    if (auto a = find(support); a && !a->HasBaseSelectAnnotation && !GrowthTag(*a)) a->HasSupportFormationAnnotation = true;
    disabled.push_back(support);
  }
  for (int64_t id : ids("DisableFormationIds")) {
    if (auto a = find(id); a && id > 0 && id != support && !a->HasBaseSelectAnnotation && !GrowthTag(*a) &&
                           !a->HasSupportFormationAnnotation)
      a->HasFormationAnnotation = true;
    disabled.push_back(id);
  }
  if (data.Exist("DisableFavorite")) {
    auto user = api::DataManager::User();
    const int64_t favourite = user && user->Profile() ? user->Profile()->FavoriteAdmiralId() : 0;
    if (auto a = favourite ? find(favourite) : nullptr; a && !a->HasBaseSelectAnnotation) {
      if (!a->HasSupportFormationAnnotation && !a->HasFormationAnnotation) a->HasFavoriteAnnotation = true;
      disabled.push_back(favourite);
    }
  }
  for (int64_t id : ids("SteerableUnavailableIds")) {
    if (auto a = find(id); a && id > 0 && !a->HasBaseSelectAnnotation && !GrowthTag(*a) &&
                           !a->HasSupportFormationAnnotation && !a->HasFormationAnnotation && !a->HasFavoriteAnnotation)
      a->HasSteerableUnavailableAnnotation = true;
    disabled.push_back(id);
  }
  if (data.Exist("DisableAdmiralLocked"))
    for (const auto& a : Admirals)
      if (a->Locked()) disabled.push_back(a->Id());
  for (int64_t id : ids("DisableAdmiralIds")) disabled.push_back(id);
}

void DismissScene::BuildCards() {
  AdmiralItem* templ = CardTemplate.Get();
  if (!templ || !Selector) return;
  // Cards are kept from the last load and given the ids anew, as a recycling list does.
  std::erase_if(_cards, [](const engine::Ref<AdmiralItem>& card) { return !card; });
  while (_cards.size() > Admirals.size()) {
    engine::Node::Destroy(_cards.back()->GetNode());
    _cards.pop_back();
  }
  while (_cards.size() < Admirals.size()) {
    engine::Node* copy = engine::Node::Instantiate(*templ->GetNode(), Selector->GetNode());
    // Ten to a row.
    const int index = static_cast<int>(_cards.size());
    if (auto* rect = copy->GetRectTransform())
      rect->SetAnchoredPosition({-585.0f + 130 * (index % 10), 360.0f - 170 * (index / 10)});
    copy->SetActive(true);
    _cards.emplace_back(copy->GetComponent<AdmiralItem>());
  }
  for (size_t i = 0; i < _cards.size(); ++i) {
    AdmiralItem* card = _cards[i].Get();
    card->Id = std::to_string(Admirals[i]->Id());
    card->GetNode()->SetName("Card" + card->Id);
    card->DisableObject();
    card->SetActive(Selector->IsSelected(Admirals[i]->Id()));
  }
}

AdmiralItem* DismissScene::Card(int64_t id) const {
  for (const auto& card : _cards)
    if (card && card->Id == std::to_string(id)) return card.Get();
  return nullptr;
}

void DismissScene::ApplyDisabled(const std::vector<int64_t>& ids) {
  Selector->DisableIds = ids;
  // What the selector's own pass does for each card, with one lookup set for all of them.
  const std::unordered_set<int64_t> off(ids.begin(), ids.end());
  for (const auto& card : _cards) {
    AdmiralItem* item = card.Get();
    if (!item) continue;
    const bool disabled = off.count(item->GetId()) != 0;
    if (engine::Node* mark = item->DisabledObject.Get()) mark->SetActive(disabled);
    item->IsSelectable = !disabled;
  }
}

void DismissScene::Publish() {
  DataBinding::Set("Adp", engine::reflect::ToValue(_adp == _defaultValue ? _adp : DisplayPaddingValue(_adp)));
  DataBinding::Set("GreenCrest", engine::reflect::ToValue(_green));
  DataBinding::Set("BlueCrest", engine::reflect::ToValue(_blue));
  DataBinding::Set("RedCrest", engine::reflect::ToValue(_red));
  DataBinding::Set("SelectCount", engine::reflect::ToValue(_selectCount));
}

void DismissScene::DisplayContentUpdate() {
  if (!Selector) return;
  _selectCount = static_cast<int>(Selector->SelectedIds.size());
  if (_selectCount < MAX_COUNT) {
    if (Selector->DisableIds.size() != _tmpDisableIds.size()) ApplyDisabled(_tmpDisableIds);
  } else {
    // Full: only the selected cards stay tappable.
    ApplyDisabled(DisableIds);
  }
  int32_t adp = 0, green = 0, blue = 0, red = 0;
  for (int64_t id : Selector->SelectedIds) {
    auto a = training::FindAdmiral(id);
    if (!a) continue;
    const auto master = a->Master();
    adp += master->SalePrice();
    green += FirstOfDetail(*master, ItemDetail::GreenCrest);
    blue += FirstOfDetail(*master, ItemDetail::BlueCrest);
    red += FirstOfDetail(*master, ItemDetail::RedCrest);
  }
  _adp = std::to_string(adp);
  _green = DisplayPaddingValue(std::to_string(green));
  _blue = DisplayPaddingValue(std::to_string(blue));
  _red = DisplayPaddingValue(std::to_string(red));
  Publish();
}

void DismissScene::DisplayContentInitialize() {
  _selectCount = 0;
  _adp = _defaultValue;
  _green = _blue = _red = DisplayPaddingValue("0");
  Publish();
}

void DismissScene::AllRelease() {
  if (!Selector) return;
  Selector->Initialize();
  DisableIds.clear();
  for (const auto& a : Admirals) DisableIds.push_back(a->Id());
  if (Mode() == TapMode::Select) {
    DisplayContentUpdate();
  } else {
    DisplayContentInitialize();
  }
}

void DismissScene::ModeChange() {
  if (!Selector) return;
  Selector->Initialize();
  DisableIds.clear();
  for (const auto& a : Admirals) DisableIds.push_back(a->Id());
  DisplayContentInitialize();
  if (Mode() == TapMode::Lock) {
    ApplyDisabled({});
    return;
  }
  std::vector<int64_t> ids = _backupDisableIds;
  for (const auto& a : ChangeAdmirals) {
    if (a->Locked()) {
      ids.push_back(a->Id());
    } else {
      RemoveOne(ids, a->Id());
    }
  }
  _tmpDisableIds = ids;
  ApplyDisabled(ids);
}

void DismissScene::AdmiralFilter(std::string bindItem) {
  if (!FilterSelector) return;
  if (auto own = OwnData()) own->Set("FilterIds", FilterSelector->SelectedIds);
  const int64_t sum = std::accumulate(FilterSelector->SelectedIds.begin(), FilterSelector->SelectedIds.end(), int64_t{0});
  if (DataBinding::GetValue<int64_t>(bindItem) != sum) DataBinding::SetValue(bindItem, engine::reflect::ToValue(sum));
  if (auto* dialog = FilterDialog.Get()) dialog->Close(true);
}

void DismissScene::LoadviewPortPosition(float posY) {
  if (auto* rect = ViewPort.Get()) {
    auto p = rect->AnchoredPosition();
    p.y = posY;
    rect->SetAnchoredPosition(p);
  }
}

void DismissScene::OpenBox(const std::string& message, std::vector<core::ButtonActionPtr> buttons) {
  _messageBox = MessageBox(message, std::move(buttons));
}

void DismissScene::SaleConfirmation() {
  if (_selectCount == 0) {
    OpenBox("アドミラルが選択されていません。", {});
    return;
  }
  auto go = engine::WhileAlive(this, [](DismissScene* s) { engine::Forget(s->AdmiralLimitCheck()); });
  OpenBox("選択したアドミラルを解任しますか？", {Button("キャンセル"), Button("解任する", go, true)});
}

engine::Task<void> DismissScene::AdmiralLimitCheck() {
  int32_t adp = 0, green = 0, blue = 0, red = 0;
  for (int64_t id : Selector->SelectedIds) {
    auto a = training::FindAdmiral(id);
    if (!a) continue;
    const auto master = a->Master();
    adp += master->SalePrice();
    green += AllOfItem(*master, 13);
    blue += AllOfItem(*master, 14);
    red += AllOfItem(*master, 15);
  }
  std::vector<std::string> over;
  auto master = api::DataManager::Master();
  auto items = master ? master->Items() : nullptr;
  const std::pair<int32_t, int32_t> gains[] = {{6, adp}, {13, green}, {14, blue}, {15, red}};
  for (auto [itemId, gained] : gains) {
    auto row = items ? (*items)[itemId] : nullptr;
    // A missing master item sets no limit.
    if (row && row->Limit() < training::HeldCount(itemId) + gained) over.push_back(row->Name());
  }
  if (over.empty()) {
    co_await SaleAdmirals();
    co_return;
  }
  co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav", -1, 1);
  std::string names;
  for (const auto& n : over) names += (names.empty() ? "" : " / ") + n;
  auto go = engine::WhileAlive(this, [](DismissScene* s) { engine::Forget(s->SaleAdmirals()); });
  OpenBox("解任後に取得できるアイテムが上限を超えています。\n" + names + "\n上限を超えるアイテムは破棄されます。\n解任を続けますか？",
          {Button("キャンセル"), Button("解任する", go, true)});
}

engine::Task<std::shared_ptr<api::types::RpcResult>> DismissScene::SendLockChanges() {
  auto locked = std::make_shared<api::types::ChangeAttribute>();
  auto unlocked = std::make_shared<api::types::ChangeAttribute>();
  locked->SetLock(api::types::user::LockStatus::Locked);
  unlocked->SetLock(api::types::user::LockStatus::Unlocked);
  for (const auto& a : ChangeAdmirals) (a->Locked() ? locked : unlocked)->Id().push_back(a->Id());
  api::DataManager::BatchFunction call = [locked, unlocked](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.SetUserAdmiralAttrAsync(*locked), c.SetUserAdmiralAttrAsync(*unlocked)};
  };
  co_return co_await api::DataManager::OnBatchAsync(call);
}

engine::Task<void> DismissScene::SaleAdmirals() {
  co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav", -1, 1);
  auto ids = std::make_shared<api::types::IdList>();
  ids->Id() = Selector->SelectedIds;
  if (!ChangeAdmirals.empty()) {
    auto changed = co_await SendLockChanges();
    if (!changed) co_return;
  }
  // The records as they were, for the events once the sale went through.
  std::vector<UserAdmiralPtr> sold;
  for (int64_t id : ids->Id())
    if (auto a = training::FindAdmiral(id)) sold.push_back(a);
  api::DataManager::BatchFunction call = [ids](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionSaleAdmiralAsync(*ids)};
  };
  auto pending = api::DataManager::OnBatchAsync(call);
  if (auto* shell = core::Services().Shell()) shell->StartSimpleLoading();
  auto result = co_await std::move(pending);
  if (!result) co_return;
  for (const auto& a : sold) core::Analytics::AdmiralDismiss(*a);
  ChangeAdmirals.clear();
  Selector->Initialize();
  if (auto own = OwnData()) own->Remove("Selector");
  if (auto state = core::GameManager::CurrentState()) co_await Initialize(*state);
  DataBinding::Notify("User.Admirals");
  if (auto* shell = core::Services().Shell()) shell->EndSimpleLoading();
  OpenBox("アドミラルを解任しました。", {});
  co_await core::SoundManager::PlaySystemSE("SE/main_SE003.wav", -1, 1);
}

engine::Task<void> DismissScene::UnloadAsync() {
  bool saved = true;
  if (!ChangeAdmirals.empty()) saved = (co_await SendLockChanges()) != nullptr;
  if (saved) {
    if (auto own = OwnData()) {
      if (Selector) own->Set("Selector", Selector->SelectedIds);
      own->Set("VerticalNormalizedPosition", ScrollView ? ScrollView->VerticalNormalizedPosition() : 0.0f);
    }
  }
  co_await ScreenSkeleton::UnloadAsync();
}

void DismissScene::Start() {
  auto own = OwnData();
  if (!own || !own->Exist("VerticalNormalizedPosition") || !ScrollView) return;
  ScrollView->SetVerticalNormalizedPosition(own->GetFloat("VerticalNormalizedPosition", 0));
  if (auto* rect = ViewPort.Get()) DataBinding::LateRebuild(rect->GetNode(), nullptr, false);
}

}  // namespace kavro::scenes::trainingroom::dismiss
