/*
 * Exercises the save manager against files under a scoped data root: records are written through
 * its own calls or planted as raw bytes, then read back through its static state. Story snapshots,
 * battle records, the global record and the numbered slots are each taken through good, damaged
 * and foreign bytes. Write failures are provoked by a folder sitting where a file should go and by
 * a replacement fsync that refuses folders. Because the records are static, the fixture resets
 * them around each test.
 */
#include "framework/save_manager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <fstream>

#include "engine/media/png.h"
#include "engine/platform/file_syscalls.h"
#include "engine/platform/paths.h"
#include "engine/platform/scoped_data_root.h"
#include "framework/asset_test_support.h"
#include "story/save_format.h"

namespace adv::manager {
namespace {

namespace fs = std::filesystem;

class SaveManagerTest : public ::testing::Test, public kavro::testing::ContentFixture {
 protected:
  // The data root member is built before this body runs and destroyed after the destructor's body,
  // so both resets happen while the scoped root is in force.
  SaveManagerTest() { SaveManager::Reset(); }
  ~SaveManagerTest() override { SaveManager::Reset(); }

  // A snapshot with one log entry, which is what gives it a resume point; with no frames the save
  // name falls back to `script`.
  static SaveDataPtr Snapshot(std::string script, std::vector<StackFrame> frames = {}) {
    auto data = std::make_shared<SaveData>();
    data->lflg.Set(1, 2);
    data->SaveDateTime = 12345;
    data->StartLabel = "start";
    data->Scenario = std::make_shared<Scenario>(Scenario{"a", "b", "c", "d"});
    auto item = std::make_shared<LogItem>();
    item->ScriptFileName = std::move(script);
    item->StackFrames = std::move(frames);
    item->Text = "hello";
    data->Log = {item};
    return data;
  }
  static void WriteRaw(const std::string& file, const std::string& bytes) {
    fs::create_directories(SaveManager::SavePath());
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before the next read. Folders below the save folder must exist already.
    std::ofstream(SaveManager::SavePath() / file, std::ios::binary) << bytes;
  }
  bool LogHas(const std::string& text) const {
    for (const auto& line : CrashLog()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  engine::platform::ScopedDataRoot root;
};

TEST_F(SaveManagerTest, InstantSaveRoundTripUnderTheTopLevelScript) {
  // "global" is passed over as the config script and "main" is the next frame, so the file is
  // main.sav; the entry's own "sub" is not used.
  ASSERT_TRUE(SaveManager::SaveInstantSaveData(Snapshot("sub", {{"global", 3}, {"main", 8}})));
  EXPECT_TRUE(SaveManager::ExistInstantSaveData("main"));
  EXPECT_FALSE(SaveManager::ExistInstantSaveData("sub"));
  SaveManager::LoadInstantSaveData("main");
  auto read = SaveManager::InstantSaveData();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->lflg[1], 2);
  EXPECT_EQ(read->SaveDateTime, 12345);
  EXPECT_EQ(read->GetLogItem()->Text, "hello");
  EXPECT_EQ(read->Scenario->Route, "d");
  // Only "global" frames: the entry's own script.
  ASSERT_TRUE(SaveManager::SaveInstantSaveData(Snapshot("story", {{"global", 3}})));
  EXPECT_TRUE(SaveManager::ExistInstantSaveData("story"));
  SaveManager::RemoveInstantSaveData("story");
  EXPECT_FALSE(SaveManager::ExistInstantSaveData("story"));
  SaveManager::RemoveInstantSaveData("");
  SaveManager::RemoveInstantSaveData("story");
}

TEST_F(SaveManagerTest, NullOrEmptySnapshotWritesNothing) {
  EXPECT_FALSE(SaveManager::SaveInstantSaveData(nullptr));
  // The refused null still leaves a record in memory: an empty one, not null.
  ASSERT_TRUE(SaveManager::InstantSaveData());
  EXPECT_TRUE(SaveManager::InstantSaveData()->Log.empty());
  // Without a log entry there is no script to name the file after.
  EXPECT_FALSE(SaveManager::SaveInstantSaveData(std::make_shared<SaveData>()));
  EXPECT_FALSE(fs::exists(SaveManager::SavePath()) && !fs::is_empty(SaveManager::SavePath()));
}

TEST_F(SaveManagerTest, MissingEmptyCorruptAndForeignFilesReadAsAbsent) {
  SaveManager::LoadInstantSaveData("main");
  EXPECT_EQ(SaveManager::InstantSaveData(), nullptr);
  EXPECT_TRUE(fs::is_directory(SaveManager::SavePath()));  // created by the read
  const auto battle = SaveFormat::Write(BattleData{});
  const std::string battleBytes(battle.begin(), battle.end());
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"truncated", battleBytes.substr(0, battleBytes.size() - 3)},
      {"garbage", "not a save file at all"},
      {"foreign kind", std::string()},
  };
  const auto story = SaveFormat::Write(*Snapshot("x"));
  // Filled in here because it needs bytes of another record kind: a story snapshot is foreign to
  // both the battle and the slots file.
  cases[3].bytes.assign(story.begin(), story.end());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRaw("LastBattle.sav", c.bytes);
    EXPECT_FALSE(SaveManager::ExistBattleData("LastBattle"));
    EXPECT_EQ(SaveManager::LoadBattleData("LastBattle"), nullptr);
    // For a story file the snapshot bytes would be valid, so the foreign case uses battle bytes
    // here.
    WriteRaw("main.sav", c.what == std::string("foreign kind") ? battleBytes : c.bytes);
    EXPECT_FALSE(SaveManager::ExistInstantSaveData("main"));
    WriteRaw("SaveDatas.sav", c.bytes);
    EXPECT_TRUE(SaveManager::LoadFile().empty());
  }
}

