// The shell's daily notice window: the login bonus and profile summary, and three notice lists
// from the master data (general, known bugs, members), each leading to a detail view with
// previous/next paging. The game day on which the window was last closed is kept in the
// preference "LoginBonusGetDate".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "binding/repeat_item.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/media/animator.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"
#include "kavro/types/master.msg_fwd.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::game::login_information {

using NotificationPtr = std::shared_ptr<api::types::master::Notification>;

class LoginInformation : public engine::CloneableComponent<LoginInformation> {
 public:
  LoginInformation();
  LoginInformation(const LoginInformation&);
  ~LoginInformation() override;
  static constexpr const char* kLoginBonusGetDate = "LoginBonusGetDate";

  bool IsGetLoginBonus = false;
  std::vector<NotificationPtr> NormalInformations;
  std::vector<NotificationPtr> BugInformations;
  std::vector<NotificationPtr> MemberInformations;
  NotificationPtr SelectedNotification;

  engine::Ref<engine::Node> PrevButton;
  engine::Ref<engine::Node> NextButton;
  engine::Ref<engine::Node> Contents;
  engine::Ref<controls::dialogbox::DialogBox> InformationDialog;
  engine::Ref<engine::media::Animator> InformationDialogAnimator;
  engine::Ref<engine::ui::Text> InformationDialogTitle;
  engine::Ref<engine::RectTransform> InformationDialogTitleLayout;
  engine::Ref<engine::RectTransform> DescriptionInformationLayout;
  engine::Ref<engine::Node> NormalInformationList;
  engine::Ref<engine::Node> BugInformationList;
  engine::Ref<engine::Node> MemberInformationList;
  engine::Ref<engine::Node> EventInformationList;
  engine::Ref<engine::Node> DescriptionInformation;

  // Fire and forget, with the busy overlay around it.
  void Open();
  engine::Task<void> OpenAsync();
  void InformationNotify();
  // Stores the game day and hides the window.
  void Close();
  // "Info", "Bug" or "Member"; another name opens nothing.
  void InformationDialogOpen(const std::string& info);
  void ListInactive();
  void SelectInformation(NotificationPtr notification, int index);
  void CloseInformationDescription();
  void NextInformation();
  void PrevInformation();

  int InformationIndex() const { return _informationIndex; }
  const std::vector<NotificationPtr>& PrevInformations() const { return _prevInformations; }

  void Awake() override;

 private:
  engine::Task<void> Page(int step);
  engine::Task<void> OpenRoutine();

  std::vector<NotificationPtr> _prevInformations;
  int _informationIndex = 0;
  engine::Ref<engine::Node> _prevList;

 public:
  using RefFields = engine::RefFields<&LoginInformation::PrevButton, &LoginInformation::NextButton,
                                      &LoginInformation::Contents, &LoginInformation::InformationDialog,
                                      &LoginInformation::InformationDialogAnimator,
                                      &LoginInformation::InformationDialogTitle,
                                      &LoginInformation::InformationDialogTitleLayout,
                                      &LoginInformation::DescriptionInformationLayout,
                                      &LoginInformation::NormalInformationList,
                                      &LoginInformation::BugInformationList,
                                      &LoginInformation::MemberInformationList,
                                      &LoginInformation::EventInformationList,
                                      &LoginInformation::DescriptionInformation, &LoginInformation::_prevList>;
};

// One row of a notice list; it finds its window among its parents when it wakes.
class InformationItem : public engine::CloneableComponent<InformationItem, core::repeater::RepeatItem> {
 public:
  void Awake() override;
  void OnDestroy() override;
  // Opens the row's notice in the detail view.
  void Select();

 private:
  engine::Ref<LoginInformation> _loginInformation;

 public:
  using RefFields = engine::RefFields<&InformationItem::_loginInformation>;
};

}  // namespace kavro::scenes::game::login_information
