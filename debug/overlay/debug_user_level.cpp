#include "debug/overlay/debug_user_level.h"

#include "api/data_manager.h"
#include "base/int32.h"
#include "base/parse.h"
#include "binding/data_binding.h"
#include "debug/overlay/kavro_debug_scene.h"
#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/ui/controls.h"
#include "framework/message_box.h"
#include "kavro/api.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::kavro_debug {
namespace {

std::optional<int32_t> Positive(engine::ui::InputField* input) {
  if (!input) return std::nullopt;
  auto value = base::TryParseInt32(input->Text());
  if (!value || *value <= 0) return std::nullopt;
  return value;
}

}  // namespace

void DebugUserLevel::Initialize() {
  if (UserLevel) UserLevel->SetText("");
  if (UserExperiment) UserExperiment->SetText("");
}

engine::Task<void> DebugUserLevel::UserLevelAndExpChange() {
  if (!common::NonProduction(Dialogs)) co_return;
  auto profile = std::make_shared<api::types::user::Profile>();
  const auto level = Positive(UserLevel);
  const auto experience = Positive(UserExperiment);
  if (level) profile->SetLevel(*level);
  if (experience) {
    auto user = api::DataManager::User();
    auto current = user && user->Profile() ? user->Profile()->ExperimentPoint() : 0;
    profile->SetExperimentPoint(base::WrapAdd(current, *experience));
  }
  if (!level && !experience) {
    _messageBox = core::OpenMessageBox(kInvalid, {core::MakeButton("閉じる")}, {.parent = Dialogs});
    co_return;
  }
  api::DataManager::BatchFunction call = [profile](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionSetProfileAsync(*profile)};
  };
  auto answer = co_await api::DataManager::OnBatchAsync(call);
  if (!answer) {
    _messageBox = core::OpenMessageBox(kFailed, {core::MakeButton("閉じる")}, {.parent = Dialogs});
    co_return;
  }
  Initialize();
  core::binding::DataBinding::Notify("User.Profile");
  auto close = core::MakeButton("閉じる", engine::WhileAlive(this, [](DebugUserLevel* p) {
                                if (p->UserLevelDialog) p->UserLevelDialog->Close();
                              }));
  _messageBox = core::OpenMessageBox(kChanged, {close}, {.parent = Dialogs});
}

}  // namespace kavro::scenes::kavro_debug