TEST_F(SaveManagerTest, BattleRecordRoundTripAndFailedWrites) {
  BattleData data;
  data.StageNo = 1001;
  data.battleSystem = std::vector<uint8_t>{9, 8, 7};
  data.Turn = {2};
  ASSERT_TRUE(SaveManager::SaveBattleData(data, "LastBattle"));
  auto read = SaveManager::LoadBattleData("LastBattle");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, data);
  SaveManager::DeleteBattleData("LastBattle");
  EXPECT_FALSE(SaveManager::ExistBattleData("LastBattle"));

  // A write that cannot happen reports false and leaves the old record whole.
  ASSERT_TRUE(SaveManager::SaveBattleData(data, "LastBattle"));
  // A folder holding the target's name makes the write to Blocked.sav fail.
  fs::create_directories(SaveManager::SavePath() / "Blocked.sav");
  EXPECT_FALSE(SaveManager::SaveBattleData(data, "Blocked"));
  EXPECT_TRUE(LogHas("could not be written"));
  // An interrupted earlier writer left a truncated record: it counts as absent.
  const auto bytes = SaveFormat::Write(data);
  WriteRaw("LastBattle.sav", std::string(bytes.begin(), bytes.begin() + 10));
  EXPECT_FALSE(SaveManager::ExistBattleData("LastBattle"));
  EXPECT_TRUE(LogHas("Save file LastBattle.sav is not readable: truncated"));
}

// Replacement for fsync that fails with EIO for folders and reports success for other descriptors
// without flushing them, so a test reaches the folder step with the file step already passed.
int FailFolderFlush(int fd) {
  struct stat st{};
  ::fstat(fd, &st);
  if (!S_ISDIR(st.st_mode)) return 0;
  errno = EIO;
  return -1;
}

TEST_F(SaveManagerTest, ARecordInPlaceButNotYetDurableCountsAsWrittenAndSaysSo) {
  BattleData data;
  data.StageNo = 1001;
  ASSERT_TRUE(SaveManager::SaveBattleData(data, "LastBattle"));
  data.StageNo = 1002;
  // Installed after the first save, when the save folder already exists: the record is replaced
  // before the failing flush, so 1002 is readable and the call still answers true.
  engine::platform::ScopedSyscalls seam({.fsync = &FailFolderFlush});
  EXPECT_TRUE(SaveManager::SaveBattleData(data, "LastBattle"));
  EXPECT_EQ(SaveManager::LoadBattleData("LastBattle")->StageNo, 1002);
  EXPECT_TRUE(LogHas("written but is not yet durable"));
  EXPECT_FALSE(LogHas("could not be written"));
}

