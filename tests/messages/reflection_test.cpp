/*
 * Reads and writes message members by name through the reflection layer, then compares the results
 * with the typed accessors of the same object. A TypeInfo describes the class, a Value carries the
 * object or the member, and the changes must show up in the live message and not in a copy. Both
 * tests call RegisterReflection before they look up a type, so it has to bear being called twice
 * in one process.
 */
#include <gtest/gtest.h>

#include "engine/reflect/members.h"
#include "engine/reflect/registry.h"
#include "google/protobuf/wrappers.msg.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"

namespace {

using namespace kavro::api::types;
namespace r = engine::reflect;

TEST(ReflectionTest, MessageMembersByPropertyName) {
  kavro::messages::RegisterReflection();
  auto admiral = std::make_shared<master::Admiral>();
  admiral->SetId(5);
  const r::TypeInfo* type = r::TypeOf<master::Admiral>();
  const r::PropertyInfo* id = type->FindProperty("Id");
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->get(admiral).AsInt(), 5);
  id->set(admiral, r::Value(int64_t{7}));
  EXPECT_EQ(admiral->Id(), 7);

  auto list = std::make_shared<master::Admirals>();
  list->Items().push_back(admiral);
  // The admiral's id is 7 by now and it sits at position 0, so finding it under 7 shows that the
  // indexer goes by id. An id with no row gives null and does not throw.
  const r::IndexerInfo* indexer = r::TypeOf<master::Admirals>()->FindIndexer();
  ASSERT_NE(indexer, nullptr);
  EXPECT_FALSE(indexer->get(list, r::Value(int64_t{7})).IsNull());
  EXPECT_TRUE(indexer->get(list, r::Value(int64_t{8})).IsNull());

  const r::EnumInfo* codes = r::EnumOf<ErrorCode>();
  ASSERT_NE(codes, nullptr);
  ASSERT_NE(codes->NameOf(static_cast<int64_t>(ErrorCode::UnmatchSessionKey)), nullptr);
  EXPECT_EQ(*codes->NameOf(static_cast<int64_t>(ErrorCode::UnmatchSessionKey)), "UnmatchSessionKey");
  // The case enumeration of a oneof is registered like any other.
  const r::EnumInfo* lockCase = r::EnumOf<ChangeAttribute::LockOneofCase>();
  ASSERT_NE(lockCase, nullptr);
  EXPECT_EQ(lockCase->ValueOf("Lock"), 2);
}

}  // namespace

namespace {

using namespace kavro::api::types;
namespace r = engine::reflect;

// The void pointer has lost its type, so t must describe the object that p really points to.
r::Value Obj(const std::shared_ptr<void>& p, const r::TypeInfo* t) { return r::Value::Object(p, t); }

// Every kind of member the generated tables describe, read and written by name.
TEST(ReflectionTest, MemberKindsConvertLikeTheTemplates) {
  kavro::messages::RegisterReflection();
  auto effect = std::make_shared<master::SkillEffect>();
  effect->Targets().push_back(master::TagType::FactionAll);
  effect->Params().push_back(std::make_shared<master::Param>());
  const r::Value e = Obj(effect, r::TypeOf<master::SkillEffect>());

  // A list of enumerations: elements are named values, written by name or number.
  r::Value targets = *r::GetMember(e, "Targets");
  ASSERT_EQ(r::Count(targets), 1u);
  r::Value first = *r::ElementAt(targets, 0);
  ASSERT_TRUE(first.IsEnum());
  EXPECT_EQ(*first.enum_info()->NameOf(first.AsInt()), "FactionAll");
  // The write goes through to the list inside the message, as the typed read on the next line
  // shows.
  EXPECT_TRUE(r::SetElementAt(targets, 0, r::Value("FactionElect")));
  EXPECT_EQ(effect->Targets()[0], master::TagType::FactionElect);
  EXPECT_THROW(r::SetElementAt(targets, 0, r::Value("NoSuchTag")), r::FormatError);
  // 2^40 does not fit a 32-bit enumeration. It is refused with an overflow error, where an unknown
  // name gives a format error.
  EXPECT_THROW(r::SetElementAt(targets, 0, r::Value(int64_t{1} << 40)), r::OverflowError);

  // A list of messages: elements are the rows themselves; a row of another type is refused.
  r::Value params = *r::GetMember(e, "Params");
  r::Value param = *r::ElementAt(params, 0);
  // Comparing addresses proves that the element is the row itself and not a copy.
  EXPECT_EQ(r::As<master::Param>(param), effect->Params()[0].get());
  // Here e holds a SkillEffect, which is not a Param.
  EXPECT_THROW(r::SetElementAt(params, 0, e), r::InvalidCastError);
  // A null Value is accepted, and the slot stays in the list holding a null pointer.
  EXPECT_TRUE(r::SetElementAt(params, 0, r::Value()));
  EXPECT_EQ(effect->Params()[0], nullptr);

  // Enumerations written by name; sub-messages absent read as null.
  EXPECT_TRUE(r::SetMember(e, "EndType", r::Value(int64_t{0})));
  // Written as the number 0, the member still reads back as an enumeration.
  EXPECT_TRUE(r::GetMember(e, "EndType")->IsEnum());

  // Int32Value reads as null or a number; floats stay single precision.
  auto passive = std::make_shared<master::Passive>();
  const r::Value p = Obj(passive, r::TypeOf<master::Passive>());
  EXPECT_TRUE(r::GetMember(p, "ParamsValueLevel2")->IsNull());
  passive->SetParamsValueLevel2(5);
  EXPECT_EQ(r::GetMember(p, "ParamsValueLevel2")->AsInt(), 5);
  auto stage = std::make_shared<master::Stage>();
  stage->SetMapY(1.5f);
  EXPECT_EQ(r::GetMember(Obj(stage, r::TypeOf<master::Stage>()), "MapY")->kind(), r::Value::Kind::Float);
  EXPECT_THROW(r::SetMember(Obj(stage, r::TypeOf<master::Stage>()), "Id", r::Value(int64_t{1} << 40)),
               r::OverflowError);

  // Unsigned fields refuse negative numbers; maps are looked up by key.
  auto u = std::make_shared<kavro::wkt::UInt32Value>();
  // -1 must not wrap around to 4294967295.
  EXPECT_THROW(r::SetMember(Obj(u, r::TypeOf<kavro::wkt::UInt32Value>()), "Value", r::Value(-1)), r::OverflowError);
  auto bundle = std::make_shared<master::Bundle>();
  kavro::messages::MapSet(bundle->Parameter(), "k", "v");
  // The map comes back as a Value of its own, which the lookups below take with the key wrapped in
  // a Value as well.
  r::Value map = *r::GetMember(Obj(bundle, r::TypeOf<master::Bundle>()), "Parameter");
  EXPECT_TRUE(r::MapContains(map, r::Value("k")));
  EXPECT_EQ(r::Index(map, r::Value("k"))->AsString(), "v");
}

}  // namespace
