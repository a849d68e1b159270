/*
 * Implements the scene tree: creating, copying, moving and finding nodes, attaching components and
 * computing placement. A node is owned by its parent's child list or, without a parent, by its
 * scene's root list, and callers get raw pointers. Changes to the tree are linked up first and
 * only then handed to WorldState, which runs the hooks that follow from them, since hooks may look
 * at the tree or change it again. World position, rotation and scale are not stored but worked out
 * by walking up the parents.
 */
#include "engine/core/node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <unordered_set>

#include "base/log.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/world_state.h"

namespace engine {
namespace {

// Divides axis by axis and leaves an axis with a zero divisor as it is, so (6, 4, 5) by (2, 0, 1)
// gives (3, 4, 5) and no infinity.
Vector3 SafeDivide(Vector3 a, Vector3 b) {
  auto div = [](float x, float y) { return y == 0.0f ? x : x / y; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

std::string TypeName(const Component& c) {
  const char* mangled = typeid(c).name();
  int status = 0;
  char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && out ? out : mangled;
  // The demangler allocates its result with malloc, so it is released with free. On failure it
  // returns null, which free accepts, and the mangled name is used.
  std::free(out);
  return name;
}

// Refuses copies whose bytes still hold the address of a template object or of its handle's
// anchor: a reference field that no RefFields list declares.
[[maybe_unused]] void CheckNothingPointsBack(const CloneMap& map, const std::vector<Component*>& copies) {
  std::unordered_set<std::uintptr_t> originals;
  map.ForEachOriginal([&](const Object* o) {
    originals.insert(reinterpret_cast<std::uintptr_t>(o));
    originals.insert(reinterpret_cast<std::uintptr_t>(o->Anchor().get()));
  });
  for (const Component* c : copies) {
    std::span<const std::byte> bytes = c->Storage();
    // Steps by pointer alignment, as that is where a stored pointer can sit, and copies each word
    // out with memcpy because the bytes may belong to a field of another type.
    for (std::size_t at = 0; at + sizeof(std::uintptr_t) <= bytes.size(); at += alignof(std::uintptr_t)) {
      std::uintptr_t word;
      std::memcpy(&word, bytes.data() + at, sizeof word);
      if (originals.contains(word)) {
        throw std::logic_error("a copy of " + TypeName(*c) + " still refers into its template (at byte " +
                               std::to_string(at) + "): list the field in its RefFields");
      }
    }
  }
}

}  // namespace

Node::Node(std::string name) {
  SetName(std::move(name));
  ++Census::nodes;
}

Node::~Node() {
  // Components whose coroutines still run leave first and keep their storage; then the others,
  // whose destructors may still look at the tree.
  std::vector<std::unique_ptr<Component>> pinned;
  for (auto& c : _components) {
    // Moving the pointer out leaves a null slot, which is erased below before the rest of the list
    // is cleared.
    if (c->Anchor()->pins > 0) pinned.push_back(std::move(c));
  }
  if (!pinned.empty()) std::erase(_components, nullptr);
  for (auto& c : pinned) Component::Free(std::move(c));
  _components.clear();
  _children.clear();
  --Census::nodes;
}

Node* Node::Create(std::string name, Node* parent) {
  std::unique_ptr<Node> node(new Node(std::move(name)));
  Node* raw = node.get();
  // A new node has no components, so its activity is simply set here; there are no hooks that a
  // refresh would have to run.
  if (parent) {
    raw->_parent = parent;
    raw->_scene = parent->_scene;
    raw->_activeInHierarchy = parent->_activeInHierarchy;
    parent->_children.push_back(std::move(node));
  } else {
    Scene* scene = WorldState::Get().CreationScene();
    raw->_scene = scene;
    raw->_activeInHierarchy = true;
    scene->_roots.push_back(std::move(node));
  }
  return raw;
}

// Works in stages: copy the whole subtree unattached, redirect its references, link it into the
// tree, register the components, and only then let hooks run. A hook therefore finds the complete
// copy in place.
Node* Node::Instantiate(const Node& source, Node* parent) {
  WorldState& world = WorldState::Get();
  CloneMap map;
  detail::CloneFixups fixups;
  std::vector<Component*> components;
  std::function<std::unique_ptr<Node>(const Node&)> copyNode;
  copyNode = [&](const Node& from) -> std::unique_ptr<Node> {
    std::unique_ptr<Node> to(new Node(from.Name()));
    map.Add(&from, to.get());
    // Placement is copied as local values, so under another parent the copy keeps its offset from
    // the parent and not its place in the world.
    to->_activeSelf = from._activeSelf;
    to->_localPosition = from._localPosition;
    to->_localRotation = from._localRotation;
    to->_localScale = from._localScale;
    for (const auto& c : from._components) {
      std::unique_ptr<Component> copy = c->Clone();
      // Nothing is linked into the tree yet, so the throw frees the partial copy and leaves the
      // tree as it was.
      if (!copy) throw std::logic_error("component of \"" + from.Name() + "\" has no clone hook");
      map.Add(c.get(), copy.get());
      copy->_node = to.get();
      if (auto* rect = dynamic_cast<RectTransform*>(copy.get())) to->_rect = rect;
      components.push_back(copy.get());
      to->_components.push_back(std::move(copy));
    }
    for (const auto& child : from._children) {
      std::unique_ptr<Node> childCopy = copyNode(*child);
      childCopy->_parent = to.get();
      to->_children.push_back(std::move(childCopy));
    }
    return to;
  };
  std::unique_ptr<Node> root = copyNode(source);
  Node* raw = root.get();
  // A reference may point at a node that the walk reaches later, whose copy is not in the map
  // until the walk is over.
  for (Component* c : components) c->RemapRefs(map);
  fixups.Apply(map);
#ifndef NDEBUG
  CheckNothingPointsBack(map, components);
#endif
  Scene* scene = parent ? parent->_scene : world.CreationScene();
  world.AssignScene(raw, scene);
  raw->_parent = parent;
  if (parent) {
    parent->_children.push_back(std::move(root));
  } else {
    scene->_roots.push_back(std::move(root));
  }
  // The list holds a node's components ahead of those of its children. The size is read only now,
  // when the rectangle already hangs under its new parent.
  for (Component* c : components) {
    world.Register(c);
    if (auto* rect = dynamic_cast<RectTransform*>(c)) rect->_lastSize = rect->RectSize();
  }
  world.BeginBatch();
  world.RefreshActivity(raw);
  world.EndBatch();
  return raw;
}

void Node::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  // Only the node's own flag has changed; the refresh works out the effect under the ancestors.
  // Below an inactive one there is none, and no hook fires.
  WorldState::Get().RefreshActivity(this);
}

Node* Node::Root() {
  Node* n = this;
  while (n->_parent) n = n->_parent;
  return n;
}

std::vector<std::unique_ptr<Node>>& Node::SiblingList() { return _parent ? _parent->_children : _scene->_roots; }
const std::vector<std::unique_ptr<Node>>& Node::SiblingList() const {
  return _parent ? _parent->_children : _scene->_roots;
}

bool Node::SetParent(Node* parent, bool keepWorldPlacement) {
  if (parent == _parent) return true;
  // IsChildOf also counts the node itself, so this refuses both a node as its own parent and a
  // move below one of its descendants, which would form a cycle.
  if (parent && parent->IsChildOf(this)) return false;
  if (_destroying || (parent && parent->_destroying)) return false;
  // World placement depends on the old ancestors, so it is read before the node leaves them.
  Vector3 position = Position();
  Quaternion rotation = Rotation();
  Vector3 scale = LossyScale();
  std::unique_ptr<Node> self = WorldState::Get().TakeFromSiblings(this);
  if (!self) return false;
  // With no parent given, the node becomes a root of the scene it is already in.
  Scene* scene = parent ? parent->_scene : _scene;
  _parent = parent;
  if (parent) {
    parent->_children.push_back(std::move(self));
  } else {
    scene->_roots.push_back(std::move(self));
  }
  if (scene != _scene) WorldState::Get().AssignScene(this, scene);
  if (keepWorldPlacement) {
    SetPosition(position);
    SetRotation(rotation);
    // A world scale of 6 under a parent scaled by 2 becomes a local scale of 3.
    _localScale = parent ? SafeDivide(scale, parent->LossyScale()) : scale;
  }
  MarkChanged();
  if (_rect) _rect->NotifySizeChanges();
  // Comes last because the hooks it runs may move or switch this node again; nothing of the node
  // is used afterwards.
  WorldState::Get().RefreshActivity(this);
  return true;
}

Node* Node::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return _children[static_cast<std::size_t>(index)].get();
}

std::vector<Node*> Node::Children() const {
  std::vector<Node*> out;
  out.reserve(_children.size());
  for (const auto& c : _children) out.push_back(c.get());
  return out;
}

int Node::GetSiblingIndex() const {
  const auto& list = SiblingList();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  // The list does not hold this node; SetSiblingIndex then leaves the order alone.
  return -1;
}

void Node::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  int current = GetSiblingIndex();
  if (current < 0) return;
  int last = static_cast<int>(list.size()) - 1;
  // Out-of-range positions go to the nearest end. The rotation then shifts only the siblings in
  // between: in A B C D, moving A to 2 gives B C A D, and moving D to 1 gives A D B C.
  int target = std::clamp(index, 0, last);
  auto from = list.begin() + current;
  auto to = list.begin() + target;
  if (target > current) {
    std::rotate(from, from + 1, to + 1);
  } else if (target < current) {
    std::rotate(to, from, from + 1);
  }
}

