// The voice-unlock queue over a preference map and a scripted batch.
#include <gtest/gtest.h>

#include <cerrno>
#include <map>

#include "base/log.h"
#include "data/data_context.h"
#include "data/user/admiral_voice_unlock_manager.h"
#include "data/user/user_test_fixture.h"
#include "engine/loop/main_loop.h"
#include "engine/platform/file_syscalls.h"
#include "engine/platform/full_disk_test_support.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/scoped_data_root.h"
#include "engine/task/task.h"

namespace kavro::api::types::user {
namespace {

using namespace testing;
using Manager = AdmiralVoiceUnlockManager;
using VT = AdmiralVoiceType;

// Shortens the shared helper's name, since nearly every reservation in these tests builds its
// record inline.
std::shared_ptr<VoiceRecord> Record(VT type, int32_t no) { return MakeVoiceRecord(type, no); }

// The records of one request, as (type, no) pairs.
std::vector<std::pair<int, int>> Lines(const Voice& v) {
  // The type is cast to its number, so a line reads as in the stored JSON: Home 5 becomes {2, 5}
  // and Gacha 1 becomes {3, 1}. The order of the records is kept, so a comparison checks queue
  // order too.
  std::vector<std::pair<int, int>> out;
  for (const auto& r : v.Normal()) out.emplace_back(static_cast<int>(r->Type()), r->No());
  return out;
}

// The order of the members matters: context is built from master and user, and scopedSources from
// the address of sources. Destruction runs backwards, so the installed pointer is withdrawn before
// the object it points at goes away.
struct VoiceQueueFixture : ::testing::Test {
  std::shared_ptr<m::All> master = MasterWithTables();
  std::shared_ptr<All> user = UserWithLists();
  data::ScopedDataContext context{master, user};
  std::map<std::string, std::string> preferences;
  int writes = 0;
  // Each send: the requests the batch carried, then the answer it gets.
  std::vector<std::vector<std::shared_ptr<Voice>>> batches;
  // The default is an answer that is already there and succeeds. Tests replace it with false for a
  // failed send, or with a pending task to hold a batch open.
  std::function<engine::Task<bool>()> answer = [] { return engine::TaskFromResult(true); };
  // The preference store and the server of the fixture.
  struct Sources : data::ForwardingDataSources {
    explicit Sources(VoiceQueueFixture* f) : f(f) {}
    VoiceQueueFixture* f;
    std::optional<std::string> GetPreference(const std::string& key) override {
      auto it = f->preferences.find(key);
      // A missing key has to come back as nullopt, because an empty string would be a stored
      // value.
      return it == f->preferences.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void SetPreference(const std::string& key, const std::string& value) override {
      f->preferences[key] = value;
      // Counts each write even if the value is the same, so a test can tell a skipped reservation
      // from one that saved the queue again.
      ++f->writes;
    }
    void DeletePreference(const std::string& key) override { f->preferences.erase(key); }
    engine::Task<bool> UnlockVoices(std::function<VoiceList()> voices) override {
      // The list is taken and recorded before the answer is asked for, so a batch shows up here
      // even while its answer is pending or when it is false.
      f->batches.push_back(voices());
      return f->answer();
    }
  } sources{this};
  data::ScopedDataSources scopedSources{&sources};

  // Sets up one admiral for each case: 12 is collected with no voice unlocked, 13 is collected and
  // has Home 9 unlocked, 14 has a master row but is not collected. An id such as 99 has no row at
  // all.
  void SetUp() override {
    for (int32_t id : {12, 13, 14}) master->Admirals()->Items().push_back(FlatAdmiral(id));
    for (int32_t id : {12, 13}) {
      auto u = std::make_shared<UnlockAdmiral>();
      u->SetId(id);
      user->Unlock()->Admiral().push_back(u);
    }
    auto heard = std::make_shared<Voice>();
    heard->SetAdmiralId(13);
    heard->Normal().push_back(Record(VT::Home, 9));
    user->Voice()->Items().push_back(heard);
  }
  // The manager's queue is static and would carry over into the next test; the preferences map
  // goes with the fixture.
  void TearDown() override { Manager::Reset(); }

