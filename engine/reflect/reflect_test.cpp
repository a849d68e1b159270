/*
 * Registers small local types and checks what the by-name calls do against the C++ objects behind
 * them. The fixture makes a Fleet for each of its tests and wraps it in `root`; a test walks from
 * there to a unit, then reads or writes on one side and looks at the other. Registrations and the
 * static counter last for the whole process, so RegisterAll runs its body once, and types needed
 * by a single test are registered in that test.
 */
#include "engine/reflect/reflect.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "engine/reflect/member_cache.h"

namespace engine::reflect {
namespace {

enum class Rank : int32_t { Low = 1, High = 2 };

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};

struct Entity {
  // Makes the type polymorphic: without it the run-time type of a Unit held by an Entity pointer
  // could not be found.
  virtual ~Entity() = default;
  int64_t id = 0;
  bool destroyed = false;
};

struct Unit : Entity {
  std::string name;
  int32_t hp = 0;
  float speed = 0;
  Rank rank = Rank::Low;
  Color color;
  std::vector<int32_t> levels;
  const std::string& Name() const { return name; }
  void SetName(std::string n) { name = std::move(n); }
  int32_t Damage(int32_t amount, bool critical) {
    hp -= critical ? amount * 2 : amount;
    return hp;
  }
  // Left out of the registration, so that calling it by name finds nothing.
  void Secret() {}
};

// A keyed list: numeric segments find the row whose id matches.
struct UnitTable {
  std::vector<std::shared_ptr<Unit>> items;
  std::shared_ptr<Unit> Find(int32_t key) const {
    for (const auto& u : items) {
      if (u->id == key) return u;
    }
    // Becomes a null Value, which a reader can tell from the nullopt of a missing member.
    return nullptr;
  }
};

struct Fleet {
  std::vector<std::shared_ptr<Unit>> units;
  UnitTable table;
  std::map<std::string, int32_t> counters;
  base::OrderedMap<std::string, std::string> labels;
  std::shared_ptr<Unit> flagship;
};

// Shared by the tests of this process; one that changes it must put 7 back, which the reading test
// expects.
int32_t g_static_count = 7;

void RegisterAll() {
  // The static's initialiser runs on the first call only, while SetUp calls this before each test.
  // Registering a type again would add to its existing entry.
  static bool done = [] {
    RegisterEnum<Rank>("Rank", {{Rank::Low, "Low"}, {Rank::High, "High"}});
    Register<Color>("Color").Field("r", &Color::r).Field("a", &Color::a);
    Register<Entity>("Entity")
        .Field("Id", &Entity::id)
        .Destroyed([](const Entity& e) { return e.destroyed; });
    // Hp and the other fields stay readable on a destroyed unit, Name and Label do not. Label has
    // no setter, which makes it the read-only case.
    Register<Unit>("Unit")
        .Base<Entity>()
        .Field("Hp", &Unit::hp)
        .Field("Speed", &Unit::speed)
        .Field("Rank", &Unit::rank)
        .Field("Color", &Unit::color)
        .Field("Levels", &Unit::levels)
        .Property("Name", &Unit::Name, &Unit::SetName)
        .Property("Label", [](const Unit& u) { return "Lv." + std::to_string(u.hp); })
        .StaticField("Count", &g_static_count)
        .Method("Damage", &Unit::Damage)
        .StaticMethod("Twice", [](int32_t x) { return x * 2; });
    // Has an indexer but no list traits, so a number is taken as a unit's id and not as a
    // position.
    Register<UnitTable>("UnitTable")
        .Indexer([](const UnitTable& t, int32_t key) { return t.Find(key); })
        .Field("Items", &UnitTable::items);
    Register<Fleet>("Fleet")
        .Field("Units", &Fleet::units)
        .Field("Table", &Fleet::table)
        .Field("Counters", &Fleet::counters)
        .Field("Labels", &Fleet::labels)
        .Field("Flagship", &Fleet::flagship);
    return true;
  }();
  (void)done;
}

std::shared_ptr<Unit> MakeUnit(int64_t id, std::string name, int32_t hp) {
  auto u = std::make_shared<Unit>();
  u->id = id;
  u->name = std::move(name);
  u->hp = hp;
  return u;
}

class ReflectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAll();
    fleet = std::make_shared<Fleet>();
    fleet->units = {MakeUnit(1001, "Alpha", 10), MakeUnit(1002, "Beta", 20)};
    // Copies the pointers, not the units: the table finds the same two objects the list holds.
    fleet->table.items = fleet->units;
    fleet->counters["wins"] = 3;
    fleet->labels.insert_or_assign("title", "Admiral");
    root = MakeObject(fleet);
  }
  std::shared_ptr<Fleet> fleet;
  Value root;
};

