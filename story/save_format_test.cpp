/*
 * Writes sample records with SaveFormat, reads them back and compares the two. The same sample
 * bytes are then cut short, extended or patched at fixed offsets, and the reader must refuse them
 * with the expected error text. The last test reads seed files from the source tree and picks the
 * reader by the kind in each header.
 */
#include "story/save_format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace adv::manager {
namespace {

// The first log entry differs from the defaults in nearly all its fields, so a dropped or swapped
// field breaks the comparison. ScreenShot stays null because it is never serialised.
SaveData SampleStory() {
  SaveData data;
  data.SaveDateTime = 638000000000000000;
  data.lflg.Set(3, 1);
  // A negative index with the largest int32_t value covers the sign and the full width of a bank
  // entry.
  data.lwrk.Set(-5, 2147483647);
  auto item = std::make_shared<LogItem>();
  item->CharaName = "ミナ";
  item->Text = "こんにちは";
  item->ScriptFileName = "story01";
  item->LineNumber = 12;
  item->StartLineNumber = 4;
  item->VoiceFileName = {"v01", "v02"};
  item->StackFrames = {{"global", 9}, {"story00", 30}};
  // Filled by position: FileName, IsPause, IsLoop, FadeInTime, StartPos, volumeRatio, Tag. 0.8 has
  // no exact binary form, so equality holds only if the float's bits survive.
  item->BGMState = {"bgm01", true, true, 0.5f, 1.25f, 0.8f, "ADV"};
  item->streamSEState = {"rain", false};
  item->ItemHeight = 88.5f;
  item->ChoiceSelect = "A";
  item->ChoiceAnswer = "Go";
  item->Choices = {1, 0};
  item->MessageMode = 2;
  data.Log = {item, std::make_shared<LogItem>()};
  data.StartLabel = "start";
  data.Scenario = std::make_shared<Scenario>(Scenario{"n", "t", "s", "r"});
  return data;
}

// SaveData has no operator==, and its Log and Scenario are pointers that would compare by address,
// so the pointed-to values are compared here.
void ExpectSameStory(const SaveData& a, const SaveData& b) {
  EXPECT_EQ(a.SaveDateTime, b.SaveDateTime);
  EXPECT_EQ(a.lflg, b.lflg);
  EXPECT_EQ(a.lwrk, b.lwrk);
  // Stops this helper on a length mismatch, before the loop could index past the end of b.Log.
  ASSERT_EQ(a.Log.size(), b.Log.size());
  for (size_t i = 0; i < a.Log.size(); ++i) EXPECT_EQ(*a.Log[i], *b.Log[i]);
  EXPECT_EQ(a.StartLabel, b.StartLabel);
  // From here on both scenarios are set or both are null, so testing one is enough.
  ASSERT_EQ(a.Scenario != nullptr, b.Scenario != nullptr);
  if (a.Scenario) {
    EXPECT_EQ(*a.Scenario, *b.Scenario);
  }
}

TEST(SaveFormatTest, RecordsRoundTrip) {
  SaveData story = SampleStory();
  auto read = SaveFormat::ReadStory(SaveFormat::Write(story));
  ASSERT_TRUE(read);
  ExpectSameStory(story, *read);

  // Keys 0 and 7 leave a gap, so the slot numbers themselves must be stored. Slot 7 holds a
  // default story with no scenario.
  SaveSlots slots{{0, std::make_shared<SaveData>(story)}, {7, std::make_shared<SaveData>()}};
  auto readSlots = SaveFormat::ReadSlots(SaveFormat::Write(slots));
  ASSERT_TRUE(readSlots);
  ASSERT_EQ(readSlots->size(), 2u);
  ExpectSameStory(*slots[0], *readSlots->at(0));
  EXPECT_EQ(readSlots->at(7)->Scenario, nullptr);

  GlobalDataItem global;
  global.gflg.Set(10, 1);
  global.gwrk.Set(1, 4);
  global.AlreadyReadDic = std::map<std::string, std::vector<int32_t>>{{"story01", {3, 5}}};
  global.AlreadySawCGList = std::vector<std::string>{"room01"};
  global.AppearedCharacterList = std::map<int32_t, bool>{{2, true}};
  global.FavoriteVoiceLists = std::vector<std::vector<LogItemPtr>>{{std::make_shared<LogItem>()}};
  auto readGlobal = SaveFormat::ReadGlobal(SaveFormat::Write(global));
  ASSERT_TRUE(readGlobal);
  EXPECT_EQ(readGlobal->gflg, global.gflg);
  EXPECT_EQ(readGlobal->gwrk, global.gwrk);
  EXPECT_EQ(readGlobal->AlreadyReadDic, global.AlreadyReadDic);
  EXPECT_EQ(readGlobal->AlreadySawCGList, global.AlreadySawCGList);
  // Left unset above: it must come back unset, not as an empty list.
  EXPECT_FALSE(readGlobal->AlreadyReadSceneList.has_value());
  EXPECT_EQ(readGlobal->AppearedCharacterList, global.AppearedCharacterList);
  ASSERT_TRUE(readGlobal->FavoriteVoiceLists);
  // Only the size is compared, since the entry read back is a new object behind another pointer.
  EXPECT_EQ(readGlobal->FavoriteVoiceLists->at(0).size(), 1u);

  BattleData battle;
  battle.battleSystem = std::vector<uint8_t>{1, 2, 3};
  battle.StoryType = StageStoryType::BattleOnly;
  // Too large for 32 bits and negative, so a narrowed or unsigned field would show.
  battle.SupportUserFriendCode = -9000000000;
  battle.Continue = true;
  battle.Turn = {3, 4};
  auto readBattle = SaveFormat::ReadBattle(SaveFormat::Write(battle));
  ASSERT_TRUE(readBattle);
  EXPECT_EQ(*readBattle, battle);
}

TEST(SaveFormatTest, DamagedOrForeignBytesReadAsNoRecord) {
  const auto story = SaveFormat::Write(SampleStory());
  const auto battle = SaveFormat::Write(BattleData{});
  std::string error;
  // Every truncation fails, never reads out of bounds.
  for (size_t n = 0; n < story.size(); ++n) {
    EXPECT_EQ(SaveFormat::ReadStory(std::span(story.data(), n)), nullptr) << n;
  }
  // The smallest entries are counted exactly: a log of one empty entry reads back.
  SaveData oneEmpty;
  oneEmpty.Log = {std::make_shared<LogItem>()};
  EXPECT_NE(SaveFormat::ReadStory(SaveFormat::Write(oneEmpty)), nullptr);

  auto trailing = story;
  trailing.push_back(0);
  EXPECT_EQ(SaveFormat::ReadStory(trailing, &error), nullptr);
  EXPECT_EQ(error, "trailing bytes");
  // The battle header is valid in itself, so the refusal comes from the kind alone and KindOf
  // still names it.
  EXPECT_EQ(SaveFormat::ReadStory(battle, &error), nullptr);
  EXPECT_EQ(error, "another kind of record");
  EXPECT_EQ(SaveFormat::KindOf(battle), SaveKind::Battle);

  auto hugeCount = story;
  // The lflg count right after the header and the time: claims far more entries than bytes.
  hugeCount[7 + 8] = 0xFF;
  hugeCount[7 + 8 + 3] = 0x7F;
  EXPECT_EQ(SaveFormat::ReadStory(hugeCount, &error), nullptr);
  EXPECT_EQ(error, "count out of bounds");

  auto badVersion = battle;
  // Byte 4 is the low byte of the version, right after the magic.
  badVersion[4] = 9;
  EXPECT_EQ(SaveFormat::ReadBattle(badVersion, &error), nullptr);
  EXPECT_EQ(error, "unknown format version");

  auto badFlag = battle;
  // Byte 7 opens the body, where a battle record has a flag; 2 is neither false nor true.
  badFlag[7] = 2;
  EXPECT_EQ(SaveFormat::ReadBattle(badFlag, &error), nullptr);
  EXPECT_EQ(error, "bad flag");
}

// The fuzz seeds are valid records of each kind.
TEST(SaveFormatTest, SeedFilesAreValidRecords) {
  const char* root = std::getenv("KAVRO_SOURCE_DIR");
  const auto dir = std::filesystem::path(root ? root : ".") / "story" / "testdata" / "save_format";
  int read = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    std::string error;
    // SaveKind{} is 0, which no enumerator uses, so a bad header lands in the default branch.
    switch (SaveFormat::KindOf(bytes).value_or(SaveKind{})) {
      case SaveKind::Global: EXPECT_NE(SaveFormat::ReadGlobal(bytes, &error), nullptr) << error; break;
      case SaveKind::Story: EXPECT_NE(SaveFormat::ReadStory(bytes, &error), nullptr) << error; break;
      case SaveKind::Slots: EXPECT_TRUE(SaveFormat::ReadSlots(bytes, &error).has_value()) << error; break;
      case SaveKind::Battle: EXPECT_NE(SaveFormat::ReadBattle(bytes, &error), nullptr) << error; break;
      default: ADD_FAILURE() << "no save header";
    }
    ++read;
  }
  // Without a lower bound an empty folder would pass.
  EXPECT_GE(read, 6);
}

}  // namespace
}  // namespace adv::manager
