/*
 * Checks that callables made by WhileAlive reach a component while it lives and do nothing once
 * its node is destroyed, even when the call itself destroys it.
 */
#include "engine/core/while_alive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/core_test_support.h"

namespace engine {
namespace {

class Listener : public Component {
 public:
  std::vector<std::string> heard;
  void Hear(const std::string& word, int times) { heard.push_back(word + "x" + std::to_string(times)); }
};

class WhileAliveTest : public testing::WorldTest {};

TEST_F(WhileAliveTest, CallsReachTheOwnerOnlyWhileItExists) {
  Node* node = Node::Create("Owner");
  auto* owner = node->AddComponent<Listener>();
  std::function<void(const std::string&, int)> hear = WhileAlive(owner, &Listener::Hear);
  std::function<int(int)> twice = WhileAlive(owner, [](Listener* l, int n) { return static_cast<int>(l->heard.size()) + 2 * n; });
  auto copy = hear;  // copies watch the same owner

  hear("a", 1);
  copy("b", 2);
  EXPECT_EQ(owner->heard, (std::vector<std::string>{"ax1", "bx2"}));
  // Two words have been heard by now, so the result is 2 + 2 * 5 = 12.
  EXPECT_EQ(twice(5), 12);

  // This frees the component at once, so owner dangles from here on and only the callables may
  // still be used.
  Object::DestroyImmediate(node);
  hear("c", 3);  // nothing happens, nothing is touched
  copy("d", 4);
  EXPECT_EQ(twice(5), 0);  // a result callback gives the default
}

TEST_F(WhileAliveTest, AnOwnerDestroyedByTheCallItselfIsNotCalledAgain) {
  Node* node = Node::Create("Owner");
  auto* owner = node->AddComponent<Listener>();
  int calls = 0;
  auto once = WhileAlive(owner, [&calls](Listener* l) {
    ++calls;
    // The component is gone after this line, so the lambda must not use l again.
    Object::DestroyImmediate(l->GetNode());
  });
  once();
  // The handle is empty now, so the lambda body is not entered.
  once();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
