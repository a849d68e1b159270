/*
 * Runs the gacha result screen: takes the drawn units from the scene data, opens their details,
 * and leads on to a redraw, to the tutorial's keep or to another scene. Button handlers are plain
 * methods that start coroutines and do not wait for them. The redraw, the tutorial redraw and the
 * keep share _handedOver and _handingOver, so that one of them at a time can hand data to the next
 * scene. In the tutorial, PrepareChangeScene refuses to leave until a redraw or keep has set its
 * flag.
 */
#include "screens/gacha_shop/gacha_result_scene.h"

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "binding/repeat_item.h"
#include "data/master/gacha_cost.h"
#include "data/user/admiral_voice_unlock_manager.h"
#include "engine/core/while_alive.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "framework/sound_manager.h"
#include "google/protobuf/empty.msg.h"
#include "kavro/api.msg.h"
#include "kavro/types/rpc.msg.h"
#include "screens/gacha_shop/gacha_cost_rules.h"
#include "shell/menu.h"
#include "shell/tutorial_main.h"

namespace kavro::scenes::gacha::result {

namespace {

using core::binding::DataBinding;
namespace user = api::types::user;
namespace master = api::types::master;

ScreenValues ResultValues() {
  ScreenValues v;
  v.title = "解析結果";
  v.subTitle = "ANALYSIS RESULT";
  v.menu = 99;
  v.music = "";  // not in the tutorial: chosen in the load
  return v;
}

// Gives null when the master data or its gacha table is absent, so users of the result,
// CurrentGacha included, test it first.
std::shared_ptr<master::Gacha> MasterGacha(int32_t id) {
  auto m = api::DataManager::Master();
  return m && m->Gachas() ? (*m->Gachas())[id] : nullptr;
}

// Turns a cost into the inventory entry it is paid from; without a cost the entry is null.
std::shared_ptr<user::Inventory> EntryOf(const std::shared_ptr<master::GachaCost>& cost) {
  return cost ? master::UseCost(*cost) : nullptr;
}

}  // namespace

GachaResultScene::GachaResultScene() : ScreenSkeleton(ResultValues()) {}

void GachaResultScene::RegisterReflection() {
  // A static local is initialised once, so registration runs a single time however often the
  // screen is built.
  static const bool once = [] {
    // The texts are what binding paths use: the layout's "Scene.GachaItems" and "Scene.IsTutorial"
    // find their members by them. A changed name here needs the same change there.
    engine::reflect::Register<GachaResultScene>("Kavro.Scenes.Gacha.Result.GachaResultScene")
        .Base<core::SceneBehaviour>()
        .Field("GachaItems", &GachaResultScene::GachaItems)
        .Field("IsTutorial", &GachaResultScene::IsTutorial)
        .Field("GachaId", &GachaResultScene::GachaId)
        .Field("CurrentGacha", &GachaResultScene::CurrentGacha)
        .Field("IsSpecialGacha", &GachaResultScene::IsSpecialGacha)
        .Property("CanOneTicketUse", &GachaResultScene::CanOneTicketUse)
        .Property("CanTenTicketUse", &GachaResultScene::CanTenTicketUse)
        .Method("GachaConfirmation", &GachaResultScene::GachaConfirmation)
        .Method("ReAnalyzeStart", &GachaResultScene::ReAnalyzeStart)
        .Method("OpenConfirmationDialog", &GachaResultScene::OpenConfirmationDialog)
        .Method("OpenTutorialReAnalyzeDialog", &GachaResultScene::OpenTutorialReAnalyzeDialog)
        .Method("ChangeScene", &GachaResultScene::ChangeScene);
    return true;
  }();
  (void)once;
}

// Computed anew at each read. Without a current gacha the answer is false; the one-draw detail is
// paired with the one-draw ticket, and the method below does the same for ten.
bool GachaResultScene::CanOneTicketUse() const { return CurrentGacha && TicketUsable(CurrentGacha->Detail1(), kOneTicket); }

bool GachaResultScene::CanTenTicketUse() const {
  return CurrentGacha && TicketUsable(CurrentGacha->Detail10(), kTenTicket);
}

engine::Task<bool> GachaResultScene::LoadView(core::SceneState& state) {
  // Without scene data the fields keep the values they had. With data, a missing key gives its
  // default: 0, false, null or an empty list.
  if (state.Data) {
    GachaId = state.Data->GetInt("GachaId", 0);
    CostItem = state.Data->Get<std::shared_ptr<user::Inventory>>("CostItem", nullptr);
    Tutorial = state.Data->GetBool("Tutorial", false);
    GachaItems = state.Data->Get<std::vector<Item>>("GachaItems", {});
    IsSpecialGacha = state.Data->GetBool("IsSpecialGacha", false);
    UnknownGachaItems = state.Data->Get<std::vector<Item>>("UnknownAdmirals", {});
    // Tutorial becomes false when the key is missing, but the bound IsTutorial changes only when
    // the key is there.
    if (state.Data->Exist("Tutorial")) IsTutorial = Tutorial;
  }
  if (!Tutorial) {
    auto clip = co_await LoadBgmAudioClip("M03", true);
    core::SoundManager::PlayBGM(clip, 0, true, 0, -1, 1, 1);
  }
  co_await game::Menu::SetEnableOnShell(true, false, Tutorial);
  co_await core::SoundManager::PlaySystemSE("SE/BSE08_001.wav");
  // Looked up only now, since it needs the id read above. The notification follows when the
  // scene's fields hold their new values.
  CurrentGacha = MasterGacha(GachaId);
  DataBinding::Notify("User");
  co_return true;
}

// --- unit details

engine::Task<void> GachaResultScene::OpenDetail(Item item) {
  // Ends without a sound or a scene change for an empty item and for one that passes neither the
  // admiral nor the battleark test.
  if (!item || (!item->IsAdmiralNotMaterial() && !item->IsBattlearkNotMaterial())) co_return;
  co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav");
  auto data = std::make_shared<core::SceneData>();
  std::string address;
  if (item->IsAdmiralNotMaterial()) {
    address = "AdmiralDetail";
    // A user id other than 0 is sent under "AdmiralId"; otherwise the master id goes under its own
    // key, so the receiver can tell the two apart. With a user id of 0 and an admiral id of 12,
    // only "MasterAdmiralId" = 12 is set. Battlearks work alike.
    if (item->UserAdmiralId() != 0) {
      data->Set("AdmiralId", item->UserAdmiralId());
    } else {
      data->Set("MasterAdmiralId", item->AdmiralId());
    }
  } else {
    address = "BattlearkDetail";
    if (item->UserBattlearkId() != 0) {
      data->Set("BattlearkId", item->UserBattlearkId());
    } else {
      data->Set("MasterBattlearkId", item->BattlearkId());
    }
  }
  data->Set("GachaResult", std::string("GachaResult"));
  data->Set("Tutorial", Tutorial);
  // Both detail addresses are on PrepareChangeScene's list of exceptions, so a unit can be looked
  // at during the tutorial too.
  co_await core::GameManager::NextScene(address, data, core::GameManager::LoadingType::Fast);
}

// --- the redraw

void GachaResultScene::GachaConfirmation(int32_t times) {
  // Tested before anything is stored, so a refused tap leaves the earlier count and cost as they
  // were.
  if (UnitLimitReached()) {
    if (auto* dialog = DoNotGachaDialog.Get()) dialog->Open();
    return;
  }
  // Count and cost are kept in members because the draw starts later, from a dialog button that
  // passes no arguments.
  _gachaTimes = times;
  const DrawCost choice = ChooseDrawCost(CurrentGacha, times);
  _gachaCost = choice.cost;
  switch (choice.answer) {
    case DrawCost::Answer::OneTicketDialog:
      if (auto* dialog = OneGachaTicketDialog.Get()) dialog->Open();
      break;
    case DrawCost::Answer::TenTicketDialog:
      if (auto* dialog = TenGachaTicketDialog.Get()) dialog->Open();
      break;
    case DrawCost::Answer::TicketShort:
      // Too few tickets: the box offers only an acknowledgement and nothing leads on to the draw.
      _messageBox = MessageBox("ガチャチケットが不足しています。", {core::MakeButton("確認")});
      break;
    case DrawCost::Answer::Confirm:
      // The price is part of the question: a count of 50 reads "50個". The start button mutes its
      // closing sound because ReAnalyze plays one itself, and its callback is tied to this
      // screen's life, as the box may still be open when the screen goes.
      _messageBox = MessageBox("アークプリズムを" + std::to_string(_gachaCost->Count()) + "個消費し、解析を開始しますか？",
                               {core::MakeButton("キャンセル"),
                                core::MakeButton("解析開始", engine::WhileAlive(this, &GachaResultScene::ReAnalyzeStart),
                                                 {.muteCloseSE = true})});
      break;
    case DrawCost::Answer::Short:
      _messageBox = MessageBox("アークプリズムが不足しています。", {core::MakeButton("確認")});
      break;
  }
}

// Skips dialogs that are missing or not open, so all three hand-overs can call it, whether or not
// a ticket dialog led to them. It does not touch _messageBox.
void GachaResultScene::CloseMessageBox() {
  // A message box's start button closes it, without the sound; the ticket dialogs close here.
  for (auto* dialog : {OneGachaTicketDialog.Get(), TenGachaTicketDialog.Get()})
    if (dialog && dialog->IsOpen()) dialog->Close(true);
}

// The button needs a plain void method, so the coroutine is started here and left to run on its
// own. The tutorial openers and ChangeScene follow the same pattern.
void GachaResultScene::ReAnalyzeStart() { engine::Forget(ReAnalyze()); }

engine::Task<void> GachaResultScene::ReAnalyze() {
  // One hand-over per screen: a second one would draw and pay again.
  if (_handedOver) co_return;
  // Covers the time before _handedOver is set: while this coroutine waits for the sound, a second
  // tap gets no pass and ends. The early returns below give the pass back with the flag still
  // false, so the player can try again.
  auto pass = _handingOver.TakeOwn();
  if (!pass) co_return;
  CloseMessageBox();
  co_await core::SoundManager::PlaySystemSE("SE/main_SE003.wav");
  if (!CurrentGacha) {
    core::Debug::LogWarning("ReAnalyzeStart: no gacha");
    co_return;
  }
  // Tested at the start of the draw and not only when the dialog opens, since the period can end
  // while the dialog is on screen.
  if (ClosedNow(CurrentGacha)) {
    _messageBox = MessageBox("解析期間外です。");
    co_return;
  }
  auto data = std::make_shared<core::SceneData>();
  data->Set("GachaId", CurrentGacha->Id());
  // Only a count of exactly 1 takes the one-draw detail; any other count takes the ten-draw one. A
  // missing detail is sent as id 0.
  auto detail = _gachaTimes == 1 ? CurrentGacha->Detail1() : CurrentGacha->Detail10();
  data->Set("GachaDetailId", detail ? detail->Id() : 0);
  data->Set("CostItem", EntryOf(_gachaCost));
  // Set before the wait, so a tap during the scene change already finds it. PrepareChangeScene
  // clears it again if the change is refused.
  _handedOver = true;
  co_await core::GameManager::ChangeScene("GachaEffect", data, core::GameManager::LoadingType::Fast);
}

// --- the tutorial

core::ShellDialogPtr GachaResultScene::TutorialBox(const std::string& message, std::vector<core::ButtonActionPtr> buttons) {
  return core::OpenMessageBox(message, std::move(buttons));
}

void GachaResultScene::OpenTutorialReAnalyzeDialog() { engine::Forget(OpenTutorialReAnalyze()); }

engine::Task<void> GachaResultScene::OpenTutorialReAnalyze() {
  co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav");
  // The lambda captures nothing and works on the screen pointer it is handed when the button is
  // pressed, so it holds no pointer of its own to a screen that may be gone.
  auto again = engine::WhileAlive(this, [](GachaResultScene* s) { engine::Forget(s->TutorialReAnalyze()); });
  _messageBox = TutorialBox(
      "チュートリアルガチャを引き直しますか？", {core::MakeButton("いいえ"), core::MakeButton("はい", again, {.muteCloseSE = true})});
}

engine::Task<void> GachaResultScene::TutorialReAnalyze() {
  if (_handedOver) co_return;
  auto pass = _handingOver.TakeOwn();
  if (!pass) co_return;
  CloseMessageBox();
  co_await core::SoundManager::PlaySystemSE("SE/main_SE003.wav");
  // Has to be set before the scene change: PrepareChangeScene lets the tutorial player go to
  // "GachaEffect" only because of this flag.
  _isTutorialReAnalyze = true;
  auto data = std::make_shared<core::SceneData>();
  data->Set("GachaId", GachaId);
  data->Set("GachaDetailId", 1);
  // Passes on the entry this screen was given, whereas ReAnalyze derives a new one from the chosen
  // cost.
  data->Set("CostItem", CostItem);
  data->Set("Tutorial", true);
  _handedOver = true;
  co_await core::GameManager::ChangeScene("GachaEffect", data, core::GameManager::LoadingType::Fast);
}

void GachaResultScene::OpenConfirmationDialog() { engine::Forget(OpenConfirmation()); }

engine::Task<void> GachaResultScene::OpenConfirmation() {
  co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav");
  auto confirm = engine::WhileAlive(this, [](GachaResultScene* s) { engine::Forget(s->TutorialGachaConfirm()); });
  _messageBox = TutorialBox(
      "解析結果を確定しますか？", {core::MakeButton("いいえ"), core::MakeButton("はい", confirm, {.muteCloseSE = true})});
}

// Keeps the tutorial's draw. The server call comes first; flag, analytics, voices and scene change
// follow only on success.
engine::Task<void> GachaResultScene::TutorialGachaConfirm() {
  if (_handedOver) co_return;
  auto pass = _handingOver.TakeOwn();
  if (!pass) co_return;
  CloseMessageBox();
  co_await core::SoundManager::PlaySystemSE("SE/main_SE003.wav");
  // The step and the leave guard's release wait for the keep to succeed: a failed keep leaves
  // the player in the tutorial.
  api::DataManager::BatchFunction end = [](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionInitGachaEndAsync(kavro::wkt::Empty())};
  };
  // The keep call is sent through the tutorial write, so the tutorial step and the end of the
  // gacha go out together.
  const TutorialMainWrite write = TutorialMainWrite::GachaEnd(TutorialMain::Get());
  auto result = co_await write.SendWith(end);
  // Nothing has been marked yet at this point, so after a failure the pass is given back and the
  // player can confirm again.
  if (!result) co_return;
  _isTutorialConfirm = true;
  // Each level of the answer can be absent, which leaves the list empty and reserves no voices.
  // The list serves only that purpose; the next scene gets GachaItems as loaded.
  std::vector<Item> drawn;
  if (result->User() && result->User()->UserApiResponse() && result->User()->UserApiResponse()->Gacha())
    drawn = result->User()->UserApiResponse()->Gacha()->Items();
  AnalyticsTutorialGacha(*result);
  // Admirals only, other kinds of item are passed over. The voices are just reserved here;
  // OnDestroy asks for the unlock.
  for (const auto& item : drawn)
    if (item && item->GachaItemCase() == user::GachaItem::GachaItemOneofCase::AdmiralId)
      user::AdmiralVoiceUnlockManager::ReserveVoiceUnlock(item->AdmiralId(), user::VoiceRecord::CreateGachaRecord());
  auto data = std::make_shared<core::SceneData>();
  data->Set("GachaId", GachaId);
  data->Set("CostItem", CostItem);
  data->Set("GachaItems", GachaItems);
  data->Set("Tutorial", Tutorial);
  data->Set("UnknownAdmirals", UnknownGachaItems);
  _handedOver = true;
  co_await core::GameManager::ChangeScene("SelfIntroduction", data, core::GameManager::LoadingType::Fast);
}

