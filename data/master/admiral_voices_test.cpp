/*
 * Checks how an admiral's voice lines are typed, ordered and resolved to sound files. The first
 * tests work on bare messages. The path tests replace the content check with a set of addresses.
 * The home tests load master and player data into a scoped context, fix the clock and compare the
 * resulting file names in order. Fixture data is shared by pointer, so a test can alter the player
 * or a table between two calls and see the next list change.
 */
#include <gtest/gtest.h>

#include "base/log.h"
#include "data/data_context.h"
#include "data/master/admiral_voice.h"
#include "data/master/master_test_fixture.h"
#include <set>

#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::master {
namespace {

using namespace testing;
using VT = AdmiralVoiceType;

// Reduces lines to their file names so a whole list, order included, is compared at once. Entries
// must not be null.
std::vector<std::string> Files(const std::vector<std::shared_ptr<AdmiralVoice>>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l->FileName());
  return out;
}

TEST(AdmiralVoiceTest, TypeFoldersAndRecords) {
  struct Case {
    // Plain numbers let the table hold 0 and 12, which match no folder and must give the bare
    // slash.
    int32_t type;
    const char* folder;
  } cases[] = {{1, "Battle/"}, {2, "Home/"},     {3, "Gacha/"}, {4, "Home/"},     {9, "Home/"},
               {10, "Shipyard/"}, {11, "AdmiralRoom/"}, {0, "/"}, {12, "/"}};
  for (const auto& c : cases) {
    AdmiralVoice v;
    v.SetType(static_cast<VT>(c.type));
    EXPECT_EQ(v.VoiceTypeAddress(), c.folder) << c.type;
  }
  auto v = MakeVoice(VT::Bond, 2, "b");
  auto record = GetVoiceRecord(*v);
  EXPECT_EQ(record->Type(), VT::Bond);
  EXPECT_EQ(record->No(), 2);
  EXPECT_EQ(v->AdmiralVoiceDataHolder(), nullptr);
  v->SetAdmiralVoiceDataHolder(std::make_shared<int>(1));
  EXPECT_NE(v->AdmiralVoiceDataHolder(), nullptr);
  EXPECT_EQ(AdmiralVoice(*v).AdmiralVoiceDataHolder(), nullptr);  // not copied with the message
  EXPECT_TRUE(AdmiralVoice(*v).Equals(*MakeVoice(VT::Bond, 2, "b")));
}

TEST(AdmiralVoiceTest, NormalAndBattleStartLists) {
  Admiral a;
  a.SetVoiceAddress("Voice/001/");
  a.VoiceNormal() = {MakeVoice(VT::Battle, 3, "BattleStart02"), MakeVoice(VT::Home, 1, "Home01"),
                     MakeVoice(VT::Battle, 1, "Win01"), MakeVoice(VT::Battle, 3, "BattleStart01"),
                     MakeVoice(VT::Battle, 2, "battlestart03")};
  // Lines are sorted by number, so Win01 (1) comes before battlestart03 (2). The two lines
  // numbered 3 keep their order in the row list, which is why BattleStart02 precedes
  // BattleStart01.
  EXPECT_EQ(Files(a.GetAdmiralNormalVoices(VT::Battle)),
            (std::vector<std::string>{"Win01", "battlestart03", "BattleStart02", "BattleStart01"}));
  // Win01 is left out for its name and battlestart03 for its lower case. The names returned are
  // full addresses: voice address, type folder, file name, then ".wav".
  auto start = a.GetBattleStartVoiceList();
  EXPECT_EQ(Files(start),
            (std::vector<std::string>{"Voice/001/Battle/BattleStart02.wav", "Voice/001/Battle/BattleStart01.wav"}));
  EXPECT_EQ(a.VoiceNormal()[0]->FileName(), "BattleStart02");  // the rows themselves are unchanged
  // A different pointer shows that the list holds new lines, so writing the full address into them
  // leaves the master rows alone.
  EXPECT_NE(start[0], a.VoiceNormal()[0]);
}

// The content check answers from a set of sound addresses.
class VoicePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The callback reads the set when it is called, so files added after SetUp count too.
    context.SetAudioClipExists([this](const std::string& a) { return files.count(a) > 0; });
  }
  void AddFile(const std::string& address) { files.insert(address); }
  std::set<std::string> files;
  // Declared after the set so that it is destroyed first, while the set its callback reads still
  // exists.
  data::ScopedDataContext context;
};

