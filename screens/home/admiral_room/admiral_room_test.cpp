/*
 * Drives the admiral room, its options and its birthday dialog through real scene changes and
 * checks what the player, the preferences and the server see. The fixture registers a music
 * catalog, and Open arrives at Mission, hangs sound, settings and notifications under the game
 * scene and then enters the room, so it has to come first in a test that uses the room. Taps and
 * drags then act on the scene's nodes, with Settle, Frames or Until letting animations and
 * requests finish before results are read. The birthday tests build on the same fixture and add
 * helpers that turn a scroll position into a date.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "api/download_manager.h"
#include "base/date_time.h"

#include "data/user/admiral_voice_unlock_manager.h"
#include "engine/content/content_system.h"
#include "engine/platform/device.h"
#include "engine/platform/notifications.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/content_dump.h"
#include "engine/ui/pointer_test_support.h"
#include "framework/addressables_util.h"
#include "framework/notification_manager.h"
#include "framework/sound_test_support.h"
#include "framework/user_settings_manager.h"
#include "kavro/types/user.msg.h"
#include "screens/home/admiral_room/admiral_room_scene.h"
#include "screens/home/admiral_room/birthday_controller.h"
#include "screens/home/admiral_room/game_option.h"
#include "screens/home/home_sub_test_support.h"

namespace kavro::scenes::admiral_room::admiral_room {
namespace {

using home::testing::HomeSubScreenTest;
using engine::platform::PreferenceStore;
using Type = core::notification::NotificationManager::NotificationType;

class AdmiralRoomTest : public HomeSubScreenTest {
 public:
  void SetUp() override {
    HomeSubScreenTest::SetUp();
    music = std::make_shared<engine::content::Catalog>("music");
    // The factory makes a new clip each time it runs, so a load after an unload gives a different
    // object. The opening test relies on that when it compares pointers.
    music->Add("Bgm/M03", engine::media::AssetType::AudioClip, [] { return std::make_shared<engine::media::AudioClip>(30.0f); });
    engine::content::ContentSystem::AddLocator(music);
  }
  void TearDown() override {
    // The channels hang under the game scene and carry the settings and notification components,
    // so they go before the base class takes the screens down.
    sound.reset();
    engine::content::ContentSystem::RemoveLocator(music);
    HomeSubScreenTest::TearDown();
  }
  // The room with the sound channels, the user settings and the notifications of a client.
  void Open(const std::string& records = "unlock { admiral { id: 1 } }") {
    // Mission becomes the screen below the room, the one Back returns to when the room is left.
    // The default record unlocks admiral 1.
    Arrive("Mission", records);
    sound = std::make_unique<kavro::testing::SoundChannels>(2);
    // Needs the game scene's node, so it comes after Arrive and before the room is entered and
    // looks for its sound and settings.
    sound->root->SetParent(NodeAt("Game", "GameScene"));
    settings = sound->root->AddComponent<core::UserSettingsManager>();
    notifications = sound->root->AddComponent<core::notification::NotificationManager>();
    Run(core::GameManager::NextScene(AdmiralRoomScene::kSceneName, nullptr, core::GameManager::LoadingType::Fast));
    Settle();
    ASSERT_EQ(Current(), AdmiralRoomScene::kSceneName);
  }
  // Room and Options are two components found under the same scene name. Both are looked up afresh
  // on each call, so a call after a scene change doesn't reuse an old pointer.
  static AdmiralRoomScene* Room() { return Screen<AdmiralRoomScene>(AdmiralRoomScene::kSceneName); }
  static GameOption* Options() { return Screen<GameOption>(AdmiralRoomScene::kSceneName); }
  void Back() {
    Run(core::GameManager::BackScene(std::shared_ptr<core::SceneData>()));
    Settle();
  }
  // A missing channel counts as silence, so the check can run before any music has started.
  static bool MusicPlaying() { return core::SoundManager::GetBGM(0) && core::SoundManager::GetBGM(0)->IsPlaying(); }

  std::shared_ptr<engine::content::Catalog> music;
  std::unique_ptr<kavro::testing::SoundChannels> sound;
  // Both pointers are null until Open and point to components on the root of the sound channels.
  // Tests use them without owning them.
  core::UserSettingsManager* settings = nullptr;
  core::notification::NotificationManager* notifications = nullptr;
};

TEST_F(AdmiralRoomTest, TheRoomSetsItsAdvisorAndEachMoveCarriesItsDataAfterTheTouch) {
  Open();
  ASSERT_EQ(Room()->MessageWindow->Messages.size(), 3u);
  EXPECT_EQ(Room()->MessageWindow->Messages[1].AdmiralImageName, "farfB08Z+farfH03Za");
  EXPECT_EQ(Room()->MessageWindow->AdmiralIdsOfSceneVoice, (std::vector<int64_t>{3, 4}));
  ExpectAdvisorWearsTheShownFace(*Room()->MessageWindow);
  // For these three the button's node and the scene it opens share one name, so one string serves
  // for the tap and for the check.
  for (const char* address : {"Profile", "AdmiralVoice", "SupportUnit"}) {
    SCOPED_TRACE(address);
    Tap(AdmiralRoomScene::kSceneName, std::string("AdmiralRoom/Buttons/") + address);
    EXPECT_EQ(Current(), address);
    Back();
    ASSERT_EQ(Current(), AdmiralRoomScene::kSceneName);
  }
  // This button is tested apart because its name differs from its target, Friend, and because the
  // data it hands over matters: the admiral, the battleark and the mode, which travels as a
  // string.
  Tap(AdmiralRoomScene::kSceneName, "AdmiralRoom/Buttons/SupportUnitChoice");
  ASSERT_EQ(Current(), "Friend");
  EXPECT_EQ(CurrentData()->GetLong("AdmiralId"), 11);
  EXPECT_EQ(CurrentData()->GetLong("BattlearkId"), 21);
  EXPECT_EQ(CurrentData()->Get<std::string>("SelectMode", ""), "3");
  Back();
  // Without a special favourite the box marks and leads with the current favourite; with one
  // it gets the four keys alone.
  for (int32_t special : {0, 310}) {
    SCOPED_TRACE(special);
    ASSERT_EQ(Current(), AdmiralRoomScene::kSceneName);
    // Set before the tap, since the button builds its scene data from the profile at that moment.
    // Zero means that no special favourite is set.
    api::DataManager::User()->Profile()->SetSpecialFavoriteAdmiralId(special);
    Tap(AdmiralRoomScene::kSceneName, "AdmiralRoom/Buttons/FavoriteAdmiral");
    ASSERT_EQ(Current(), "AdmiralBox");
    auto data = CurrentData();
    EXPECT_EQ(data->Get<int32_t>("Count", 0), 1);
    EXPECT_EQ(data->Get<std::string>("SceneName", ""), "お気に入り設定");
    EXPECT_EQ(data->Get<std::string>("NonMaterial", ""), "NonMaterial");
    // The mark is the presence of the key, so the check asks whether it exists and not what it
    // holds.
    EXPECT_EQ(data->Exist("DisableFavorite"), special == 0);
    if (special == 0) {
      EXPECT_EQ(data->Get<std::vector<int64_t>>("AheadIds", {}), std::vector<int64_t>{11});
    }
    Back();
  }
}

TEST_F(AdmiralRoomTest, LeavingSavesTheSettingsAndTheTornDownRoomSendsTheReservedVoices) {
  Open();
  settings->SetNormalizedBGMVolume(0.2f);
  // Changing the volume must not store it. This precondition proves that the value read after Back
  // was written by leaving the room.
  ASSERT_FALSE(PreferenceStore::HasKey("BGMVolume"));
  api::types::user::AdmiralVoiceUnlockManager::ReserveVoiceUnlock(1, api::types::user::VoiceRecord::CreateGachaRecord());
  // Drops the requests made while opening, so that the batch compared at the end can only come
  // from the way out.
  server->ClearRecords();
  Back();
  EXPECT_EQ(Current(), "Mission");
  // The volume is stored as a step of five: 0.2 * 5 = 1. The default of -1 can't be mistaken for a
  // stored step.
  EXPECT_EQ(PreferenceStore::GetInt("BGMVolume", -1), 1);
  // The room sends them on its way out, holding no lock: the request may still be on its way.
  Until([this] { return !Batches().empty(); });
  EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionUnlockVoice"}));
}

TEST_F(AdmiralRoomTest, TheOpeningStopsTheMusicAndStartsItAgainEvenWhenItWasUnloaded) {
  Open();
  for (bool unload : {false, true}) {
    SCOPED_TRACE(unload);
    Tap(AdmiralRoomScene::kSceneName, "AdmiralRoom/Buttons/Opening");
    // Five frames are enough to be inside the opening, where the music is silent and the block is
    // up; the 120 further down carry it past its end.
    Frames(5);
    EXPECT_FALSE(MusicPlaying());
    EXPECT_TRUE(Room()->Block->ActiveSelf());
    // Holding this pointer keeps the old clip's memory in use, so a reloaded clip can't land on
    // the same address and pass for the old one below.
    auto clip = Room()->Bgm();
    // Gives up the room's clip while the opening runs, so the room has to load it again before it
    // can play.
    if (unload) kavro::addressable::AddressablesUtil::ReleaseAsset(clip);
    Frames(120);
    EXPECT_FALSE(Room()->Block->ActiveSelf());
    EXPECT_TRUE(MusicPlaying());
    ASSERT_TRUE(Room()->Bgm());
    EXPECT_FALSE(Room()->Bgm()->IsDestroyed());
    // Without the unload the very same clip plays on; with it the room must hold a different one.
    EXPECT_EQ(Room()->Bgm() == clip, !unload);
  }
}

TEST_F(AdmiralRoomTest, TheGlossaryIsOnTheGameSite) {
  Open();
  // This is a copy, so the new site address takes effect only once SetConfig hands it back.
  auto config = api::DataManager::Config();
  config.officialSite = "https://site.example/";
  api::DataManager::SetConfig(config);
  Tap(AdmiralRoomScene::kSceneName, "AdmiralRoom/Buttons/Glossary");
  EXPECT_EQ(engine::platform::OpenedUrls().back(), "https://site.example/glossary/");
}

TEST_F(AdmiralRoomTest, OptionsReadTheSwitchesAndRestoringDefaultsMovesOnlyTheSliders) {
  // Stored ahead of Open so that the ship building switch is found off, while the stamina switch,
  // which the test leaves alone, is expected to read on.
  PreferenceStore::SetInt(GameOption::kShipBuildingKey, 0);
  Open();
  settings->SetNormalizedBGMVolume(0.2f);
  Tap(AdmiralRoomScene::kSceneName, "AdmiralRoom/Buttons/GameOption");
  auto* o = Options();
  EXPECT_TRUE(o->GameOptionDialog->IsOpen());
  EXPECT_EQ(o->ApRecoverNotificationSelector->SelectedIds, std::vector<int64_t>{1});
  EXPECT_EQ(o->ShipBuildingNotificationSelector->SelectedIds, std::vector<int64_t>{0});
  EXPECT_EQ(Bar().SubTitle->text, "GAME OPTION");
  EXPECT_FLOAT_EQ(o->Bgm->Value(), 1);  // level 1 of 5
  // A slider's change is stored and applied at once.
  o->Voice->SetValue(2);
  // Step 2 of 5 is 0.4. It reaches the settings without the dialog being closed.
  EXPECT_FLOAT_EQ(settings->NormalizedVoiceVolume(), 0.4f);

  o->OnTapInitializeButton();
  ASSERT_EQ(LastDialog()->spec.message, "初期設定に戻しますか？");
  // The first button of the question confirms; nothing is restored before it is pressed.
  LastDialog()->spec.buttons[0]->Action();
  Settle();
  // The music slider moves from 1 to its default of 4, while the voice slider is checked against
  // the settings, so slider and applied volume must agree.
  EXPECT_FLOAT_EQ(o->Bgm->Value(), 4);
  EXPECT_FLOAT_EQ(o->Voice->Value(), 5 * settings->NormalizedVoiceVolume());
  EXPECT_EQ(o->ShipBuildingNotificationSelector->SelectedIds, std::vector<int64_t>{0});
  EXPECT_EQ(PreferenceStore::GetInt(GameOption::kShipBuildingKey, 1), 0);
  // Restoring changes only the sliders and the applied volumes. The key appears when the dialog
  // closes, which is why it is missing here and reads 4 after GameOptionClose.
  EXPECT_FALSE(PreferenceStore::HasKey("BGMVolume"));
  o->GameOptionClose();
  EXPECT_EQ(PreferenceStore::GetInt("BGMVolume", -1), 4);
  EXPECT_EQ(Bar().SubTitle->text, "ADMIRAL ROOM");
}

// As a player reads them: the side a switch stands on is lit, and a tap on the other side moves
// the light there.
TEST_F(AdmiralRoomTest, EachSwitchShowsItsSideAndATapMovesIt) {
  PreferenceStore::SetInt(GameOption::kShipBuildingKey, 0);
  Open();
  Tap(AdmiralRoomScene::kSceneName, "AdmiralRoom/Buttons/GameOption");
  Settle();
  const std::string dialog = "AdmiralRoom/Dialogs/GameOptionDialog/";
  // Judges by the drawn content and not by SelectedIds: a side is lit when the dump of its node
  // has a line with "/Selected:". Each call dumps again, so it sees the state left by the last
  // tap.
  auto lit = [&](const std::string& side) {
    const auto lines = engine::ui::DumpContent(*NodeAt(AdmiralRoomScene::kSceneName, dialog + side));
    return std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("/Selected:") != std::string::npos; });
  };
  EXPECT_TRUE(lit("ApRecover/On"));
  EXPECT_FALSE(lit("ApRecover/Off"));
  EXPECT_FALSE(lit("ShipBuilding/On"));
  EXPECT_TRUE(lit("ShipBuilding/Off"));
  // Each row taps the side that is dark at the start: ApRecover goes from on to off and stores 0,
  // ShipBuilding from off to on and stores 1.
  for (const auto& [row, side, other, stored] :
       {std::tuple{"ApRecover", "Off", "On", 0}, {"ShipBuilding", "On", "Off", 1}}) {
    SCOPED_TRACE(row);
    Tap(AdmiralRoomScene::kSceneName, dialog + row + "/" + side);
    Settle();
    EXPECT_TRUE(lit(std::string(row) + "/" + side));
    EXPECT_FALSE(lit(std::string(row) + "/" + other));
    // The row is a plain character pointer, so it is wrapped in a string to compare its text and
    // not its address. The default of -1 fails the check when nothing was stored.
    EXPECT_EQ(PreferenceStore::GetInt(std::string(row) == "ApRecover" ? GameOption::kApRecoverKey : GameOption::kShipBuildingKey, -1),
              stored);
  }
}

TEST_F(AdmiralRoomTest, TheStaminaSwitchReplacesAPendingNotificationAndStoresItself) {
  Open();
  notifications->AddNotification(Type::ApAllRecover, 5000);
  // The id is read before the switch is touched, because afterwards the same type may stand for a
  // newly scheduled message.
  const int pending = notifications->MessageId(Type::ApAllRecover);
  auto* o = Options();
  o->SaveApRecoverNotification(1);
  EXPECT_EQ(PreferenceStore::GetInt(GameOption::kApRecoverKey, -1), 1);
  // The old one is cancelled; the new one is due with the profile's stamina, or none when full.
  const auto ids = engine::platform::LocalNotifications::ScheduledIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), pending), 0);
  const int32_t remaining = api::DataManager::User()->Profile()->GetRemainingApAllRecoverSecond();
  // The total is checked, not just the type: one message when stamina is still recovering, none
  // when remaining is 0. A leftover of the old one would make it too many.
  EXPECT_EQ(ids.size(), remaining > 0 ? 1u : 0u);
  // Switching off has to cancel whatever the call above scheduled and put nothing in its place.
  o->SaveApRecoverNotification(0);
  EXPECT_EQ(PreferenceStore::GetInt(GameOption::kApRecoverKey, -1), 0);
  EXPECT_TRUE(engine::platform::LocalNotifications::ScheduledIds().empty());
}

TEST_F(AdmiralRoomTest, DeletingContentClearsTheCatalogVersionsAndKeepsSettingsAndLogin) {
  Open();
  // Plants one catalog version so that the deletion has something to clear.
  PreferenceStore::SetString("BUNDLE_VERSION", "{\"catalog_a\":\"3\"}");
  // Writes the volume keys now, since the loop below checks that BGMVolume survives the deletion.
  settings->SaveAllSettings();
  // Remembered before the deletion, so the login can be compared by value and not only by
  // presence.
  const std::string login = PreferenceStore::GetString(api::DataManager::API_USER_ID(), "");
  auto* o = Options();
  // The scene's name is also the first part of its node paths, so one string serves as both.
  const std::string room = AdmiralRoomScene::kSceneName;
  Tap(room, room + "/Buttons/GameOption");
  Frames(20);  // the open animation
  for (bool all : {true, false}) {
    SCOPED_TRACE(all);
    // By pointer: the options' button opens its question, whose button deletes.
    const std::string kind = all ? "AllDataDelete" : "AdditionalDataDelete";
    // The kind names both the button and its question: AllDataDelete opens AllDataDeleteDialog,
    // whose Button0 confirms.
    Tap(room, room + "/Dialogs/GameOptionDialog/" + kind);
    Frames(20);
    Tap(room, room + "/Dialogs/" + kind + "Dialog/Buttons/Button0");
    Frames(20);  // the question closes
    ASSERT_TRUE(LastDialog());
    EXPECT_EQ(LastDialog()->spec.message, all ? "全ダウンロードデータを削除しました" : "追加ダウンロードデータを削除しました");
    EXPECT_EQ(LastDialog()->spec.parent.Get(), o->Dialogs.Get());
    EXPECT_TRUE(api::DownloadManager::BundleVersions().empty());
    // Searches for the catalog's name in the stored text, so a removed key and an emptied list
    // both pass.
    EXPECT_EQ(PreferenceStore::GetString("BUNDLE_VERSION", "").find("catalog_a"), std::string::npos);
    EXPECT_TRUE(PreferenceStore::HasKey("BGMVolume"));
    EXPECT_EQ(PreferenceStore::GetString(api::DataManager::API_USER_ID(), ""), login);
  }
}

// ---- the birthday dialog ----------------------------------------------------------------------

class BirthdayTest : public AdmiralRoomTest {
 public:
  // The controller sits on the room's own scene, so the room has to be open first.
  static BirthdayController* Dialog() { return Screen<BirthdayController>(AdmiralRoomScene::kSceneName); }
  void OpenDialog() {
    Run(Dialog()->OpenDialog());
    Frames(20);  // the open animation
  }
  // A drag of `roll` that ends at the scroll position `p`.
  void Drag(BirthdayRoll* roll, float p) {
    engine::ui::PointerEventData event;
    roll->OnBeginDrag(event);
    // The position is set between the begin and the end of the drag, because the roll snaps from
    // wherever it stands when the drag ends. Position 1 is the first entry and 0 the last; entry i
    // of n, counted from 0, stands at 1 - i / (n - 1).
    roll->Scroll()->SetVerticalNormalizedPosition(p);
    roll->OnEndDrag(event);
    Settle();
  }
  // Each list holds two entries more than can be chosen, so 31 days make a list of 33, as 12
  // months make 14.
  static int Days() { return static_cast<int>(Dialog()->DayList.size()) - 2; }
  static std::string Shown(BirthdayRoll* roll) {
    // The chosen entry is the one drawn in the base colour. The first match is returned, and an
    // empty string when no entry has that colour.
    for (auto* text : roll->GetNode()->GetComponentsInChildren<engine::ui::Text>(false))
      if (engine::ui::ColorsEqual(text->color, BirthdayRoll::kBaseColor)) return text->text;
    return "";
  }
  void StoreBirthday(int year, int month, int day, api::types::user::Sex sex) {
    const base::Timestamp at = base::ToTimestamp(base::DateTime(year, month, day, base::DateTimeKind::kUtc));
    auto birthday = std::make_shared<::kavro::wkt::Timestamp>();
    birthday->SetSeconds(at.seconds);
    auto profile = api::DataManager::User()->Profile();
    // Written straight into the local profile, so no request is made that a test could take for a
    // save.
    profile->SetBirthday(birthday);
    profile->SetSex(sex);
  }
};

TEST_F(BirthdayTest, RollsSnapToTheirEntriesAndTheDayFollowsTheMonth) {
  Open();
  OpenDialog();
  auto* b = Dialog();
  EXPECT_TRUE(b->BirthdayDialog->IsOpen());
  // The 120 years from 1900 to 2019 and the two extra entries.
  EXPECT_EQ(b->YearList.size(), 122u);
  EXPECT_EQ(b->MonthList.size(), 14u);
  EXPECT_EQ(b->YearRoll->Value, 1990);
  EXPECT_EQ(Shown(b->YearRoll.Get()), "1990");
  // 1990 is entry 90 of 0 to 119, so the roll stands at 1 - 90 / 119, about 0.244.
  EXPECT_NEAR(b->YearRoll->Scroll()->VerticalNormalizedPosition(), 1 - 90.0f / 119, 1e-5);
  // The mask stays off while no birthday is stored, which leaves the rolls free to move.
  EXPECT_FALSE(b->YearRoll->InputMask->Enabled());
  EXPECT_EQ(Days(), 31);

  Drag(b->YearRoll.Get(), 1.2f);  // past the top
  EXPECT_EQ(b->YearRoll->Value, 1900);
  Drag(b->YearRoll.Get(), 0);
  EXPECT_EQ(b->YearRoll->Value, 2019);
  // Between two entries the roll settles on the nearer one and stands exactly on it.
  Drag(b->MonthRoll.Get(), 1 - 2.4f / 11);
  // The drag ends 2.4 entries down, at about 0.782. The nearest is entry 2, which is March, at 1 -
  // 2 / 11, about 0.818.
  EXPECT_EQ(b->MonthRoll->Value, 3);
  EXPECT_NEAR(b->MonthRoll->Scroll()->VerticalNormalizedPosition(), 1 - 2.0f / 11, 1e-5);
  Drag(b->DayRoll.Get(), 0);
  EXPECT_EQ(b->DayRoll->Value, 31);
  // 31 March to February: the day is pulled back to the month's last.
  struct Case {
    float yearPosition;
    int year;
    int days;
  };
  // The three years cover the leap rule: 2000 divides by 400 and has 29 February days, 1900
  // divides by 100 only and has 28, and 2019 is an ordinary year.
  for (const Case& c : {Case{1 - 100.0f / 119, 2000, 29}, Case{1, 1900, 28}, Case{0, 2019, 28}}) {
    SCOPED_TRACE(c.year);
    Drag(b->YearRoll.Get(), c.yearPosition);
    ASSERT_EQ(b->YearRoll->Value, c.year);
    // Entry 1 is February. The year was set first, so the day list is rebuilt for the year under
    // test.
    Drag(b->MonthRoll.Get(), 1 - 1.0f / 11);
    EXPECT_EQ(b->MonthRoll->Value, 2);
    EXPECT_EQ(Days(), c.days);
    EXPECT_EQ(b->DayRoll->Value, c.days);
    EXPECT_EQ(Shown(b->DayRoll.Get()), std::to_string(c.days));
    // Goes back to 31 March for the next pass. The month has to move first, because the last day
    // of the list is 31 only once March is chosen.
    Drag(b->MonthRoll.Get(), 1 - 2.0f / 11);
    Drag(b->DayRoll.Get(), 0);
  }
}

// As a player rolls them: the entries stand 100 apart in each roll's masked view, so a drag of two
// entries moves the month on by two, and the dialog's button below the rolls takes its tap.
TEST_F(BirthdayTest, ARollDraggedByPointerMovesByItsEntriesAndTheSetButtonTakesATap) {
  Open();
  OpenDialog();
  auto* b = Dialog();
  ASSERT_EQ(b->MonthRoll->Value, 1);
  // Each pointer step runs one frame, so the drag is handled step by step as it would be under a
  // finger.
  engine::ui::testing::Pointer pointer([](double) { Frames(1); });
  // Up by two entries: the first of five 50-pixel steps passes the drag threshold.
  const engine::Vector2 from = engine::ui::CentreOf(*b->MonthRoll->GetNode());
  // Of the 250 pixels the first 50 go to the threshold and the other 200 are two entries of 100,
  // which takes January to March.
  pointer.DragAt(from, from + engine::Vector2{0, 250}, 5);
  Settle();
  EXPECT_EQ(b->MonthRoll->Value, 3);
  EXPECT_EQ(Shown(b->MonthRoll.Get()), "3");
  // Guards the call to front below, which is undefined on an empty list.
  ASSERT_FALSE(b->BirthdayDialog->Buttons.empty());
  EXPECT_TRUE(pointer.Tap(b->BirthdayDialog->Buttons.front()->GetNode()));
  ASSERT_NE(LastDialog(), nullptr);
  // Only the month was rolled, so the year and the day in the question are the opening's defaults,
  // 1990 and 1.
  EXPECT_EQ(LastDialog()->spec.message, "入力した誕生日でよろしいですか？\n\n《\u30001990年3月1日\u3000》");
}

TEST_F(BirthdayTest, TheFirstSaveAsksThenSendsMidnightUtcAndLocksTheRolls) {
  Open();
  OpenDialog();
  auto* b = Dialog();
  Drag(b->MonthRoll.Get(), 1 - 3.0f / 11);
  // With no birthday stored, closing asks for confirmation and sends nothing yet.
  b->CloseDialog();
  EXPECT_EQ(LastDialog()->spec.message, "入力した誕生日でよろしいですか？\n\n《\u30001990年4月1日\u3000》");
  server->ClearRecords();
  LastDialog()->Press("設定");
  // The save waits for the server over several frames, so the test polls until it is done before
  // it reads the profile.
  Until([] { return !Dialog()->IsSaving(); });
  ASSERT_EQ(Sent("ActionSetProfile").size(), 1u);
  auto profile = api::DataManager::User()->Profile();
  ASSERT_TRUE(profile->Birthday());
  // The expected value is built as UTC, so a save that used the local time zone would be off by
  // the offset and fail here.
  EXPECT_EQ(profile->Birthday()->Seconds(), base::ToTimestamp(base::DateTime(1990, 4, 1, base::DateTimeKind::kUtc)).seconds);
  EXPECT_EQ(profile->Sex(), api::types::user::Sex::None);  // nothing chosen
  Frames(30);
  EXPECT_FALSE(b->BirthdayDialog->IsOpen());

  OpenDialog();
  // Once a birthday is stored the mask is on and blocks the rolls, and the button only closes the
  // dialog.
  EXPECT_TRUE(b->YearRoll->InputMask->Enabled());
  EXPECT_EQ(b->MonthRoll->Value, 4);
  EXPECT_EQ(b->ButtonText->text, "閉じる");
}

TEST_F(BirthdayTest, WithABirthdayOnlyAChangedGenderIsSaved) {
  using api::types::user::Sex;
  Open();
  struct Case {
    Sex stored;
    // A selector id, not a Sex value: the stored Male shows as id 2.
    int64_t chosen;  // 0: the opening's own choice
    bool sent;
  };
  // Each stored value is tried once untouched, where nothing may be sent, and once with another
  // choice, where exactly one request is expected.
  for (const Case& c : {Case{Sex::Male, 0, false}, Case{Sex::Male, 3, true}, Case{Sex::Unuse, 0, false},
                        Case{Sex::Unuse, 2, true}}) {
    // Gives each case its own number in a failure message, as stored and chosen together identify
    // it.
    SCOPED_TRACE(static_cast<int>(c.stored) * 10 + c.chosen);
    StoreBirthday(2000, 2, 29, c.stored);
    OpenDialog();
    auto* b = Dialog();
    // Male is preselected as id 2; Unuse leaves the selector empty, so closing untouched is no
    // change.
    EXPECT_EQ(b->GenderSelector->SelectedIds,
              c.stored == Sex::Male ? std::vector<int64_t>{2} : std::vector<int64_t>{});
    if (c.chosen) b->GenderSelector->SelectedIds = {c.chosen};
    server->ClearRecords();
    b->CloseDialog();
    // When no save was started this holds at once, so the same wait fits both outcomes.
    Until([] { return !Dialog()->IsSaving(); });
    EXPECT_EQ(Sent("ActionSetProfile").size(), c.sent ? 1u : 0u);
    // Lets the closing animation end, since the next pass opens the same dialog again.
    Frames(30);
    EXPECT_FALSE(b->BirthdayDialog->IsOpen());
  }
}

TEST_F(BirthdayTest, AFailedSaveSaysSoAndKeepsTheDialogOpen) {
  Open();
  OpenDialog();
  for (int i = 0; i < 2; ++i) server->Fault({{"kind", "item_error"}, {"code", 31}, {"name", "ActionSetProfile"}});
  // Calls the save directly, without the question that CloseDialog puts first.
  Run(Dialog()->Save());
  Settle();
  EXPECT_EQ(LastDialog()->spec.message, "エラーが発生しました。");
  EXPECT_TRUE(Dialog()->BirthdayDialog->IsOpen());
  // The flag has to drop after a failure as well; a save that left it set would look as if it were
  // still running.
  EXPECT_FALSE(Dialog()->IsSaving());
}

}  // namespace
}  // namespace kavro::scenes::admiral_room::admiral_room