TEST_F(ReflectTest, ReadsFieldsPropertiesAndBaseMembers) {
  Value unit = *ElementAt(*GetMember(root, "Units"), 1);
  EXPECT_EQ(unit.type()->name(), "Unit");
  EXPECT_EQ(GetMember(unit, "Hp")->AsInt(), 20);
  EXPECT_EQ(GetMember(unit, "Name")->AsString(), "Beta");
  EXPECT_EQ(GetMember(unit, "Label")->AsString(), "Lv.20");
  EXPECT_EQ(GetMember(unit, "Id")->AsInt(), 1002);  // declared on the base
  EXPECT_EQ(GetMember(unit, "Count")->AsInt(), 7);   // static
  EXPECT_EQ(GetMember(unit, "Rank")->ToText(), "Low");
  EXPECT_FALSE(GetMember(unit, "Missing").has_value());
  EXPECT_FALSE(GetMember(Value(3), "Hp").has_value());
  // A null member is present, and null.
  auto flagship = GetMember(root, "Flagship");
  ASSERT_TRUE(flagship.has_value());
  EXPECT_TRUE(flagship->IsNull());
}

// Kept out of RegisterAll because the test has to add a field between two reads.
struct LateBase {
  int64_t id = 1;
};
struct Late : LateBase {
  int64_t own = 2;
};

TEST_F(ReflectTest, CachedLookupFollowsTheObjectTypeAndLaterRegistrations) {
  MemberCache cache;
  Value unit = *ElementAt(*GetMember(root, "Units"), 1);
  EXPECT_EQ(GetMember(unit, "Id", cache)->AsInt(), 1002);  // declared on the base
  // The same cache now meets a Fleet, which has no Id: the type differs, so the lookup runs again
  // and its miss replaces the entry. The next read finds the unit's Id afresh.
  EXPECT_FALSE(GetMember(root, "Id", cache).has_value());
  EXPECT_EQ(GetMember(unit, "Id", cache)->AsInt(), 1002);
  MemberCache name;
  EXPECT_EQ(GetMember(unit, "Name", name)->AsString(), "Beta");
  fleet->units[1]->destroyed = true;
  // The property is still cached, but the destroyed flag is asked at each read.
  EXPECT_FALSE(GetMember(unit, "Name", name).has_value());

  Register<LateBase>("LateBase").Field("Id", &LateBase::id);
  Register<Late>("Late").Base<LateBase>();
  Value late = MakeObject(std::make_shared<Late>());
  MemberCache lateCache;
  EXPECT_EQ(GetMember(late, "Id", lateCache)->AsInt(), 1);
  // Adding the field changes the members version, so the cached LateBase::id, which gave 1, is
  // dropped and Late::own gives 2.
  Register<Late>("Late").Field("Id", &Late::own);  // now hides the base's
  EXPECT_EQ(GetMember(late, "Id", lateCache)->AsInt(), 2);
}

TEST_F(ReflectTest, DynamicTypeOfBasePointer) {
  std::shared_ptr<Entity> e = MakeUnit(5, "Gamma", 1);
  Value v = MakeObject(e);
  EXPECT_EQ(v.type()->name(), "Unit");
  EXPECT_EQ(GetMember(v, "Name")->AsString(), "Gamma");
  EXPECT_EQ(As<Entity>(v), e.get());
  EXPECT_TRUE(IsA(v, TypeOf<Entity>()));
  EXPECT_FALSE(IsA(v, TypeOf<Fleet>()));
  EXPECT_EQ(As<Fleet>(v), nullptr);
}

