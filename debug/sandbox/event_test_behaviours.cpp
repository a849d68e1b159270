/*
 * The methods do no work; what matters is their signatures, which RegisterEventTests enters in the
 * reflection registry under string names, together with the enumeration one of the classes uses.
 * Lookup by those names depends on that function having run.
 */
#include "debug/sandbox/event_test_behaviours.h"

#include "engine/core/node.h"
#include "engine/reflect/registry.h"
#include "engine/timeline/persistent_event.h"

// The result is fixed whatever the arguments: 111 here and 1.23 from TestB. The remaining methods
// return nothing.
int32_t EventTest::TestA(int32_t, EnumTest) { return 111; }
float EventTest::TestB(int32_t) { return 1.23f; }
void EventTest::TestC(std::string, float) {}
void EventTest::TestD(double, bool) {}
void EventTest::TestE(engine::Node*) {}
void EventTest::TestF(engine::Node*, EnumTest) {}

void EventTest2::Test2A() {}
void EventTest2::Test2B(int32_t, std::string, float, bool) {}
void EventTest2::Test2C(std::string, float) {}
void EventTest2::Test2D(double, bool) {}
void EventTest2::Test2E(engine::Node*) {}

void EventTest3::Test3A() {}
void EventTest3::Test3B(int32_t) {}
void EventTest3::Test3C(std::string, float) {}
void EventTest3::Test3D(double, bool) {}
void EventTest3::Test3E(engine::Node*) {}

void RegisterEventTests() {
  // A local static is initialised once, on the first call, even when several threads arrive
  // together; later calls skip the whole block.
  static const bool once = [] {
    namespace reflect = engine::reflect;
    // Comes before the registrations below, which name engine::Component as their base and have
    // engine::Node parameters.
    engine::timeline::RegisterSceneTypes();
    using E = EventTest::EnumTest;
    // Values and names are paired by hand, so a new enumerator stays unregistered until it is
    // added here.
    reflect::RegisterEnum<E>("EventTest.EnumTest", {{E::A, "A"}, {E::B, "B"}, {E::C, "C"}, {E::D, "D"}});
    // The strings are independent of the C++ names: renaming a method leaves its registered name
    // as it was until the string changes too.
    reflect::Register<EventTest>("EventTest")
        .Base<engine::Component>()
        .Method("TestA", &EventTest::TestA)
        .Method("TestB", &EventTest::TestB)
        .Method("TestC", &EventTest::TestC)
        .Method("TestD", &EventTest::TestD)
        .Method("TestE", &EventTest::TestE)
        .Method("TestF", &EventTest::TestF);
    reflect::Register<EventTest2>("EventTest2")
        .Base<engine::Component>()
        .Method("Test2A", &EventTest2::Test2A)
        .Method("Test2B", &EventTest2::Test2B)
        .Method("Test2C", &EventTest2::Test2C)
        .Method("Test2D", &EventTest2::Test2D)
        .Method("Test2E", &EventTest2::Test2E);
    reflect::Register<EventTest3>("EventTest3")
        .Base<engine::Component>()
        .Method("Test3A", &EventTest3::Test3A)
        .Method("Test3B", &EventTest3::Test3B)
        .Method("Test3C", &EventTest3::Test3C)
        .Method("Test3D", &EventTest3::Test3D)
        .Method("Test3E", &EventTest3::Test3E);
    return true;
  }();
  (void)once;
}
