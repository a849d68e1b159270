// A list of the numbers 0 to 99 published under "Test", for a scroll repeater bound to
// "Test.List".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"

class ScrollRepeaterTest : public engine::CloneableComponent<ScrollRepeaterTest> {
 public:
  std::vector<int32_t> List;

  void Awake() override;
  void OnDestroy() override;

  static void RegisterReflection();
};