TEST_F(ReflectTest, DestroyedObjectHidesPropertiesButNotFields) {
  Value unit = *ElementAt(*GetMember(root, "Units"), 0);
  fleet->units[0]->destroyed = true;
  EXPECT_EQ(unit.ToText(), "null");
  EXPECT_FALSE(GetMember(unit, "Name").has_value());
  EXPECT_EQ(GetMember(unit, "Hp")->AsInt(), 10);
  EXPECT_FALSE(SetMember(unit, "Name", Value("x")));
  EXPECT_FALSE(Truthy(unit));
}

TEST_F(ReflectTest, WritesConvertToTheMemberType) {
  Value unit = *ElementAt(*GetMember(root, "Units"), 0);
  EXPECT_TRUE(SetMember(unit, "Hp", Value("42")));
  EXPECT_EQ(fleet->units[0]->hp, 42);
  // 2.5 tells the rounding rules apart: rounding half up would store 3.
  EXPECT_TRUE(SetMember(unit, "Hp", Value(2.5)));  // half to even
  EXPECT_EQ(fleet->units[0]->hp, 2);
  EXPECT_TRUE(SetMember(unit, "Name", Value("Zeta")));
  EXPECT_EQ(fleet->units[0]->name, "Zeta");
  EXPECT_TRUE(SetMember(unit, "Rank", Value("High")));
  EXPECT_EQ(fleet->units[0]->rank, Rank::High);
  // Three ways a conversion fails: text that is no number, a number too large for int32_t, and an
  // object where a number is wanted.
  EXPECT_THROW(SetMember(unit, "Hp", Value("abc")), FormatError);
  EXPECT_THROW(SetMember(unit, "Hp", Value(int64_t{1} << 40)), OverflowError);
  EXPECT_THROW(SetMember(unit, "Hp", root), InvalidCastError);
  EXPECT_FALSE(SetMember(unit, "Label", Value("read only")));
  EXPECT_FALSE(SetMember(unit, "Nothing", Value(1)));
  EXPECT_TRUE(SetMember(unit, "Count", Value(9)));
  EXPECT_EQ(g_static_count, 9);
  g_static_count = 7;
}

TEST_F(ReflectTest, ClassFieldsAliasTheOwner) {
  // Color is held by value in the unit, so this Value points into the unit instead of owning a
  // colour of its own.
  Value color = *GetMember(*ElementAt(*GetMember(root, "Units"), 0), "Color");
  fleet.reset();  // the aliasing value keeps the fleet alive
  EXPECT_TRUE(SetMember(color, "r", Value(0.5)));
  // 0.5 is exact in a float, so equality and the text both hold without rounding.
  EXPECT_EQ(As<Color>(color)->r, 0.5f);
  EXPECT_EQ(GetMember(color, "r")->ToText(), "0.5");
}

TEST_F(ReflectTest, ListsByPositionAndKeyedIndexer) {
  Value units = *GetMember(root, "Units");
  EXPECT_TRUE(IsList(units));
  EXPECT_EQ(Count(units), 2u);
  EXPECT_FALSE(ElementAt(units, 2).has_value());
  EXPECT_FALSE(ElementAt(units, -1).has_value());
  EXPECT_FALSE(Index(units, Value(5)).has_value());

  Value table = *GetMember(root, "Table");
  EXPECT_FALSE(IsList(table));
  EXPECT_EQ(GetMember(*Index(table, Value(1002)), "Name")->AsString(), "Beta");
  // The indexer ran and found no row: a null Value, not nullopt.
  EXPECT_TRUE(Index(table, Value(999))->IsNull());
  EXPECT_EQ(table.type()->FindIndexer()->key_type, ValueType::Int32);
  // Cut down to 32 bits, this key would silently become 0; the conversion throws instead.
  EXPECT_THROW(Index(table, Value(int64_t{1} << 40)), OverflowError);

  struct Bag {
    std::vector<std::string> names{"a", "b", "c"};
  };
  // `auto&` returns the bag's own vector; plain `auto` would return a copy.
  Register<Bag>("Bag").ListOf([](Bag& b) -> auto& { return b.names; });
  Bag bag;
  EXPECT_EQ(Count(Ref(bag)), 3u);
  EXPECT_EQ(ElementAt(Ref(bag), 2)->AsString(), "c");

  Value levels = *GetMember(*ElementAt(units, 0), "Levels");
  // Filled after `levels` was taken, so a count of 2 shows that the Value reads the unit's vector
  // itself.
  fleet->units[0]->levels = {3, 4};
  EXPECT_EQ(Count(levels), 2u);  // live view of the vector
  EXPECT_TRUE(SetElementAt(levels, 1, Value("8")));
  EXPECT_EQ(fleet->units[0]->levels[1], 8);
  EXPECT_FALSE(SetElementAt(levels, 2, Value(1)));

  Value owned = Value::List({Value(1), Value("a")});
  EXPECT_EQ(Count(owned), 2u);
  EXPECT_EQ(Index(owned, Value(1))->AsString(), "a");
  // Replaces the 1 by a bool: an owned list has no element type to convert to.
  EXPECT_TRUE(SetIndex(owned, Value(0), Value(true)));
  EXPECT_TRUE(owned.list()->at(0).AsBool());
}

