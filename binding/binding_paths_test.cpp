/*
 * Checks how binding paths given as text are read, written, cached, resolved from alias markers
 * and expanded in templates. Most tests publish a small User object under the key "User", act
 * through DataBinding and then look at the object itself or read the path back. Two tables of
 * paths hold the different entry points to the same results, and the tests after them pin down
 * where reads and writes differ. Alias tests also build a node tree, because "*" and "#" are
 * resolved upwards from the node passed in. DataBinding's state is global, so tests clear the
 * cache or publish a fresh object where earlier steps could hide a failure.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "binding/binding_test_support.h"
#include "binding/data_binding.h"
#include "binding/data_reference.h"
#include "binding/repeat_item.h"

namespace core::binding {
namespace {

using engine::reflect::Value;
using testing::BindingTest;

class PathTest : public BindingTest {};

// A null `expected` stands for a path that leads nowhere; in a template such a path expands to
// empty text.
struct ReadCase {
  std::string path;
  Value expected;
};

// The values follow from PublishUser(): unit i has the id 1001 + i and Hp 10 * (i + 1), so
// "Units.1" and "Table.1002" reach the same unit with Hp 20. The number 21474836480 is 5 << 32,
// the id of the one row in Long, whose Hp is 50. Computed doubles Stamina, 42 * 2 = 84.
const std::vector<ReadCase>& ReadCases() {
  static const std::vector<ReadCase> cases = {
      {"User.Profile.Stamina", Value(42)},
      {"User..Profile.Stamina", Value(42)},   // empty segments are dropped
      {"User.Units.1.Hp", Value(20)},
      {"User.Units.3.Hp", Value()},           // outside the list
      {"User.Units.-1.Hp", Value()},
      {"User.Numbers.2", Value(7)},
      {"User.Numbers. 2 ", Value(7)},         // a number may carry white space
      {"User.Table.1002.Hp", Value(20)},      // int-keyed indexer
      {"User.Table.99", Value()},
      {"User.Table.21474836480", Value()},    // beyond the int key
      {"User.Long.21474836480.Hp", Value(50)},  // reads take 64-bit numbers
      {"User.Texts.hello", Value("world")},   // text indexer by name
      {"User.Texts.5.hello", Value("world")}, // a number on a text indexer is skipped
      {"User.Counts.a", Value(1)},
      {"User.Counts.zzz", Value()},
      {"User.Computed", Value(84)},
      {"User.Profile.Missing", Value()},
      {"User.Profile.Stamina.More", Value()},
      {"Nobody.Profile", Value()},
      {"", Value()},
  };
  return cases;
}

// Each read entry point gives the table's value: the cached read (filling the cache and again
// from it), the uncached read, a template placeholder with and without a binder (its parsed
// form kept), and the same path written with an alias marker below a group.
TEST_F(PathTest, EveryReadEntryPointWalksTheSameWay) {
  auto user = PublishUser();
  engine::Node* screen = engine::Node::Create("Screen");
  engine::Node* list = engine::Node::Create("List", screen);
  auto* group = list->AddComponent<AliasGroup>();
  engine::Node* cell = engine::Node::Create("Cell", list);
  for (const ReadCase& c : ReadCases()) {
    SCOPED_TRACE(c.path);
    const std::string text = c.expected.ToText();
    DataBinding::ClearCache();
    EXPECT_EQ(DataBinding::GetValue(c.path), c.expected);
    EXPECT_EQ(DataBinding::GetValue(c.path), c.expected);
    EXPECT_EQ(DataBinding::GetValueNoCache(c.path), c.expected);
    // The angle brackets make an empty expansion visible: a null value must give "<>", not the
    // placeholder left as it was.
    EXPECT_EQ(DataBinding::Template("<{" + c.path + "}>", nullptr), "<" + text + ">");
    auto* b = AddBinder(cell, "b", "");
    DataBinding::ClearCache();
    EXPECT_EQ(DataBinding::Template("<{" + c.path + "}>", b), "<" + text + ">");
    EXPECT_EQ(DataBinding::Template("<{" + c.path + "}>", b), "<" + text + ">");
    // The part before the first dot becomes the group key and the rest follows the marker:
    // "User.Units.1.Hp" turns into group "User" and path "*.Units.1.Hp". The empty path has no dot
    // to split at and is skipped.
    const size_t dot = c.path.find('.');
    if (dot == std::string::npos) continue;
    // A negative index adds no number to the group key, so "*" stands for "User" alone.
    group->Initialize(c.path.substr(0, dot), -1);
    const std::string aliased = "*" + c.path.substr(dot);
    // The aliased path resolves to the same full path as the literal one, so without this clear
    // its first read could be answered from entries the literal reads left behind.
    DataBinding::ClearCache();
    EXPECT_EQ(DataBinding::GetValue(aliased, cell), c.expected);
    EXPECT_EQ(DataBinding::GetValue(aliased, cell), c.expected);
    EXPECT_EQ(DataBinding::GetValueNoCache(aliased, cell), c.expected);
    EXPECT_EQ(DataBinding::Template("<{" + aliased + "}>", b), "<" + text + ">");
  }
  // A root key gives the published object itself, not a copy, hence the comparison of pointers.
  EXPECT_EQ(engine::reflect::As<testing::User>(DataBinding::GetValue("User")), user.get());
}

// Writes through the literal path and through an alias marker below a group, read back.
TEST_F(PathTest, EveryWriteEntryPointStoresTheSameWay) {
  struct Case {
    std::string path;
    Value value;
    // Looks at the object directly instead of reading the path back, so a case can also prove that
    // a write was dropped: "Units.9" must leave three units, and "Counts.zzz" must add no entry.
    std::function<bool(const testing::User&)> stored;
  };
  // "Table.1002" reads as the unit with that id, but a write takes 1002 as a position among three
  // rows, finds none and leaves Hp at 20. Text is converted to the type of the field, so "17" is
  // stored as the number 17.
  const std::vector<Case> cases = {
      {"User.Profile.Stamina", Value(3), [](const testing::User& u) { return u.Profile->Stamina == 3; }},
      {"User..Profile.Stamina", Value("17"), [](const testing::User& u) { return u.Profile->Stamina == 17; }},
      {"User.Units.2.Hp", Value(1), [](const testing::User& u) { return u.Units[2]->Hp == 1; }},
      {"User.Units.9.Hp", Value(1), [](const testing::User& u) { return u.Units.size() == 3; }},
      {"User.Numbers.0", Value(50), [](const testing::User& u) { return u.Numbers[0] == 50; }},
      {"User.Where.X", Value(4.5), [](const testing::User& u) { return u.Where.X == 4.5f; }},
      {"User.Counts.a", Value(8), [](const testing::User& u) { return u.Counts.at("a") == 8; }},
      {"User.Counts.zzz", Value(8), [](const testing::User& u) { return !u.Counts.contains("zzz"); }},
      {"User.Texts.hello", Value("there"), [](const testing::User& u) { return u.Texts->texts.at("hello") == "there"; }},
      {"User.Table.1002.Hp", Value(6), [](const testing::User& u) { return u.Units[1]->Hp == 20; }},
  };
  engine::Node* screen = engine::Node::Create("Screen");
  engine::Node* list = engine::Node::Create("List", screen);
  auto* group = list->AddComponent<AliasGroup>();
  engine::Node* cell = engine::Node::Create("Cell", list);
  for (const bool aliased : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path + (aliased ? " aliased" : ""));
      // Each case gets a new object. Otherwise the aliased round would find the values already
      // stored by the literal round and pass without writing anything.
      auto user = PublishUser();
      DataBinding::LastLateUpdate();
      if (aliased) {
        const size_t dot = c.path.find('.');
        group->Initialize(c.path.substr(0, dot), -1);
        DataBinding::SetValue("*" + c.path.substr(dot), c.value, cell);
      } else {
        DataBinding::SetValue(c.path, c.value);
      }
      EXPECT_TRUE(c.stored(*user));
    }
  }
}

// Where reads and writes keep different rules, the same text goes different ways.
TEST_F(PathTest, ReadsAndWritesKeepTheirOwnRules) {
  auto user = PublishUser();
  // A number selects a keyed row when reading, a position of the rows ("Items") when writing.
  EXPECT_EQ(DataBinding::GetValue("User.Table.1.Hp"), Value());
  // No unit has the id 1, so the read above finds nothing, while this write takes the row at
  // position 1. Table and Units share their Unit objects, which is why the result shows in
  // Units[1].
  DataBinding::SetValue("User.Table.1.Hp", Value(5));
  EXPECT_EQ(user->Units[1]->Hp, 5);
  // A number beyond 32 bits is a number to a read and a name to a write: nothing is written.
  EXPECT_EQ(DataBinding::GetValue("User.Long.21474836480.Hp"), Value(50));
  DataBinding::SetValue("User.Long.21474836480.Hp", Value(9));
  EXPECT_EQ(user->Long->rows[0]->Hp, 50);
  // A number on a text indexer is passed over by a read; a write stops there.
  EXPECT_EQ(DataBinding::GetValue("User.Texts.5.hello"), Value("world"));
  DataBinding::SetValue("User.Texts.5.hello", Value("x"));
  EXPECT_EQ(user->Texts->texts.at("hello"), "world");
  // A text-keyed map reads an absent entry as null; a write adds none.
  DataBinding::SetValue("User.Counts.b", Value(2));
  EXPECT_FALSE(user->Counts.contains("b"));
}

// Fills the cache, changes the object behind it and checks which entries outlive which
// notification. The steps depend on each other: later expectations count on the entries that
// earlier reads left in the cache.
TEST_F(PathTest, CacheKeepsStepsUntilANotificationUnderThePath) {
  auto user = PublishUser();
  DataBinding::GetValue("User");
  EXPECT_EQ(DataBinding::CacheSize(), 0u);  // the root alone is never cached
  DataBinding::GetValue("User.Profile.Stamina");
  EXPECT_TRUE(DataBinding::IsCached("User.Profile"));
  EXPECT_TRUE(DataBinding::IsCached("User.Profile.Stamina"));

  // A direct field write tells DataBinding nothing, so the cached 42 stays until the notification
  // below.
  user->Profile->Stamina = 7;
  EXPECT_EQ(DataBinding::GetValue("User.Profile.Stamina"), Value(42));  // stale without a notify
  DataBinding::LastLateUpdate();
  DataBinding::Notify("User.Profile");
  EXPECT_TRUE(DataBinding::IsCached("User.Profile") == false);
  EXPECT_EQ(DataBinding::GetValue("User.Profile.Stamina"), Value(7));

  // A notification drops paths by text prefix: "Stamina" also drops "StaminaDate".
  DataBinding::GetValue("User.Profile.StaminaDate");
  DataBinding::GetValue("User.Profile.Ratio");
  DataBinding::Notify("User.Profile.Stamina");
  EXPECT_FALSE(DataBinding::IsCached("User.Profile.Stamina"));
  EXPECT_FALSE(DataBinding::IsCached("User.Profile.StaminaDate"));
  EXPECT_TRUE(DataBinding::IsCached("User.Profile.Ratio"));
  EXPECT_TRUE(DataBinding::IsCached("User.Profile"));
  // Left are "User.Profile" and "User.Profile.Ratio"; the parent of a notified path keeps its
  // entry.
  EXPECT_EQ(DataBinding::CacheSize(), 2u);

  // A read below a cached prefix walks on from the cached object.
  auto replaced = std::make_shared<testing::Profile>();
  replaced->Stamina = 99;
  user->Profile = replaced;
  EXPECT_EQ(DataBinding::GetValue("User.Profile.Name"), Value(""));
  // Stamina's own entry was dropped above, so this read starts from the cached "User.Profile",
  // which still is the old object with 7. The uncached read walks from the root and meets the
  // replacement with 99.
  EXPECT_EQ(DataBinding::GetValue("User.Profile.Stamina"), Value(7));
  EXPECT_EQ(DataBinding::GetValueNoCache("User.Profile.Stamina"), Value(99));
}

// Computed is registered as a property, which calls into the object, so it reads as null once the
// object counts as destroyed. Profile is registered as a field and can still be walked through.
// The destroyed object itself turns into the text "null".
TEST_F(PathTest, DestroyedObjectsReadTheirFieldsButNotTheirProperties) {
  auto user = PublishUser();
  user->destroyed = true;
  EXPECT_EQ(DataBinding::GetValue("User.Computed"), Value());
  EXPECT_EQ(DataBinding::GetValue("User.Profile.Stamina"), Value(42));
  EXPECT_EQ(DataBinding::Template("{User}", nullptr), "null");
}

// When a path finds no value, its own text is converted to the requested type: "42" gives 42, and
// "Nobody", which is no number, gives 0 instead of an error.
TEST_F(PathTest, TypedReadsFallBackToTheLiteral) {
  PublishUser();
  DataBinding::Set("Ratio", Value(2.5));
  DataBinding::Set("Odd", Value(3.5));
  DataBinding::Set("Big", Value(int64_t{1} << 40));
  EXPECT_EQ(DataBinding::GetValue<int>("Nobody"), 0);
  EXPECT_EQ(DataBinding::GetValue<int>("42"), 42);
  EXPECT_TRUE(DataBinding::GetValue<bool>("true"));
  // Letter case and trailing white space do not matter for a bool, and a word such as "yes" reads
  // as false without throwing.
  EXPECT_TRUE(DataBinding::GetValue<bool>("True "));
  EXPECT_FALSE(DataBinding::GetValue<bool>("yes"));
  EXPECT_FLOAT_EQ(DataBinding::GetValue<float>("0.5"), 0.5f);
  EXPECT_EQ(DataBinding::GetValue<int>("Ratio"), 2);  // halves to even
  // Together with the 2.5 above this tells the rounding rule apart from others: cutting off would
  // give 2 and 3, rounding halves up would give 3 and 4, halves to even gives 2 and 4.
  EXPECT_EQ(DataBinding::GetValue<int>("Odd"), 4);
  EXPECT_EQ(DataBinding::GetValue<int64_t>("User.Units.0.Id"), 1001);
  // 1 << 40 does not fit into 32 bits; the read throws instead of returning a cut-off number.
  EXPECT_THROW(DataBinding::GetValue<int>("Big"), engine::reflect::OverflowError);
  EXPECT_EQ(DataBinding::GetValue<std::shared_ptr<testing::Profile>>("User.Profile")->Stamina, 42);
  // An object of another type gives a null pointer, not an exception.
  EXPECT_EQ(DataBinding::GetValue<std::shared_ptr<testing::Unit>>("User.Profile"), nullptr);
  // Numbers holds 32-bit values, so the list is converted element by element into a new vector.
  EXPECT_EQ(DataBinding::GetValue<std::vector<int64_t>>("User.Numbers"), (std::vector<int64_t>{5, 6, 7}));
}

TEST_F(PathTest, WritesStoreThroughPathsAndNotify) {
  auto user = PublishUser();
  engine::Node* root = engine::Node::Create("Root");
  auto* b = AddBinder(root, "b", "User.Profile.Stamina");
  // This first pass is needed before the write: the binder registers for its path while it
  // rebuilds, and only then can SetValue() reach it. No Notify() follows the write below, so the
  // new value in `last` shows that SetValue() notifies by itself.
  Pass();
  DataBinding::LastLateUpdate();

  DataBinding::SetValue("User.Profile.Stamina", Value(3));
  EXPECT_EQ(user->Profile->Stamina, 3);
  Pass();
  EXPECT_EQ(b->last, Value(3));

  DataBinding::SetValue("User.Profile.Stamina", Value("17"));
  EXPECT_EQ(user->Profile->Stamina, 17);
  // Text that cannot be converted throws, unlike a path without a target, which is ignored without
  // an error.
  EXPECT_THROW(DataBinding::SetValue("User.Profile.Stamina", Value("abc")), engine::reflect::FormatError);

  DataBinding::SetValue("User.Units.2.Hp", Value(1));
  EXPECT_EQ(user->Units[2]->Hp, 1);
  DataBinding::SetValue("User.Units.9.Hp", Value(1));  // ignored
  DataBinding::SetValue("User.Numbers.0", Value(50));
  EXPECT_EQ(user->Numbers[0], 50);
  DataBinding::SetValue("User.Where.X", Value(4.5));  // a value member held in a field
  EXPECT_FLOAT_EQ(user->Where.X, 4.5f);
  DataBinding::SetValue("User.Counts.a", Value(8));
  EXPECT_EQ(user->Counts["a"], 8);
  DataBinding::SetValue("User.Counts.zzz", Value(8));  // only existing entries
  EXPECT_FALSE(user->Counts.contains("zzz"));
  DataBinding::SetValue("User.Texts.hello", Value("there"));
  EXPECT_EQ(user->Texts->texts["hello"], "there");
  DataBinding::SetValue("Nobody.X", Value(1));  // nothing to write into
  EXPECT_FALSE(DataBinding::Contains("Nobody"));
  // A single segment has no parent object to store into, and SetValue() does not create root keys;
  // Set() does.
  DataBinding::SetValue("Top", Value(1));
  EXPECT_FALSE(DataBinding::Contains("Top"));
}

// Puts one alias group above a cell, so that "*" seen from the label means "SortedDeck.3". Nothing
// is published under that key, as resolving a marker works on text alone.
class AliasPathTest : public BindingTest {
 protected:
  // Screen > List (group "SortedDeck", index 3) > Cell > Label
  void SetUp() override {
    BindingTest::SetUp();
    screen = engine::Node::Create("Screen");
    list = engine::Node::Create("List", screen);
    group = list->AddComponent<AliasGroup>();
    group->Initialize("SortedDeck", 3);
    cell = engine::Node::Create("Cell", list);
    label = engine::Node::Create("Label", cell);
  }
  engine::Node* screen = nullptr;
  engine::Node* list = nullptr;
  engine::Node* cell = nullptr;
  engine::Node* label = nullptr;
  AliasGroup* group = nullptr;
};

TEST_F(AliasPathTest, StarAndHashResolveAgainstTheNearestGroupAndItem) {
  EXPECT_EQ(DataBinding::ResolveKey("*.Level", label), "SortedDeck.3.Level");
  // Whatever stands before a "*" segment is dropped. The marker counts only as a whole segment, so
  // "a*" below stays as it is.
  EXPECT_EQ(DataBinding::ResolveKey("Skip.*.Level", label), "SortedDeck.3.Level");
  EXPECT_EQ(DataBinding::ResolveKey("*", label), "SortedDeck.3");
  EXPECT_EQ(DataBinding::ResolveKey("*.Level", nullptr), "*.Level");
  EXPECT_EQ(DataBinding::ResolveKey("a*.Level", label), "a*.Level");
  EXPECT_EQ(DataBinding::ResolveKey("*.Level", screen), "*.Level");  // no group above

  // A group key starting with "*" resolves against the next group above.
  auto* inner = cell->AddComponent<AliasGroup>();
  inner->Initialize("*.Units", 1);
  // The nearest group seen from the label is now the one on the cell. Its key "*.Units" resolves
  // against the list's group to "SortedDeck.3.Units", its index makes that "SortedDeck.3.Units.1",
  // and ".Hp" is appended.
  EXPECT_EQ(DataBinding::ResolveKey("*.Hp", label), "SortedDeck.3.Units.1.Hp");

  // A group at the top of the hierarchy is never used.
  auto* top = screen->AddComponent<AliasGroup>();
  top->Initialize("Top", -1);
  // The screen is the only node above this one, so with its group ruled out the marker stays
  // unresolved.
  engine::Node* outside = engine::Node::Create("Outside", screen);
  EXPECT_EQ(DataBinding::ResolveKey("*.X", outside), "*.X");

  auto* item = cell->AddComponent<repeater::RepeatItem>();
  item->Index = 3;
  // "#" gives the index of the repeat item found on the way up from the node, here on the cell,
  // and the rest of the path is ignored.
  EXPECT_EQ(DataBinding::GetValue("#", label), Value(3));
  EXPECT_EQ(DataBinding::GetValue("#.Anything", label), Value(3));
  EXPECT_EQ(DataBinding::GetValue("#", screen), Value());
  // With no repeat item above the node, "#" is looked up like an ordinary root key, which is null
  // until a value is stored under that name.
  DataBinding::Set("#", Value("root"));
  EXPECT_EQ(DataBinding::GetValue("#", screen), Value("root"));
}

TEST_F(AliasPathTest, GroupKeysAndData) {
  auto user = PublishUser();
  group->Initialize("User.Units", 1);
  EXPECT_EQ(group->GetKey(), "User.Units.1");
  EXPECT_EQ(engine::reflect::As<testing::Unit>(group->GetData()), user->Units[1].get());
  group->Initialize("User.Profile", -1);
  EXPECT_EQ(group->GetKey(), "User.Profile");

  // SetUp() already made List the first child of the screen, at position 0. Four siblings take
  // positions 1 to 4, so the next node is at 5.
  for (int i = 0; i < 4; ++i) engine::Node::Create("Sibling", screen);
  engine::Node* fifth = engine::Node::Create("Fifth", screen);
  auto* autoGroup = fifth->AddComponent<AliasGroup>();
  // The position among the siblings replaces the index 0 passed to Initialize(), in the key as
  // well as in Index.
  autoGroup->AutoIndex = true;
  autoGroup->Initialize("User.Units", 0);
  EXPECT_EQ(autoGroup->GetKey(), "User.Units.5");
  EXPECT_EQ(autoGroup->Index, 5);
}

TEST_F(PathTest, TemplatesResolveNestedPlaceholdersAndRegister) {
  auto user = PublishUser();
  DataBinding::Set("Pick", Value(1));
  engine::Node* root = engine::Node::Create("Root");
  auto* b = AddBinder(root, "b", "");
  struct Case {
    std::string templ;
    std::string expected;
  };
  // Inner placeholders are resolved first: {Pick} gives 1, the outer path becomes
  // "User.Units.1.Hp", and that reads 20. A brace without its partner is kept as plain text.
  const std::vector<Case> cases = {
      {"Stamina {User.Profile.Stamina}!", "Stamina 42!"},
      {"Hp {User.Units.{Pick}.Hp}", "Hp 20"},
      {"a}b", "a}b"},
      {"open {User.Profile", "open {User.Profile"},
      {"{Nobody}x", "x"},
      {"plain", "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(DataBinding::Template(c.templ, b), c.expected) << c.templ;
  // The binder must be registered for the finished path and for the inner key, since a change to
  // either alters the text.
  ASSERT_NE(DataBinding::References().Find("User.Units.1.Hp"), nullptr);
  EXPECT_THAT(DataBinding::References().Find("User.Units.1.Hp")->Binders(), ::testing::ElementsAre(b));
  EXPECT_THAT(DataBinding::References().Find("Pick")->Binders(), ::testing::ElementsAre(b));
}

// Judges a result by its text alone; no data is published here. Each placeholder must have left at
// least one character, so "Icon/" is incomplete for "Icon/{Id}". Neighbouring placeholders count
// as one, which lets "Icon/1.png" pass although only one of the two gave text. Text outside the
// braces is matched literally, as the "+" in "a+{X}" shows, and a nested placeholder counts as a
// single one.
TEST_F(PathTest, CompletenessOfATemplate) {
  struct Case {
    std::string templ;
    std::string result;
    bool complete;
  };
  const std::vector<Case> cases = {
      {"plain", "plain", true},
      {"Icon/{Id}", "Icon/12", true},
      {"Icon/{Id}", "Icon/", false},
      {"Icon/{A}{B}.png", "Icon/1.png", true},  // ".+.+" collapses to ".+"
      {"Icon/{A}_{B}", "Icon/_2", false},
      {"a+{X}", "a+1", true},
      {"Icon/{Outer.{Inner}}", "Icon/7", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DataBinding::IsSuccessfullyConverted(c.templ, c.result), c.complete) << c.templ << " / " << c.result;
  }
}

}  // namespace
}  // namespace core::binding
