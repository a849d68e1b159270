// Every component type of the game, instantiated in a template whose declared reference fields
// point inside it: the copy must point at its own objects, never back into the template.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "shell/menu.h"
#include "ui/effects/sprite_effect.h"
#include "ui/widgets/infinite_scroll.h"
#include "ui/widgets/scroll_view.h"
#include "ui/widgets/text_color_changer.h"

namespace {

std::string NameOf(const std::type_info& type) {
  int status = 0;
  char* out = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && out ? out : type.name();
  std::free(out);
  return name;
}

engine::Component* ComponentOfType(engine::Node* node, const std::type_info& type) {
  for (int i = 0; i < node->ComponentCount(); ++i) {
    engine::Component* component = node->GetComponentAt(i);
    if (typeid(*component) == type) return component;
  }
  return nullptr;
}

void Collect(engine::Node* node, std::set<const engine::Object*>& out) {
  out.insert(node);
  for (int i = 0; i < node->ComponentCount(); ++i) out.insert(node->GetComponentAt(i));
  for (engine::Node* child : node->Children()) Collect(child, out);
}

class InstantiateReferencesTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::World::Reset(); }
};

template <class T>
bool Registered() {
  // Making one instantiates the type's clone hook, and so registers it.
  engine::Node* node = engine::Node::Create("probe");
  node->AddComponent<T>();
  engine::Object::DestroyImmediate(node);
  for (const engine::CloneableType& t : engine::CloneableTypes()) {
    if (*t.type == typeid(T)) return true;
  }
  return false;
}

TEST_F(InstantiateReferencesTest, TheTypesThatOnceKeptTemplateReferencesAreCovered) {
  EXPECT_TRUE(Registered<core::ui::TextColorChanger>());
  EXPECT_TRUE(Registered<core::ui::TextMeshColorChanger>());
  EXPECT_TRUE(Registered<kavro::controls::scrollview::ScrollButton>());
  EXPECT_TRUE(Registered<kavro::scenes::game::Menu>());
  EXPECT_TRUE(Registered<GachaBannerScrollView>());
  EXPECT_TRUE(Registered<kavro::controls::spriteeffect::SpriteEffect>());
  // Only referred to by the game (an outline colour binder's list), never made by it.
  EXPECT_TRUE(Registered<engine::ui::Outline>());
}

TEST_F(InstantiateReferencesTest, EveryCopyPointsAtItsOwnObjects) {
  // One of each type, outside any template, to find a fitting target for each field.
  engine::Node* pool = engine::Node::Create("pool");
  pool->SetActive(false);
  std::set<std::type_index> seen;
  struct Candidate {
    const engine::CloneableType* type;
    engine::Component* sample;
  };
  std::vector<Candidate> candidates;
  for (const engine::CloneableType& t : engine::CloneableTypes()) {
    if (!t.add || !seen.insert(*t.type).second) continue;
    engine::Node* holder = engine::Node::Create(NameOf(*t.type), pool);
    if (engine::Component* c = t.add(*holder)) candidates.push_back({&t, c});
  }

  int checked = 0;
  int pointed = 0;
  for (const Candidate& subject : candidates) {
    std::vector<const engine::RefFieldInfo*> fields;
    subject.type->fields(fields);
    const std::string name = NameOf(*subject.type->type);
    SCOPED_TRACE(name);

    engine::Node* templ = engine::Node::Create("template");
    templ->SetActive(false);
    engine::Node* host = engine::Node::Create("host", templ);
    // Points a field at a new inner object of the first type that `fits` (a trial setter).
    auto pointInside = [&](auto&& fits, auto&& point) {
      engine::Node* inner = engine::Node::Create("inner", templ);
      if (fits(inner)) return point(inner);
      for (const Candidate& target : candidates) {
        if (fits(target.sample)) return point(target.type->add(*inner));
      }
      return false;
    };
    std::vector<engine::detail::RefSlot> slots;
    engine::Component* original = nullptr;
    {
      engine::detail::RefSlotCapture capture;
      original = subject.type->add(*host);
      slots = capture.Take();
    }
    // Every handle member, declared or not; then the declared lists and pointers.
    const std::span<const std::byte> storage = original->Storage();
    for (const engine::detail::RefSlot& slot : slots) {
      const auto* at = static_cast<const std::byte*>(slot.at);
      if (at < storage.data() || at >= storage.data() + storage.size()) continue;
      auto point = [&](engine::Object* o) { return slot.point(slot.at, o); };
      // A field whose type no registered component has (a screen behaviour) stays empty.
      pointed += pointInside(point, point);
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
      std::vector<const engine::Object*> targets;
      fields[i]->targets(*original, targets);
      if (!targets.empty()) continue;
      pointed += pointInside([&](engine::Object* o) { return fields[i]->point(*subject.sample, o); },
                             [&](engine::Object* o) { return fields[i]->point(*original, o); });
    }

    std::set<const engine::Object*> inTemplate;
    Collect(templ, inTemplate);
    engine::Node* copy = nullptr;
    try {
      copy = engine::Node::Instantiate(*templ);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    if (copy) {
      std::set<const engine::Object*> inCopy;
      Collect(copy, inCopy);
      engine::Component* cloned = ComponentOfType(copy->Find("host"), *subject.type->type);
      ASSERT_NE(cloned, nullptr);
      for (std::size_t i = 0; i < fields.size(); ++i) {
        std::vector<const engine::Object*> targets;
        fields[i]->targets(*cloned, targets);
        for (const engine::Object* o : targets) {
          EXPECT_FALSE(inTemplate.contains(o)) << "field " << i << " points into the template";
          EXPECT_TRUE(inCopy.contains(o)) << "field " << i << " points outside the copy";
        }
      }
      engine::Object::DestroyImmediate(copy);
    }
    engine::Object::DestroyImmediate(templ);
    ++checked;
  }
  EXPECT_GT(checked, 100);
  EXPECT_GT(pointed, 150);
}

}  // namespace