// A save folder that cannot be flushed into its parent takes no record: each writer answers
// false and logs it, and none throws into the screen that saves.
TEST_F(SaveManagerTest, EveryWriterAnswersFalseWhenTheSaveFolderCannotBeFlushed) {
  // Nothing was saved before, so the save folder itself has to be created and flushed, and that
  // flush is the one that fails.
  engine::platform::ScopedSyscalls seam({.fsync = &FailFolderFlush});
  BattleData battle;
  SaveSlots slots{{1, Snapshot("main")}};
  // Starts true so that the first check cannot pass on the initial value.
  bool written = true;
  EXPECT_NO_THROW(written = SaveManager::SaveBattleData(battle, "LastBattle"));
  EXPECT_FALSE(written);
  EXPECT_NO_THROW(written = SaveManager::SaveGlobalData());
  EXPECT_FALSE(written);
  EXPECT_NO_THROW(written = SaveManager::SaveInstantSaveData(Snapshot("main")));
  EXPECT_FALSE(written);
  EXPECT_NO_THROW(written = SaveManager::SaveFile(slots, 1));
  EXPECT_FALSE(written);
  EXPECT_TRUE(LogHas("Save file Global.sav could not be written: cannot flush folder"));
}

TEST_F(SaveManagerTest, UnsafeAndReservedNamesTouchNoFile) {
  ASSERT_TRUE(SaveManager::SaveGlobalData());
  // The explicit length 3 keeps the NUL inside the name; without it the string would end at "a",
  // an ordinary name.
  const std::vector<std::string> names = {"", ".", "..", "a/b", "..\\x", std::string("a\0b", 3),
                                         "Global", "SaveDatas", "LastBattle"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(SaveManager::SaveInstantSaveData(Snapshot(name)));
    EXPECT_FALSE(SaveManager::ExistInstantSaveData(name));
    SaveManager::RemoveInstantSaveData(name);
  }
  // "LastBattle" is left out because it is the battle record's own name; "Global" and "SaveDatas"
  // are refused here too.
  for (const std::string name : {"../LastBattle", "Global", "SaveDatas", ""}) {
    EXPECT_FALSE(SaveManager::SaveBattleData(BattleData{}, name));
    SaveManager::DeleteBattleData(name);
  }
  EXPECT_TRUE(fs::exists(SaveManager::SavePath() / "Global.sav"));
  // With memory cleared, the load below has to take the record from Global.sav.
  SaveManager::Reset();
  SaveManager::LoadGlobalData();
  ASSERT_TRUE(SaveManager::GlobalData());
  EXPECT_TRUE(SaveManager::GlobalData()->AlreadyReadDic.has_value());
  EXPECT_TRUE(LogHas("Story save name refused"));
}