  std::string Stored() const {
    auto it = preferences.find(Manager::DATA_KEY);
    // A missing key reads as an empty string, so comparing with "" holds once DeletePreference has
    // erased the entry.
    return it == preferences.end() ? "" : it->second;
  }
  static void Run(engine::Task<void> task) {
    // Three ticks are enough for the scripted answers, and the bound turns a task that never ends
    // into a failed assertion instead of a hang. The assertion returns from Run only, not from the
    // test that called it.
    for (int i = 0; i < 3 && !task.IsCompleted(); ++i) engine::MainLoop::Tick(0.016);
    ASSERT_TRUE(task.IsCompleted());
    // Result throws what the task failed with, so an error inside the send surfaces in the test.
    task.Result();
  }
};

TEST_F(VoiceQueueFixture, ReservationsThatQualifyAreQueuedAndStored) {
  Manager::ReserveVoiceUnlock(12, Record(VT::Gacha, 1));
  Manager::ReserveVoiceUnlock(12, Record(VT::Gacha, 1));  // the same line once
  Manager::ReserveVoiceUnlock(12, Record(VT::Home, 5));
  Manager::ReserveVoiceUnlock(14, Record(VT::Home, 1));   // not collected
  Manager::ReserveVoiceUnlock(99, Record(VT::Home, 1));   // no master row
  Manager::ReserveVoiceUnlock(12, nullptr);
  Manager::ReserveVoiceUnlock(13, Record(VT::Home, 9));   // unlocked already
  // Seven reservations, two writes: Gacha 1 and Home 5 of admiral 12. The repeated, uncollected,
  // unknown, null and already unlocked ones leave the store alone.
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(Stored(),
            R"({"AdmiralVoiceCollection":[{"AdmiralId":12,"NormalVoices":[{"Type":3,"No":1},{"Type":2,"No":5}]}]})");
  ASSERT_EQ(Manager::UnlockVoices().size(), 1u);

  // Puts a second admiral in the queue, so the send has to split it into two requests.
  Manager::ReserveVoiceUnlock(13, Record(VT::Home, 2));
  Run(Manager::TryUnlockReservedVoicesAsync());
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].size(), 2u);  // one call per admiral, in queue order
  EXPECT_EQ(batches[0][0]->AdmiralId(), 12);
  EXPECT_EQ(Lines(*batches[0][0]), (std::vector<std::pair<int, int>>{{3, 1}, {2, 5}}));
  EXPECT_EQ(Lines(*batches[0][1]), (std::vector<std::pair<int, int>>{{2, 2}}));
  EXPECT_TRUE(Manager::UnlockVoices().empty());
  EXPECT_EQ(Stored(), "");

  Run(Manager::TryUnlockReservedVoicesAsync());  // an empty queue sends nothing
  EXPECT_EQ(batches.size(), 1u);
}

TEST_F(VoiceQueueFixture, FailedSendKeepsEverythingForTheNextSend) {
  Manager::ReserveVoiceUnlock(12, Record(VT::Home, 5));
  const std::string stored = Stored();
  // This failure is a false result, not an exception, so Run returns normally and the queue must
  // be kept on the value alone.
  answer = [] { return engine::TaskFromResult(false); };
  Run(Manager::TryUnlockReservedVoicesAsync());
  EXPECT_EQ(Stored(), stored);
  ASSERT_EQ(Manager::UnlockVoices().size(), 1u);
  answer = [] { return engine::TaskFromResult(true); };
  Run(Manager::TryUnlockReservedVoicesAsync());
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(Lines(*batches[1][0]), (std::vector<std::pair<int, int>>{{2, 5}}));
  EXPECT_EQ(Stored(), "");
}

TEST_F(VoiceQueueFixture, AnEarlierRunsQueueIsKeptAndSent) {
  Manager::ReserveVoiceUnlock(12, Record(VT::Home, 5));
  // Reset empties the queue in memory and leaves the preference map, which is what a restart does.
  Manager::Reset();  // a new run over the same preferences
  // A reservation before the earlier queue was sent keeps the earlier lines.
  Manager::ReserveVoiceUnlock(13, Record(VT::Home, 1));
  // The duplicate check has to cover the lines read back from the store: Home 5 of admiral 12 was
  // queued before the Reset and must appear once below.
  Manager::ReserveVoiceUnlock(12, Record(VT::Home, 5));  // queued already
  EXPECT_EQ(Stored(), R"({"AdmiralVoiceCollection":[{"AdmiralId":12,"NormalVoices":[{"Type":2,"No":5}]},)"
                      R"({"AdmiralId":13,"NormalVoices":[{"Type":2,"No":1}]}]})");
  // With the memory empty again, the two requests of the batch can only come from the stored
  // value.
  Manager::Reset();
  Run(Manager::TryUnlockUnprocessedVoicesAsync());  // nothing queued in this run
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].size(), 2u);
  EXPECT_EQ(Stored(), "");
}

