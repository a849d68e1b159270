// Fixtures shared by the binding tests: small published types and a recording binder.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "binding/data_binder.h"
#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/platform/analytics_sink.h"
#include "engine/reflect/reflect.h"
#include "engine/task/when_all.h"

namespace core::binding::testing {

// StaminaDate begins with the text "Stamina"; the test of notifications by text prefix relies on
// that.
struct Profile {
  int32_t Stamina = 0;
  int32_t StaminaDate = 0;
  float Ratio = 0;
  std::string Name;
};

struct Unit {
  int64_t Id = 0;
  int32_t Hp = 0;
  int32_t Level = 0;
};

// A keyed list: an int indexer by unit id, no list traits.
struct UnitTable {
  std::vector<std::shared_ptr<Unit>> rows;
  // The first row with the id wins; null when there is none. The 32-bit id is widened for the
  // comparison with Unit::Id.
  std::shared_ptr<Unit> Find(int32_t id) const {
    for (const auto& r : rows) {
      if (r->Id == id) return r;
    }
    return nullptr;
  }
};

// A long indexer: ids beyond 32 bits.
struct LongTable {
  std::vector<std::shared_ptr<Unit>> rows;
};

// Only a text indexer.
struct Labels {
  std::map<std::string, std::string> texts;
};

// Held by value in User, so a write to "User.Where.X" has to change the member in place, not a
// copy of it.
struct Point {
  float X = 0, Y = 0;
};

struct User {
  // The type is qualified because the member takes over its name within this struct.
  std::shared_ptr<testing::Profile> Profile = std::make_shared<testing::Profile>();
  std::vector<std::shared_ptr<Unit>> Units;
  std::vector<int32_t> Numbers;
  std::shared_ptr<UnitTable> Table = std::make_shared<UnitTable>();
  std::shared_ptr<LongTable> Long = std::make_shared<LongTable>();
  std::shared_ptr<Labels> Texts = std::make_shared<Labels>();
  std::map<std::string, int32_t> Counts;
  Point Where;
  // Reported through the Destroyed hook in RegisterFixtureTypes(); setting it makes the object
  // count as destroyed while its memory stays valid.
  bool destroyed = false;
  // Needs a Profile that is not null.
  int32_t Computed() const { return Profile->Stamina * 2; }
};


// Records its rebuilds in a shared journal; reads and registers `path`.
class RecordingBinder : public engine::CloneableComponent<RecordingBinder, DataBinder> {
 public:
  std::string tag;
  std::string path;
  bool interactive = false;
  bool fail = false;
  int rebuilds = 0;
  // The value read by the latest rebuild; left unchanged when `path` is empty or the rebuild
  // fails.
  Value last;

  bool Interactive() const override { return interactive; }
  engine::Task<void> RebuildAsync() override;
};


class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs one unforced pass and expects it to finish at once.
  static void Pass(bool force = false);
  static RecordingBinder* AddBinder(engine::Node* node, std::string tag, std::string path);
  static std::shared_ptr<User> PublishUser();
  // True when `message` went to the crash log (the Debug shim's warnings and errors do).
  static bool CrashLogged(std::string_view message);
};

