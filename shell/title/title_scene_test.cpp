// The title screen against the devserver: the splash and the texts, the agreement order, the
// registration and both prologue choices, the transfer, both cache clears and the two pages.
#include "shell/title/title_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "api/data_manager.h"
#include "api/download_manager.h"
#include "binding/data_binding.h"
#include "engine/content/content_system.h"
#include "engine/platform/build_version.h"
#include "engine/platform/device.h"
#include "engine/platform/file_syscalls.h"
#include "engine/platform/full_disk_test_support.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/random.h"
#include "engine/ui/content_dump.h"
#include "framework/sound_test_support.h"
#include "framework/storage_failure.h"
#include "shell/title/title_test_fixture.h"
#include "shell/title/title_texts.h"

namespace kavro::scenes::title {
namespace {

using testing::Journal;
using Lines = std::vector<std::string>;

TEST(TitleTextsTest, UserIdInGroupsOfThreeAndTheEnvironmentOutsideProduction) {
  const struct {
    int64_t id;
    const char* env;
    const char* text;
  } cases[] = {
      {12345, "PROD", "000 012 345"},
      {12345, "DEV", "000 012 345 <color=red>dev</color>"},
      {0, "PROD", "000 000 000"},
      {1234567890, "TOLVE", "1234 567 890 <color=red>tolve</color>"},
  };
  for (const auto& c : cases) EXPECT_EQ(UserIdText(c.id, c.env), c.text) << c.id << " " << c.env;
}

class TitleSceneTest : public testing::TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    sound = std::make_unique<kavro::testing::SoundChannels>();
  }
  void TearDown() override {
    sound.reset();
    TitleTest::TearDown();
  }

  // The title's own message box (the shell's dialogs of these tests are recorded).
  api::testing::FakeShell::Dialog* LastBox() {
    return shell->dialogs.empty() ? nullptr : shell->dialogs.back().get();
  }

  int Quits() const { return services->quits; }

  // Whether the button at `path` and its label show dimmed, as the content dump reads them.
  static bool LooksDim(const std::string& path) {
    engine::Node* node = NodeAt(path);
    if (!node) return false;
    const auto lines = engine::ui::DumpContent(*node);
    const bool dim = !lines.empty() && std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("color #FFFFFF66") != std::string::npos;
    });
    return dim;
  }

  // A new player's start: both texts read to their end and agreed, the prologue question up.
  void AgreeToTheTerms() {
    Tap("UI/StartButton");
    const std::string w = "TermsDialog/Window/";
    Scroll(w + "TermsOfService/ScrollBar", 0);
    Tap(w + "TermsButtonFrame/AgreeButton");
    Scroll(w + "Privacy/ScrollBar", 0);
    Tap(w + "PrivacyButtons/PrivacyButtonFrame/AgreeButton");
    Tap(w + "TermsAgreeButton");
    Frames(30);
  }

  std::unique_ptr<kavro::testing::SoundChannels> sound;
};

TEST_F(TitleSceneTest, TheSplashGivesWayToTheTitleItsTextsMusicAndCall) {
  // The title call is the presentation random's pick among the three clips.
  engine::platform::Random::InitState(11);
  const int pick = engine::platform::Random::Range(0, 3);
  engine::platform::Random::InitState(11);
  Boot();
  EXPECT_FALSE(Shown("Splash"));
  EXPECT_TRUE(Shown("Background"));
  const std::string id = UserIdText();
  EXPECT_EQ(NodeAt("UI/IdText")->GetComponent<engine::ui::Text>()->text, id);
  EXPECT_NE(id.find("<color=red>dev</color>"), std::string::npos);
  EXPECT_EQ(NodeAt("UI/VersionText")->GetComponent<engine::ui::Text>()->text, "Ver." + engine::platform::BuildVersion());
  EXPECT_FALSE(Shown("UI/BuildNumberText"));
  EXPECT_TRUE(core::SoundManager::GetBGM(0)->IsPlaying());
  bool called = false;
  for (int i = 0; i < 3; ++i) {
    auto* voice = core::SoundManager::GetVoice(i);
    if (voice && voice->audioSource && voice->audioSource->clip &&
        voice->audioSource->clip->Name() == "Voice/TitleCall/" + std::to_string(pick + 1)) {
      called = true;
    }
  }
  EXPECT_TRUE(called) << "title call " << pick + 1 << " plays";
}