TEST_F(ReflectTest, IndexerOnAPlainObject) {
  struct Keyed {
    std::map<int64_t, std::string> rows;
  };
  Register<Keyed>("Keyed").Indexer(
      [](const Keyed& k, int64_t key) -> Value {
        // find adds no row for an unknown key, and the Value return type lets the lambda answer
        // null.
        auto it = k.rows.find(key);
        return it == k.rows.end() ? Value() : Value(it->second);
      },
      [](Keyed& k, int64_t key, std::string v) { k.rows[key] = std::move(v); });
  Keyed keyed;
  Value v = Ref(keyed);
  EXPECT_TRUE(SetIndex(v, Value(7), Value("seven")));
  EXPECT_EQ(Index(v, Value(7))->AsString(), "seven");
  EXPECT_TRUE(Index(v, Value(8))->IsNull());
  EXPECT_FALSE(Index(v, Value("7")).has_value());  // text key on an integer indexer
}

TEST_F(ReflectTest, MapsByKey) {
  Value counters = *GetMember(root, "Counters");
  ASSERT_NE(MapOf(counters), nullptr);
  EXPECT_EQ(MapOf(counters)->key_type, ValueType::String);
  EXPECT_TRUE(MapContains(counters, Value("wins")));
  EXPECT_EQ(Index(counters, Value("wins"))->AsInt(), 3);
  EXPECT_TRUE(Index(counters, Value("losses"))->IsNull());
  // By name only an entry that is there can change (3 becomes 4); by key SetIndex adds "losses" as
  // well.
  EXPECT_TRUE(SetMember(counters, "wins", Value(4)));     // existing entry by name
  EXPECT_FALSE(SetMember(counters, "losses", Value(1)));  // absent: nothing to write into
  EXPECT_EQ(fleet->counters.at("wins"), 4);
  EXPECT_TRUE(SetIndex(counters, Value("losses"), Value(1)));
  EXPECT_EQ(fleet->counters.at("losses"), 1);

  Value labels = *GetMember(root, "Labels");
  EXPECT_EQ(Index(labels, Value("title"))->AsString(), "Admiral");
  EXPECT_TRUE(SetIndex(labels, Value("sub"), Value("Captain")));
  EXPECT_EQ(fleet->labels.find("sub")->second, "Captain");
}

TEST_F(ReflectTest, RegisteredMethodsOnly) {
  Value unit = *ElementAt(*GetMember(root, "Units"), 0);
  std::vector<Value> args{Value(3), Value("True")};
  // "True" converts to a bool, so the hit is critical: 10 - 3 * 2 leaves 4.
  EXPECT_EQ(Invoke(unit, "Damage", args)->AsInt(), 4);
  EXPECT_EQ(fleet->units[0]->hp, 4);
  EXPECT_FALSE(Invoke(unit, "Secret", {}).has_value());
  // One argument for two parameters throws, whereas an unknown method is only nullopt.
  EXPECT_THROW(Invoke(unit, "Damage", std::span<const Value>(args.data(), 1)), std::invalid_argument);
  std::vector<Value> bad{Value("x"), Value(false)};
  EXPECT_THROW(Invoke(unit, "Damage", bad), FormatError);
  std::vector<Value> one{Value(21)};
  EXPECT_EQ(InvokeStatic(FindType("Unit"), "Twice", one)->AsInt(), 42);
  const MethodInfo* m = unit.type()->FindMethod("Damage");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->parameters.size(), 2u);
  EXPECT_EQ(m->parameters[0].type, ValueType::Int32);
  EXPECT_EQ(m->parameters[1].type, ValueType::Bool);
}

