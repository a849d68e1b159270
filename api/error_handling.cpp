/*
 * Shows at most one modal error dialog at a time and turns the pressed button into an action, with
 * a true answer only for retry. ErrorHandling::Call raises a shared open flag, looks for an active
 * maintenance notice when the cause is the server, chooses text and buttons, then waits for the
 * press. The notice lookup reads a JSON list over HTTP and judges its dates by the reply's own
 * date header, not by the device clock. A failed lookup is never fatal: the dialog then falls back
 * to the text of its type.
 */
#include "api/error_handling.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "api/data_manager.h"
#include "api/post_invoker.h"
#include "base/cleanup.h"
#include "base/reset_registry.h"
#include "engine/platform/device.h"
#include "framework/analytics.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/scene_state.h"
#include "framework/game_shell.h"
#include "framework/message_box.h"
#include "framework/sound_manager.h"
#include "framework/storage_failure.h"
#include "engine/task/when_all.h"

namespace kavro::api {
namespace {

// One flag shared by Call, IsOpen and the test reset, handed out by reference so that the same
// accessor reads and writes it.
bool& OpenFlag() {
  static bool open = false;
  return open;
}

// The offending text goes into the message because ActiveNotice logs it. The exception travels up
// through IsMaintenance and Get before it is caught there.
base::DateTime ParseNoticeDate(const std::string& text) {
  auto parsed = base::DateTime::ParseIso8601(text);
  if (!parsed) throw std::invalid_argument("maintenance notice date does not parse: " + text);
  return *parsed;
}

// Identifies a button apart from its label, so the action after the press does not depend on
// display text.
enum class Button { Title, Quit, Retry, Cancel, Store, Official };

core::ButtonActionPtr ButtonOf(Button which) {
  switch (which) {
    case Button::Title: return core::MakeButton(ErrorHandling::kTitleButton);
    case Button::Quit: return core::MakeButton(ErrorHandling::kQuitButton);
    case Button::Retry: return core::MakeButton(ErrorHandling::kRetryButton);
    case Button::Cancel: return core::MakeButton(ErrorHandling::kCancelButton);
    case Button::Store: return core::MakeButton(ErrorHandling::kStoreButton);
    case Button::Official: return core::MakeButton(ErrorHandling::kOfficialButton);
  }
  // Reached only for a value outside the enum, as every enumerator returns above.
  return core::MakeButton("");
}

// The client is on its way back to the title (a dialog's title button pressed while a screen
// was being brought in): that screen's later failures follow from the one the player saw, and
// the title is where any of their dialogs would lead.
bool HeadedToTitle() {
  const std::string_view title = core::GameManager::kTitleSceneName;
  // A queued title counts at once, while the next state below counts only during a load.
  if (auto queued = core::GameManager::QueuedState(); queued && queued->Name() == title) return true;
  auto next = core::GameManager::NextState();
  return core::GameManager::IsLoading() && next && next->Name() == title;
}

// The notice active now, or none; failures other than an absent file are logged.
engine::Task<std::optional<MasterMaintenance>> ActiveNotice() {
  std::string url;
  try {
    url = DataManager::StorageUrl("maintenance/" + DataManager::MasterUrl() + ".json");
  } catch (const std::exception& e) {
    core::Debug::LogError(std::string("maintenance notice: ") + e.what());
    co_return std::nullopt;
  }
  engine::platform::HttpResponse reply = co_await HttpGetAsync(url);
  if (!reply.Replied() || reply.IsHttpError()) co_return std::nullopt;
  try {
    // Parse swallows its own failures, so the catch below serves the missing date header and the
    // notice dates that Get reads.
    MasterMaintenances notices = MasterMaintenances::Parse(reply.body);
    const std::string* date = reply.Header("date");
    auto serverTime = date ? ServerTimeOfDateHeader(*date) : std::nullopt;
    // Without a server time no window can be judged. Throwing sends this case to the same log line
    // as a bad date.
    if (!serverTime) throw std::invalid_argument("maintenance notice: no readable date header");
    co_return notices.Get(*serverTime);
  } catch (const std::exception& e) {
    core::Debug::LogError(std::string("maintenance notice: ") + e.what());
  }
  co_return std::nullopt;
}

}  // namespace

base::DateTime MasterMaintenance::BeginDate() const { return ParseNoticeDate(begin_date); }
base::DateTime MasterMaintenance::EndDate() const { return ParseNoticeDate(end_date); }

bool MasterMaintenance::IsMaintenance(base::DateTime serverTime) const {
  // The end date is parsed only once the begin date has passed, so a notice that starts later
  // returns false even if its end text is malformed.
  return BeginDate() <= serverTime && serverTime <= EndDate();
}

MasterMaintenances MasterMaintenances::Parse(std::string_view text) {
  MasterMaintenances out;
  try {
    // The wrapper makes an empty text a parse error, which ends as no data, and gives the array a
    // key to be read by.
    auto json = nlohmann::json::parse("{\"data\":" + std::string(text) + "}");
    const auto& array = json.at("data");
    // A JSON null leaves data absent, whereas an empty array gives a present list with no entries.
    if (array.is_null()) return out;
    std::vector<MasterMaintenance> notices;
    for (const auto& n : array) {
      MasterMaintenance m;
      // A missing or null key keeps the field's default. A value of the wrong type throws and so
      // discards the whole list. The contains test has to come first, because operator[] on a
      // const json object must not be given an absent key.
      auto take = [&](const char* key, auto& field) {
        if (n.contains(key) && !n[key].is_null()) n[key].get_to(field);
      };
      take("id", m.id);
      take("caption", m.caption);
      take("description", m.description);
      take("begin_date", m.begin_date);
      take("end_date", m.end_date);
      notices.push_back(std::move(m));
    }
    // Stored only after every entry has been read, so a failure midway cannot leave a partial
    // list.
    out.data = std::move(notices);
  } catch (const std::exception&) {
    return MasterMaintenances{};
  }
  return out;
}

std::optional<MasterMaintenance> MasterMaintenances::Get(base::DateTime serverTime) const {
  if (!data) return std::nullopt;
  // Sorting pointers leaves data in file order and copies no notice but the one returned.
  std::vector<const MasterMaintenance*> ordered;
  for (const auto& n : *data) ordered.push_back(&n);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const MasterMaintenance* a, const MasterMaintenance* b) { return a->id > b->id; });
  // Stops at the first active notice, so malformed dates in notices further down are not noticed.
  for (const MasterMaintenance* n : ordered) {
    if (n->IsMaintenance(serverTime)) return *n;
  }
  return std::nullopt;
}

