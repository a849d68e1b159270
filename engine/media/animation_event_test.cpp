// Animation events: a state calls registered methods of its node's components when its time
// passes the event's, with the event's text for a method that takes one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/media/animator.h"
#include "engine/reflect/registry.h"

namespace engine::media {
namespace {

struct Listener : CloneableComponent<Listener> {
  std::vector<std::string> heard;
  void Change() { heard.push_back("Change"); }
  void Fire(std::string trigger) { heard.push_back("Fire " + trigger); }
};
struct Deaf : CloneableComponent<Deaf> {};

class AnimationEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!reflect::FindType("AnimationEventListener")) {
      reflect::Register<Listener>("AnimationEventListener").Method("Change", &Listener::Change).Method("Fire", &Listener::Fire);
    }
  }
  void TearDown() override { World::Reset(); }
};

TEST_F(AnimationEventTest, EventsFireOncePerPassOnEveryComponentThatHasTheMethod) {
  Node* node = Node::Create("Wipe");
  auto* animator = node->AddComponent<Animator>();
  node->AddComponent<Deaf>();
  auto* listener = node->AddComponent<Listener>();
  Animator::State idle{"Idle", 1, true};
  Animator::State wipe{"Wipe", 1};
  wipe.events = {{0.0f, "Fire", std::string("Start")}, {0.5f, "Change"}, {0.5f, "Missing"}, {0.9f, "Fire"}};
  animator->AddState(0, idle);
  animator->AddState(0, wipe);
  animator->AddTransition(0, {"Idle", "Wipe", {{Animator::Condition::Mode::If, "Go"}}});
  animator->AddTransition(0, {"Wipe", "Idle", {}, true, 1});

  animator->Update(0.4f);
  EXPECT_TRUE(listener->heard.empty());  // Idle has no events
  animator->SetTrigger("Go");
  animator->Update(0);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"Fire Start"}));
  animator->Update(0.3f);
  animator->Update(0.3f);  // passes 0.5 once
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"Fire Start", "Change"}));
  animator->Update(0.5f);  // passes 0.9, then leaves for Idle
  EXPECT_EQ(listener->heard.back(), "Fire ");
  animator->Update(0.2f);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
  // Played again, the state sends its events again.
  animator->Play("Wipe", 0, 0.6f);
  animator->Update(0);
  animator->Update(0.35f);
  EXPECT_EQ(listener->heard.size(), 4u);
  EXPECT_EQ(listener->heard.back(), "Fire ");
}

}  // namespace
}  // namespace engine::media
