/*
 * Fills the component's list on waking and publishes the component as the test root until it is
 * destroyed.
 */
#include "debug/sandbox/scroll_repeater_test_behaviour.h"

#include "debug/sandbox/test_data.h"
#include "engine/reflect/registry.h"
#include "engine/timeline/persistent_event.h"

void ScrollRepeaterTest::RegisterReflection() {
  static const bool once = [] {
    engine::timeline::RegisterSceneTypes();
    engine::reflect::Register<ScrollRepeaterTest>("ScrollRepeaterTest")
        .Base<engine::Component>()
        .Field("List", &ScrollRepeaterTest::List);
    return true;
  }();
  (void)once;
}

void ScrollRepeaterTest::Awake() {
  RegisterReflection();
  // Filled before publishing, so a binder that reads the root at once finds all hundred entries.
  for (int32_t i = 0; i < 100; ++i) List.push_back(i);
  core::test::PublishTestRoot(this);
}

void ScrollRepeaterTest::OnDestroy() { core::test::UnpublishTestRoot(this); }
