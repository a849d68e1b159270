/*
 * Loads a list of gachas into the carousel, asks for confirmation of a draw and hands the draw to
 * the GachaEffect screen as scene data. LoadView picks one of three lists: the tutorial's, a
 * special ticket's or the public ones. Paging then updates CurrentGacha and the bindings, while an
 * ordinary confirmation stores the number of draws and the cost row. The answer to the dialog
 * starts Analyze or SpecialAnalyze, and an ordinary draw in Analyze depends on what the
 * confirmation stored. Both starts share one gate and one flag, so a second start cannot hand over
 * again.
 */
#include "screens/gacha_shop/gacha_scene.h"

#include <chrono>

#include "api/data_manager.h"
#include "api/image_download.h"
#include "api/server_clock.h"
#include "base/date_time.h"
#include "binding/data_binding.h"
#include "data/master/gacha_cost.h"
#include "data/master/probability_display.h"
#include "engine/core/while_alive.h"
#include "engine/reflect/registry.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "framework/sound_manager.h"
#include "screens/gacha_shop/gacha_cost_rules.h"

namespace kavro::scenes::gacha::gacha {

namespace {

using core::binding::DataBinding;
namespace master = api::types::master;

ScreenValues GachaValues() {
  ScreenValues v;
  v.progress[0] = 10;
  v.progress[1] = 20;
  v.progress[2] = 30;
  v.progress[3] = 30;  // no further step
  v.headerBeforeLastProgress = true;
  v.title = "情報解析室";
  v.subTitle = "GACHA/ANALYZE";
  v.menu = 15;
  v.musicFromMainStep = 210;  // the tutorial's music plays on
  return v;
}

// Gives 0 while there is no user or config, so LoadView then does not take the tutorial path,
// which needs exactly 10.
int32_t TutorialMain() {
  auto user = api::DataManager::User();
  return user && user->Config() ? user->Config()->GetInt("System_Tutorial_Main", 0) : 0;
}

// Clears the opposite trigger before setting the new one, so that a quick change of direction does
// not leave both set on the animator.
void Pause(engine::media::Animator* animator, const char* reset, const char* set) {
  if (!animator) return;
  animator->ResetTrigger(reset);
  animator->SetTrigger(set);
}

}  // namespace

GachaScene::GachaScene() : ScreenSkeleton(GachaValues()) {}

void GachaScene::RegisterReflection() {
  // The static's initializer runs on the first call only, so calling this again does not register
  // the class twice. The names registered here are the ones DataBindingNotify uses after "Scene.",
  // so a rename has to be made in both places.
  static const bool once = [] {
    engine::reflect::Register<GachaScene>("Kavro.Scenes.Gacha.Gacha.GachaScene")
        .Base<core::SceneBehaviour>()
        .Field("CurrentGacha", &GachaScene::CurrentGacha)
        .Field("IsSpecialGachaCost", &GachaScene::IsSpecialGachaCost)
        .Property("CanOneTicketUse", &GachaScene::CanOneTicketUse)
        .Property("CanTenTicketUse", &GachaScene::CanTenTicketUse)
        .Property("HasPickupAdmiral", &GachaScene::HasPickupAdmiral)
        .Property("HasPickupBattleark", &GachaScene::HasPickupBattleark)
        .Method("GachaConfirmation", &GachaScene::GachaConfirmation)
        .Method("SpecialGachaConfirmation", &GachaScene::SpecialGachaConfirmation)
        .Method("AnalyzeStart", &GachaScene::AnalyzeStart)
        .Method("SpecialGachaAnalyzeStart", &GachaScene::SpecialGachaAnalyzeStart)
        .Method("OnMoveAnimationStart", &GachaScene::OnMoveAnimationStart)
        .Method("OnMoveAnimationEnd", &GachaScene::OnMoveAnimationEnd);
    return true;
  }();
  (void)once;
}

// --- the list

int32_t GachaScene::GetIndex(int32_t i) const {
  const auto n = static_cast<int32_t>(Thumbnails.size());
  if (n == 0) {
    core::Debug::LogWarning("ガチャが存在しません");
    return 0;
  }
  // In C++ the remainder of a negative number is negative, hence the added n and the second
  // modulo. With n = 3, i = -4 gives -1, then 2, and i = 4 gives 1, then 4, then 1.
  return (n + i % n) % n;
}

int32_t GachaScene::GetIndex() const {
  const auto* pager = InfiniteScrollRect.Get();
  // The pager counts against the list's order, so its page is negated: page -1 is entry 1.
  return GetIndex(pager ? -pager->CurentPageIndex : 0);
}

GachaScene::GachaRow GachaScene::Centre() const {
  if (Gacha.empty()) return nullptr;
  // The index wraps over Thumbnails, not over Gacha. The two have the same length once LoadView
  // has sized the picture lists; the bound check covers the time before that.
  const auto i = static_cast<size_t>(GetIndex());
  return i < Gacha.size() ? Gacha[i] : nullptr;
}

bool GachaScene::CanOneTicketUse() const {
  GachaRow g = Centre();
  return g && TicketUsable(g->Detail1(), kOneTicket);
}

bool GachaScene::CanTenTicketUse() const {
  GachaRow g = Centre();
  return g && TicketUsable(g->Detail10(), kTenTicket);
}

// Reads CurrentGacha, which changes when a page move ends, whereas the ticket checks ask the pager
// for the centre. A pick-up list that is present but empty counts as none.
bool GachaScene::HasPickupAdmiral() const {
  const auto& pickup = CurrentGacha ? CurrentGacha->ProbabilityTable()->AdmiralPickup : std::nullopt;
  return pickup && !pickup->empty();
}

bool GachaScene::HasPickupBattleark() const {
  const auto& pickup = CurrentGacha ? CurrentGacha->ProbabilityTable()->BattlearkPickup : std::nullopt;
  return pickup && !pickup->empty();
}

void GachaScene::SetCaptions(const GachaRow& gacha, bool single) {
  auto set = [](const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->text = value;
  };
  const float spacing = single ? 19.0f : 8.5f;
  if (single) {
    set(LeftUpText, "ANALYZE");
    set(RightUpText, "ANALYZE");
    set(LeftDownText, "[ -------- ]");
    set(RightDownText, "[ -------- ]");
  } else {
    set(LeftUpText, gacha ? gacha->LeftUpText() : "");
    set(LeftDownText, gacha ? gacha->LeftDownText() : "");
    set(RightUpText, gacha ? gacha->RightUpText() : "");
    set(RightDownText, gacha ? gacha->RightDownText() : "");
  }
  for (const auto* s : {&LeftDownTextSpacing, &RightDownTextSpacing})
    if (auto* effect = s->Get()) effect->spacing = spacing;
}

void GachaScene::DataBindingNotify() {
  // These values are computed or plainly assigned, so the bindings are told by path to read them
  // again. CurrentGacha must already hold the new gacha when this runs.
  for (const char* path : {"Scene.CurrentGacha", "Scene.CanOneTicketUse", "Scene.CanTenTicketUse",
                           "Scene.HasPickupAdmiral", "Scene.HasPickupBattleark"})
    DataBinding::Notify(path);
  SetCaptions(CurrentGacha, false);
}

engine::Task<engine::media::SpritePtr> GachaScene::GetSprite(std::string uri) {
  auto texture = co_await api::DownloadPngAsync(std::move(uri));
  // A picture that could not be had becomes a null sprite, and the loading goes on with an empty
  // slot.
  if (!texture) co_return nullptr;
  const engine::Rect region{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  co_return engine::media::Sprite::Create(texture, region, {0, 0});
}

engine::Task<bool> GachaScene::LoadView(core::SceneState& state) {
  co_await Process(50);
  auto masterAll = api::DataManager::Master();
  auto gachas = masterAll ? masterAll->Gachas() : nullptr;
  auto pagingOff = [this](bool arrows) {
    if (auto* pager = InfiniteScrollRect.Get()) pager->SetEnabled(false);
    if (arrows)
      for (auto* arrow : {RightArrow.Get(), LeftArrow.Get()})
        if (arrow) arrow->SetEnabled(false);
  };
  Gacha.clear();
  if (TutorialMain() == 10) {
    // Kept in a member because the story's exit moves the step on to 20; reading the step later
    // would no longer show that this screen was opened for the tutorial.
    _isTutorial = true;
    pagingOff(true);
    if (gachas)
      for (const auto& g : gachas->Items())
        if (g && g->Id() == 1) {
          Gacha.push_back(g);
          break;
        }
    // The callback captures nothing, so it does not depend on this screen still being alive when
    // the story ends.
    std::function<engine::Task<void>()> exit = []() -> engine::Task<void> {
      co_await api::types::user::Config::SetTutorialMain(20);
    };
    co_await core::GameManager::LoadADVScene("tutorial2", "", std::nullopt, exit, nullptr, false, nullptr);
  } else if (state.Data && state.Data->Exist("SpecialGachaId")) {
    pagingOff(false);
    const int32_t id = state.Data->GetInt("SpecialGachaId", 0);
    UserInventory = state.Data->Get<std::shared_ptr<api::types::user::Inventory>>("UserInventory", nullptr);
    if (gachas)
      for (const auto& g : gachas->Items())
        if (g && g->Id() == id && g->IsHeld()) {
          Gacha.push_back(g);
          break;
        }
    if (Gacha.empty()) {
      // Returning true lets the screen open with an empty carousel. IsSpecialGachaCost stays
      // false, and the pictures and the pager are left untouched.
      core::Debug::LogError("Gacha is not found. Id = " + std::to_string(id));
      co_return true;
    }
    IsSpecialGachaCost = true;
  } else {
    // The asked id decides which gacha comes first; 0 stands for no wish. A single result needs no
    // paging, so the pager and both arrows are switched off.
    if (gachas) Gacha = gachas->GetSortedPublicGachas(state.Data ? state.Data->GetInt("GachaId", 0) : 0);
    if (Gacha.size() == 1) pagingOff(true);
  }
  CurrentGacha = Gacha.empty() ? nullptr : Gacha.front();
  SetCaptions(CurrentGacha, Gacha.size() == 1);
  co_await Process(60);
  const size_t n = Gacha.size();
  // The three picture lists are sized to match Gacha before the first download, so the entry i
  // means the same gacha in each and an unfinished slot is null.
  Thumbnails.assign(n, nullptr);
  ThumbnailTexts.assign(n, nullptr);
  Banners.assign(n, nullptr);
  for (size_t i = 0; i < n; ++i) {
    // Three pictures per gacha share the progress from 60 to 70. With three gachas the whole is 9:
    // the first picture gives 60 + 10 / 9, about 61.1, and the last 60 + 9 * 10 / 9 = 70. Without
    // gachas the loop does not run, so nothing is divided by zero.
    const float whole = 3.0f * static_cast<float>(n);
    Thumbnails[i] = co_await GetSprite(Gacha[i]->Thumbnail());
    co_await Process(60 + (3.0f * i + 1) * 10 / whole);
    ThumbnailTexts[i] = co_await GetSprite(Gacha[i]->ThumbnailText());
    co_await Process(60 + (3.0f * i + 2) * 10 / whole);
    Banners[i] = co_await GetSprite(Gacha[i]->Banner());
    co_await Process(60 + (3.0f * i + 3) * 10 / whole);
  }
  co_await Process(70);
  // The pager and the carousel items are set up only now, when the list and its pictures are
  // complete.
  if (auto* pager = InfiniteScrollRect.Get()) {
    pager->Initialized = 0;
    pager->Initialize();
  }
  if (auto* scroll = InfiniteScroll.Get()) scroll->UpdateAll();
  co_return true;
}

// --- paging

void GachaScene::OnMoveAnimationStart() {
  if (auto* scroll = InfiniteScroll.Get())
    for (const auto& item : scroll->itemList)
      if (item)
        if (auto* animator = item->GetComponent<engine::media::Animator>()) Pause(animator, "Show", "Hide");
  Pause(Buttons.Get(), "Show", "Hide");
}

void GachaScene::OnMoveAnimationEnd() {
  if (auto* scroll = InfiniteScroll.Get())
    for (const auto& item : scroll->itemList)
      if (item)
        if (auto* animator = item->GetComponent<engine::media::Animator>()) Pause(animator, "Hide", "Show");
  // The new centre is taken before the bindings are notified and before the buttons show again, so
  // they do not appear with the values of the gacha just left.
  CurrentGacha = Centre();
  DataBindingNotify();
  Pause(Buttons.Get(), "Hide", "Show");
}

// --- confirmations

void GachaScene::Refuse(const std::string& text) { _messageBox = MessageBox(text, {core::MakeButton("確認")}); }

// The start is wrapped in WhileAlive, because the message box can outlast the screen it would
// call. The closing sound is muted since both starts play their own.
void GachaScene::Confirm(const std::string& text, void (GachaScene::*start)()) {
  _messageBox = MessageBox(
      text,
      {core::MakeButton("キャンセル"), core::MakeButton("解析開始", engine::WhileAlive(this, start), {.muteCloseSE = true})});
}

void GachaScene::GachaConfirmation(int32_t times) {
  // The unit limit is checked before the tutorial and the cost, so a full player sees that dialog
  // whatever could pay for the draw.
  if (UnitLimitReached()) {
    if (auto* dialog = DoNotGachaDialog.Get()) dialog->Open();
    return;
  }
  // The tutorial returns before the number of draws and the cost are stored; Analyze finds both in
  // the gacha's ten-draw detail instead.
  if (_isTutorial) {
    Confirm("解析を開始しますか？", &GachaScene::AnalyzeStart);
    return;
  }
  _gachaTimes = times;
  GachaRow gacha = Centre();
  if (!gacha) {
    core::Debug::LogWarning("GachaConfirmation: no gacha");
    return;
  }
  const DrawCost choice = ChooseDrawCost(gacha, times);
  // Stored for Analyze, which runs only after the player has answered. The Confirm case below also
  // reads its count, so that answer has to come with a cost row.
  _gachaCost = choice.cost;
  switch (choice.answer) {
    case DrawCost::Answer::OneTicketDialog:
      if (auto* dialog = OneGachaTicketDialog.Get()) dialog->Open();
      break;
    case DrawCost::Answer::TenTicketDialog:
      if (auto* dialog = TenGachaTicketDialog.Get()) dialog->Open();
      break;
    case DrawCost::Answer::TicketShort: Refuse("ガチャチケットが不足しています。"); break;
    case DrawCost::Answer::Confirm:
      Confirm("アークプリズムを" + std::to_string(_gachaCost->Count()) + "個消費し、解析を開始しますか？",
              &GachaScene::AnalyzeStart);
      break;
    case DrawCost::Answer::Short: Refuse("アークプリズムが不足しています。"); break;
  }
}

void GachaScene::SpecialGachaConfirmation() {
  if (UnitLimitReached()) {
    if (auto* dialog = DoNotGachaDialog.Get()) dialog->Open();
    return;
  }
  Confirm("解析を開始しますか？", &GachaScene::SpecialGachaAnalyzeStart);
}

// --- the hand-over

engine::Task<void> GachaScene::HandOver(std::shared_ptr<core::SceneData> data) {
  // Set before the change is awaited, so a start that arrives during the change already finds it
  // and stops.
  _handedOver = true;
  co_await core::GameManager::ChangeScene("GachaEffect", data, core::GameManager::LoadingType::Fast);
}

void GachaScene::AnalyzeStart() { engine::Forget(Analyze()); }

engine::Task<void> GachaScene::Analyze() {
  // One hand-over per screen: a second start would draw and pay again.
  if (_handedOver) co_return;
  // The pass is held until this coroutine ends, so a second start during the sound, the delay or
  // the explanation dialog returns here. A start that ends without a hand-over releases it, and
  // the player can try again.
  auto pass = _handingOver.TakeOwn();
  if (!pass) co_return;
  co_await core::SoundManager::PlaySystemSE("SE/main_SE003.wav");
  co_await engine::Delay(100);
  GachaRow gacha = Centre();
  if (!gacha) {
    core::Debug::LogWarning("AnalyzeStart: no gacha");
    co_return;
  }
  // Asked again at the start, because the period can end while the confirmation is open.
  if (ClosedNow(gacha)) {
    _messageBox = MessageBox("解析期間外です。");
    co_return;
  }
  auto data = std::make_shared<core::SceneData>();
  data->Set("GachaId", gacha->Id());
  // The tutorial draw is known by the id 1 of its ten-draw detail, not by the flag. It waits for
  // the explanation to be closed and pays with the first cost row, whatever number was pressed.
  if (gacha->Detail10() && gacha->Detail10()->Id() == 1) {
    if (auto* dialog = TutorialGachaBeforeDialog.Get()) {
      dialog->Open();
      co_await dialog->Wait();
    }
    data->Set("GachaDetailId", gacha->Detail10()->Id());
    const auto& costs = gacha->Detail10()->Cost();
    if (!costs.empty() && costs.front()) data->Set("CostItem", master::UseCost(*costs.front()));
    data->Set("Tutorial", _isTutorial);
  } else {
    // Only a stored count of exactly 1 takes the one-draw detail. A missing detail is handed over
    // as id 0.
    auto detail = _gachaTimes == 1 ? gacha->Detail1() : gacha->Detail10();
    data->Set("GachaDetailId", detail ? detail->Id() : 0);
    if (_gachaCost) data->Set("CostItem", master::UseCost(*_gachaCost));
  }
  co_await HandOver(data);
}

void GachaScene::SpecialGachaAnalyzeStart() { engine::Forget(SpecialAnalyze()); }

engine::Task<void> GachaScene::SpecialAnalyze() {
  if (_handedOver) co_return;
  auto pass = _handingOver.TakeOwn();
  if (!pass) co_return;
  co_await core::SoundManager::PlaySystemSE("SE/main_SE003.wav");
  if (!CurrentGacha) {
    core::Debug::LogWarning("SpecialGachaAnalyzeStart: no gacha");
    co_return;
  }
  if (ClosedNow(CurrentGacha)) {
    _messageBox = MessageBox("解析期間外です。");
    co_return;
  }
  auto data = std::make_shared<core::SceneData>();
  data->Set("GachaId", CurrentGacha->Id());
  auto detail = CurrentGacha->Detail1();
  data->Set("GachaDetailId", detail ? detail->Id() : 0);
  // The present that opened the screen pays, so its entry id goes along with the cost row. Without
  // a cost row or that entry no CostItem is set at all.
  if (detail && !detail->Cost().empty() && detail->Cost().front() && UserInventory)
    data->Set("CostItem", master::UsePresentCost(*detail->Cost().front(), UserInventory->Id()));
  data->Set("IsSpecialGacha", true);
  co_await HandOver(data);
}

}  // namespace kavro::scenes::gacha::gacha