TEST_F(VoiceQueueFixture, ReservationsDuringASendReachTheNextSend) {
  Manager::ReserveVoiceUnlock(12, Record(VT::Home, 5));
  // Its task stays incomplete until SetResult, which holds the send between handing over its batch
  // and removing the sent lines.
  engine::TaskCompletionSource<bool> pending;
  answer = [&] { return pending.GetTask(); };
  // The send runs up to the pending answer before this returns, so its batch carries Home 5 alone
  // and the next two reservations come too late for it.
  auto send = Manager::TryUnlockReservedVoicesAsync();
  Manager::ReserveVoiceUnlock(12, Record(VT::Home, 6));  // while the batch waits
  Manager::ReserveVoiceUnlock(13, Record(VT::Home, 1));
  pending.SetResult(true);
  Run(std::move(send));
  // Only the line sent left the queue and the stored value.
  ASSERT_EQ(Manager::UnlockVoices().size(), 2u);
  // Removal goes by line, not by admiral: 12 had Home 5 sent and Home 6 added meanwhile, so its
  // entry stays with Home 6.
  EXPECT_EQ(Lines(*Manager::UnlockVoices()[0]), (std::vector<std::pair<int, int>>{{2, 6}}));
  EXPECT_EQ(Stored(), R"({"AdmiralVoiceCollection":[{"AdmiralId":12,"NormalVoices":[{"Type":2,"No":6}]},)"
                      R"({"AdmiralId":13,"NormalVoices":[{"Type":2,"No":1}]}]})");
  answer = [] { return engine::TaskFromResult(true); };
  Run(Manager::TryUnlockReservedVoicesAsync());
  EXPECT_EQ(batches.back().size(), 2u);
  EXPECT_EQ(Stored(), "");
}

TEST_F(VoiceQueueFixture, UnreadableStoredValue) {
  preferences[Manager::DATA_KEY] = "not json";
  // Run is not used here because it would throw the error out of the test. The task is already
  // complete without a tick, as reading the value fails before any batch is made.
  auto send = Manager::TryUnlockUnprocessedVoicesAsync();
  ASSERT_TRUE(send.IsCompleted());
  EXPECT_THROW(send.Result(), std::runtime_error);  // the send ends with it and removes nothing
  EXPECT_EQ(Stored(), "not json");
  EXPECT_TRUE(batches.empty());
  // Capturing starts after the failed send, so the logged error has to come from the reservation.
  base::LogCapture log;
  Manager::ReserveVoiceUnlock(12, Record(VT::Home, 5));  // replaces it with the queue
  EXPECT_TRUE(log.Contains(base::Level::kError, "unreadable"));
  EXPECT_EQ(Stored(), R"({"AdmiralVoiceCollection":[{"AdmiralId":12,"NormalVoices":[{"Type":2,"No":5}]}]})");
}

TEST_F(VoiceQueueFixture, AReservationOnAFullDiskIsLoggedAndStaysQueuedForTheNextSave) {
  using engine::platform::PreferenceStore;
  // The fixture's map cannot run out of space, so this test writes through the real preference
  // store.
  engine::platform::ScopedDataRoot root;
  struct Store : data::ForwardingDataSources {
    std::optional<std::string> GetPreference(const std::string& key) override {
      if (!PreferenceStore::HasKey(key)) return std::nullopt;
      return PreferenceStore::GetString(key);
    }
    void SetPreference(const std::string& key, const std::string& value) override {
      PreferenceStore::SetString(key, value);
    }
  } store;
  // Takes the place of the fixture's sources until the test ends. It is declared after store and
  // therefore ends before it.
  data::ScopedDataSources scoped(&store);
  base::LogCapture log;
  {
    // The full disk lasts for this block only; the later reservation has to be able to write.
    engine::platform::testing::ScopedFullDisk full;
    EXPECT_NO_THROW(Manager::ReserveVoiceUnlock(12, Record(VT::Home, 5)));
  }
  EXPECT_TRUE(log.Contains(base::Level::kError, "could not be stored"));
  // The failed write leaves no key behind, so the line lives only in the queue in memory until a
  // later save.
  EXPECT_FALSE(PreferenceStore::HasKey(Manager::DATA_KEY));
  ASSERT_EQ(Manager::UnlockVoices().size(), 1u);
  // A reservation saves the whole queue and not just its own line, so Home 5 reaches the disk
  // along with Home 6.
  Manager::ReserveVoiceUnlock(12, Record(VT::Home, 6));  // the disk has room again: the whole queue
  EXPECT_EQ(PreferenceStore::GetString(Manager::DATA_KEY),
            R"({"AdmiralVoiceCollection":[{"AdmiralId":12,"NormalVoices":[{"Type":2,"No":5},{"Type":2,"No":6}]}]})");
}

}  // namespace
}  // namespace kavro::api::types::user
