// A data object for trying the binding engine: fields, an indexer, computed properties, nested
// records, a list, an array and two maps, published under the binding root "Test". Its `AP`
// counts frames, so binders of "Test.Ap" refresh every frame.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace core::test {

struct Data1 {
  int32_t Id = 0;
  int32_t Data = 0;
  int32_t A = 0;
  int32_t B = 0;
  int32_t C = 0;
};

class TestData : public engine::CloneableComponent<TestData> {
 public:
  static constexpr const char* kRoot = "Test";

  std::string Id = "IDENTIFY";
  std::string Name = "NAME";
  int32_t Lv = 13;
  int32_t Index = 1;
  int32_t Ap = 1;
  Data1 Data{0, 0, 1, 2, 3};
  std::vector<float> Ary{10, 20, 30, 40};
  std::map<std::string, Data1> Dic{{"A", {0, 0, 10, 10, 10}}, {"B", {0, 0, 20, 20, 20}}};
  std::map<int32_t, int32_t> DicInt{{0, 1}, {1, 2}, {2, 3}, {3, 4}};
  std::vector<int32_t> List{5, 6, 7, 8, 9, 10};

  // The indexer: index x 20.
  int32_t Item(int32_t index) const { return index * 20; }
  std::string ID() const { return "PROPERTY:" + Id; }
  int32_t AP() const { return Ap; }
  // Stores the value and notifies "Test.Ap".
  void SetAP(int32_t value);
  bool IndexIsLast() const { return Index > 9; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The reflection entries of Data1 and TestData; idempotent.
  static void RegisterReflection();
};

// Publishes `self` under "Test" (not preserved), and takes it down again only while `self`
// still holds the root.
void PublishTestRoot(engine::Component* self);
void UnpublishTestRoot(engine::Component* self);

}  // namespace core::test