TEST_F(TitleSceneTest, TheAgreementIsStrictlyOrderedAndScrollingToTheEndEnablesForGood) {
  Boot(false);
  Tap("UI/StartButton");
  ASSERT_TRUE(Shown("TermsDialog"));
  const std::string w = "TermsDialog/Window/";
  const std::string termsAgree = w + "TermsButtonFrame/AgreeButton";
  const std::string privacyAgree = w + "PrivacyButtons/PrivacyButtonFrame/AgreeButton";
  // Nothing agrees before its text was read to the end, and the buttons look so.
  EXPECT_TRUE(LooksDim(termsAgree));
  EXPECT_TRUE(LooksDim(w + "TermsAgreeButton"));
  Tap(termsAgree);
  EXPECT_TRUE(Shown(w + "TermsButtonFrame"));
  EXPECT_FALSE(Shown(w + "PrivacyButtons"));
  Scroll(w + "TermsOfService/ScrollBar", 0.4f);
  EXPECT_TRUE(LooksDim(termsAgree));
  Scroll(w + "TermsOfService/ScrollBar", 0);
  Scroll(w + "TermsOfService/ScrollBar", 0.7f);
  EXPECT_FALSE(LooksDim(termsAgree));
  // The privacy text can be scrolled, but its live row is hidden until the terms are agreed.
  Scroll(w + "Privacy/ScrollBar", 0);
  EXPECT_TRUE(Shown(w + "PrivacyGrayButton"));
  Tap(w + "TermsAgreeButton");
  EXPECT_TRUE(LooksDim(w + "TermsAgreeButton"));
  EXPECT_FALSE(Shown("PrologueSkipConfirm"));

  Tap(termsAgree);
  EXPECT_FALSE(Shown(w + "TermsButtonFrame"));
  EXPECT_TRUE(Shown(w + "TermsConfirmButtonFrame"));
  EXPECT_FALSE(Shown(w + "PrivacyGrayButton"));
  EXPECT_TRUE(Shown(w + "PrivacyButtons"));
  Frame();
  EXPECT_FALSE(LooksDim(privacyAgree)) << "its text was scrolled to the end before";
  EXPECT_TRUE(LooksDim(w + "TermsAgreeButton"));
  Tap(privacyAgree);
  EXPECT_TRUE(Shown(w + "PrivacyButtons/PrivacyConfirmButtonFrame"));
  EXPECT_FALSE(LooksDim(w + "TermsAgreeButton"));
  Tap(w + "TermsAgreeButton");
  Frames(30);
  EXPECT_TRUE(Shown("PrologueSkipConfirm"));
  EXPECT_TRUE(Wire().empty()) << "nothing is registered before the prologue choice";
}

// The agreement's backdrop closes it as its close button does; each is pressed by pointer.
TEST_F(TitleSceneTest, TheAgreementClosesByItsBackdropOrItsCloseButton) {
  Boot(false);
  for (const char* way : {"backdrop", "close button"}) {
    SCOPED_TRACE(way);
    Tap("UI/StartButton");
    Frames(30);
    ASSERT_TRUE(Shown("TermsDialog"));
    if (std::string(way) == "backdrop") {
      engine::ui::testing::Pointer([](double) { Frame(); }).TapAt({20, 20});  // beside the window
    } else {
      Tap("TermsDialog/Window/CloseButton");
    }
    Frames(30);
    EXPECT_FALSE(Shown("TermsDialog"));
  }
}

// The id line follows the id the debug options publish when the environment changes.
TEST_F(TitleSceneTest, TheIdLineShowsTheIdPublishedAfterAnEnvironmentSwitch) {
  Boot();
  api::DataManager::SetAPI_ENV("DEV2");
  core::binding::DataBinding::Set("UserId", engine::reflect::Value(UserIdText()), false);
  Frames(3);
  EXPECT_NE(NodeAt("UI/IdText")->GetComponent<engine::ui::Text>()->text.find("<color=red>dev2</color>"),
            std::string::npos);
}

