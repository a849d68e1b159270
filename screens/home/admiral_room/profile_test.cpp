/*
 * Drives the profile screen through the home test fixture and checks what the player sees, what is
 * sent and what the user data holds afterwards. Each test arrives at the Mission screen and moves
 * on to Profile. It then calls the scene's methods or taps its buttons, and compares the latest
 * dialog, the recorded requests and the clipboard. Server faults are queued before the call they
 * are meant to hit.
 */
#include <gtest/gtest.h>

#include "api/data_manager.h"
#include "base/format.h"
#include "binding/data_binding.h"
#include "data/data_context.h"
#include "engine/platform/device.h"
#include "engine/ui/event_system.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "screens/home/admiral_room/profile_scene.h"
#include "screens/home/home_sub_test_support.h"

namespace kavro::scenes::admiral_room::profile {
namespace {

using home::testing::HomeSubScreenTest;

class ProfileTest : public HomeSubScreenTest {
 public:
  // A failed ASSERT here leaves this helper but not the calling test, which is how gtest treats
  // fatal failures in subroutines.
  void Open(const std::string& records = "") {
    Arrive("Mission", records);
    Run(core::GameManager::NextScene(ProfileScene::kSceneName, nullptr, core::GameManager::LoadingType::Fast));
    Settle();
    ASSERT_EQ(Current(), ProfileScene::kSceneName);
  }
  static ProfileScene* Profile() { return Screen<ProfileScene>(ProfileScene::kSceneName); }
  // Reads the stored user data, not the screen, and needs a loaded profile.
  static std::string Name() { return api::DataManager::User()->Profile()->Name(); }
};

TEST_F(ProfileTest, CountsTakeRealAdmiralsOncePerFactionAndTheIdIsShownInGroupsAndCopiedWithout) {
  // Open is not used because the master rows must be changed after arrival but before LoadView
  // counts them.
  Arrive("Mission", "admirals { items { id: 1 admiral_id: 310 } items { id: 2 admiral_id: 1 } }");
  auto master = data::DataContext::Master();
  for (const auto& row : master->Admirals()->Items()) {
    // Two factions on one admiral show that he counts in each, while the experience item below is
    // left out entirely. Two units held thus give a total of 1, with All and End at 1 each.
    if (row->Id() == 310) row->Faction() = {api::types::master::TagType::FactionAll, api::types::master::TagType::FactionEnd};
    if (row->Id() == 1) row->SetExpItem(api::types::master::ExpItem::Exponly);
  }
  api::DataManager::SetAPI_ENV("DEV");  // the title marks it; the profile's id stays bare
  Run(core::GameManager::NextScene(ProfileScene::kSceneName, nullptr, core::GameManager::LoadingType::Fast));
  Settle();
  auto* p = Profile();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->AdmiralHoldingsValue, 1);
  EXPECT_EQ(p->AdmiralCounts().All, 1);
  EXPECT_EQ(p->AdmiralCounts().Elect, 0);
  EXPECT_EQ(p->AdmiralCounts().End, 1);
  EXPECT_EQ(core::binding::DataBinding::GetValue<int32_t>("FuncAdmiralCount.End"), 1);
  EXPECT_EQ(core::binding::DataBinding::GetValue<std::string>("Scene.UserName"), Name());