TEST_F(SaveManagerTest, GlobalRecordIsAlwaysComplete) {
  // Missing: a record in memory stays.
  SaveManager::IntializeGlobalDataWhenNull();
  SaveManager::GlobalData()->gflg.Set(1, 1);
  SaveManager::LoadGlobalData();
  EXPECT_EQ(SaveManager::GlobalData()->gflg[1], 1);
  auto& g = *SaveManager::GlobalData();
  EXPECT_EQ(g.FavoriteVoiceLists->size(), 10u);
  EXPECT_EQ(g.FavoriteVoiceLists->at(9).size(), 50u);

  // A record saved with unset fields is completed on load.
  GlobalDataItem partial;
  partial.gwrk.Set(4, 4);
  auto bytes = SaveFormat::Write(partial);
  WriteRaw("Global.sav", std::string(bytes.begin(), bytes.end()));
  SaveManager::LoadGlobalData();
  EXPECT_EQ(SaveManager::GlobalData()->gwrk[4], 4);
  EXPECT_TRUE(SaveManager::GlobalData()->AlreadySawMovieList.has_value());
  EXPECT_TRUE(SaveManager::GlobalData()->AppearedCharacterList.has_value());

  // Unreadable or foreign: a fresh record.
  auto battle = SaveFormat::Write(BattleData{});
  for (std::string raw : {std::string("garbage"), std::string(battle.begin(), battle.end())}) {
    WriteRaw("Global.sav", raw);
    SaveManager::LoadGlobalData();
    ASSERT_TRUE(SaveManager::GlobalData());
    // The record in memory still held gwrk[4] = 4 from the load above; a count of 0 shows that an
    // unreadable file replaces it, unlike a missing file, which leaves it alone.
    EXPECT_EQ(SaveManager::GlobalData()->gwrk.Count(), 0u);
    EXPECT_TRUE(SaveManager::GlobalData()->AlreadyReadDic.has_value());
  }
}

TEST_F(SaveManagerTest, SlotsWithThumbnails) {
  auto shot = [](uint8_t shade) {
    auto texture = std::make_shared<engine::media::Texture2D>(4, 2);
    texture->Fill({shade, shade, shade, 255});
    return std::make_shared<TextureScreenShot>(texture);
  };
  SaveSlots slots;
  slots[0] = Snapshot("a");
  slots[0]->ScreenShot = shot(10);
  slots[3] = Snapshot("b");
  slots[3]->ScreenShot = shot(20);
  slots[5] = Snapshot("c");  // no screenshot: no file
  // The number picks whose thumbnail is written: 3 writes thumbnail3.png only, -1 writes one for
  // each slot that has a screenshot.
  ASSERT_TRUE(SaveManager::SaveFile(slots, 3));
  EXPECT_FALSE(fs::exists(SaveManager::SavePath() / "thumbnail0.png"));
  EXPECT_TRUE(fs::exists(SaveManager::SavePath() / "thumbnail3.png"));
  ASSERT_TRUE(SaveManager::SaveFile(slots, -1));
  EXPECT_TRUE(fs::exists(SaveManager::SavePath() / "thumbnail0.png"));
  EXPECT_FALSE(fs::exists(SaveManager::SavePath() / "thumbnail5.png"));

  // A thumbnail whose header lies about its size leaves the slot without a screenshot.
  auto png = engine::media::EncodePng(*std::make_shared<engine::media::Texture2D>(2, 2));
  // Byte 16 is the top byte of the PNG header's big-endian width, after the 8-byte signature and
  // the chunk's 4-byte length and 4-byte type: 2 becomes 0x7F000002, or 2130706434 pixels.
  png[16] = 0x7F;
  WriteRaw("thumbnail0.png", std::string(png.begin(), png.end()));
  auto read = SaveManager::LoadFile();
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0]->ScreenShot, nullptr);
  auto three = std::dynamic_pointer_cast<TextureScreenShot>(read[3]->ScreenShot);
  ASSERT_TRUE(three);
  EXPECT_EQ(three->texture->width(), 4);
  EXPECT_EQ(read[5]->ScreenShot, nullptr);
  EXPECT_EQ(read[5]->GetLogItem()->ScriptFileName, "c");
}

TEST_F(SaveManagerTest, DeleteAllRemovesReadOnlyFilesAndNestedFolders) {
  fs::create_directories(SaveManager::SavePath() / "a" / "b");
  WriteRaw("a/b/x.sav", "x");
  // Replaces the whole mode with owner read, so the delete meets a file that has no write
  // permission.
  fs::permissions(SaveManager::SavePath() / "a" / "b" / "x.sav", fs::perms::owner_read);
  SaveManager::DeleteAll();
  EXPECT_FALSE(fs::exists(SaveManager::SavePath()));
  SaveManager::DeleteAll();  // nothing left: nothing happens
}

}  // namespace
}  // namespace adv::manager
