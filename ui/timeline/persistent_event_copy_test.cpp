// A layout's listeners go with the copy of their node, whichever kind: a UI event's persistent
// calls and a timeline event's calls by name, both aimed at the node's own child, aim at the
// copy's child once the node is instantiated.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/timeline/persistent_event.h"
#include "engine/ui/controls.h"

namespace programmable_timeline::testing {
namespace {

class Listener : public engine::CloneableComponent<Listener> {
 public:
  std::string calls;
  void Ping() { calls += "ping;"; }
  void With(engine::Node* node) { calls += "with " + (node ? node->Name() : std::string("none")) + ";"; }
};

class TimelineHolder : public engine::CloneableComponent<TimelineHolder> {
 public:
  engine::timeline::PersistentEvent Event;
};

TEST(PersistentEventCopyTest, BothKindsOfListenerFollowTheCopyOfTheirNode) {
  engine::MainLoop::Reset();
  engine::World::Reset();
  engine::timeline::RegisterSceneTypes();
  engine::reflect::Register<Listener>("PersistentEventCopyTest.Listener")
      .Base<engine::Component>()
      .Method("Ping", &Listener::Ping)
      .Method("With", &Listener::With);
  engine::Node* row = engine::Node::Create("Row");
  engine::Node* child = engine::Node::Create("Child", row);
  auto* listener = child->AddComponent<Listener>();
  row->AddComponent<engine::ui::Button>()->onClick.AddPersistentListener(listener, &Listener::Ping);
  auto* holder = row->AddComponent<TimelineHolder>();
  holder->Event.AddPersistentListener(listener, "Ping");
  holder->Event.AddPersistentListener(listener, "With", static_cast<engine::Object*>(child));

  engine::Node* copy = engine::Node::Instantiate(*row);
  auto* copied = copy->Find("Child")->GetComponent<Listener>();
  ASSERT_NE(copied, listener);
  copy->GetComponent<engine::ui::Button>()->onClick.Invoke();
  copy->GetComponent<TimelineHolder>()->Event.Invoke();
  EXPECT_EQ(copied->calls, "ping;ping;with Child;");
  EXPECT_EQ(listener->calls, "");
  EXPECT_EQ(copy->GetComponent<TimelineHolder>()->Event.GetPersistentTarget(0), copied);

  // The template's own calls stay on its child; an object argument that is gone skips its call.
  holder->Event.Invoke();
  EXPECT_EQ(listener->calls, "ping;with Child;");
  engine::Object::DestroyImmediate(copy->Find("Child"));
  EXPECT_NO_THROW(copy->GetComponent<TimelineHolder>()->Event.Invoke());
  engine::World::Reset();
}

}  // namespace
}  // namespace programmable_timeline::testing