TEST_F(TitleSceneTest, BothPrologueChoicesRegisterSyncAndLeave) {
  const struct {
    const char* button;
    Lines screen;
    Lines configWrites;
  } cases[] = {
      {"StartButton",
       {"ADVScene StartScript=stageA0-0-0 Stage=1 BaseImageColor=(0,0,0,255) ShowExit=True "
        "IsPrologue=True"},
       {}},
      {"SkipButton", {"Home"}, {"System_Tutorial_Prologue=1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    TearDown();
    SetUp();
    Boot(false);
    AgreeToTheTerms();
    Tap(std::string("PrologueSkipConfirm/Window/") + c.button);
    Until([] { return Current() != "Title"; });
    Settle();
    Lines screens;
    for (const auto& line : Journal()) {
      if (line.rfind("shell:", 0) != 0) screens.push_back(line);
    }
    EXPECT_EQ(screens, c.screen);
    EXPECT_EQ(ConfigWrites(), c.configWrites);
    EXPECT_TRUE(api::DataManager::IsLogin());
    EXPECT_EQ(Events(), (Lines{"tutorial_begin"}));
    auto wire = Wire();
    ASSERT_GE(wire.size(), 2u);
    EXPECT_EQ(wire[0], "/kavro.api.LoginApi/CreateUser");
    EXPECT_EQ(wire[1], "/kavro.api.LoginApi/CreateSession");
  }
}

// A data folder with room for the boot and no more: the credentials of the new player cannot be
// stored. The dialog names the device's storage, not the server, once; its retry, after room was
// freed, registers and goes on.
TEST_F(TitleSceneTest, OnANearlyFullDiskTheRegistrationSaysTheStorageOnceAndARetryGoesOn) {
  for (const auto& fault : engine::platform::testing::StorageFaults()) {
    if (!fault.failsPreferences) continue;
    SCOPED_TRACE(fault.name);
    TearDown();
    SetUp();
    Boot(false);
    AgreeToTheTerms();
    auto seam = std::make_unique<engine::platform::ScopedSyscalls>(fault.calls);
    Tap("PrologueSkipConfirm/Window/SkipButton");
    Until([&] { return LastBox() != nullptr; });
    Frames(30);
    ASSERT_EQ(shell->dialogs.size(), 1u);
    EXPECT_EQ(LastBox()->spec.message, core::StorageFailure::kText);
    EXPECT_EQ(LastBox()->ButtonNames(), (Lines{api::testing::kTitle, api::testing::kRetry}));
    EXPECT_FALSE(api::DataManager::IsLogin());

    seam.reset();  // room was freed
    LastBox()->Press(api::testing::kRetry);
    Until([] { return Current() != "Title"; });
    Settle();
    EXPECT_EQ(shell->dialogs.size(), 1u);
    EXPECT_TRUE(api::DataManager::IsLogin());
    Lines registrations;
    for (const auto& line : Wire()) {
      if (line == "/kavro.api.LoginApi/CreateUser") registrations.push_back(line);
    }
    EXPECT_EQ(registrations.size(), 2u);
  }
}

TEST_F(TitleSceneTest, TheTransferButtonFollowsBothFieldsAndAFailureKeepsTheDialog) {
  Boot();
  Tap("UI/InheritMenuButton");
  Frames(20);
  ASSERT_TRUE(Shown("InheritDialog"));
  const std::string w = "InheritDialog/Window/";
  const std::string inherit = w + "InheritButton";
  EXPECT_TRUE(LooksDim(inherit));
  Type(w + "BackupId", "backup-1");
  EXPECT_TRUE(LooksDim(inherit));
  // A press while it looks dim sends nothing.
  Tap(inherit);
  Frames(10);
  EXPECT_TRUE(Writes().empty());
  Type(w + "BackupPassword", "secret");
  EXPECT_FALSE(LooksDim(inherit));
  Type(w + "BackupPassword", "");
  EXPECT_TRUE(LooksDim(inherit));
  Type(w + "BackupPassword", "secret");

  server->RestoreStatus(3);
  Tap(w + "InheritButton");
  Until([&] { return LastBox() != nullptr; });
  EXPECT_EQ(LastBox()->spec.message, TitleScene::kRestoreFailed);
  EXPECT_EQ(LastBox()->ButtonNames(), (Lines{"閉じる"}));
  EXPECT_TRUE(Shown("InheritDialog"));
  EXPECT_FALSE(LooksDim(inherit)) << "another try is possible";
  EXPECT_FALSE(Title()->Busy());
}

TEST_F(TitleSceneTest, ADoubleTapSendsOneTransferAndItsSuccessQuits) {
  Boot();
  const int64_t before = api::DataManager::GetId();
  Tap("UI/InheritMenuButton");
  Frames(20);
  const std::string w = "InheritDialog/Window/";
  Type(w + "BackupId", "backup-1");
  Type(w + "BackupPassword", "secret");
  server->RestoreStatus(1);
  Tap(w + "InheritButton");
  Tap(w + "InheritButton");
  Until([&] { return LastBox() != nullptr; });
  Frames(5);
  EXPECT_EQ(Writes(), (Lines{"/kavro.api.LoginApi/ActionRestore"}));
  ASSERT_EQ(shell->dialogs.size(), 1u);
  EXPECT_EQ(LastBox()->spec.message, TitleScene::kRestoreSucceeded);
  EXPECT_NE(api::DataManager::GetId(), before);
  Frames(30);
  EXPECT_FALSE(Shown("InheritDialog"));
  EXPECT_EQ(Quits(), 0);
  LastBox()->Press("閉じる");
  Frames(10);
  EXPECT_GT(Quits(), 0);
}

TEST_F(TitleSceneTest, TheCacheClearsReloadTheTitleOrQuit) {
  Boot();
  // The plain clear: a box, then the title again.
  Tap("UI/CacheClearMenuButton");
  Frames(20);
  Tap("CacheClearDialog/Window/ClearButton");
  Until([&] { return LastBox() != nullptr; });
  EXPECT_EQ(LastBox()->spec.message, TitleScene::kCacheCleared);
  EXPECT_EQ(LastBox()->ButtonNames(), (Lines{"閉じる"}));
  EXPECT_FALSE(Title()->Busy()) << "released before the answer";
  const int starts = engine::content::ContentSystem::Initializations();
  TitleScene* before = Title();
  LastBox()->Press("閉じる");
  Until([&] { return Title() && Title() != before && !core::GameManager::IsLoading(); });
  EXPECT_GT(engine::content::ContentSystem::Initializations(), starts) << "the new title starts the content system";
  EXPECT_EQ(Quits(), 0);
  EXPECT_FALSE(engine::platform::PreferenceStore::HasKey("CacheClear"));

  // The full clear: the boot of the next start clears everything.
  Until([&] { return Title()->UI->ActiveSelf(); });
  Tap("UI/CacheClearMenuButton");
  Frames(20);
  Tap("CacheClearDialog/Window/ClearAllButton");
  Until([&] { return shell->dialogs.size() == 2; });
  EXPECT_EQ(LastBox()->spec.message, TitleScene::kCacheClearedAll);
  EXPECT_EQ(LastBox()->ButtonNames(), (Lines{"アプリを終了する"}));
  EXPECT_EQ(engine::platform::PreferenceStore::GetString("CacheClear"), "All");
  LastBox()->Press("アプリを終了する");
  Frames(10);
  EXPECT_GT(Quits(), 0);
}

// The full clear on a disk that takes no write: the content is cleared for this run, the player
// is told once that the storage cannot be written, and the clear's own box still leads out.
TEST_F(TitleSceneTest, AFullClearOnAFullDiskClearsTellsTheStorageOnceAndQuits) {
  Boot();
  engine::platform::PreferenceStore::SetString(api::DownloadManager::kVersionsKey, R"({"catalog_a": 3})");
  api::DownloadManager::LoadBundleVersions();
  Tap("UI/CacheClearMenuButton");
  Frames(20);
  {
    engine::platform::testing::ScopedFullDisk full;
    Tap("CacheClearDialog/Window/ClearAllButton");
    Until([&] { return shell->dialogs.size() == 2; });
  }
  Frames(10);
  ASSERT_EQ(shell->dialogs.size(), 2u);
  EXPECT_EQ(shell->dialogs[0]->spec.message, core::StorageFailure::kText);
  EXPECT_EQ(LastBox()->spec.message, TitleScene::kCacheClearedAll);
  EXPECT_TRUE(api::DownloadManager::BundleVersions().empty());
  EXPECT_FALSE(Title()->Busy());
  LastBox()->Press("アプリを終了する");
  Frames(10);
  EXPECT_GT(Quits(), 0);
}

TEST_F(TitleSceneTest, TheSupportAndAnalyticsPagesOpen) {
  Boot();
  engine::platform::ClearOpenedUrls();
  Tap("UI/SupportButton");
  Tap("UI/AnalyticsButton");
  const auto urls = engine::platform::OpenedUrls();
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls[0].rfind(api::DataManager::Config().supportSite + "/00/?userid=", 0), 0u) << urls[0];
  EXPECT_EQ(urls[1], api::DataManager::Config().analyticsTermsPage);
}

}  // namespace
}  // namespace kavro::scenes::title