// Logs the draw itself, using the ten-draw detail, and then each admiral and battleark in the
// answer. The parts are independent: a missing gacha does not stop the unit events, and a missing
// list skips only its own.
void GachaResultScene::AnalyticsTutorialGacha(const api::types::RpcResult& result) const {
  if (auto gacha = MasterGacha(GachaId); gacha && gacha->Detail10()) core::Analytics::TutorialGacha(*gacha->Detail10());
  const auto& part = result.User();
  if (!part) return;
  if (part->Admirals())
    for (const auto& a : part->Admirals()->Items())
      if (a) core::Analytics::GetAdmiral(*a, "TutorialGacha");
  if (part->Battlearks())
    for (const auto& b : part->Battlearks()->Items())
      if (b) core::Analytics::GetBattleark(*b, "TutorialGacha");
}

// --- leaving

void GachaResultScene::ChangeScene(std::string address) { engine::Forget(Leave(std::move(address))); }

// Takes the address by value so that the coroutine owns the text: the caller returns at the first
// wait, and a reference would then dangle. Saved state is cleared before the change, and the next
// scene gets no data.
engine::Task<void> GachaResultScene::Leave(std::string address) {
  core::GameManager::ClearSavedState();
  co_await core::GameManager::ChangeScene(std::move(address), nullptr, core::GameManager::LoadingType::Fast);
}