void Node::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1); }

int Node::AncestorCount() const {
  int count = 0;
  for (const Node* n = _parent; n; n = n->_parent) ++count;
  return count;
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->_parent) {
    if (n == ancestor) return true;
  }
  return false;
}

void Node::DetachChildren() {
  // Walks a copy of the list, as each SetParent takes a child out of the real one.
  for (Node* child : Children()) child->SetParent(nullptr);
}

// Follows names separated by slashes, starting at this node's children. Of children with the same
// name the first is taken, with no return to the others if the rest of the path fails. An empty
// part, as in "/a", "a//b" or "a/", gives null.
Node* Node::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const Node* current = this;
  while (current) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (part.empty()) return nullptr;
    const Node* next = nullptr;
    for (const auto& child : current->_children) {
      if (child->Name() == part) {
        next = child.get();
        break;
      }
    }
    if (!next || slash == std::string_view::npos) return const_cast<Node*>(next);
    current = next;
    path.remove_prefix(slash + 1);
  }
  return nullptr;
}

Component* Node::AttachComponent(std::unique_ptr<Component> component, int order, std::uint8_t hooks) {
  Component* raw = component.get();
  raw->_node = this;
  raw->_order = order;
  raw->_hooks = hooks;
  if (auto* rect = dynamic_cast<RectTransform*>(raw); rect && !_rect) {
    Vector3 local = _localPosition;
    _rect = rect;
    // From here on the rectangle supplies x and y, so its offset is chosen to keep the node in
    // place: local (30, 10) with a reference of (20, 0) gives an anchored position of (10, 10).
    rect->SetAnchoredPosition(local.XY() - rect->AnchorReference());
    rect->_lastSize = rect->RectSize();
  }
  _components.push_back(std::move(component));
  WorldState& world = WorldState::Get();
  world.Register(raw);
  // On an active node the first hooks run inside this call, after the component is listed and
  // registered. On an inactive node it waits for activation, and a node being destroyed wakes
  // nothing new.
  if (_activeInHierarchy && !_destroying) world.Activate({Ref<Component>(raw)});
  return raw;
}