TEST_F(VoicePathTest, NumbersRunUntilTheFirstGapAndArmamentFilesComeFirst) {
  // BattleWin lacks number 03, so its 04 must never be reached. NextWave has 01 in both folders,
  // 02 only in the plain one and 03 only under Armament.
  for (const char* f : {"V/Battle/BattleWin01.wav", "V/Battle/BattleWin02.wav", "V/Battle/BattleWin04.wav",
                        "V/Battle/Armament/NextWave01.wav", "V/Battle/NextWave01.wav", "V/Battle/NextWave02.wav",
                        "V/Battle/Armament/NextWave03.wav"})
    AddFile(f);
  Admiral a;
  a.SetVoiceAddress("V/");
  EXPECT_EQ(a.GetVoicePathList("BattleWin"),
            (std::vector<std::string>{"V/Battle/BattleWin01.wav", "V/Battle/BattleWin02.wav"}));
  // With no armament type set the Armament folder is not consulted, so the run ends at 02 although
  // an armament 03 exists.
  EXPECT_EQ(a.GetVoicePathList("NextWave"),
            (std::vector<std::string>{"V/Battle/NextWave01.wav", "V/Battle/NextWave02.wav"}));
  EXPECT_TRUE(a.GetVoicePathList("SkillCommon").empty());
  {
    data::ScopedDataContext noContent;  // without a content check no file exists
    noContent.SetAudioClipExists(nullptr);
    EXPECT_TRUE(a.GetVoicePathList("BattleWin").empty());
  }
  // Now each number is looked for under Armament first and in the plain folder second: 01 is found
  // in the former, 02 in the latter, 03 in the former again, and 04 in neither, which ends the
  // run.
  a.ArmamentType() = {TagType::ArmamentArmament};
  EXPECT_EQ(a.GetVoicePathList("NextWave"),
            (std::vector<std::string>{"V/Battle/Armament/NextWave01.wav", "V/Battle/NextWave02.wav",
                                      "V/Battle/Armament/NextWave03.wav"}));
}

// The home list against a fixed clock: UTC times whose Japan date differs.
class HomeVoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master = std::make_shared<All>();
    player = std::make_shared<user::All>();
    shown = MakeAdmiral(20, 3);
    // Numbers are deliberately out of order, so the expected lists show sorting as well as
    // selection.
    shown->VoiceNormal() = {
        MakeVoice(VT::Home, 2, "Home02"),           MakeVoice(VT::Home, 1, "Home01"),
        MakeVoice(VT::Birthday, 1, "Birthday"),     MakeVoice(VT::Christmas, 1, "Christmas"),
        MakeVoice(VT::Valentine, 1, "Valentine"),   MakeVoice(VT::Bond, 2, "BondTop"),
        MakeVoice(VT::Bond, 1, "BondFull"),         MakeVoice(VT::Season, 12, "December"),
        MakeVoice(VT::Season, 3, "March"),          MakeVoice(VT::Related, 1, "Anyone", {0, 310}),
        MakeVoice(VT::Related, 2, "Unlocked", {55}), MakeVoice(VT::Related, 3, "NoMaster", {66}),
        MakeVoice(VT::Related, 4, "Hallam", {310}),
    };
    auto& admirals = master->MutableAdmirals().Items();
    admirals.push_back(shown);
    favoriteMaster = MakeAdmiral(30, 3);
    favoriteMaster->SetBonds(1);
    admirals.push_back(favoriteMaster);
    admirals.push_back(MakeAdmiral(55));
    master->MutableAdmiralMaxLevel().Items().push_back(MakeCap(3, 0, 40));
    auto bondCap = std::make_shared<AdmiralBondMaxLevel>();
    bondCap->SetBond(1);
    bondCap->SetMaxLevel(5);
    master->MutableAdmiralBondMaxLevel().Items().push_back(bondCap);

    favorite = std::make_shared<user::Admiral>();
    favorite->SetId(9001);
    favorite->SetAdmiralId(30);
    player->MutableAdmirals().Items().push_back(favorite);
    // The profile names the player's own record (9001), not the master admiral (30) that the
    // record points to.
    player->MutableProfile().SetFavoriteAdmiralId(9001);
    // 55 has a master row and 66 has none, so the line "NoMaster" stays out of the lists although
    // its admiral is unlocked.
    for (int32_t id : {55, 66}) {
      auto u = std::make_shared<user::UnlockAdmiral>();
      u->SetId(id);
      player->MutableUnlock().Admiral().push_back(u);
    }
    context.SetMaster(master);
    context.SetUser(player);
  }
  // Sets the clock and then builds the list anew, so changes made to the player or the tables
  // before the call take effect.
  std::vector<std::string> At(base::DateTime utc) {
    context.SetNow(utc);
    return Files(shown->GetAdmiralHomeVoices());
  }
  std::shared_ptr<All> master;
  std::shared_ptr<user::All> player;
  std::shared_ptr<Admiral> shown, favoriteMaster;
  std::shared_ptr<user::Admiral> favorite;
  data::ScopedDataContext context;
};

