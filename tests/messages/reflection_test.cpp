#include <gtest/gtest.h>

#include "engine/reflect/registry.h"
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
  const r::IndexerInfo* indexer = r::TypeOf<master::Admirals>()->FindIndexer();
  ASSERT_NE(indexer, nullptr);
  EXPECT_FALSE(indexer->get(list, r::Value(int64_t{7})).IsNull());
  EXPECT_TRUE(indexer->get(list, r::Value(int64_t{8})).IsNull());

  const r::EnumInfo* codes = r::EnumOf<ErrorCode>();
  ASSERT_NE(codes, nullptr);
  ASSERT_NE(codes->NameOf(static_cast<int64_t>(ErrorCode::UnmatchSessionKey)), nullptr);
  EXPECT_EQ(*codes->NameOf(static_cast<int64_t>(ErrorCode::UnmatchSessionKey)), "UnmatchSessionKey");
  const r::EnumInfo* lockCase = r::EnumOf<ChangeAttribute::LockOneofCase>();
  ASSERT_NE(lockCase, nullptr);
  EXPECT_EQ(lockCase->ValueOf("Lock"), 2);
}

}  // namespace
