/*
 * Runs the lounge, from the choice of a host to the favourite dialog and the moves to other
 * scenes. LoadView picks the host, has AddVoice build the lines for the Japan server time and
 * hands them to the message window. After that the layout calls the registered methods by name;
 * they return at once and leave longer work to coroutines. Setting and releasing the favourite
 * both end in SendFavorite, and both kinds of scene change begin with Move, which shows the
 * loading display and plays the touch animation.
 */
#include "screens/home/lounge/admiral_lounge_scene.h"

#include <memory>

#include "api/data_manager.h"
#include "api/server_clock.h"
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "engine/platform/random.h"
#include "engine/reflect/registry.h"
#include "framework/analytics.h"
#include "framework/debug.h"
#include "framework/framework_services.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "framework/mono_behaviour_extensions.h"
#include "framework/scene_data.h"
#include "framework/sound_manager.h"
#include "google/protobuf/empty.msg.h"
#include "google/protobuf/timestamp.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "screens/home/lounge/lounge_lines.h"

namespace kavro::scenes::home::admiral_lounge {
namespace {

namespace user = api::types::user;

ScreenValues LoungeValues() {
  ScreenValues v;
  // These steps stay below the 50 and 80 that LoadView reports itself.
  v.progress = {10, 20, 30, 40};
  v.publishScene = false;
  v.title = "アドミラルラウンジ";
  v.subTitle = "ADMIRAL LOUNGE";
  v.menu = 15;
  v.music = "M39";
  return v;
}

// Null when there is no user data or it has no profile, so callers test the result before reading
// it.
std::shared_ptr<user::Profile> OwnProfile() {
  auto all = api::DataManager::User();
  return all ? all->Profile() : nullptr;
}

}  // namespace

AdmiralLoungeScene::AdmiralLoungeScene() : ScreenSkeleton(LoungeValues()) {}

void AdmiralLoungeScene::RegisterReflection() {
  // The static's initializer runs once, so calling this again registers nothing twice.
  static const bool once = [] {
    using S = AdmiralLoungeScene;
    // The layout reaches the methods through these strings, so renaming one here means changing
    // the layout as well.
    engine::reflect::Register<S>("Kavro.Scenes.Home.AdmiralLounge.AdmiralLoungeScene")
        .Base<core::SceneBehaviour>()
        .Method("FavoriteDialogOpen", &S::FavoriteDialogOpen)
        .Method("FavoriteDialogClose", &S::FavoriteDialogClose)
        .Method("FavoriteAdmiralSettingConfirm", &S::FavoriteAdmiralSettingConfirm)
        .Method("FavoriteAdmiralReleaseConfirm", &S::FavoriteAdmiralReleaseConfirm)
        .Method("ChangeScene", &S::ChangeScene)
        .Method("ChangeTarotScene", &S::ChangeTarotScene);
    return true;
  }();
  (void)once;
}

std::string AdmiralLoungeScene::JapanName(const std::string& admiral) { return HostOf(admiral).japanName; }

engine::Task<bool> AdmiralLoungeScene::LoadView(core::SceneState& state) {
  (void)state;
  co_await Process(50);
  // The index has to stay within 0 to 2, the three entries of _admirals. The host is set before
  // AddVoice, which reads _admiral to choose the lines.
  _admiral = _admirals[static_cast<size_t>(engine::platform::Random::Range(0, 3))];
  auto lines = AddVoice();
  co_await Process(80);
  Window& window = Require(MessageWindow.Get(), "MessageWindow");
  const Host& host = HostOf(_admiral);
  if (auto* picture = window.Admiral.Get()) {
    // The picture begins with the host's default face; each line brings a picture of its own for
    // when it is spoken.
    picture->AssetName = Picture(host, host.defaultFace);
    if (auto* rect = picture->GetNode()->GetRectTransform()) {
      rect->SetAnchoredPosition({host.x, host.y});
      rect->SetSizeDelta({host.width, host.height});
    }
    picture->SetDirty(true);
  }
  window.Messages = std::move(lines);
  co_return true;
}

// ---- lines -----------------------------------------------------------------------------------

std::vector<int> AdmiralLoungeScene::LineSlots(const base::DateTime& t, std::optional<base::DateTime> birthdayUtc) {
  // The order of the slots is the order of the lines. For 25 December at 18:00 with a birthday on
  // the same day the result is 3, 4, 5, 6, 7, then 2 for the evening, 19 for the month, 20 for the
  // birthday and 21 for the date.
  std::vector<int> slots = {3, 4, 5, 6, 7};
  const int hour = t.Hour();
  // Hours 4 to 10 take slot 0, 11 to 16 slot 1, and 17 to 3 slot 2. In the second test "below 11"
  // therefore means 0 to 3, the hours after midnight.
  if (hour >= 4 && hour <= 10) {
    slots.push_back(0);
  } else if (hour < 11 || hour >= 17) {
    slots.push_back(2);
  } else {
    slots.push_back(1);
  }
  // January gives 8 and December 19, so the months fill the slots between the fixed lines and the
  // birthday's 20.
  slots.push_back(7 + t.Month());
  // Month and day are compared without the year; a birthday on 29 February thus matches in leap
  // years alone.
  if (birthdayUtc && birthdayUtc->Month() == t.Month() && birthdayUtc->Day() == t.Day()) slots.push_back(20);
  if (t.Month() == 12 && t.Day() == 25) {
    slots.push_back(21);
  } else if (t.Month() == 2 && t.Day() == 14) {
    slots.push_back(22);
  }
  return slots;
}

// Writes the host's name into the window, when there is one, then turns the slots for time t into
// messages of text, clip and picture. The slots are kept in _slots, so Slots() describes the
// latest call.
std::vector<AdmiralLoungeScene::WindowMessage> AdmiralLoungeScene::Lines(const std::string& admiral,
                                                                          const base::DateTime& t) {
  const Host& host = HostOf(admiral);
  if (auto* window = MessageWindow.Get())
    if (auto* name = window->AdmiralJapanName.Get()) name->text = host.japanName;
  // A name other than Cain or Emzara takes Kavro's clips, the same fallback as in AddVoice.
  const std::vector<engine::media::AudioClipPtr>& clips = admiral == "Cain"     ? CainVoiceClip
                                                          : admiral == "Emzara" ? EmzaraVoiceClip
                                                                                : KavroVoiceClip;
  std::optional<base::DateTime> birthday;
  auto profile = OwnProfile();
  // Without a profile or a birthday the optional stays empty, and LineSlots leaves out the
  // birthday line.
  if (profile && profile->Birthday()) birthday = base::FromUnixSeconds(profile->Birthday()->Seconds());
  _slots = LineSlots(t, birthday);
  std::vector<WindowMessage> out;
  for (int slot : _slots) {
    // One slot number selects both the text and the clip, so the two arrays must keep the same
    // order. Slots reach 22, which is why a host needs 23 lines.
    const HostLine& line = host.lines[slot];
    // A clip array shorter than the slots leaves the line without voice.
    auto clip = static_cast<size_t>(slot) < clips.size() ? clips[static_cast<size_t>(slot)] : nullptr;
    out.push_back({line.text, clip, Picture(host, line.face)});
  }
  return out;
}

std::vector<AdmiralLoungeScene::WindowMessage> AdmiralLoungeScene::CreateKavroVoice(const base::DateTime& serverTime) {
  return Lines("Kavro", serverTime);
}
std::vector<AdmiralLoungeScene::WindowMessage> AdmiralLoungeScene::CreateCainVoice(const base::DateTime& serverTime) {
  return Lines("Cain", serverTime);
}
std::vector<AdmiralLoungeScene::WindowMessage> AdmiralLoungeScene::CreateEmzaraVoice(const base::DateTime& serverTime) {
  return Lines("Emzara", serverTime);
}

std::vector<AdmiralLoungeScene::WindowMessage> AdmiralLoungeScene::AddVoice() {
  const base::DateTime t = api::ServerClock::JapanServerTime();
  if (_admiral == "Cain") return CreateCainVoice(t);
  if (_admiral == "Emzara") return CreateEmzaraVoice(t);
  return CreateKavroVoice(t);
}

// ---- favourite -------------------------------------------------------------------------------

void AdmiralLoungeScene::FavoriteDialogOpen() {
  auto profile = OwnProfile();
  // A profile that is not there counts as 0, and any id below 1 means no favourite, which resets
  // the selector. The selector is set before the dialog opens, so the dialog shows the stored
  // choice from the start.
  const int32_t id = profile ? profile->SpecialFavoriteAdmiralId() : 0;
  if (auto* selector = FavoriteSelector.Get()) {
    if (id < 1) {
      selector->Initialize();
    } else {
      selector->SelectId(id, false);
    }
  }
  if (auto* dialog = FavoriteDialog.Get()) dialog->Open();
}

void AdmiralLoungeScene::FavoriteDialogClose() {
  if (auto* dialog = FavoriteDialog.Get()) dialog->Close();
}

void AdmiralLoungeScene::FavoriteAdmiralSettingConfirm() {
  auto* selector = FavoriteSelector.Get();
  if (!selector || selector->SelectedIds.empty()) {
    MessageBox("お気に入りが選択されていません。");
    return;
  }
  // The box keeps this callback after the method has returned, so it is tied to the scene's
  // lifetime by WhileAlive rather than holding a bare pointer.
  auto set = engine::WhileAlive(this, [](AdmiralLoungeScene* s) { engine::Forget(s->FavoriteAdmiralSetting()); });
  MessageBox("お気に入りを設定しますか？", {core::MakeButton("いいえ"), core::MakeButton("はい", set, {.muteCloseSE = true})});
}

void AdmiralLoungeScene::FavoriteAdmiralReleaseConfirm() {
  auto profile = OwnProfile();
  // A release is offered only when there is something to release; the three refusals share one
  // message.
  if (!profile || profile->IsHallam() || !profile->IsSpecialFavoriteAdmiralSet()) {
    MessageBox("お気に入りが設定されていません。");
    return;
  }
  auto release = engine::WhileAlive(this, [](AdmiralLoungeScene* s) { engine::Forget(s->FavoriteAdmiralRelease()); });
  MessageBox("お気に入りを解除しますか？", {core::MakeButton("いいえ"), core::MakeButton("はい", release, {.muteCloseSE = true})});
}

engine::Task<void> AdmiralLoungeScene::FavoriteAdmiralSetting() {
  auto* selector = FavoriteSelector.Get();
  // The selection is read when the player has agreed, not when the question was asked.
  const int32_t id = selector && !selector->SelectedIds.empty() ? static_cast<int32_t>(selector->SelectedIds.front()) : 0;
  co_await SendFavorite(id, "お気に入りを設定しました。");
}

engine::Task<void> AdmiralLoungeScene::FavoriteAdmiralRelease() { co_await SendFavorite(0, "お気に入りを解除しました。"); }

// Shared by setting and releasing, where an id of 0 releases. It ends at once if TakeRequest gives
// nothing; otherwise action is held to the end of the coroutine, through the sound, the wait and
// the call. The box with the done text appears only after a result has come back.
engine::Task<void> AdmiralLoungeScene::SendFavorite(int32_t id, const char* done) {
  auto action = TakeRequest();
  if (!action) co_return;
  co_await core::SoundManager::PlaySystemSE("SE/main_SE003.wav");
  co_await core::MonoBehaviourExtensions::WaitMilliSeconds(this, 5);
  // Only the special favourite is set: present even when it is 0.
  auto request = std::make_shared<user::Profile>();
  request->SetSpecialFavoriteAdmiralId(id);
  // The lambda holds its own share of the request, so the message lives as long as the call that
  // reads it.
  api::DataManager::BatchFunction call = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionSetProfileAsync(*request)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  if (!result) co_return;
  core::Analytics::UpdateUserProperties();
  // Closing this box closes the favourite dialog underneath as well.
  MessageBox(done, {core::MakeButton("閉じる", engine::WhileAlive(this, &AdmiralLoungeScene::FavoriteDialogClose),
                                     {.muteCloseSE = true})});
}

// ---- moves -----------------------------------------------------------------------------------

engine::Task<void> AdmiralLoungeScene::Move() {
  // The loading display is started here but not ended, so a caller that does not go on to another
  // scene has to end it. Without an animator the move continues with no wait.
  if (auto* shell = core::Services().Shell()) shell->StartSimpleLoading();
  if (auto* animator = Animator()) {
    animator->SetTrigger("Touch");
    co_await core::MonoBehaviourExtensions::WaitAnimator(this, animator, "Move", 0);
  }
}

void AdmiralLoungeScene::ChangeScene(std::string address) { engine::Forget(ChangeSceneAsync(std::move(address))); }

// The address is taken by value because the coroutine reads it after Move has suspended, when the
// caller's string may be gone.
engine::Task<void> AdmiralLoungeScene::ChangeSceneAsync(std::string address) {
  co_await Move();
  co_await core::GameManager::NextScene(address, nullptr, core::GameManager::LoadingType::Fast);
}

void AdmiralLoungeScene::ChangeTarotScene() { engine::Forget(ChangeTarotSceneAsync()); }

engine::Task<void> AdmiralLoungeScene::ChangeTarotSceneAsync() {
  co_await Move();
  api::DataManager::BatchFunction call = [](api::Api::ApiClient& c) {
    wkt::Empty e;
    return api::Api::ApiClient::BatchCalls{c.GetUserTarotAsync(e)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  if (!result) {
    // No scene change follows a failed call, so the display started in Move is ended here and the
    // player stays in the lounge.
    if (auto* shell = core::Services().Shell()) shell->EndSimpleLoading();
    co_return;
  }
  // A reply without user or tarot data counts as not drawn.
  auto tarot = result->User() ? result->User()->Tarot() : nullptr;
  const bool drawn = tarot && tarot->Draw() == user::TarotDraw::Draw;
  auto data = std::make_shared<core::SceneData>();
  data->Set("IsDrawTarotToday", drawn);
  // A status of Draw opens "TarotEffect" with IsDrawTarotToday true; anything else opens
  // "KavroRoom" with the flag false.
  co_await core::GameManager::NextScene(drawn ? "TarotEffect" : "KavroRoom", data,
                                        core::GameManager::LoadingType::Fast);
}

}  // namespace kavro::scenes::home::admiral_lounge
