/*
 * Checks how answers from the game server are merged into the one store that GrpcUtil::RpcResult()
 * and DataManager read from. MergeTest opens a devserver session, turns message text into an
 * answer with Scripted or requests fixture data with Answers, passes the results to MergeAll and
 * then inspects the store. The tests cover the first answer, keyed lists, the config map, the
 * replies to actions, plain values and the master tables. Many checks compare pointers rather than
 * contents, because a container held from before a merge must keep its old rows.
 */
#include "api/grpc_util.h"

#include <gtest/gtest.h>

#include "api/testing/devserver_session.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api {
namespace {

using testing::DevServerTest;

// The order matters at the front: the answer to the first name becomes the store and the others
// are merged into it. Adding or removing a name also changes the count of 17 asserted in the sync
// test.
const std::vector<std::string> kUserSync = {
    "GetBackup",   "GetUserAdmirals", "GetUserBattlearks", "GetUserConfig", "GetUserDecks",
    "GetUserFriend", "GetUserInventory", "GetUserMission", "GetUserProfile", "GetUserShipbuildingProgress",
    "GetUserShop", "GetUserStage", "GetUserStageCount", "GetUserTarot", "GetUserUnlock",
    "GetUserUser", "GetUserVoice"};

// Needs rows that have an Id(); voices and docks are checked by other keys and collected in their
// own test. The order of the container is kept, so comparing the result checks the places of the
// rows as well as which rows are there.
template <class C>
std::vector<int64_t> Ids(const C& container) {
  std::vector<int64_t> ids;
  for (const auto& row : container.Items()) ids.push_back(row->Id());
  return ids;
}

// Answers merged into the store are taken from the devserver, which encodes them with its own
// codec from the text given here.
class MergeTest : public DevServerTest {
 protected:
  void SetUp() override {
    DevServerTest::SetUp();
    OpenSession();
  }
  // ActionGetUserMission is only the carrier here: the text may fill any part of the result, not
  // just missions. An empty batch gives null instead of reading answers[0] out of range.
  std::shared_ptr<types::RpcResult> Scripted(const std::string& text) {
    server->Answer("ActionGetUserMission", text);
    auto answers = Answers({"ActionGetUserMission"});
    return answers.empty() ? nullptr : answers[0];
  }
  void Merge(const std::string& text) { MergeAll({Scripted(text)}); }
  // Each character is one id, so only the ids 0 to 9 can be written: "12" gives records 1 and 2,
  // both at level 1. The text has no deleted list, so it is no delta and replaces any admirals
  // already held.
  void Hold(const std::string& admiralIds) {
    std::string text = "user { admirals {";
    for (char c : admiralIds) text += std::string(" items { id: ") + c + " level: 1 }";
    Merge(text + " } }");
  }
  std::vector<int64_t> HeldAdmirals() { return Ids(*DataManager::User()->Admirals()); }
};

TEST_F(MergeTest, FirstAnswerBecomesTheStoreAndSyncFillsEverySection) {
  auto answers = Answers(kUserSync);
  ASSERT_EQ(answers.size(), 17u);
  // Fetching the answers leaves the store alone; it is filled by MergeAll.
  EXPECT_FALSE(DataManager::User());
  MergeAll(answers);
  EXPECT_EQ(GrpcUtil::RpcResult(), answers[0]);  // the answer object itself
  auto user = DataManager::User();
  ASSERT_TRUE(user);
  // The later answers are merged into the user part of the first one, so this pointer survives the
  // whole sync.
  EXPECT_EQ(user, answers[0]->User());
  EXPECT_EQ(HeldAdmirals(), (std::vector<int64_t>{11, 12, 13}));
  ASSERT_TRUE(user->Profile() && user->Decks() && user->Config() && user->Inventory() && user->Voice());
  EXPECT_EQ(user->Profile()->Name(), "提督");
  EXPECT_EQ(*user->Config()->Items().get("System_Tutorial_Main"), "200");
  // Sections the fixture lacks still arrive, complete and empty.
  ASSERT_TRUE(user->Friends());
  EXPECT_TRUE(user->Friends()->Items().empty());
  // The user sync brings no master data; that comes from a file of its own, as the master test
  // below shows.
  EXPECT_FALSE(DataManager::Master());
  EXPECT_EQ(GrpcUtil::RpcResult()->StructVersion(), 3072);
}

// The presence of a deleted list, even an empty one, makes an incoming container a delta. Without
// it the incoming rows replace the held ones, so a container with neither rows nor a deleted list
// empties the store's list.
TEST_F(MergeTest, KeyedListDeltas) {
  struct Case {
    const char* name;
    const char* held;
    const char* answer;  // the admirals container of the answer
    std::vector<int64_t> after;
  };
  // In the first case, deleting 1 and 3 frees places 0 and 2. Record 4 takes place 2, the last one
  // freed, record 2 is replaced in place 1, and record 5 takes place 0, which gives 5, 2, 4. In
  // the fifth case, 2 is deleted and sent again, so it returns to the place it has just freed.
  // Deleting the unknown 9 frees nothing, and record 3 goes to the end.
  const Case cases[] = {
      {"freed places are reused, latest first", "123", "items { id: 4 } items { id: 2 } items { id: 5 } deleted { items: 1 items: 3 }", {5, 2, 4}},
      {"no deleted: replaced whole", "123", "items { id: 7 }", {7}},
      {"no records and no deleted: emptied", "123", "", {}},
      {"empty deleted and no records: unchanged", "123", "deleted { }", {1, 2, 3}},
      {"deleted and incoming: present, in its freed place", "123", "items { id: 2 } deleted { items: 2 }", {1, 2, 3}},
      {"unknown deleted key ignored", "12", "deleted { items: 9 } items { id: 3 }", {1, 2, 3}},
      {"duplicate held keys collapse", "121", "deleted { }", {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the store, so that no case starts from what the one before it left.
    GrpcUtil::ResetForTests();
    Hold(c.held);
    Merge(std::string("user { admirals { ") + c.answer + " } }");
    EXPECT_EQ(HeldAdmirals(), c.after);
    EXPECT_FALSE(DataManager::User()->Admirals()->Deleted() && std::string(c.held) != "" &&
                 std::string(c.answer).find("deleted") != std::string::npos)
        << "a merged delta keeps no deleted list";
  }
}

TEST_F(MergeTest, ReplacedRecordsAreNewObjectsAndReadersKeepTheOld) {
  Hold("123");
  auto held = DataManager::User()->Admirals();
  // Record pointers are taken before the merge, so that the checks after it can tell a kept object
  // from a new one with equal values.
  auto two = held->Items()[1];
  auto three = held->Items()[2];
  // The empty deleted list is needed: without it the container would be replaced whole by record 2
  // alone, and the read of Items()[2] below would run past the end.
  Merge("user { admirals { items { id: 2 level: 9 } deleted { } } }");
  auto now = DataManager::User()->Admirals();
  EXPECT_NE(now, held);             // a new container
  EXPECT_EQ(now->Items()[2], three);  // untouched records are the same objects
  EXPECT_EQ(now->Items()[1]->Level(), 9);
  EXPECT_EQ(two->Level(), 1);       // the old record keeps its values
  EXPECT_EQ(held->Items().size(), 3u);
}

TEST_F(MergeTest, DeltaWithNothingHeldIsTakenAsItCame) {
  // Creates the user part first, so that only the decks are absent when the next answer arrives.
  Merge("user { profile { level: 3 } }");
  Merge("user { decks { items { id: 1 deck_no: 2 } deleted { items: 5 } } }");
  auto decks = DataManager::User()->Decks();
  // With no held decks to delete from, the container was stored as it came, and its deleted list
  // with the 5 is still on it.
  ASSERT_TRUE(decks && decks->Deleted());
  EXPECT_EQ(decks->Deleted()->Items(), std::vector<int64_t>{5});
  // This delta meets held decks and is really merged: record 2 lands after record 1, and the
  // deleted list left by the earlier answer is gone too.
  Merge("user { decks { items { id: 2 deck_no: 1 } deleted { } } }");
  decks = DataManager::User()->Decks();
  EXPECT_FALSE(decks->Deleted());
  EXPECT_EQ(Ids(*decks), (std::vector<int64_t>{1, 2}));
}

TEST_F(MergeTest, OtherContainersMergeByTheirOwnKeys) {
  Merge(R"(user {
    voice { items { admiral_id: 1 } items { admiral_id: 2 } }
    shipbuilding_progresses { items { ship_no: 1 } items { ship_no: 2 } }
    stage { items { id: 10 stage_id: 101 } items { id: 11 stage_id: 102 } } })");
  // Voices go by admiral_id: deleting 1 frees place 0 and 3 takes it, giving 3, 2. Docks go by
  // ship_no: 2 is already held, so its row is replaced in place and the list stays at two rows.
  Merge(R"(user {
    voice { items { admiral_id: 3 } deleted { items: 1 } }
    shipbuilding_progresses { items { ship_no: 2 build_time: 5 } deleted { } }
    stage { items { id: 12 stage_id: 101 } deleted { items: 10 } } })");
  auto user = DataManager::User();
  std::vector<int32_t> voices, docks, stages;
  for (const auto& v : user->Voice()->Items()) voices.push_back(v->AdmiralId());
  for (const auto& d : user->ShipbuildingProgresses()->Items()) docks.push_back(d->ShipNo());
  for (const auto& s : user->Stage()->Items()) stages.push_back(static_cast<int32_t>(s->Id()));
  EXPECT_EQ(voices, (std::vector<int32_t>{3, 2}));
  EXPECT_EQ(docks, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(user->ShipbuildingProgresses()->Items().size(), 2u);
  EXPECT_EQ(stages, (std::vector<int32_t>{12, 11}));  // merged by id, not by stage id
}

TEST_F(MergeTest, ConfigMap) {
  // The devserver writes map entries in key order, so keys are chosen in the order wanted.
  Merge(R"(user { Config { items { key: "a" value: "1" } items { key: "b" value: "2" } items { key: "c" value: "3" } } })");
  auto held = DataManager::User()->Config();
  // Entry c gets a new value, b is removed and d is new. The expected order is a, c, d: the new
  // entry follows c and does not take the place of the removed b, as a new record in a keyed list
  // would.
  Merge(R"(user { Config { items { key: "c" value: "9" } items { key: "d" value: "4" } deleted { items: "b" } } })");
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& [k, v] : DataManager::User()->Config()->Items()) entries.emplace_back(k, v);
  EXPECT_EQ(entries, (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"c", "9"}, {"d", "4"}}));
  EXPECT_EQ(held->Items().size(), 3u);  // a new container; the held one is untouched
  EXPECT_FALSE(DataManager::User()->Config()->Deleted());

  // Without a deleted list the map is replaced whole, so a, which is not named here, goes and two
  // entries remain.
  Merge(R"(user { Config { items { key: "c" value: "9" } items { key: "d" value: "4" } } })");
  EXPECT_EQ(DataManager::User()->Config()->Items().size(), 2u);
}