TEST_F(ReflectTest, ObjectParametersArePassedByReference) {
  struct Dock {
    // The reference needs a Unit, while the shared pointer also accepts a null Value and arrives
    // empty.
    int32_t Repair(Unit& u, std::shared_ptr<Unit> other) {
      u.hp += 100;
      return other ? 1 : 0;
    }
    std::string last;
  };
  Register<Dock>("Dock")
      .Method("Repair", &Dock::Repair)
      .Method("Note", [](Dock& d, std::string_view text) { d.last = std::string(text) + "!"; })
      .Property("Last", [](const Dock& d) { return d.last; },
                [](Dock& d, std::string_view text) { d.last = text; });
  Dock dock;
  std::vector<Value> args{*ElementAt(*GetMember(root, "Units"), 0), Value()};
  EXPECT_EQ(Invoke(Ref(dock), "Repair", args)->AsInt(), 0);
  // 10 + 100 in the fleet's own unit: no copy was passed.
  EXPECT_EQ(fleet->units[0]->hp, 110);
  std::vector<Value> wrong{root, Value()};
  EXPECT_THROW(Invoke(Ref(dock), "Repair", wrong), InvalidCastError);
  // Text views are held for the duration of the call.
  std::vector<Value> note{Value(12)};
  // A void method gives a null Value, so the call can be told from a missing method.
  EXPECT_TRUE(Invoke(Ref(dock), "Note", note)->IsNull());
  EXPECT_EQ(dock.last, "12!");
  EXPECT_TRUE(SetMember(Ref(dock), "Last", Value(true)));
  EXPECT_EQ(dock.last, "True");
}

TEST(ReflectRegistry, LookupByNameAndEnums) {
  // This test has no fixture, so it registers the types itself, whichever test runs first.
  RegisterAll();
  EXPECT_EQ(FindType("Fleet"), TypeOf<Fleet>());
  EXPECT_EQ(FindType("NoSuchType"), nullptr);
  const EnumInfo* rank = EnumOf<Rank>();
  ASSERT_NE(rank, nullptr);
  EXPECT_EQ(ToValue(Rank::High).ToText(), "High");
  // Rank has no name for 9, so the text is the number.
  EXPECT_EQ(ToValue(static_cast<Rank>(9)).ToText(), "9");
  EXPECT_EQ(FromValue<Rank>(Value::Enum(2, rank)), Rank::High);
  EXPECT_THROW(FromValue<Rank>(Value("Middle")), FormatError);
  EXPECT_EQ(ConvertToInt32(ToValue(Rank::High)), 2);
  EXPECT_EQ(TypeOf<Unit>()->FindProperty("Rank")->type.Enum(), rank);
}

}  // namespace
}  // namespace engine::reflect

namespace engine::reflect {
namespace {

// A text that may be absent, as a screen publishes one.
struct Caption {
  std::optional<std::string> text;
  std::optional<int32_t> count;
};

TEST(ReflectOptional, ReadsTheValueOrNullAndWritesBoth) {
  Register<Caption>("ReflectOptional.Caption").Field("Text", &Caption::text).Property("Count", [](Caption& c) {
    return c.count;
  });
  auto caption = std::make_shared<Caption>();
  const Value v = ToValue(caption);
  // An empty optional reads as a present member with a null Value.
  EXPECT_TRUE(GetMember(v, "Text")->IsNull());
  EXPECT_TRUE(GetMember(v, "Count")->IsNull());
  // Changed through the shared object, so `v` sees it without being made again.
  caption->text = "強化成功";
  caption->count = 3;
  EXPECT_EQ(GetMember(v, "Text")->AsString(), "強化成功");
  EXPECT_EQ(GetMember(v, "Count")->AsInt(), 3);
  EXPECT_TRUE(SetMember(v, "Text", Value("SUCCESS")));
  EXPECT_EQ(caption->text, "SUCCESS");
  // Writing null empties the optional instead of storing an empty text.
  EXPECT_TRUE(SetMember(v, "Text", Value()));
  EXPECT_FALSE(caption->text);
}

}  // namespace
}  // namespace engine::reflect
