/*
 * Checks the choice of line slots as a plain table, then drives the lounge, the tarot room and the
 * card effect through the navigator, with taps on real node paths and a test server that answers
 * or fails requests. The fixtures build on each other: LoungeTest opens the lounge from a text of
 * user records, and TarotTest adds a catalog with the few assets a visit loads. Waits look at
 * whether a director is paused and at its time, so moving a clip in the timelines can change what
 * a wait here stops at.
 */
#include <gtest/gtest.h>

#include "engine/content/content_system.h"
#include "engine/media/audio_clip.h"
#include "engine/media/sprite.h"
#include "engine/platform/random.h"
#include "engine/task/when_all.h"
#include "scenes/story/presentation/message_controller.h"
#include "screens/home/home_sub_test_support.h"
#include "screens/home/lounge/admiral_lounge_scene.h"
#include "screens/home/lounge/kavro_room_scene.h"
#include "screens/home/lounge/lounge_layouts.h"
#include "screens/home/lounge/tarot_effect_scene.h"
#include "ui/timeline/director_extensions.h"

namespace kavro::scenes::home::admiral_lounge {
namespace {

using base::DateTime;
using programmable_timeline::core::extensions::PlayableDirectorExtensions;
using tarot::KavroRoomScene;
using tarot::TarotEffectScene;
using testing::HomeSubScreenTest;

// ---- the line slots, over a clock table ----------------------------------------------------------

TEST(LoungeLinesTest, SlotsFollowTheJapanHourTheMonthTheBirthdayAndTheTwoFeastDays) {
  // The expected slots are listed in order: the fixed 3 to 7, one for the time of day, one for the
  // month, then those for a special day.
  struct Case {
    const char* name;
    DateTime t;
    std::optional<DateTime> birthday;
    std::vector<int> slots;
  };
  // Morning (0) runs from 04:00 to 10:59, afternoon (1) from 11:00 to 16:59, and night (2) over
  // the rest. The month slot is the month plus 7: January 8, May 12, December 19. Slot 20 is the
  // birthday, 21 Christmas and 22 Valentine's Day. At 08:00 on a 25 December birthday that gives
  // 0, 19, 20 and 21 after the fixed five. The birthday's year plays no part, and 8 July does not
  // count on 9 July.
  const Case cases[] = {
      {"03:59 is night", DateTime(2026, 5, 3, 3, 59, 0), std::nullopt, {3, 4, 5, 6, 7, 2, 12}},
      {"04:00 is morning", DateTime(2026, 5, 3, 4, 0, 0), std::nullopt, {3, 4, 5, 6, 7, 0, 12}},
      {"10:59 is morning", DateTime(2026, 5, 3, 10, 59, 0), std::nullopt, {3, 4, 5, 6, 7, 0, 12}},
      {"11:00 is afternoon", DateTime(2026, 1, 3, 11, 0, 0), std::nullopt, {3, 4, 5, 6, 7, 1, 8}},
      {"16:59 is afternoon", DateTime(2026, 1, 3, 16, 59, 0), std::nullopt, {3, 4, 5, 6, 7, 1, 8}},
      {"17:00 is night", DateTime(2026, 1, 3, 17, 0, 0), std::nullopt, {3, 4, 5, 6, 7, 2, 8}},
      {"Christmas", DateTime(2026, 12, 25, 12, 0, 0), std::nullopt, {3, 4, 5, 6, 7, 1, 19, 21}},
      {"Valentine's Day", DateTime(2026, 2, 14, 12, 0, 0), std::nullopt, {3, 4, 5, 6, 7, 1, 9, 22}},
      {"a birthday on Christmas: nine lines", DateTime(2026, 12, 25, 8, 0, 0), DateTime(1999, 12, 25),
       {3, 4, 5, 6, 7, 0, 19, 20, 21}},
      {"a birthday on another day", DateTime(2026, 7, 9, 8, 0, 0), DateTime(2001, 7, 8), {3, 4, 5, 6, 7, 0, 14}},
  };
  for (const Case& c : cases) {
    // Names the table row in a failure message.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AdmiralLoungeScene::LineSlots(c.t, c.birthday), c.slots);
  }
}

// ---- the lounge through the navigator ---------------------------------------------------------

class LoungeTest : public HomeSubScreenTest {
 public:
  void SetUp() override {
    HomeSubScreenTest::SetUp();
    // A fixed seed makes the random host and the random lines repeat from run to run.
    engine::platform::Random::InitState(7);
  }
  void Open(const std::string& records = "") {
    Arrive("AdmiralLounge", records);
    // A fatal check in a helper ends the helper, not the test, so tests check the screen pointer
    // again before using it.
    ASSERT_EQ(Current(), "AdmiralLounge");
  }
  static AdmiralLoungeScene* Lounge() { return Screen<AdmiralLoungeScene>("AdmiralLounge"); }
  // Answers the newest dialog by its button caption and lets the work that follows finish.
  void Confirm(const std::string& answer) {
    ASSERT_TRUE(LastDialog());
    LastDialog()->Press(answer);
    Settle();
  }
};

TEST_F(LoungeTest, EachHostSpeaksItsOwnSlotsAndFacesAndShortClipArraysLeaveLinesSilent) {
  Open();
  AdmiralLoungeScene* lounge = Lounge();
  ASSERT_TRUE(lounge);
  // The host picked at load: one of the three, its picture placed as the host's.
  const std::string host = lounge->Admiral();
  EXPECT_TRUE(host == "Kavro" || host == "Cain" || host == "Emzara") << host;
  // Five fixed lines, one for the hour and one for the month; no special day falls on the
  // fixture's date.
  EXPECT_EQ(lounge->MessageWindow->Messages.size(), 7u);
  EXPECT_EQ(lounge->MessageWindow->AdmiralJapanName->text, AdmiralLoungeScene::JapanName(host));

  // Eight clips cover slots 0 to 7 only, so that the month's slot lies past the end.
  lounge->CainVoiceClip.assign(8, std::make_shared<engine::media::AudioClip>(1.0f));
  const DateTime august(2026, 8, 1, 9, 0, 0);
  // Called directly, so the lines are this host's whichever one was picked at load. At 09:00 on 1
  // August the hour gives slot 0 and the month 8 + 7 = 15.
  auto cain = lounge->CreateCainVoice(august);
  EXPECT_EQ(lounge->Slots(), (std::vector<int>{3, 4, 5, 6, 7, 0, 15}));
  std::vector<std::string> faces;
  for (const auto& line : cain) faces.push_back(line.AdmiralImageName);
  // Entry n belongs to slot n of the list just checked, so entry 4 is slot 7 and entry 6 is slot
  // 15.
  EXPECT_EQ(faces, (std::vector<std::string>{"cai2B02Z+cai2H09Za", "cai2B02Z+cai2H09Za", "cai2B02Z+cai2H02Za",
                                             "cai2B02Z+cai2H01Za", "cai2B02Z+cai2H06Za", "cai2B02Z+cai2H10Za",
                                             "cai2B02Z+cai2H09Za"}));
  EXPECT_TRUE(cain[4].VoiceClip);    // slot 7: in the array
  EXPECT_FALSE(cain[6].VoiceClip);   // slot 15: past its end
  EXPECT_EQ(lounge->MessageWindow->AdmiralJapanName->text, "カイン＝ローゼンクランツ");

  auto emzara = lounge->CreateEmzaraVoice(DateTime(2026, 8, 1, 20, 0, 0));
  EXPECT_EQ(emzara[5].AdmiralImageName, "emzaB04Z+emzaH01Za");  // the night line
  EXPECT_EQ(emzara[6].AdmiralImageName, "emzaB04Z+emzaH11Za");  // August
  auto kavro = lounge->CreateKavroVoice(DateTime(2026, 12, 25, 12, 0, 0));
  // The special day's line comes last, after the month's, which is why December is read one before
  // the end.
  EXPECT_EQ(kavro.back().AdmiralImageName, "kvr1A01Z+kvr1H03Za");  // Christmas
  EXPECT_EQ(kavro[kavro.size() - 2].AdmiralImageName, "kvr1A01Z+kvr1H10Za");  // December
}

TEST_F(LoungeTest, TheFavouriteIsSetAndReleasedAloneAndRefusedWithoutAChoiceOrWithTheProtagonist) {
  struct Case {
    const char* name;
    std::string profile;  // profile fields
    bool release;
    int select;           // 0: nothing selected
    std::string message;  // the first box
    std::string sent;     // the request, empty: nothing sent
  };
  // A refused row shows its message and sends nothing. The favourite 310 is treated like having
  // none, so releasing it is refused as well. A release is sent as a favourite of 0.
  const Case cases[] = {
      {"set with nothing chosen", "", false, 0, "お気に入りが選択されていません。", ""},
      {"set", "", false, 2, "お気に入りを設定しますか？", "special_favorite_admiral_id: 2"},
      {"release the protagonist", " special_favorite_admiral_id: 310", true, 0, "お気に入りが設定されていません。", ""},
      {"release without one", "", true, 0, "お気に入りが設定されていません。", ""},
      {"release", " special_favorite_admiral_id: 2", true, 0, "お気に入りを解除しますか？",
       "special_favorite_admiral_id: 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opens the lounge again for every row, with that row's profile. The later check compares the
    // whole list of sent requests, so a row must not see those of the row before.
    Open("profile { id: 1 name: \"P\"" + c.profile + " }");
    AdmiralLoungeScene* lounge = Lounge();
    lounge->FavoriteDialogOpen();
    if (c.select) lounge->FavoriteSelector->SelectId(c.select, false);
    if (c.release) {
      lounge->FavoriteAdmiralReleaseConfirm();
    } else {
      lounge->FavoriteAdmiralSettingConfirm();
    }
    ASSERT_TRUE(LastDialog());
    // Read before any answer is given, so this is the question or the refusal, not the result.
    EXPECT_EQ(LastDialog()->spec.message, c.message);
    // Only rows that expect a request have a question to answer.
    if (!c.sent.empty()) Confirm("はい");
    EXPECT_EQ(Sent("ActionSetProfile"), c.sent.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sent});
    if (!c.sent.empty()) {
      // The result box has replaced the question as the newest dialog.
      EXPECT_EQ(LastDialog()->spec.message, c.release ? "お気に入りを解除しました。" : "お気に入りを設定しました。");
      EXPECT_FALSE(lounge->Busy());
    }
  }
}

// By pointer: the gallery's button opens it over the lounge and its back button closes it.
TEST_F(LoungeTest, TheGalleryOpensByItsButtonListsTheKnownAdmiralsAndClosesByItsBackButton) {
  // Two known admirals, so the list must have exactly two rows; the empty dump for Character[2]
  // shows that there is no third.
  Open("unlock { admiral { id: 1 } admiral { id: 2 } }");
  engine::Node* gallery = Lounge()->CgDialog.Get();
  ASSERT_TRUE(gallery);
  // The builder leaves the gallery closed, and the first tap has to change that.
  EXPECT_FALSE(gallery->ActiveSelf());
  Tap("AdmiralLounge", "AdmiralLounge/CgMode");
  EXPECT_TRUE(gallery->ActiveSelf());
  const std::string list = "AdmiralLounge/Dialogs/CgDialog/CharacterSelectList/Content/";
  EXPECT_EQ(Dumped("AdmiralLounge", list + "Character[0]/Name"), "text \"アリア\"");
  EXPECT_EQ(Dumped("AdmiralLounge", list + "Character[1]/Name"), "text \"ベルナ\"");
  EXPECT_EQ(Dumped("AdmiralLounge", list + "Character[2]/Name"), "");
  Tap("AdmiralLounge", "AdmiralLounge/Dialogs/CgDialog/CgBackButton");
  EXPECT_FALSE(gallery->ActiveSelf());
}

TEST_F(LoungeTest, AFailedFavouriteSaveShowsNoSuccessAndFreesTheLock) {
  Open("profile { id: 1 name: \"P\" special_favorite_admiral_id: 2 }");
  AdmiralLoungeScene* lounge = Lounge();
  // Remembers how many boxes there are, so the check below looks only at those opened by the
  // release.
  const size_t boxes = shell->dialogs.size();
  // Two faults are queued, so a single repeat of the request would fail too.
  for (int i = 0; i < 2; ++i) server->Fault({{"kind", "item_error"}, {"code", 31}, {"name", "ActionSetProfile"}});
  // Starts the release itself, past the confirmation dialog.
  engine::Forget(lounge->FavoriteAdmiralRelease());
  Settle();
  for (size_t i = boxes; i < shell->dialogs.size(); ++i)
    EXPECT_NE(shell->dialogs[i]->spec.message, "お気に入りを解除しました。");
  // The lock must be free after a failure too, or the lounge would refuse further work.
  EXPECT_FALSE(lounge->Busy());
}

TEST_F(LoungeTest, TheTarotButtonOpensTheRoomBeforeTheDrawAndTheBoardAfterIt) {
  for (bool drawn : {false, true}) {
    SCOPED_TRACE(drawn ? "drawn today" : "not drawn");
    Open(std::string("Tarot { draw: ") + (drawn ? "TAROT_DRAW_DRAW" : "TAROT_DRAW_NONE") + " }");
    Lounge()->ChangeTarotScene();
    Until([&] { return Current() != "AdmiralLounge"; });
    EXPECT_EQ(Current(), drawn ? "TarotEffect" : "KavroRoom");
    ASSERT_TRUE(CurrentData());
    // The default is the opposite of the expected value, so a missing flag fails the check instead
    // of passing by luck.
    EXPECT_EQ(CurrentData()->GetBool("IsDrawTarotToday", !drawn), drawn);
    // Opening either screen from the button has not drawn a card at this point.
    EXPECT_TRUE(Sent("ActionDrawTarot").empty());
  }
}

// ---- the tarot visit ------------------------------------------------------------------------------

class TarotTest : public LoungeTest {
 public:
  void SetUp() override {
    LoungeTest::SetUp();
    // The faces, reward cards, icons and voices the effect loads.
    auto catalog = std::make_shared<engine::content::Catalog>("tarot");
    // Factories rather than shared objects: each call makes a new sprite or clip.
    auto sprite = [] { return engine::media::Sprite::Create(nullptr, {0, 0, 64, 64}); };
    auto clip = [] { return std::make_shared<engine::media::AudioClip>(0.5f); };
    // The test data has three cards, numbers 0 to 2, so the set is full once all three are held.
    for (int n = 0; n < 3; ++n) {
      catalog->Add(tarot::ArcanaAddress(n), engine::media::AssetType::Sprite, sprite);
      catalog->Add(tarot::RewardCardAddress(n), engine::media::AssetType::Sprite, sprite);
    }
    for (const char* icon : {"Item/004/UI/Icon.png", "Item/008/UI/Icon.png"})
      catalog->Add(icon, engine::media::AssetType::Sprite, sprite);
    // Only the first opening line has a voice here. For the others PlayHostVoice finds no clip and
    // stays silent, which does not hold up the room.
    for (const char* voice : {"TarotVoice/0/Upright/Page01.wav", "TarotVoice/0/Upright/Page02.wav",
                              "TarotVoice/Other/ChooseACard.wav", "TarotVoice/Other/TarotStart01.wav"})
      catalog->Add(voice, engine::media::AssetType::AudioClip, clip);
    engine::content::ContentSystem::AddLocator(catalog);
  }
  static KavroRoomScene* Room() { return Screen<KavroRoomScene>("KavroRoom"); }
  static TarotEffectScene* Effect() { return Screen<TarotEffectScene>("TarotEffect"); }
  // A missing director counts as not paused, so a wait goes on while the screen is still being
  // opened.
  static bool Paused(engine::timeline::Director* d) { return d && !d->IsPlaying(); }
  // Frames until the effect's director waits past `after` seconds.
  static void UntilWaiting(double after = 0) {
    // The time tells one stop from the next. Right after a tap the director may still look paused
    // at the old stop: 0.85 rules out the pick at 0.7 and leaves the reveal's wait at 1.0.
    Until([after] {
      auto* d = Effect() ? Effect()->PlayableDirector.Get() : nullptr;
      return Paused(d) && d->time() > after;
    });
  }
  // Taps the room until its line is whole and the timeline goes on.
  static void TapRoomOn() {
    Until([] { return Room() && Paused(Room()->PlayableDirector()); });
    // The first tap completes the text and the second resumes. If the text is already whole, the
    // first tap resumes, and the loop ends because the director is no longer paused.
    for (int i = 0; i < 2 && Room() && Paused(Room()->PlayableDirector()); ++i) Tap("KavroRoom", "KavroRoom/AllScreen");
  }
};

TEST_F(TarotTest, ADrawVisitPlaysThePickPagesRewardAndBoardThenTheRoomClosesBackToTheLounge) {
  // Card 1 is already held and today's draw is still open, so the visit starts in the room and
  // ends with a new card.
  Open("Tarot { match_major_arcana { no: 1 draw: TAROT_DRAW_DRAW } draw: TAROT_DRAW_NONE }");
  // The count before the visit; the end of the test expects to be back at it.
  const int loaded = engine::content::ContentSystem::LoadedCount();
  Lounge()->ChangeTarotScene();
  Until([] { return Current() == "KavroRoom"; });
  ASSERT_TRUE(Room());
  EXPECT_FALSE(Room()->IsTarotEnd);
  // The first tap completes the line; the second goes on, to the effect.
  Until([] { return Paused(Room()->PlayableDirector()); });
  auto* text = Room()->WindowManager->messageController();
  ASSERT_TRUE(text);
  // The text may have run to its end by itself by now, and then a single tap is enough to go on.
  if (!text->IsFinish()) {
    Tap("KavroRoom", "KavroRoom/AllScreen");
    EXPECT_TRUE(text->IsFinish());
    EXPECT_EQ(Current(), "KavroRoom");
  }
  Tap("KavroRoom", "KavroRoom/AllScreen");
  Until([] { return Current() == "TarotEffect"; });
  TarotEffectScene* effect = Effect();
  ASSERT_TRUE(effect);
  // The draw is sent while the effect loads, before a card is tapped. The pick therefore does not
  // decide the result: index 0 is known already.
  EXPECT_EQ(Sent("ActionDrawTarot").size(), 1u);
  EXPECT_EQ(effect->PulledTarotCardIndex, 0);
  EXPECT_TRUE(effect->IsGetNewCard);
  EXPECT_EQ(effect->AlreadyPulledTarot, std::vector<int32_t>{1});
  // One clip for each page in the catalog, Page01 and Page02.
  EXPECT_EQ(effect->PulledArcanaVoice.size(), 2u);
  EXPECT_EQ(effect->BonusItemCardName, "ルドポイント × 100");
  EXPECT_TRUE(effect->TapToOpenCardText->GetNode()->ActiveSelf());

  // The pick waits for a card; a choice outside the pick changes nothing.
  UntilWaiting();
  EXPECT_TRUE(effect->Scene0Transform->ActiveSelf());
  // Card1 passes its position, 1, which ends up in SelectedNo.
  Tap("TarotEffect", "TarotEffect/Scene0/Card1");
  EXPECT_EQ(std::get<int32_t>(PlayableDirectorExtensions::Get(effect->PlayableDirector.Get(), "SelectedNo")), 1);
  effect->SelectCardEnd(2);
  EXPECT_EQ(std::get<int32_t>(PlayableDirectorExtensions::Get(effect->PlayableDirector.Get(), "SelectedNo")), 1);

  // The reveal, then the two pages: a tap while a page plays skips to the next one.
  UntilWaiting(0.85);
  EXPECT_EQ(effect->TopFrontTarotCard->sprite, effect->PulledTarotCardSprite);
  Tap("TarotEffect", "TarotEffect/AllScreen");
  // Reads the variable anew at each call, so it can be polled while the timeline runs.
  auto index = [effect] {
    return std::get<int32_t>(PlayableDirectorExtensions::Get(effect->PlayableDirector.Get(), "PulledArcanaVoiceIndex"));
  };
  // At 1 the first page has been counted but its wait at 2.7 is not reached, so the next tap is a
  // skip and not an answer to a wait.
  Until([&] { return index() == 1; });
  EXPECT_EQ(effect->JumpLabelName, "NextDescription");
  EXPECT_EQ(effect->Description->text, "愚者の正位置は、自由な旅立ちです。");
  Tap("TarotEffect", "TarotEffect/AllScreen");
  Until([&] { return effect->Description->text == "新しいことを始めるのに良い日ですよ。"; });
  // The second page has no face: the first page's picture stays.
  EXPECT_EQ(effect->AdmiralImage->AssetName, "kvr1A01Z+kvr1H03Za");
  // The first page was skipped, so this is the second page's stop at 2.7. After the tap the index
  // is 2, equal to the count, and the loop leaves for the reward.
  UntilWaiting(2.6);
  Tap("TarotEffect", "TarotEffect/AllScreen");

  // The reward card, then the board: earlier cards loaded, the new one flipped face up.
  UntilWaiting(2.9);
  EXPECT_TRUE(effect->TopFrontRewardCanvas->ActiveSelf());
  EXPECT_EQ(effect->TopFrontRewardText->text, "ルドポイント × 100");
  Tap("TarotEffect", "TarotEffect/AllScreen");
  // The stop at 4.0, after the flip and after the front sprite has been set at 3.9.
  UntilWaiting(3.5);
  auto cards = effect->TarotCardItems();
  ASSERT_EQ(cards.size(), static_cast<size_t>(tarot::kBoardCards));
  // Card 1 comes from the records, card 0 is the one just drawn, and card 2 was never drawn and
  // has no front.
  EXPECT_TRUE(cards[1]->FrontSpriteRenderer()->sprite);
  EXPECT_EQ(cards[0]->FrontSpriteRenderer()->sprite, effect->PulledTarotCardSprite);
  EXPECT_FALSE(cards[0]->Animator()->Enabled());
  EXPECT_FALSE(cards[2]->FrontSpriteRenderer()->sprite);
  // The set is not complete, so this tap leads past the completion gift to the scene change.
  Tap("TarotEffect", "TarotEffect/AllScreen");

  // Back in the room, the closing part; then the lounge again, with nothing left loaded.
  Until([] { return Current() == "KavroRoom"; });
  // Asks for the room again, as the pointer has to be the one of the screen now open.
  ASSERT_TRUE(Room());
  EXPECT_TRUE(Room()->IsTarotEnd);
  TapRoomOn();
  Until([] { return Current() == "AdmiralLounge"; });
  EXPECT_EQ(Current(), "AdmiralLounge");
  // Leaves a few frames for the closed screens to give their assets back before the count is
  // compared.
  Frames(3);
  EXPECT_EQ(engine::content::ContentSystem::LoadedCount(), loaded);
  EXPECT_EQ(api::DataManager::User()->Tarot()->Draw(), api::types::user::TarotDraw::Draw);
}

TEST_F(TarotTest, AViewingVisitDrawsNothingShowsTheBoardAndReturnsToTheLounge) {
  // Today's draw is done, so the lounge's button leads straight to the effect. Cards 0 and 2 are
  // held and 1 is missing, which leaves a gap in the middle of the board.
  Open("Tarot { match_major_arcana { no: 0 } match_major_arcana { no: 2 } draw: TAROT_DRAW_DRAW }");
  const int loaded = engine::content::ContentSystem::LoadedCount();
  Lounge()->ChangeTarotScene();
  Until([] { return Current() == "TarotEffect"; });
  TarotEffectScene* effect = Effect();
  ASSERT_TRUE(effect);
  EXPECT_TRUE(Sent("ActionDrawTarot").empty());
  EXPECT_FALSE(effect->TapToOpenCardText->GetNode()->ActiveSelf());
  EXPECT_EQ(std::get<bool>(PlayableDirectorExtensions::Get(effect->PlayableDirector.Get(), "IsAllCollected")), false);
  auto cards = effect->TarotCardItems();
  EXPECT_TRUE(cards[0]->FrontSpriteRenderer()->sprite);
  EXPECT_FALSE(cards[1]->FrontSpriteRenderer()->sprite);
  EXPECT_TRUE(cards[2]->FrontSpriteRenderer()->sprite);
  // The first stop is the wait at 0.1 in the viewing block; the tap then reaches ChangeScene at
  // 0.2.
  UntilWaiting();
  Tap("TarotEffect", "TarotEffect/AllScreen");
  Until([] { return Current() == "AdmiralLounge"; });
  EXPECT_EQ(Current(), "AdmiralLounge");
  Frames(3);
  EXPECT_EQ(engine::content::ContentSystem::LoadedCount(), loaded);
}

TEST_F(TarotTest, TheLastMissingCardCompletesTheSetWithTheCompletionGiftAndAFailedDrawOnlyViews) {
  Open("Tarot { match_major_arcana { no: 0 } match_major_arcana { no: 1 } draw: TAROT_DRAW_NONE }");
  // A false flag tells the effect that the draw is still to be made.
  auto data = With("IsDrawTarotToday", false);
  Run(core::GameManager::NextScene("TarotEffect", data, core::GameManager::LoadingType::Fast));
  Settle();
  TarotEffectScene* effect = Effect();
  ASSERT_TRUE(effect);
  // With 0 and 1 held, 2 is the one missing card.
  EXPECT_EQ(effect->PulledTarotCardIndex, 2);
  // The catalog has no voice pages for card 2. The count is 0, so the paging loop ends at its
  // first check, 0 against 0.
  EXPECT_TRUE(effect->PulledArcanaVoice.empty());
  EXPECT_EQ(std::get<int32_t>(PlayableDirectorExtensions::Get(effect->PlayableDirector.Get(), "PulledArcanaVoiceCount")), 0);
  EXPECT_EQ(std::get<bool>(PlayableDirectorExtensions::Get(effect->PlayableDirector.Get(), "IsAllCollected")), true);
  // The gift for the full set is separate from the drawn card's own reward, checked two lines
  // further down.
  EXPECT_EQ(effect->CompleteBonusCard->TopFrontRewardText->text, "ラヴエゼデ × 50");
  EXPECT_TRUE(effect->CompleteBonusCard->TopFrontRewardImage->sprite);
  EXPECT_EQ(effect->BonusItemCardName, "ラヴエゼデ × 5");

  // A failed draw: no card, the screen opens to view the board.
  Open("Tarot { match_major_arcana { no: 0 } draw: TAROT_DRAW_NONE }");
  // Two faults, so that a repeated draw request fails as well.
  for (int i = 0; i < 2; ++i) server->Fault({{"kind", "item_error"}, {"code", 31}, {"name", "ActionDrawTarot"}});
  Run(core::GameManager::NextScene("TarotEffect", data, core::GameManager::LoadingType::Fast));
  Settle();
  ASSERT_TRUE(Effect());
  // The scene data said false. The failed draw turns the flag to true, which puts the timeline on
  // its viewing path.
  EXPECT_TRUE(Effect()->IsDrawTarotToday);
  EXPECT_EQ(Effect()->AlreadyPulledTarot, std::vector<int32_t>{0});
  EXPECT_TRUE(Effect()->TarotCardItems()[0]->FrontSpriteRenderer()->sprite);
}

TEST_F(TarotTest, TheRoomJumpsToItsClosingPartAfterTheEffectAndForwardsTheViewingFlag) {
  Open();
  // The same flag the room has when it is opened again after the effect, given here without
  // playing one.
  auto end = With("IsTarotEnd", true);
  Run(core::GameManager::NextScene("KavroRoom", end, core::GameManager::LoadingType::Fast));
  Until([] { return Room() && Paused(Room()->PlayableDirector()); });
  ASSERT_TRUE(Room());
  // The opening line would stop near 0.2, so a stop at 1.0 or later shows that the jump was made.
  EXPECT_GE(Room()->PlayableDirector()->time(), 1.0);  // at "TarotEnd"
  // The line is random; the expected face is taken from the variant that was shown.
  const int r = Room()->LastLine();
  // Still 0 if no line has been shown.
  ASSERT_GE(r, 1);
  EXPECT_EQ(Room()->AdmiralImage->AssetName,
            std::string("kvr1A01Z+") + (r == 1 ? "kvr1H03Za" : r == 2 ? "kvr1H14Za" : "kvr1H04Za"));

  auto start = With("IsDrawTarotToday", true);
  Run(core::GameManager::ChangeScene("KavroRoom", start, core::GameManager::LoadingType::Fast, true));
  // This visit has no end flag, so the room plays its opening part and goes on to the effect.
  TapRoomOn();
  Until([] { return Current() == "TarotEffect"; });
  ASSERT_TRUE(CurrentData());
  // The default is false, so the check fails if the room drops the flag.
  EXPECT_TRUE(CurrentData()->GetBool("IsDrawTarotToday", false));
}

}  // namespace
}  // namespace kavro::scenes::home::admiral_lounge
