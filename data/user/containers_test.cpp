/*
 * Checks the list types of the player data: counting friends by status, finding entries by key,
 * and copying the root. Lists are filled through Items(), and lookups then scan by an id held in
 * the entries, not by position.
 */
#include <gtest/gtest.h>

#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {
namespace {

std::shared_ptr<Friend> WithStatus(FriendStatus s) {
  auto f = std::make_shared<Friend>();
  f->SetStatus(s);
  return f;
}

TEST(FriendsTest, CountsByStatus) {
  Friends friends;
  EXPECT_EQ(friends.NotificationCount(), 0);
  EXPECT_EQ(friends.NotificationCountDisplay(), "00");
  EXPECT_EQ(friends.FriendCount(), 0);
  // Two notifications and one friend come out of five records, so part of the list counts in
  // neither.
  for (int s : {2, 2, 3, 1, 0}) friends.Items().push_back(WithStatus(static_cast<FriendStatus>(s)));
  EXPECT_EQ(friends.NotificationCount(), 2);
  EXPECT_EQ(friends.NotificationCountDisplay(), "02");
  EXPECT_EQ(friends.FriendCount(), 1);
  Friends many;
  for (int i = 0; i < 123; ++i) many.Items().push_back(WithStatus(FriendStatus::Confirm));
  // Two digits are a minimum width, so 123 is not cut.
  EXPECT_EQ(many.NotificationCountDisplay(), "123");
}

TEST(ContainersTest, KeyedLookupsAnswerTheFirstMatchOrNull) {
  Decks decks;
  for (int no : {1, 2, 3}) {
    auto d = std::make_shared<Deck>();
    d->SetDeckNo(no);
    d->SetId(10 + no);
    decks.Items().push_back(d);
  }
  EXPECT_EQ(decks[2], decks.Items()[1]);
  EXPECT_EQ(decks[4], nullptr);
  EXPECT_EQ(decks.Count(), 3);

  Admirals admirals;
  // Both admirals carry id 7, which shows that the first of two duplicates wins.
  for (int i = 0; i < 2; ++i) {
    auto a = std::make_shared<Admiral>();
    a->SetId(7);
    admirals.Items().push_back(a);
  }
  EXPECT_EQ(admirals[7], admirals.Items()[0]);

  Stages stages;
  auto s = std::make_shared<Stage>();
  s->SetStageId(101);
  stages.Items().push_back(s);
  EXPECT_EQ(stages[int64_t{101}], s);

  Voices voices;
  auto v = std::make_shared<Voice>();
  v->SetAdmiralId(5);
  voices.Items().push_back(v);
  EXPECT_EQ(voices.GetAdmiralVoice(5), v);
  EXPECT_EQ(voices.GetAdmiralVoice(6), nullptr);
}

TEST(ContainersTest, CloneOfTheRootIsDeep) {
  All root;
  root.MutableDecks().Items().push_back(std::make_shared<Deck>());
  root.Decks()->Items()[0]->SetName("a");
  // A shallow copy would share the deck, and renaming it in the copy would also change the root.
  auto copy = root.Clone();
  copy->Decks()->Items()[0]->SetName("b");
  EXPECT_EQ(root.Decks()->Items()[0]->Name(), "a");
  // Reading a member that was not set does not create it.
  EXPECT_FALSE(root.Profile());
}

}  // namespace
}  // namespace kavro::api::types::user