// Answers whether the screen may be left. In the tutorial, "Home" with neither flag set is refused
// with a message, a detail screen is let through, and "SelfIntroduction" passes because the keep
// has set _isTutorialConfirm. Outside the tutorial every address passes.
engine::Task<bool> GachaResultScene::PrepareChangeScene(core::ChangeSceneType type, std::string address) {
  (void)type;
  if (address == "AdmiralDetail" || address == "BattlearkDetail" || !IsTutorial || _isTutorialReAnalyze ||
      _isTutorialConfirm)
    co_return true;
  // A refused change hands nothing over: the next redraw or keep may go.
  _handedOver = false;
  auto close = core::MakeButton("閉じる");
  _messageBox = TutorialBox("チュートリアル中のため、\nこの機能は使用できません。", {close});
  co_return false;
}

void GachaResultScene::OnDestroy() {
  // Runs whenever the screen is destroyed, not only after a keep. OnDestroy cannot wait, so the
  // task is left to run by itself; it is a static call and does not need this object.
  engine::Forget(user::AdmiralVoiceUnlockManager::TryUnlockReservedVoicesAsync());
  ScreenSkeleton::OnDestroy();
}

// --- GachaItemDetail

result::GachaResultScene* GachaItemDetail::GachaResultScene() {
  // Looked up on first use and then remembered. Inside this class the bare name means this method,
  // so the type has to be written with its namespace.
  if (!_gachaResultScene) _gachaResultScene = GetComponentInParent<result::GachaResultScene>(true);
  return _gachaResultScene.Get();
}

void GachaItemDetail::Awake() {
  BaseButton::Awake();
  // Fetched once here from the row's own node; OnClick reads the row's data through it.
  _repeatItem = GetComponent<core::repeater::RepeatItem>();
}

void GachaItemDetail::OnClick() {
  auto* repeat = _repeatItem.Get();
  auto* screen = GachaResultScene();
  // A row without its repeat item, or outside a result screen, ignores the tap.
  if (!repeat || !screen) return;
  // The row's data arrives as a reflected value and is turned back into an item at each tap, so
  // the unit opened is the one the row holds now. OpenDetail deals with an empty one.
  auto item = engine::reflect::FromValue<result::GachaResultScene::Item>(repeat->GetData());
  engine::Forget(screen->OpenDetail(item));
}

void GachaItemDetail::OnDestroy() {
  // Both references are dropped before the base class tears down the button.
  _gachaResultScene.Reset();
  _repeatItem.Reset();
  BaseButton::OnDestroy();
}

}  // namespace kavro::scenes::gacha::result