std::optional<base::DateTime> ServerTimeOfDateHeader(std::string_view header) {
  auto parsed = base::DateTime::ParseRfc1123(header);
  if (!parsed) return std::nullopt;
  return parsed->WithKind(base::DateTimeKind::kUtc);
}

engine::Task<bool> ErrorHandling::Call(Type type, int errorCode, Cause cause) {
  // A refusal gives the same false as a dialog closed without retry.
  if (OpenFlag() || HeadedToTitle()) co_return false;
  OpenFlag() = true;  // before the first wait: a second call meanwhile finds it set
  // Lives in the coroutine frame across all waits, so the flag stays set through the title scene
  // change and is cleared on exceptions too.
  base::Cleanup close([] { OpenFlag() = false; });

  std::optional<MasterMaintenance> notice;
  if (cause == Cause::Server) notice = co_await ActiveNotice();

  std::string title;
  std::string text;
  std::vector<Button> buttons;
  if (notice) {
    title = notice->Caption();
    text = notice->Description();
    buttons = {Button::Official, Button::Title};
  } else {
    // A starting text only: the types with a message of their own replace it in the switch.
    text = engine::platform::Network::IsReachable() ? kReachableText : kUnreachableText;
    switch (type) {
      case Type::QuitOrRetry: buttons = {Button::Quit, Button::Retry}; break;
      case Type::CancelOrRetry: buttons = {Button::Cancel, Button::Retry}; break;
      case Type::OtherLoginSession: buttons = {Button::Title}; text = kOtherLoginText; break;
      case Type::DownloadError: buttons = {Button::Title}; text = kDownloadText; break;
      case Type::UnexpectedError: buttons = {Button::Title}; text = kUnexpectedText; break;
      case Type::AppUpdate: buttons = {Button::Store}; text = kUpdateText; break;
      // Takes Default, TitleOrRetry and any value without an enumerator, such as 7.
      default: buttons = {Button::Title, Button::Retry}; break;
    }
    // The same buttons: a retry may find room freed meanwhile.
    if (cause == Cause::Storage) {
      text = core::StorageFailure::kText;
    } else {
      core::Analytics::LogError("Server", errorCode);
    }
  }
  // Applies to notices and storage texts as well: code 8 turns "d5" into "d5 (8)".
  if (errorCode != -1) text += " (" + std::to_string(errorCode) + ")";

  // The caller may still hold an action lock while it awaits this call, so held locks are released
  // before the dialog opens.
  core::ActionLock::ReleaseHeld();

  std::vector<std::pair<core::ButtonActionPtr, Button>> made;
  std::vector<core::ButtonActionPtr> shown;
  for (Button b : buttons) {
    made.emplace_back(ButtonOf(b), b);
    // The dialog gets the same pointers that made keeps, which lets the press be matched by
    // identity below.
    shown.push_back(made.back().first);
  }
  // Only the buttons end it: the hidden close button and the backdrop do nothing.
  core::MessageBoxOptions options{.title = title,
                                  .closeButton = core::MakeButton("", nullptr, {.autoClose = false}),
                                  .layer = core::DialogLayer::Error,
                                  .hideCloseButton = true};
  core::ShellDialogPtr dialog = core::MakeMessageBox(text, std::move(shown), std::move(options));
  if (!dialog) throw std::runtime_error("no shell to show the error dialog");
  dialog->Open();
  core::ButtonActionPtr pressed = co_await dialog->Wait();

  std::optional<Button> which;
  for (const auto& [action, b] : made) {
    if (action == pressed) which = b;
  }
  // Retry leaves before StopAll, so sounds are stopped only on the other outcomes.
  if (which == Button::Retry) co_return true;
  if (which == Button::Title) {
    // The session is dropped before the title scene is requested, and Call does not return until
    // that scene change has finished.
    DataManager::Reset();
    std::string titleScene(core::GameManager::kTitleSceneName);
    co_await core::GameManager::ChangeScene(titleScene, nullptr, core::GameManager::LoadingType::Fast, true);
  } else if (which == Button::Quit) {
    // Not awaited: Call goes on and returns false without waiting for the quit to complete.
    engine::Forget(core::GameManager::AppQuit());
  } else if (which == Button::Store) {
    OpenStore();
  } else if (which == Button::Official) {
    OpenOfficial();
  }
  // Cancel has no branch of its own and comes straight here.
  core::SoundManager::StopAll();
  co_return false;
}

void ErrorHandling::OpenStore() { engine::platform::OpenUrl(DataManager::Config().storePage); }
void ErrorHandling::OpenOfficial() { engine::platform::OpenUrl(DataManager::Config().officialSite); }

bool ErrorHandling::IsOpen() { return OpenFlag(); }
void ErrorHandling::ResetForTests() { OpenFlag() = false; }

}  // namespace kavro::api

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::Api, "ErrorHandling", [] { ::kavro::api::ErrorHandling::ResetForTests(); });
}  // namespace
