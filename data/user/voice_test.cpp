/*
 * Exercises voice records against one master admiral with four lines. The fixture rebuilds the
 * admiral for each test and puts it in the master behind the data context; the tests then go from
 * records to lines, and from a text or a file path back to a record. The case tables list an
 * expected null for input that must not match.
 */
#include <gtest/gtest.h>

#include "data/data_context.h"
#include "data/master/master_test_fixture.h"
#include "data/user/user_test_fixture.h"

namespace kavro::api::types::user {
namespace {

using namespace testing;
using VT = AdmiralVoiceType;

std::shared_ptr<VoiceRecord> Record(VT type, int32_t no) { return MakeVoiceRecord(type, no); }

// Members are built in declaration order and the context takes master, so master has to stay above
// it.
struct VoiceFixture : ::testing::Test {
  std::shared_ptr<m::All> master = MasterWithTables();
  data::ScopedDataContext context{master};
  std::shared_ptr<m::Admiral> admiral = FlatAdmiral(12);

  void SetUp() override {
    admiral->SetVoiceAddress("Voice/12/");
    auto line = [&](VT type, int32_t no, std::string file, std::string text, bool visible) {
      auto v = m::testing::MakeVoice(type, no, std::move(file));
      v->SetText(std::move(text));
      v->SetVisible(visible ? m::Visibility::Visible : m::Visibility::Invisible);
      admiral->VoiceNormal().push_back(v);
    };
    line(VT::Home, 1, "Home01", "おはよう、提督。", true);
    // Invisible and broken over two lines: it must match by text and yet be left out of the
    // unlocked lines.
    line(VT::Home, 2, "Home02", "今日も\r\n頑張ろう", false);
    line(VT::Battle, 1, "Start01", "出撃！", true);
    // The file name itself holds a folder, so path matching may cut just the first one.
    line(VT::Battle, 2, "Armament/Start02", "兵装、展開！", true);
    master->Admirals()->Items().push_back(admiral);
  }
};

TEST_F(VoiceFixture, UnlockedLinesMatchVisibleMasterRows) {
  Voice voice;
  voice.SetAdmiralId(12);
  EXPECT_EQ(voice.GetKey(), 12);
  EXPECT_EQ(voice.MasterAdmiral(), admiral);
  voice.Normal() = {Record(VT::Home, 1), Record(VT::Home, 2), Record(VT::Battle, 2), Record(VT::Gacha, 9)};
  auto lines = voice.GetNormalAdmiralVoices();
  ASSERT_EQ(lines.size(), 2u);  // the invisible line and the unknown record are left out
  EXPECT_EQ(lines[0]->FileName(), "Home01");
  EXPECT_EQ(lines[1]->FileName(), "Armament/Start02");
  // The row at index 1 is the invisible Home 2, yet its record is found: Contains does not look at
  // visibility.
  EXPECT_TRUE(voice.Contains(*admiral->VoiceNormal()[1]));
  EXPECT_FALSE(voice.Contains(*admiral->VoiceNormal()[2]));
  voice.SetAdmiralId(404);
  EXPECT_EQ(voice.MasterAdmiral(), nullptr);
  EXPECT_TRUE(voice.GetNormalAdmiralVoices().empty());
  EXPECT_EQ(Voice::AdmiralIdsOfShipyardScene[1], 2);
  EXPECT_EQ(Voice::AdmiralIdsOfAdmiralRoomScene[0], 3);
}

TEST_F(VoiceFixture, RecordsOfLinesJustHeard) {
  auto gacha = VoiceRecord::CreateGachaRecord();
  EXPECT_TRUE(gacha->Equals(*Record(VT::Gacha, 1)));
  // The first record is still held, so a different pointer proves a new object.
  EXPECT_NE(VoiceRecord::CreateGachaRecord(), gacha);
  EXPECT_EQ(VoiceRecord::ReplaceVoiceText("a\r\nb\nc\r"), "abc");
  EXPECT_EQ(VoiceRecord::ReplaceVoiceText("plain"), "plain");

  struct Text {
    int32_t admiral;
    const char* text;
    std::shared_ptr<VoiceRecord> record;
  } texts[] = {
      {12, "おはよう、\n提督。", Record(VT::Home, 1)},  // wrapped on screen, one line in the master
      {12, "今日も頑張ろう", Record(VT::Home, 2)},
      {12, "さようなら", nullptr},
      {99, "おはよう、提督。", nullptr},
  };
  for (const auto& t : texts) {
    auto r = VoiceRecord::CreateRecordFromVoiceText(t.admiral, t.text);
    // Both must be null or neither, so the comparison below has two records to work on.
    ASSERT_EQ(r == nullptr, t.record == nullptr) << t.text;
    if (r) {
      EXPECT_TRUE(r->Equals(*t.record)) << t.text;
    }
  }

  struct File {
    const char* path;
    std::shared_ptr<VoiceRecord> record;
  } files[] = {
      {"Voice/12/Battle/Start01.wav", Record(VT::Battle, 1)},
      {"Voice/12/Battle/Armament/Start02.wav", Record(VT::Battle, 2)},
      {"Voice/12/Start01.wav", Record(VT::Battle, 1)},  // no "/" left: the whole name
      {"Voice/12/Battle/Start09.wav", nullptr},
  };
  for (const auto& f : files) {
    auto r = VoiceRecord::CreateRecordFromFilePath(12, f.path);
    ASSERT_EQ(r == nullptr, f.record == nullptr) << f.path;
    if (r) {
      EXPECT_TRUE(r->Equals(*f.record)) << f.path;
    }
  }
  EXPECT_EQ(VoiceRecord::CreateRecordFromFilePath(99, "Voice/12/Battle/Start01.wav"), nullptr);
  admiral->SetVoiceAddress("");  // an empty address removes nothing
  // The path still starts with Battle/, which the cut at the slash removes, leaving Start01.
  EXPECT_TRUE(VoiceRecord::CreateRecordFromFilePath(12, "Battle/Start01.wav")->Equals(*Record(VT::Battle, 1)));
}

}  // namespace
}  // namespace kavro::api::types::user