Component* Node::GetComponentAt(int index) const {
  if (index < 0 || index >= ComponentCount()) return nullptr;
  return _components[static_cast<std::size_t>(index)].get();
}

// --- transform ---

void Node::MarkChanged() {
  _hasChanged = true;
  // World placement derives from the ancestors, so a change here changes the whole subtree.
  for (auto& c : _children) c->MarkChanged();
}

Vector3 Node::LocalPosition() const {
  if (_rect) return Vector3(_rect->AnchorReference() + _rect->AnchoredPosition(), _localPosition.z);
  return _localPosition;
}

void Node::SetLocalPosition(Vector3 position) {
  // Stored even when there is a rectangle, because z is always read from this field.
  _localPosition = position;
  if (_rect) _rect->SetAnchoredPosition(position.XY() - _rect->AnchorReference());
  MarkChanged();
}

void Node::SetLocalRotation(Quaternion rotation) {
  _localRotation = rotation;
  MarkChanged();
}

void Node::SetLocalScale(Vector3 scale) {
  _localScale = scale;
  MarkChanged();
}

// Applies scale, rotation and offset of each node from this one up to the root. Without rotation,
// x = 1 in a node scaled by 2 at 5, under a parent at 10, becomes 2, then 7, then 17.
Vector3 Node::TransformPoint(Vector3 local) const {
  Vector3 p = local;
  for (const Node* n = this; n; n = n->_parent) {
    p = n->_localRotation * Vector3::Scale(n->_localScale, p) + n->LocalPosition();
  }
  return p;
}

Vector3 Node::InverseTransformPoint(Vector3 world) const {
  std::vector<const Node*> chain;
  for (const Node* n = this; n; n = n->_parent) chain.push_back(n);
  Vector3 p = world;
  // Undoes TransformPoint in reverse, so it starts at the root: 17 - 10 = 7, 7 - 5 = 2, 2 / 2 = 1.
  // An axis scaled to zero cannot be undone and is left undivided.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Node* n = *it;
    p = SafeDivide(n->_localRotation.Inverse() * (p - n->LocalPosition()), n->_localScale);
  }
  return p;
}

Vector3 Node::Position() const { return _parent ? _parent->TransformPoint(LocalPosition()) : LocalPosition(); }

void Node::SetPosition(Vector3 position) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

Quaternion Node::Rotation() const {
  Quaternion q = _localRotation;
  // The parent goes on the left, so the child's own turn is applied first and SetRotation can
  // cancel the parents with an inverse on the left.
  for (const Node* n = _parent; n; n = n->_parent) q = n->_localRotation * q;
  return q;
}

void Node::SetRotation(Quaternion rotation) {
  SetLocalRotation(_parent ? _parent->Rotation().Inverse() * rotation : rotation);
}

// Multiplies the scales axis by axis and ignores rotations, so below a rotated node with uneven
// scale it does not describe the full shape.
Vector3 Node::LossyScale() const {
  Vector3 s = _localScale;
  for (const Node* n = _parent; n; n = n->_parent) s = Vector3::Scale(n->_localScale, s);
  return s;
}

}  // namespace engine
