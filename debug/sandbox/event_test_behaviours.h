// Target methods for wiring events in a scene: public, callable by name with their parameters,
// and without effect. A scene object parameter takes a node of the scene.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace engine {
class Node;
}

class EventTest : public engine::CloneableComponent<EventTest> {
 public:
  enum class EnumTest { A = 0, B = 1, C = 2, D = 3 };

  int32_t TestA(int32_t a, EnumTest b);
  float TestB(int32_t a);
  void TestC(std::string a, float b);
  void TestD(double c, bool d);
  void TestE(engine::Node* go);
  void TestF(engine::Node* go, EnumTest e);
};

class EventTest2 : public engine::CloneableComponent<EventTest2> {
 public:
  void Test2A();
  void Test2B(int32_t a, std::string b, float c, bool d);
  void Test2C(std::string a, float b);
  void Test2D(double c, bool d);
  void Test2E(engine::Node* go);
};

class EventTest3 : public engine::CloneableComponent<EventTest3> {
 public:
  void Test3A();
  void Test3B(int32_t a);
  void Test3C(std::string a, float b);
  void Test3D(double c, bool d);
  void Test3E(engine::Node* go);
};

// Registers the three classes' methods and the enumeration; idempotent.
void RegisterEventTests();
