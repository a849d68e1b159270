/*
 * Checks the message classes generated from a test schema, mostly against wire bytes written out
 * by hand, so that an error made alike in writing and parsing cannot hide. Hex() turns written
 * bytes into readable text and Bytes() builds input for the parser. The tests go from writing and
 * parsing through merging, equality, copying and malformed input to JSON text, enum names and
 * keyed lists. In the byte strings a tag is the field number times eight plus the wire type: 0x32
 * is field 6 with wire type 2, a length and its bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "kavro_test.msg.h"
#include "messages/message.h"

namespace kavro::test {
namespace {

using messages::InvalidDataError;

// Upper-case pairs parted by single spaces, the form of the expected strings below. The bytes are
// read as unsigned because a negative char would index before the start of `digits`.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Takes a list of numbers rather than a literal, since a string built from a literal ends at its
// first zero byte and many inputs here contain zeros.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

TEST(MessageTest, DefaultsWriteNothingAndEmptyInputParsesToDefaults) {
  EXPECT_EQ(Scalars().ToBytes(), "");
  EXPECT_EQ(Lists().ToBytes(), "");
  EXPECT_EQ(Holder().ToBytes(), "");
  EXPECT_EQ(Scalars().CalculateSize(), 0u);
  EXPECT_TRUE(Scalars::Parse("")->Equals(Scalars()));
  EXPECT_TRUE(Holder::Parse("")->Equals(Holder()));
  // Set back to defaults: still nothing written.
  Scalars s;
  s.SetI32(5);
  s.SetI32(0);
  // Negative zero compares equal to zero, so it counts as the default and is left out.
  s.SetRatio(-0.0f);
  s.SetName("");
  EXPECT_EQ(s.ToBytes(), "");
}

// `write` builds the message and serialises it when the loop calls it; `hex` is the expected
// output in the form Hex() gives.
struct ByteCase {
  const char* name;
  std::function<std::string()> write;
  const char* hex;
};

TEST(MessageTest, WritesExactBytes) {
  // Worked examples: a negative number is extended to 64 bits, and at seven bits a byte that takes
  // ten bytes. 300 is AC 02, since 0x2C + 2 * 128 = 300. Field 21 has the tag 21 * 8 = 168, too
  // large for one byte, hence A8 01. Where presence matters (oneof members, sub-messages,
  // wrappers, map entries), a default value still writes its tag: a wrapper holding 0 is 1A 00,
  // with length zero.
  const ByteCase cases[] = {
      {"negative int32 is ten bytes", [] { Scalars s; s.SetI32(-1); return s.ToBytes(); },
       "08 FF FF FF FF FF FF FF FF FF 01"},
      {"negative enum is ten bytes", [] { Scalars s; s.SetTag(TagType::Negative); return s.ToBytes(); },
       "28 FE FF FF FF FF FF FF FF FF 01"},
      {"fields in number order", [] { Scalars s; s.SetName("a"); s.SetTag(TagType::Admiral3); s.SetI32(1); return s.ToBytes(); },
       "08 01 28 03 32 01 61"},
      {"two-byte tag", [] { Scalars s; s.SetParamsValueLevel2(1); return s.ToBytes(); }, "A8 01 01"},
      {"float and NaN written, bool one byte", [] { Scalars s; s.SetRatio(std::nanf("")); s.SetFlag(true); return s.ToBytes(); },
       "18 01 25 00 00 C0 7F"},
      {"int64, uint64, double", [] { Scalars s; s.SetI64(300); s.SetU64(1); s.SetDbl(1.0); return s.ToBytes(); },
       "10 AC 02 48 01 51 00 00 00 00 00 00 F0 3F"},
      {"oneof member at its default is written", [] { ChangeAttribute c; c.SetLock(LockStatus::Unlocked); return c.ToBytes(); },
       "10 00"},
      {"cleared oneof is not written", [] { ChangeAttribute c; c.SetLock(LockStatus::Locked); c.ClearLock(); return c.ToBytes(); }, ""},
      {"packed int64", [] { Lists l; l.Big() = {1, 2}; return l.ToBytes(); }, "12 02 01 02"},
      {"packed negative int32 and enum", [] { Lists l; l.Ids() = {-1}; l.Tags() = {TagType::FactionAll}; return l.ToBytes(); },
       "0A 0A FF FF FF FF FF FF FF FF FF 01 1A 01 65"},
      {"packed floats and bools", [] { Lists l; l.Ratios() = {1.0f}; l.Flags() = {true, false}; return l.ToBytes(); },
       "32 04 00 00 80 3F 3A 02 01 00"},
      {"strings one tag each", [] { Lists l; l.Names() = {"a", ""}; return l.ToBytes(); }, "22 01 61 22 00"},
      {"empty sub-message is written", [] { Holder h; h.MutableChild(); return h.ToBytes(); }, "0A 00"},
      {"empty list element is written", [] { Lists l; l.Rows().push_back(std::make_shared<Scalars>()); return l.ToBytes(); }, "2A 00"},
      {"Int32Value 0 is an empty wrapper", [] { Holder h; h.SetGuild(0); return h.ToBytes(); }, "1A 00"},
      {"Int32Value 5", [] { Holder h; h.SetGuild(5); return h.ToBytes(); }, "1A 02 08 05"},
      {"map entry with empty key and value", [] { Holder h; h.Items()[""] = ""; return h.ToBytes(); }, "22 00"},
      {"map in insertion order", [] { Holder h; h.Items()["b"] = "1"; h.Items()["a"] = ""; return h.ToBytes(); },
       "22 06 0A 01 62 12 01 31 22 03 0A 01 61"},
      {"timestamp", [] { Holder h; h.MutableTime().SetSeconds(1); return h.ToBytes(); }, "12 02 08 01"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(c.write()), c.hex) << c.name;
}

TEST(MessageTest, SizeMatchesWrittenBytes) {
  Holder h;
  h.MutableChild().SetName("name");
  h.MutableChild().SetI32(-7);
  // Several levels deep, because the length written before each sub-message depends on the sizes
  // of those inside it.
  h.MutableNext().MutableNext().MutableChild().SetParamsValueLevel2(300);
  h.SetGuild(-1);
  // The value needs 3 + 200 bytes and the key 3, so the entry is 206 bytes long. Both lengths are
  // above 127 and take two bytes, which a size count that assumes one would miss.
  h.Items()["k"] = std::string(200, 'v');
  EXPECT_EQ(h.CalculateSize(), h.ToBytes().size());
  EXPECT_TRUE(Holder::Parse(h.ToBytes())->Equals(h));
}

TEST(MessageTest, RepeatedNumbersAcceptPackedAndUnpackedAndAppend) {
  // 0x10 is field 2 as a single varint; the same field in packed form has the tag 0x12.
  auto unpacked = Lists::Parse(Bytes({0x10, 0x01, 0x10, 0x02}));
  EXPECT_EQ(unpacked->Big(), (std::vector<int64_t>{1, 2}));
  // Both forms of one field in one input: 12 02 01 02 gives 1 and 2, then 10 03 appends 3. The
  // tags come the other way round, single 0x65 (101) first and then a packed 3.
  auto mixed = Lists::Parse(Bytes({0x12, 0x02, 0x01, 0x02, 0x10, 0x03, 0x18, 0x65, 0x1A, 0x01, 0x03, 0x35, 0, 0, 0x80, 0x3F}));
  EXPECT_EQ(mixed->Big(), (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(mixed->Tags(), (std::vector<TagType>{TagType::FactionAll, TagType::Admiral3}));
  EXPECT_EQ(mixed->Ratios(), (std::vector<float>{1.0f}));
}

TEST(MessageTest, ParsingKeepsLastScalarMergesMessagesAndDropsUnknownFields) {
  // i32=1, unknown field 15 (varint), i32=0 again, unknown field 1 with wire type 2, name "x".
  auto s = Scalars::Parse(Bytes({0x08, 0x01, 0x78, 0x05, 0x08, 0x00, 0x0A, 0x01, 0x41, 0x32, 0x01, 0x78}));
  // The second occurrence sets i32 back to 0: a default value on the wire still overwrites an
  // earlier one.
  EXPECT_EQ(s->I32(), 0);
  EXPECT_EQ(s->Name(), "x");
  // Only the name is left: i32 is at its default and the two unknown fields were not kept for
  // writing.
  EXPECT_EQ(Hex(s->ToBytes()), "32 01 78");
  // A sub-message that occurs twice merges both.
  auto h = Holder::Parse(Bytes({0x0A, 0x02, 0x08, 0x07, 0x0A, 0x03, 0x32, 0x01, 0x61}));
  // The first occurrence carries i32 = 7 and the second only a name, so 7 survives only if the
  // second is merged into the first.
  EXPECT_EQ(h->Child()->I32(), 7);
  EXPECT_EQ(h->Child()->Name(), "a");
  // An enum number the enum does not name is kept.
  auto t = Scalars::Parse(Bytes({0x28, 0x63}));
  EXPECT_EQ(static_cast<int32_t>(t->Tag()), 99);
  EXPECT_EQ(Hex(t->ToBytes()), "28 63");
}

TEST(MessageTest, Int32ValueZeroKeepsHeldValue) {
  Holder h;
  h.SetGuild(7);
  // An empty wrapper stands for 0, yet it does not replace a value already held; a wrapper with a
  // non-zero number does, and a field without a value becomes 0.
  h.MergeFromBytes(Bytes({0x1A, 0x00}));
  EXPECT_EQ(h.Guild(), 7);
  h.MergeFromBytes(Bytes({0x1A, 0x02, 0x08, 0x03}));
  EXPECT_EQ(h.Guild(), 3);
  auto fresh = Holder::Parse(Bytes({0x1A, 0x00}));
  EXPECT_EQ(fresh->Guild(), 0);
  EXPECT_NE(fresh->Guild(), std::nullopt);
}

TEST(MessageTest, MapParseReplacesDuplicateKeyInPlace) {
  auto h = Holder::Parse(Bytes({0x22, 0x06, 0x0A, 0x01, 'a', 0x12, 0x01, '1', 0x22, 0x03, 0x0A, 0x01, 'b', 0x22, 0x06, 0x0A,
                                0x01, 'a', 0x12, 0x01, '2', 0x22, 0x03, 0x12, 0x01, 'v'}));
  // Copied to a vector so that the order is compared too, which map equality ignores. The second
  // "a" changes the value but keeps the first place, and an entry without a key or value reads
  // that part as empty.
  std::vector<std::pair<std::string, std::string>> entries(h->Items().begin(), h->Items().end());
  EXPECT_EQ(entries, (std::vector<std::pair<std::string, std::string>>{{"a", "2"}, {"b", ""}, {"", "v"}}));
}

TEST(MessageTest, OneofParsingSelectsAndMergesSameCase) {
  // row{i32=1}, row{name="a"}: same case, merged.
  auto c = Choice::Parse(Bytes({0x1A, 0x02, 0x08, 0x01, 0x1A, 0x03, 0x32, 0x01, 'a'}));
  // ASSERT rather than EXPECT, because the next lines dereference Row().
  ASSERT_EQ(c->PickCase(), Choice::PickOneofCase::Row);
  EXPECT_EQ(c->Row()->I32(), 1);
  EXPECT_EQ(c->Row()->Name(), "a");
  // number=0 then text: the last member wins, the other reads as its default.
  auto d = Choice::Parse(Bytes({0x08, 0x05, 0x12, 0x01, 'z'}));
  EXPECT_EQ(d->PickCase(), Choice::PickOneofCase::Text);
  EXPECT_EQ(d->Number(), 0);
  EXPECT_EQ(d->Text(), "z");
  Choice e;
  e.SetRow(std::make_shared<Scalars>());
  // Setting a message member to null clears the oneof instead of selecting the member with no
  // value.
  e.SetRow(nullptr);
  EXPECT_EQ(e.PickCase(), Choice::PickOneofCase::None);
  auto lock = ChangeAttribute::Parse(Bytes({0x10, 0x00}));
  // The value on the wire is 0, but its presence alone selects the case, so the message differs
  // from an empty one.
  EXPECT_EQ(lock->LockCase(), ChangeAttribute::LockOneofCase::Lock);
  EXPECT_FALSE(lock->Equals(ChangeAttribute()));
}

TEST(MessageTest, MergeFromInstance) {
  Scalars into;
  into.SetI64(42);
  into.SetName("keep");
  Scalars from;
  from.SetI32(3);
  // Fields at their default in `from` are skipped, so the held 42 and "keep" stay.
  into.MergeFrom(from);
  EXPECT_EQ(into.I64(), 42);
  EXPECT_EQ(into.Name(), "keep");
  EXPECT_EQ(into.I32(), 3);

  Lists a, b;
  a.Ids() = {1, 2};
  b.Ids() = {3, 4, 5};
  b.Rows().push_back(std::make_shared<Scalars>());
  a.MergeFrom(b);
  EXPECT_EQ(a.Ids(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(a.Rows()[0], b.Rows()[0]);  // appended rows are the other's own objects
  // Merging a message into itself must append the old contents exactly once; code that read the
  // list while growing it could follow freed storage or never end.
  b.MergeFrom(b);
  EXPECT_EQ(b.Ids(), (std::vector<int32_t>{3, 4, 5, 3, 4, 5}));

  Holder h, g;
  h.SetGuild(7);
  g.SetGuild(0);
  g.MutableChild().SetI32(9);
  h.MergeFrom(g);
  // The same rule as in parsing: a 0 does not replace the held 7, while `absent` below, which
  // holds nothing, takes it.
  EXPECT_EQ(h.Guild(), 7);
  EXPECT_EQ(h.Child()->I32(), 9);
  EXPECT_NE(h.Child(), g.Child());  // created and merged, not shared
  Holder absent;
  absent.MergeFrom(g);
  EXPECT_EQ(absent.Guild(), 0);

  Choice x, y;
  x.SetRow(std::make_shared<Scalars>());
  x.MutableRow().SetI32(1);
  y.SetRow(std::make_shared<Scalars>());
  y.MutableRow().SetName("n");
  x.MergeFrom(y);
  // Differs from parsing, where two occurrences of the same case are merged: here the row of `y`
  // replaces the one held, and i32 = 1 is gone.
  EXPECT_EQ(x.Row()->I32(), 0);  // taken whole, not merged
  EXPECT_EQ(x.Row()->Name(), "n");
  ChangeAttribute ca, cb;
  ca.SetLock(LockStatus::Locked);
  cb.SetLock(LockStatus::Unlocked);
  ca.MergeFrom(cb);
  // A oneof that is set is taken over even when its value is the default.
  EXPECT_EQ(ca.Lock(), LockStatus::Unlocked);
}

TEST(MessageTest, MergingMapsRefusesAKeyAlreadyHeld) {
  Holder h, g;
  h.Items()["b"] = "old";
  g.Items()["a"] = "1";
  g.Items()["b"] = "2";
  g.Items()["c"] = "3";
  // Parsing bytes replaces the value of a repeated key, but merging another instance throws on it.
  EXPECT_THROW(h.MergeFrom(g), std::invalid_argument);
  // The merge is not undone: "a" was added before "b" threw, and "c" was never reached. A caller
  // that catches the exception holds a partly merged map.
  EXPECT_EQ(h.Items().size(), 2u);
  EXPECT_EQ(h.Items().at("b"), "old");
  EXPECT_EQ(h.Items().at("a"), "1");
}

TEST(MessageTest, EqualityAndHash) {
  auto build = [] {
    Holder h;
    h.MutableChild().SetName("x");
    h.MutableChild().SetRatio(0.5f);
    h.SetGuild(0);
    h.Items()["a"] = "1";
    h.Items()["b"] = "2";
    return h;
  };
  Holder a = build(), b = build();
  EXPECT_TRUE(a.Equals(b));
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  Holder reordered;
  reordered.MutableChild().SetName("x");
  reordered.MutableChild().SetRatio(0.5f);
  reordered.SetGuild(0);
  reordered.Items()["b"] = "2";
  reordered.Items()["a"] = "1";
  EXPECT_TRUE(a.Equals(reordered));
  // The maps differ only in insertion order and count as equal, so their hashes must agree;
  // hash::OfMap adds up the entries for this reason.
  EXPECT_EQ(a.GetHashCode(), reordered.GetHashCode());
  // An absent number and a held 0 are different values, just as an empty child below differs from
  // none.
  b.SetGuild(std::nullopt);
  EXPECT_FALSE(a.Equals(b));
  Holder withEmptyChild;
  withEmptyChild.MutableChild();
  EXPECT_FALSE(withEmptyChild.Equals(Holder()));

  Scalars nan;
  nan.SetRatio(std::numeric_limits<float>::quiet_NaN());
  // The same object equals itself although NaN differs from NaN; a clone is compared by its fields
  // and is therefore unequal.
  EXPECT_TRUE(nan.Equals(nan));
  EXPECT_FALSE(nan.Equals(*nan.Clone()));
  Scalars zero, negZero;
  negZero.SetRatio(-0.0f);
  EXPECT_TRUE(zero.Equals(negZero));
  // The two zeros have different bits but compare equal, so the hash has to treat them alike.
  EXPECT_EQ(zero.GetHashCode(), negZero.GetHashCode());
  // A message of another type is simply unequal; the comparison does not throw.
  EXPECT_FALSE(a.EqualsMessage(Scalars()));
}

TEST(MessageTest, CloneSharesNothingMutable) {
  Lists src;
  src.Rows().push_back(std::make_shared<Scalars>());
  src.Ids() = {1};
  auto copy = src.Clone();
  EXPECT_TRUE(copy->Equals(src));
  // Changing a row through the copy shows whether the rows themselves were cloned or only the
  // pointers to them.
  copy->Rows()[0]->SetI32(5);
  copy->Ids().push_back(2);
  copy->Rows().push_back(nullptr);
  EXPECT_EQ(src.Rows()[0]->I32(), 0);
  EXPECT_EQ(src.Ids().size(), 1u);
  EXPECT_EQ(src.Rows().size(), 1u);

  Row row;
  row.SetId(1);
  row.cache = 42;
  Row rowCopy(row);
  EXPECT_EQ(rowCopy.cache, 0);  // hand-written state is not copied
  // Equality leaves the hand-written `cache` out as well: it is 42 in one and 0 in the other.
  EXPECT_TRUE(rowCopy.Equals(row));
}

TEST(MessageTest, MalformedInputFails) {
  // All are parsed as a Holder, whose field 1 is a message, so 08 FF is an unknown field there:
  // skipping has to check its input as strictly as reading. In the last case the sub-message has
  // length 1 and holds only the tag 08; its value must not be taken from the byte that follows.
  const std::pair<const char*, std::string> cases[] = {
      {"truncated varint", Bytes({0x08, 0xFF})},
      {"truncated tag", Bytes({0x80})},
      {"varint longer than ten bytes", Bytes({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
      {"length past the end", Bytes({0x32, 0x05, 'a'})},
      {"sub-message length past the end", Bytes({0x0A, 0x05, 0x08})},
      {"truncated fixed32", Bytes({0x25, 0x00, 0x00})},
      {"invalid wire type", Bytes({0x0F})},
      {"field number 0", Bytes({0x00})},
      {"unexpected end group", Bytes({0x7C})},
      {"unterminated group", Bytes({0x7B, 0x08, 0x01})},
      {"sub-message cut inside a field", Bytes({0x0A, 0x01, 0x08, 0x01})},
  };
  for (const auto& [name, bytes] : cases) {
    EXPECT_THROW(Holder::Parse(bytes), InvalidDataError) << name;
  }
  // A group of an unknown field is skipped.
  EXPECT_EQ(Holder::Parse(Bytes({0x7B, 0x08, 0x01, 0x7C}))->ToBytes(), "");
}

TEST(MessageTest, RecursionLimitIsOneHundred) {
  // Built from the inside out, each round putting a tag and a length before what exists so far:
  // depth 1 is 2A 00, depth 2 is 2A 02 2A 00.
  auto nested = [](int depth) {
    std::string inner;
    for (int i = 0; i < depth; ++i) {
      std::string outer;
      outer += static_cast<char>(0x2A);  // next = 5
      {
        // The block ends the writer before `outer` is appended to directly, as Message::ToBytes()
        // does before it returns its string.
        messages::Writer w(outer);
        w.WriteVarint(inner.size());
      }
      outer += inner;
      inner = outer;
    }
    return inner;
  };
  // Checked on both sides of the limit: 100 messages below the outermost one still parse, one more
  // fails.
  EXPECT_NO_THROW(Holder::Parse(nested(100)));
  EXPECT_THROW(Holder::Parse(nested(101)), InvalidDataError);
}

TEST(MessageTest, JsonText) {
  Scalars s;
  s.SetI64(-5);
  s.SetTag(TagType::FactionAll);
  s.SetName("a\"b");
  s.SetData("\x01\x02");
  s.SetParamsValueLevel2(2);
  s.SetRatio(0.5f);
  // JSON has a field order of its own: "tag" (field 5) follows "name" (field 6), while the bytes
  // go by number. The int64 is quoted and the data is base64.
  EXPECT_EQ(s.ToString(),
            R"({ "i64": "-5", "ratio": 0.5, "name": "a\"b", "data": "AQI=", "tag": "TAG_TYPE_FACTION_ALL", "paramsValueLevel2": 2 })");
  Holder h;
  h.MutableTime().SetSeconds(1577836800);
  h.MutableTime().SetNanos(5000000);
  h.SetGuild(0);
  h.Items()["k"] = "v";
  h.MutableNext();
  // A held 0 and an empty sub-message are printed because they are present; fields without a value
  // are left out.
  EXPECT_EQ(h.ToString(),
            R"({ "time": "2020-01-01T00:00:00.005Z", "guild": 0, "items": { "k": "v" }, "next": { } })");
  Lists l;
  // A number without a name in the enum is printed as a bare number, not as a string.
  l.Tags() = {static_cast<TagType>(77)};
  l.Big() = {1};
  EXPECT_EQ(l.ToString(), R"({ "big": [ "1" ], "tags": [ 77 ] })");
  ChangeAttribute c;
  c.SetLock(LockStatus::Unlocked);
  EXPECT_EQ(c.ToString(), R"({ "lock": "LOCK_STATUS_UNLOCKED" })");
}

TEST(MessageTest, EnumNames) {
  const std::pair<TagType, const char*> cases[] = {
      {TagType::None, "None"},           {TagType::FactionAll, "FactionAll"}, {TagType::Admiral3, "Admiral3"},
      {TagType::TargetPlayer, "TargetPlayer"}, {TagType::UpRight, "UpRight"},  {TagType::ItemIdArcana01N, "ItemIdArcana01N"},
  };
  for (const auto& [value, name] : cases) {
    EXPECT_EQ(EnumName(value), name);
    TagType parsed{};
    EXPECT_TRUE(EnumTryParse(name, parsed));
    EXPECT_EQ(parsed, value);
  }
  // A number without a name gives an empty string, the case in which JsonWriter::Enum writes the
  // number.
  EXPECT_EQ(EnumName(static_cast<TagType>(1234)), "");
  // Schema names do not all carry the TAG_TYPE_ prefix that FactionAll has in the JSON test, so
  // they cannot be worked out from the C++ names.
  EXPECT_EQ(EnumSchemaName(TagType::TargetPlayer), "TARGET_PLAYER");
  // A property named as its class takes a trailing underscore.
  Items items;
  EXPECT_TRUE(items.Items_().empty());
  EXPECT_EQ(Items::Items_FieldNumber, 1);
}

TEST(MessageTest, PropertyNamesYieldOnlyToMembersTheClassHas) {
  Tally tally;  // no keyed-list or keyed-row base: Count and GetKey are free
  tally.SetCount(3);
  tally.SetToString_(4);  // every message has ToString
  tally.SetGetKey(5);
  // 3 + 4 + 5: here Count() and GetKey() read the fields set above, not a row count or a row key.
  EXPECT_EQ(tally.Count() + tally.ToString_() + tally.GetKey(), 12);
  CountedRows counted;  // a keyed list: Count is the number of rows
  counted.SetCount_(7);
  counted.Items().push_back(std::make_shared<Row>());
  EXPECT_EQ(counted.Count(), 1);
  EXPECT_EQ(counted.Count_(), 7);
}

TEST(MessageTest, KeyedListFindsFirstMatch) {
  Rows rows;
  // A lookup that finds nothing gives null, on an empty list too, so callers have to test the
  // result.
  EXPECT_EQ(rows[1], nullptr);
  for (auto [id, name] : {std::pair{1, "a"}, {0, "zero"}, {1, "b"}}) {
    auto r = std::make_shared<Row>();
    r->SetId(id);
    r->SetName(name);
    rows.Items().push_back(r);
  }
  // Two rows have the key 1 and the earlier one wins. Three rows are below the 16 from which
  // FirstRowIndex builds its map, so these lookups walk the list.
  EXPECT_EQ(rows[1]->Name(), "a");
  // Zero is a key like any other, not a sign of a missing one.
  EXPECT_EQ(rows[0]->Name(), "zero");
  EXPECT_EQ(rows[2], nullptr);
  EXPECT_EQ(rows.Count(), 3);
  std::string walked;
  for (const auto& r : rows) walked += r->Name();
  // Iteration yields the rows in list order, including the second row with key 1 that lookup by
  // key does not reach.
  EXPECT_EQ(walked, "azerob");
}

}  // namespace
}  // namespace kavro::test