TEST_F(MergeTest, RepliesToTheLatestActions) {
  // Sets one message and two enums, because they differ when a later user_api_response leaves them
  // out: an absent message keeps the held one, while an absent enum reads as 0 and is written as
  // such.
  Merge(R"(user { user_api_response { gacha { } admiral_power_up_response: STRENGTHE_PROBABILITY_TYPE_GREAT
                                      friend_api_status: FRIEND_API_STATUS_SUCCESS } })");
  auto reply = DataManager::User()->UserApiResponse();
  auto gacha = reply->Gacha();
  ASSERT_TRUE(gacha);
  // No user_api_response at all: both kept.
  Merge("user { profile { level: 2 } }");
  EXPECT_NE(static_cast<int>(DataManager::User()->UserApiResponse()->AdmiralPowerUpResponse()), 0);
  // A user_api_response without them: the message kept, the enums back to 0.
  Merge("user { user_api_response { battle_status { } } }");
  reply = DataManager::User()->UserApiResponse();
  // The same object as before, not a copy with equal contents.
  EXPECT_EQ(reply->Gacha(), gacha);
  EXPECT_TRUE(reply->BattleStatus());
  EXPECT_EQ(static_cast<int>(reply->AdmiralPowerUpResponse()), 0);
  EXPECT_EQ(static_cast<int>(reply->FriendApiStatus()), 0);
  // Supports are taken whole, their deleted list not applied.
  Merge("user { user_api_response { supports { items { friend_code: 1 } } } }");
  Merge("user { user_api_response { supports { items { friend_code: 2 } deleted { items: 1 } } } }");
  reply = DataManager::User()->UserApiResponse();
  ASSERT_EQ(reply->Supports()->Items().size(), 1u);
  EXPECT_EQ(reply->Supports()->Items()[0]->FriendCode(), 2);
  // A merged list would have lost its deleted list, so its presence shows that this container was
  // taken unmerged. Friend 1 went because the list was replaced, not because it was named as
  // deleted.
  EXPECT_TRUE(reply->Supports()->Deleted());
}