  const std::string shown = p->UserId->text;
  // Nine digits and two spaces make 11 characters.
  ASSERT_EQ(shown.size(), 11u);
  EXPECT_EQ(shown, base::FormatComposite("{0:000 000 000}", {api::DataManager::GetId()}));
  p->UserIdCopy();
  // The pieces start at 0, 4 and 8, which skips the spaces at 3 and 7.
  EXPECT_EQ(engine::platform::Clipboard::Text(), shown.substr(0, 3) + shown.substr(4, 3) + shown.substr(8, 3));
  EXPECT_EQ(LastDialog()->spec.message, "ユーザーIDをコピーしました。");
  EXPECT_EQ(LastDialog()->spec.parent.Get(), p->Dialogs.Get());
}

TEST_F(ProfileTest, RenameDropsLineBreaksRefusesBlankNamesAndSaysNgOnlyForARejectedWord) {
  Open();
  auto* p = Profile();
  p->NameChangeDialogOpen();
  Frames(20);
  EXPECT_EQ(p->NameInputField->Text(), Name());
  EXPECT_TRUE(p->NameChangeDialog->IsOpen());
  // The first three texts must disable the button; "a b" shows that a space inside a name is
  // allowed.
  const std::pair<const char*, bool> blanks[] = {{"", true}, {" \t", true}, {"\xE3\x80\x80", true}, {"a b", false}};
  for (const auto& [text, disabled] : blanks) {
    // SetText alone is enough, since the layout connected the field's change event to
    // OnNameChange.
    p->NameInputField->SetText(text);
    EXPECT_EQ(p->NameChangeDecisionButton->Disable, disabled) << text;
  }
  p->NameInputField->SetText("新\r\nしい\n名前");
  EXPECT_EQ(p->NameInputField->Text(), "新しい名前");
  Run(p->DecisionName());
  Settle();
  EXPECT_EQ(Name(), "新しい名前");
  EXPECT_EQ(LastDialog()->spec.message, "ユーザー名を変更しました");

  // A rejected word: the screen's own message; another failure: the server layer's dialog alone.
  for (int code : {31, 5}) {
    SCOPED_TRACE(code);
    p->NameInputField->SetText("別名");
    server->Fault({{"kind", "item_error"}, {"code", code}, {"name", "ActionSetProfile"}});
    server->Fault({{"kind", "item_error"}, {"code", code}, {"name", "ActionSetProfile"}});
    if (code != 31) shell->answers = {api::testing::kTitle};  // the server layer's dialog
    // Dialogs from earlier steps stay in the list, so the search below starts at this count.
    const size_t before = shell->dialogs.size();
    Run(p->DecisionName());
    Settle();
    // After either failure the name from the successful rename must still be stored.
    EXPECT_EQ(Name(), "新しい名前");
    bool ng = false;
    for (size_t i = before; i < shell->dialogs.size(); ++i)
      ng = ng || shell->dialogs[i]->spec.message == "不適切な単語が含まれているため変更できません。";
    EXPECT_EQ(ng, code == 31);
  }
}

TEST_F(ProfileTest, ThePasswordMustBeGivenTwiceAlikeAndIsClearedOnceSent) {
  Open();
  auto* p = Profile();
  EXPECT_EQ(p->PasswordInputField->contentType, engine::ui::InputField::ContentType::Password);
  struct Case {
    const char* first;
    const char* second;
    const char* message;
  };
  // Two empty fields and one empty field bring different messages, so both cases are listed beside
  // two unlike passwords.
  for (const Case& c : {Case{"", "", "<color=red>パスワードが入力されていません</color>"},
                        Case{"", "abc", "<color=red>入力したパスワードが一致しません</color>"},
                        Case{"abc", "abd", "<color=red>入力したパスワードが一致しません</color>"}}) {
    p->PasswordDialogOpen();
    p->PasswordInputField->SetText(c.first);
    p->RePasswordInputField->SetText(c.second);
    Run(p->DecisionPassword());
    EXPECT_EQ(LastDialog()->spec.message, c.message);
    // Checked after every case: a refused entry must not reach the server.
    EXPECT_TRUE(Sent("ActionBackup").empty());
  }
  // As a player: the button opens the dialog, a tap on each field and the keyboard fill it, the
  // dialog's button sends.
  Open();
  // Opening again loads the screen anew, so the earlier pointer must not be used any further.
  p = Profile();
  // These are the node names given in the layout, from the scene's root down.
  const std::string dialog = "Profile/Dialogs/PasswordDialog/";
  Tap("Profile", "Profile/Buttons/Password");
  Frames(30);
  ASSERT_TRUE(p->PasswordDialog->IsOpen());
  for (const char* field : {"PasswordInputField", "RePasswordInputField"}) {
    Tap("Profile", dialog + field);
    engine::ui::EventSystem::Type("secret1");
    Frames(1);
  }
  // "secret1" has seven characters, hence seven asterisks, while Text() still gives the plain
  // entry.
  EXPECT_EQ(p->PasswordInputField->DisplayText(), "*******");
  EXPECT_EQ(p->RePasswordInputField->Text(), "secret1");
  // Button0 is the dialog's first action, which runs DecisionPassword.
  Tap("Profile", dialog + "Buttons/Button0");
  Until([this] { return !Sent("ActionBackup").empty(); });
  ASSERT_EQ(Sent("ActionBackup").size(), 1u);
  // The fields are emptied before sending, so this proves that the password was copied out of them
  // first.
  EXPECT_NE(Sent("ActionBackup")[0].find("secret1"), std::string::npos) << Sent("ActionBackup")[0];
  EXPECT_TRUE(p->PasswordInputField->Text().empty());
  EXPECT_TRUE(p->RePasswordInputField->Text().empty());
  EXPECT_FALSE(p->BackupIdText->text.empty());
  EXPECT_TRUE(p->IdDialog->IsOpen());
  p->BackupIdCopy();
  EXPECT_EQ(engine::platform::Clipboard::Text(), p->BackupIdText->text);
}

TEST_F(ProfileTest, TheProtagonistIsPlacedAfterTheQuestionAndOnlyAnnouncedOncePlaced) {
  Open();
  auto* p = Profile();
  p->FavoriteCalderSettingConfirm();
  // Two buttons mark the question, a single one the plain notice that is expected further down.
  ASSERT_EQ(LastDialog()->spec.buttons.size(), 2u);
  EXPECT_NE(LastDialog()->spec.message.find("<size=24>※設定の変更は総提督室の《お気に入り設定》から行えます</size>"),
            std::string::npos);
  LastDialog()->Press("はい");
  // Waits for the stored profile to change, as the button starts a task the test has no handle on.
  Until([] { return api::DataManager::User()->Profile()->IsHallam(); });
  EXPECT_EQ(LastDialog()->spec.message, "お気に入りを設定しました。");
  // Forgets the request just made, so the last check sees only what the second call sends.
  server->ClearRecords();
  p->FavoriteCalderSettingConfirm();
  EXPECT_EQ(LastDialog()->spec.buttons.size(), 1u);
  EXPECT_TRUE(Sent("ActionSetProfile").empty());
}

}  // namespace
}  // namespace kavro::scenes::admiral_room::profile