// SetUp() calls this for each test, but the static initializer runs the registration once per
// process.
inline void RegisterFixtureTypes() {
  static const bool once = [] {
    engine::reflect::Register<Profile>("Profile")
        .Field("Stamina", &Profile::Stamina)
        .Field("StaminaDate", &Profile::StaminaDate)
        .Field("Ratio", &Profile::Ratio)
        .Field("Name", &Profile::Name);
    engine::reflect::Register<Unit>("Unit").Field("Id", &Unit::Id).Field("Hp", &Unit::Hp).Field("Level", &Unit::Level);
    // The rows are reachable in two ways: by id through the indexer, and by position through the
    // field "Items".
    engine::reflect::Register<UnitTable>("UnitTable")
        .Field("Items", &UnitTable::rows)
        .Indexer([](UnitTable& t, int32_t id) { return t.Find(id); });
    engine::reflect::Register<LongTable>("LongTable").Indexer([](LongTable& t, int64_t id) {
      for (const auto& r : t.rows) {
        if (r->Id == id) return r;
      }
      // Typed like the return above, because a lambda without a declared return type needs both to
      // agree.
      return std::shared_ptr<Unit>();
    });
    engine::reflect::Register<Labels>("Labels").Indexer(
        [](Labels& l, std::string key) -> std::string {
          // Looks up with find(), since operator[] would add an entry on a mere read. An absent
          // key gives empty text; the setter below does add entries.
          auto it = l.texts.find(key);
          return it == l.texts.end() ? std::string() : it->second;
        },
        [](Labels& l, std::string key, std::string value) { l.texts[key] = value; });
    engine::reflect::Register<Point>("Point").Field("X", &Point::X).Field("Y", &Point::Y);
    engine::reflect::Register<User>("User")
        .Field("Profile", &User::Profile)
        .Field("Units", &User::Units)
        .Field("Numbers", &User::Numbers)
        .Field("Table", &User::Table)
        .Field("Long", &User::Long)
        .Field("Texts", &User::Texts)
        .Field("Counts", &User::Counts)
        .Field("Where", &User::Where)
        .Property("Computed", &User::Computed)
        .Destroyed([](const User& u) { return u.destroyed; });
    return true;
  }();
  (void)once;
}

// One list for the whole program, in the order of the rebuilds; SetUp() empties it.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

// Counts and records first, so a failing rebuild still leaves its trace but neither registers nor
// reads. As this is no coroutine, the exception leaves the call itself and is not stored in a
// task.
inline engine::Task<void> RecordingBinder::RebuildAsync() {
  ++rebuilds;
  Journal().push_back(tag);
  if (fail) throw std::runtime_error("broken binder " + tag);
  if (!path.empty()) {
    DataBinding::Register(path, this);
    last = DataBinding::GetValue(path, GetNode());
  }
  return engine::CompletedTask();
}

inline void BindingTest::SetUp() {
  RegisterFixtureTypes();
  // Keeps CrashLogged() from finding messages of an earlier test.
  engine::platform::AnalyticsSink::Clear();
  Journal().clear();
}

// World, bindings and main loop are global, so nodes and published values would otherwise reach
// the next test.
inline void BindingTest::TearDown() {
  engine::World::Reset();
  DataBinding::Reset();
  engine::MainLoop::Reset();
}

inline void BindingTest::Pass(bool force) {
  auto task = DataBinding::RebuildAsync(force);
  // On failure this returns from Pass() at once, so Result() is not called on an unfinished task.
  ASSERT_TRUE(task.IsCompleted());
  task.Result();
}

inline bool BindingTest::CrashLogged(std::string_view message) {
  for (const auto& r : engine::platform::AnalyticsSink::Records()) {
    if (r.kind == engine::platform::AnalyticsRecord::Kind::CrashLog && r.name == message) return true;
  }
  return false;
}

inline RecordingBinder* BindingTest::AddBinder(engine::Node* node, std::string tag, std::string path) {
  auto* b = node->AddComponent<RecordingBinder>();
  b->tag = std::move(tag);
  b->path = std::move(path);
  return b;
}

// Publishes units with the ids 1001 to 1003 and Hp 10, 20 and 30. Units and Table share the same
// Unit objects, so a change through one shows in the other.
inline std::shared_ptr<User> BindingTest::PublishUser() {
  auto user = std::make_shared<User>();
  user->Profile->Stamina = 42;
  for (int i = 0; i < 3; ++i) {
    auto u = std::make_shared<Unit>();
    u->Id = 1001 + i;
    u->Hp = 10 * (i + 1);
    user->Units.push_back(u);
    user->Table->rows.push_back(u);
  }
  auto far = std::make_shared<Unit>();
  // Gives 21474836480. The operand must be 64 bits wide before the shift, as shifting a 32-bit int
  // by 32 is undefined.
  far->Id = int64_t{5} << 32;
  far->Hp = 50;
  user->Long->rows.push_back(far);
  user->Numbers = {5, 6, 7};
  user->Texts->texts["hello"] = "world";
  user->Counts["a"] = 1;
  DataBinding::Set("User", user, true);
  // The caller gets the same object that was published, so a test can change fields without
  // DataBinding noticing.
  return user;
}

}  // namespace core::binding::testing