TEST_F(MergeTest, VersionsAndFlagsAreCopiedFromEveryAnswer) {
  Hold("12");
  auto user = DataManager::User();
  server->Answer("ActionGetUserMission", "is_maintenance: true master_version: 5");
  server->Answer("ActionGetUserMission", "master_version: 6", /*raw=*/true);
  // The two scripted answers are used in the order they were given, so the raw one is merged last.
  // It names only master_version, and its unset flag still overwrites the true of the first
  // answer, because plain values are copied whether set or not.
  MergeAll(Answers({"ActionGetUserMission", "ActionGetUserMission"}));
  EXPECT_EQ(DataManager::User(), user);  // an answer without user leaves it
  EXPECT_FALSE(GrpcUtil::RpcResult()->IsMaintenance());
  EXPECT_EQ(GrpcUtil::RpcResult()->MasterVersion(), 6);
  EXPECT_EQ(GrpcUtil::RpcResult()->StructVersion(), 0);  // unset: written as 0

  // A changed struct version from the server is merged like any other value; the batch call
  // decides whether to merge at all.
  server->Fault({{"kind", "struct_version"}, {"value", 3073}, {"index", 0}});
  MergeAll(Answers({"GetUserProfile"}));
  EXPECT_EQ(GrpcUtil::RpcResult()->StructVersion(), 3073);
}

