/*
 * Makes two record types readable by name for the binding engine and manages which component holds
 * the test root. Waking registers the types before the component is published, so the names exist
 * once binders look. Each update then raises the counter through its setter, which also notifies
 * binders.
 */
#include "debug/sandbox/test_data.h"

#include "base/int32.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "engine/timeline/persistent_event.h"

namespace core::test {

using binding::DataBinding;

void TestData::RegisterReflection() {
  // The static initialiser runs the registration on the first call only, so every instance can
  // call this when it wakes.
  static const bool once = [] {
    engine::timeline::RegisterSceneTypes();
    engine::reflect::Register<Data1>("Core.Test.Data1")
        .Field("Id", &Data1::Id)
        .Field("Data", &Data1::Data)
        .Field("A", &Data1::A)
        .Field("B", &Data1::B)
        .Field("C", &Data1::C);
    using T = TestData;
    engine::reflect::Register<T>("Core.Test.TestData")
        .Base<engine::Component>()
        .Field("Id", &T::Id)
        .Field("Name", &T::Name)
        .Field("Lv", &T::Lv)
        .Field("Index", &T::Index)
        .Field("Ap", &T::Ap)
        .Field("Data", &T::Data)
        .Field("Ary", &T::Ary)
        .Field("Dic", &T::Dic)
        .Field("DicInt", &T::DicInt)
        .Field("List", &T::List)
        .Property("ID", &T::ID)
        .Property("AP", &T::AP, &T::SetAP)
        .Property("IndexIsLast", &T::IndexIsLast)
        .Indexer([](T& t, int32_t index) { return t.Item(index); });
    return true;
  }();
  (void)once;
}

void PublishTestRoot(engine::Component* self) {
  DataBinding::Set(TestData::kRoot, engine::timeline::ObjectValue(self), false);
}

void UnpublishTestRoot(engine::Component* self) {
  if (!DataBinding::Contains(TestData::kRoot)) return;
  // If A is published and then B, destroying A finds B here and leaves the root alone.
  if (engine::reflect::As<engine::Component>(DataBinding::Get(TestData::kRoot)) == self) {
    DataBinding::Unset(TestData::kRoot);
  }
}

void TestData::SetAP(int32_t value) {
  Ap = value;
  DataBinding::Notify("Test.Ap");
}

void TestData::Awake() {
  RegisterReflection();
  PublishTestRoot(this);
}

// Goes through the setter because a plain write to Ap would notify nobody; from the initial 1, the
// first update shows 2.
void TestData::Update() { SetAP(base::WrapAdd(Ap, 1)); }

void TestData::OnDestroy() { UnpublishTestRoot(this); }

}  // namespace core::test
