/*
 * Adapts the shared sale list to dismissing admirals by supplying its wording, its lookups, the
 * yield preview, the limit check and the server calls. A load goes from LoadView to Initialize,
 * and Reload enters at Initialize again to take fresh copies. Yield and EmptyYield both store the
 * preview texts in members and then hand them to the bindings through PublishYield. The preview
 * finds crests by item detail, while OverLimit counts them by item id.
 */
#include "screens/training/dismiss_scene.h"

#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "screens/training/sale_list_registration.h"
#include "framework/analytics.h"
#include "framework/framework_services.h"
#include "framework/game_manager.h"
#include "kavro/types/master.msg.h"

namespace kavro::scenes::trainingroom::dismiss {

namespace {

using core::binding::DataBinding;
using training::UserAdmiral;
using training::UserAdmiralPtr;
using api::types::master::ItemDetail;

// The texts are positional: nothing selected, the question, its confirm button, the three parts of
// the limit warning, and the completion message. Inserting one in the middle shifts those after
// it. tags keeps the address of what AdmiralTagKeys returns, so that object has to outlive the
// screen.
DismissScene::Rules DismissRules() {
  DismissScene::Rules r;
  r.texts = {"アドミラルが選択されていません。", "選択したアドミラルを解任しますか？", "解任する",
             "解任後に取得できるアイテムが上限を超えています。", "上限を超えるアイテムは破棄されます。",
             "解任を続けますか？", "アドミラルを解任しました。"};
  r.held = &training::HeldAdmirals;
  r.find = &training::FindAdmiral;
  r.tags = &formation::box::AdmiralTagKeys();
  r.detailScene = "AdmiralDetail";
  r.detailKey = "AdmiralId";
  return r;
}

// Count of the first yield entry whose master item has that detail; 0 without one.
int32_t FirstOfDetail(const api::types::master::Admiral& master, ItemDetail detail) {
  for (const auto& item : master.DismissId()) {
    // Null entries and items without a master row are passed over.
    auto row = item ? item->Master() : nullptr;
    if (row && row->DetailId() == detail) return item->Count();
  }
  return 0;
}

// Adds up each entry with that item id and needs no master row. Entries of 2 and 3 for one item
// give 5 here, where FirstOfDetail stops at 2.
int32_t AllOfItem(const api::types::master::Admiral& master, int32_t itemId) {
  int32_t sum = 0;
  for (const auto& item : master.DismissId())
    if (item && item->ItemId() == itemId) sum += item->Count();
  return sum;
}

}  // namespace

DismissScene::DismissScene() : SaleList(Values("アドミラル解任", "DISMISS", 1 | 16 | 32), DismissRules()) {}

// The static initializer runs on the first call alone, so building the screen repeatedly registers
// the type once. The field name is what the layout's "Scene.Admirals" path refers to.
void DismissScene::RegisterReflection() {
  static const bool once = [] {
    using S = DismissScene;
    auto type = engine::reflect::Register<S>("Kavro.Scenes.TrainingRoom.Dismiss.DismissScene");
    type.Base<core::SceneBehaviour>().Field("Admirals", &S::Admirals);
    training::RegisterSaleListMembers(type, "AdmiralFilter");
    return true;
  }();
  (void)once;
}

// Pads to eight characters with only the added zeros in grey: "150" becomes five grey zeros and a
// plain 150. "0" is handled apart so that its own digit is grey too.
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
  co_await LoadList(state, false);
  co_await EndLoad();
}

// _adp holds bare digits after Yield and is padded here, whereas the crest texts are stored
// already padded.
void DismissScene::PublishYield() {
  DataBinding::Set("Adp", engine::reflect::ToValue(_adp == _defaultValue ? _adp : DisplayPaddingValue(_adp)));
  DataBinding::Set("GreenCrest", engine::reflect::ToValue(_green));
  DataBinding::Set("BlueCrest", engine::reflect::ToValue(_blue));
  DataBinding::Set("RedCrest", engine::reflect::ToValue(_red));
}

// Expects each selected admiral to have a master row. With prices of 100 and 50 _adp becomes
// "150"; the crests are summed the same way.
void DismissScene::Yield(const std::vector<UserAdmiralPtr>& selected) {
  int32_t adp = 0, green = 0, blue = 0, red = 0;
  for (const auto& a : selected) {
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
  PublishYield();
}

// The flag makes no difference: the same grey zeros are published either way.
void DismissScene::EmptyYield(bool) {
  _adp = _defaultValue;
  _green = _blue = _red = DisplayPaddingValue("0");
  PublishYield();
}

std::vector<std::string> DismissScene::OverLimit(const std::vector<UserAdmiralPtr>& selected) {
  int32_t adp = 0, green = 0, blue = 0, red = 0;
  for (const auto& a : selected) {
    const auto master = a->Master();
    adp += master->SalePrice();
    green += AllOfItem(*master, 13);
    blue += AllOfItem(*master, 14);
    red += AllOfItem(*master, 15);
  }
  std::vector<std::string> over;
  const std::pair<int32_t, int32_t> gains[] = {{6, adp}, {13, green}, {14, blue}, {15, red}};
  // The order of gains is the order of names in the result. Reaching a limit exactly is allowed:
  // with a limit of 9999, 9997 held and 2 gained pass, while 9998 and 2 put the name on the list.
  for (auto [itemId, gained] : gains) {
    auto row = training::MasterItem(itemId);
    // A missing master item sets no limit.
    if (row && row->Limit() < training::HeldCount(itemId) + gained) over.push_back(row->Name());
  }
  return over;
}

void DismissScene::LogSale(const UserAdmiral& unit) { core::Analytics::AdmiralDismiss(unit); }

// The locked ids go first; a braced list is evaluated from left to right, so the calls are also
// created in that order.
DismissScene::ApiClient::BatchCalls DismissScene::LockCalls(ApiClient& client, const api::types::ChangeAttribute& locked,
                                                            const api::types::ChangeAttribute& unlocked) {
  return ApiClient::BatchCalls{client.SetUserAdmiralAttrAsync(locked), client.SetUserAdmiralAttrAsync(unlocked)};
}

DismissScene::ApiClient::BatchCalls DismissScene::SaleCalls(ApiClient& client, const api::types::IdList& ids) {
  return ApiClient::BatchCalls{client.ActionSaleAdmiralAsync(ids)};
}

// Notifies after the list has been loaded again, and does so even when there is no current state
// to load from.
engine::Task<void> DismissScene::Reload() {
  if (auto state = core::GameManager::CurrentState()) co_await Initialize(*state);
  DataBinding::Notify("User.Admirals");
}

}  // namespace kavro::scenes::trainingroom::dismiss