// Merge returns true, and writes nothing, when both parts are there, which leaves their members
// still to be merged. With nothing held it writes the incoming part and returns false; with
// nothing incoming it returns false and writes nothing, so held data stays.
TEST_F(MergeTest, GateOnAbsentParts) {
  using Writer = GrpcUtil::Writer<types::user::All>;
  std::shared_ptr<types::user::All> written;
  Writer writer = [&](std::shared_ptr<types::user::All> u) { written = std::move(u); };
  auto some = std::make_shared<types::user::All>();
  EXPECT_FALSE(GrpcUtil::Merge<types::user::All>(nullptr, some, writer));
  EXPECT_EQ(written, some);
  // Cleared because the pointer from the first call would otherwise look like a write made by the
  // next one.
  written = nullptr;
  EXPECT_FALSE(GrpcUtil::Merge<types::user::All>(some, nullptr, writer));
  EXPECT_FALSE(written);
  EXPECT_TRUE(GrpcUtil::Merge(some, std::make_shared<types::user::All>(), writer));
  EXPECT_FALSE(written);
}

TEST_F(MergeTest, MasterFileIsTakenWholeThenReplacedTableByTable) {
  // Any answer would do: it creates the store, and without one there would be no object to set the
  // master data on.
  Merge("user { profile { level: 1 } }");
  engine::platform::HttpRequest get;
  get.url = DataManager::StorageUrl("master/" + DataManager::MasterUrl() + "/1/data");
  auto response = engine::platform::HttpClient::SendBlocking(get);
  ASSERT_EQ(response.status, 200);
  auto file = types::master::All::Parse(response.body);
  auto store = GrpcUtil::RpcResult();
  auto writeMaster = [&](std::shared_ptr<types::master::All> m) { store->SetMaster(std::move(m)); };
  // No master data is held yet, so the parsed file itself becomes the root.
  GrpcUtil::Update(store->Master(), writeMaster, file);
  ASSERT_EQ(DataManager::Master(), file);
  // Taken before the second Update, because file is by now the live root and its tables change
  // with it.
  auto oldStages = file->Stages();
  auto oldAdmirals = file->Admirals();
  ASSERT_TRUE(oldStages && oldAdmirals && !oldStages->Items().empty());

  // An update that carries one table, the stages, with a single row 9001. Its admirals are absent,
  // so the held admirals table must stay as it is.
  auto next = std::make_shared<types::master::All>();
  next->MutableStages().Items().push_back(std::make_shared<types::master::Stage>());
  next->Stages()->Items()[0]->SetId(9001);
  GrpcUtil::Update(store->Master(), writeMaster, next);
  EXPECT_EQ(DataManager::Master(), file);  // the root stays, its tables are replaced
  EXPECT_EQ(file->Stages(), next->Stages());
  EXPECT_EQ(file->Admirals(), oldAdmirals);
  EXPECT_GT(oldStages->Items().size(), 0u);  // a held old table keeps its rows
  EXPECT_NE(oldStages->Items()[0]->Id(), 9001);

  // Unknown versions are not there.
  get.url = DataManager::StorageUrl("master/" + DataManager::MasterUrl() + "/2/data");
  auto missing = engine::platform::HttpClient::SendBlocking(get);
  EXPECT_EQ(missing.status, 404);
}

}  // namespace
}  // namespace kavro::api
