/*
 * Turns the number bound at a target into child elements. A rebuild hides the node, registers the
 * repeater under its target, reads the count and hands it to ElementPass, which matches child
 * positions with item indexes: existing elements are reloaded, lacking ones are created at the end
 * and surplus ones are hidden for later reuse. Loading is asynchronous, so the element methods
 * hold their element in a Ref and test it again after a wait, since it may have been destroyed by
 * then.
 */
#include "binding/repeater.h"

#include <vector>

#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "engine/reflect/members.h"
#include "engine/task/when_all.h"
#include "engine/ui/layout.h"

namespace core::repeater {

using binding::DataBinding;

Repeater* RepeatItem::GetParent() const { return GetComponentInParent<Repeater>(true); }

int ReadCount(const std::string& target, const engine::Node* baseObject) {
  engine::reflect::Value v = DataBinding::GetValue(target, baseObject);
  if (engine::reflect::IsList(v)) return static_cast<int>(engine::reflect::Count(v));
  return DataBinding::GetValue<int32_t>(target, baseObject);
}

// Reads the bound count on first use and then answers from the stored number, which a rebuild or
// SetCount replaces.
int Repeater::Count() {
  if (!_count) _count = ReadCount(Target, GetNode());
  return *_count;
}

engine::Task<void> Repeater::ReleaseAsync() {
  co_await Clear();
  co_await DataBinder::ReleaseAsync();
}

engine::Task<void> Repeater::Clear() {
  engine::Node* node = GetNode();
  if (!node) co_return;
  for (engine::Node* child : node->Children()) {
    if (auto* item = child->GetComponent<RepeatItem>()) co_await ReleaseItem(item);
  }
}

engine::Task<void> Repeater::RebuildAsync() {
  engine::Node* node = GetNode();
  node->SetActive(false);
  DataBinding::Register(Target, this);
  _count = ReadCount(Target, node);
  if (*_count < 1) {
    co_await Clear();
  } else {
    co_await ElementPass(*_count);
  }
  node->SetActive(true);
}

engine::Task<void> Repeater::ElementPass(int count) {
  engine::Node* node = GetNode();
  std::vector<engine::Task<void>> started;
  // p is the child position over the whole pass, while i restarts with each repetition. With
  // Repeat 3 and a count of 2, positions 0 to 5 get the indexes 0, 1, 0, 1, 0, 1, and elements
  // from position 6 on are released below.
  int p = 0;
  for (int r = 0; r < Repeat; ++r) {
    for (int i = 0; i < count; ++i, ++p) {
      if (p < node->ChildCount()) {
        if (auto* item = node->GetChild(p)->GetComponent<RepeatItem>()) started.push_back(ReInitializeItem(item, i));
      } else {
        // The child is added before the first wait in InitializeItem, so ChildCount has already
        // grown on the next turn.
        started.push_back(InitializeItem(i));
      }
    }
  }
  const std::vector<engine::Node*> children = node->Children();
  for (size_t k = static_cast<size_t>(p); k < children.size(); ++k) {
    if (auto* item = children[k]->GetComponent<RepeatItem>()) started.push_back(ReleaseItem(item));
  }
  co_await engine::WhenAll(std::move(started));
}

void Repeater::PlaceElements() {
  engine::Node* node = GetNode();
  if (node) engine::ui::LayoutRebuilder::MarkLayoutForRebuild(node->GetRectTransform());
}

RepeatItem* Repeater::CreateElement(int index) {
  RepeatItem* templ = ElementTemplate.Get();
  if (!templ) return nullptr;
  engine::Node* copy = engine::Node::Instantiate(*templ->GetNode(), GetNode());
  auto* item = copy->GetComponent<RepeatItem>();
  if (item) item->Initialize(Target, index);
  return item;
}

engine::Task<void> Repeater::InitializeItem(int index) {
  engine::Ref<RepeatItem> item(CreateElement(index));
  if (!item) co_return;
  co_await item->InitializeLoadAsyncAll();
  if (!item) co_return;
  item->GetNode()->SetActive(true);
  PlaceElements();
  DataBinding::LateRebuild(item->GetNode(), this, true);
}

engine::Task<void> Repeater::ReInitializeItem(RepeatItem* repeatItem, int index) {
  engine::Ref<RepeatItem> item(repeatItem);
  // Unloads under the old index first, because Initialize then points the element at its new one.
  co_await item->UnloadAsyncAll();
  if (!item) co_return;
  item->Initialize(Target, index);
  co_await item->LoadAsyncAll();
  if (!item) co_return;
  DataBinding::LateRebuild(item->GetNode(), this, false);
  item->GetNode()->SetActive(true);
  PlaceElements();
}

engine::Task<void> Repeater::ReleaseItem(RepeatItem* repeatItem) {
  engine::Ref<RepeatItem> item(repeatItem);
  co_await item->UnloadAsyncAll();
  if (!item) co_return;
  // The element stays a child, so a later pass can find it by position and reuse it.
  item->GetNode()->SetActive(false);
  PlaceElements();
}

RepeatItem::RepeatItem() = default;
RepeatItem::RepeatItem(const RepeatItem&) = default;
RepeatItem::~RepeatItem() = default;

Repeater::Repeater() = default;
Repeater::Repeater(const Repeater&) = default;
Repeater::~Repeater() = default;

}  // namespace core::repeater