TEST_F(HomeVoiceTest, OrderOnAnOrdinaryDay) {
  EXPECT_EQ(At(base::DateTime(2024, 3, 10, 3, 0, 0)),
            (std::vector<std::string>{"March", "Anyone", "Unlocked", "Anyone", "Home01", "Home02"}));
}

TEST_F(HomeVoiceTest, JapanDateDecidesEventsAndSeasons) {
  // 23:30 UTC on 24 December is already 25 December in Japan.
  auto christmas = At(base::DateTime(2024, 12, 24, 23, 30, 0));
  // Stops the test here if the list is empty, before the indexing below would read past its end.
  ASSERT_FALSE(christmas.empty());
  EXPECT_EQ(christmas[0], "Christmas");
  EXPECT_EQ(christmas[1], "December");
  // One second before midnight of 25 December in Japan, so the Christmas line must still be
  // absent.
  auto eve = At(base::DateTime(2024, 12, 24, 14, 59, 59));
  EXPECT_EQ(eve[0], "December");
  // 15:00 UTC on 13 February is exactly midnight of the 14th in Japan.
  EXPECT_EQ(At(base::DateTime(2025, 2, 13, 15, 0, 0))[0], "Valentine");
}

TEST_F(HomeVoiceTest, BirthdayComparesTheTimestampsUtcDateWithTodayInJapan) {
  // Born 4 March 20:00 UTC (5 March in Japan): the UTC date counts.
  player->MutableProfile().MutableBirthday().SetSeconds(base::ToUnixSeconds(base::DateTime(2000, 3, 4, 20, 0, 0)));
  EXPECT_EQ(At(base::DateTime(2024, 3, 4, 14, 0, 0))[0], "Birthday");  // 23:00 on 4 March in Japan
  EXPECT_EQ(At(base::DateTime(2024, 3, 4, 15, 0, 0))[0], "March");     // 00:00 on 5 March in Japan
  // Christmas birthday: the birthday lines come first.
  player->MutableProfile().MutableBirthday().SetSeconds(base::ToUnixSeconds(base::DateTime(1999, 12, 25)));
  auto lines = At(base::DateTime(2024, 12, 25, 1, 0, 0));
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{"Birthday", "Christmas", "December"}));
  // A timestamp outside the calendar is no birthday.
  player->MutableProfile().MutableBirthday().SetSeconds(INT64_MAX);
  EXPECT_EQ(At(base::DateTime(2024, 3, 10))[0], "March");
}

TEST_F(HomeVoiceTest, BondLinesFollowTheFavouriteRecord) {
  const auto day = base::DateTime(2024, 3, 10, 3, 0, 0);
  // Both values sit exactly at their caps, 5 for the bond and 40 for the level. Both bond lines
  // then lead, sorted by number: BondFull (1), BondTop (2).
  favorite->SetBondsLevel(5);
  favorite->SetLevel(40);
  auto lines = At(day);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{"BondFull", "BondTop", "March"}));
  // The bond cap of the favourite's own curve decides; without a cap row no full-bond line.
  master->MutableAdmiralBondMaxLevel().Items().clear();
  EXPECT_EQ(At(day)[0], "BondTop");
  // A special favourite silences the bond step.
  player->MutableProfile().SetSpecialFavoriteAdmiralId(55);
  EXPECT_EQ(At(day)[0], "March");
  player->MutableProfile().SetSpecialFavoriteAdmiralId(0);  // set, but names no admiral
  EXPECT_EQ(At(day)[0], "BondTop");
  // No favourite record: no bond lines.
  player->MutableProfile().SetFavoriteAdmiralId(1);
  EXPECT_EQ(At(day)[0], "March");
}

TEST_F(HomeVoiceTest, WithoutPlayerData) {
  // Compared with the ordinary day only "Unlocked" drops out: season, id 0 and home lines need no
  // player.
  context.SetUser(nullptr);
  EXPECT_EQ(At(base::DateTime(2024, 3, 10, 3, 0, 0)),
            (std::vector<std::string>{"March", "Anyone", "Anyone", "Home01", "Home02"}));
}

}  // namespace
}  // namespace kavro::api::types::master
