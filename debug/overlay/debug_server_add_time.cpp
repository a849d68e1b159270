#include "debug/overlay/debug_server_add_time.h"

#include "api/data_manager.h"
#include "base/parse.h"
#include "debug/overlay/kavro_debug_scene.h"
#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "engine/ui/controls.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "google/protobuf/wrappers.msg.h"
#include "kavro/api.msg.h"
#include "kavro/types/rpc.msg.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::kavro_debug {

void DebugServerAddTime::Show(const std::string& text, core::ButtonActionPtr close, bool closeAction) {
  _messageBox = core::OpenMessageBox(text, {close}, {.closeButton = closeAction ? close : nullptr, .parent = Dialogs});
}

engine::Task<void> DebugServerAddTime::AddServerTime() {
  if (!common::NonProduction(Dialogs)) co_return;
  auto plainClose = core::MakeButton("閉じる");
  const std::string text = AddTimeInputField ? AddTimeInputField->Text() : std::string();
  if (text.empty()) {
    Show(kEmpty, plainClose, false);
    co_return;
  }
  auto seconds = base::TryParseInt32(text);
  if (!seconds) {
    Show(kInvalid, plainClose, false);
    co_return;
  }
  auto value = std::make_shared<wkt::Int32Value>();
  value->SetValue(*seconds);
  api::DataManager::BatchFunction call = [value](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionDebugSetTimeAsync(*value)};
  };
  auto answer = co_await api::DataManager::OnBatchAsync(call);
  if (!answer) {
    Show(kFailed, plainClose, false);
    co_return;
  }
  if (AddTimeInputField) AddTimeInputField->SetText("");
  // Every way of closing the box leads to the title screen.
  auto toTitle = core::MakeButton("閉じる", engine::WhileAlive(this, [](DebugServerAddTime* p) {
                                    engine::Forget(p->ChangeTitleScene());
                                  }));
  Show(kChanged, toTitle, true);
}

engine::Task<void> DebugServerAddTime::ChangeTitleScene() {
  if (DebugDialog) DebugDialog->Close();
  if (AddTimeDialog) AddTimeDialog->Close();
  api::DataManager::Reset();
  co_await core::GameManager::ChangeScene(std::string(core::GameManager::kTitleSceneName), nullptr,
                                          core::GameManager::LoadingType::Fast, false);
}

}  // namespace kavro::scenes::kavro_debug
