#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace engine {

class RectTransform;
class Scene;

// A node of the scene tree: a name, an own active flag, ordered children, components and a
// transform. Root nodes belong to a scene. The tree owns its nodes; destroy them with
// Object::Destroy.
class Node : public Object {
 public:
  // A new active node under `parent`, or a root of the active scene (of the scene being built
  // while a scene builder runs).
  static Node* Create(std::string name, Node* parent = nullptr);
  // Copies `source` with its subtree and components under `parent` (or as a root of the active
  // scene), keeping the local placement; the copies then wake up as one batch.
  static Node* Instantiate(const Node& source, Node* parent = nullptr);

  ~Node() override;

  // --- activity ---
  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  // --- hierarchy ---
  Node* Parent() const { return _parent; }
  Scene* GetScene() const { return _scene; }
  Node* Root();
  // Moves under `parent` (null: a root of this node's scene), last among its siblings.
  // With `keepWorldPlacement` the world position, rotation and scale are kept.
  // Refused (false) for a parent inside this node's own subtree.
  bool SetParent(Node* parent, bool keepWorldPlacement = true);
  int ChildCount() const { return static_cast<int>(_children.size()); }
  // Null when out of range.
  Node* GetChild(int index) const;
  std::vector<Node*> Children() const;
  // Index among the parent's children, or among the scene's roots.
  int GetSiblingIndex() const;
  // Clamped to the sibling range.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Number of ancestors: 0 for a root.
  int AncestorCount() const;
  // True for `ancestor` itself and every node below it.
  bool IsChildOf(const Node* ancestor) const;
  // Makes every child a root of this node's scene, keeping world placement.
  void DetachChildren();
  // Descendant by a path of child names ("a/b/c"), inactive ones included; first match per level.
  Node* Find(std::string_view path) const;

  // --- components ---
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  // Adds a component made elsewhere, with the execution order and hooks of its static type.
  template <class T>
  T* AdoptComponent(std::unique_ptr<T> component);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This node first, then upward. Inactive nodes are skipped unless `includeInactive`.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  // This node and its subtree in hierarchy order (pre-order, children in order).
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  int ComponentCount() const { return static_cast<int>(_components.size()); }
  Component* GetComponentAt(int index) const;
  RectTransform* GetRectTransform() const { return _rect; }

  // --- transform ---
  Vector3 LocalPosition() const;
  void SetLocalPosition(Vector3 position);
  Quaternion LocalRotation() const { return _localRotation; }
  void SetLocalRotation(Quaternion rotation);
  Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
  Vector3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vector3 scale);

  Vector3 Position() const;
  void SetPosition(Vector3 position);
  Quaternion Rotation() const;
  void SetRotation(Quaternion rotation);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  // Product of the scales up the tree (rotations ignored).
  Vector3 LossyScale() const;
  // World directions of the local +z, +y and +x axes.
  Vector3 Forward() const { return Rotation() * Vector3{0, 0, 1}; }
  Vector3 Up() const { return Rotation() * Vector3{0, 1, 0}; }
  Vector3 Right() const { return Rotation() * Vector3{1, 0, 0}; }
  // Turns the forward axis towards a world point.
  void LookAt(Vector3 target, Vector3 up = {0, 1, 0}) { SetRotation(Quaternion::LookRotation(target - Position(), up)); }
  // Turns by Euler angles about the local axes.
  void Rotate(Vector3 degrees) { SetLocalRotation(_localRotation * Quaternion::Euler(degrees)); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // Set when this node's or an ancestor's placement changes; cleared by its readers.
  bool HasChanged() const { return _hasChanged; }
  void SetHasChanged(bool changed) { _hasChanged = changed; }

 private:
  friend class WorldState;
  friend class SceneManager;
  friend class RectTransform;
  friend class Component;

  explicit Node(std::string name);
  Node(const Node&) = delete;

  void MarkChanged();
  Component* AttachComponent(std::unique_ptr<Component> component, int order, std::uint8_t hooks);
  std::vector<std::unique_ptr<Node>>& SiblingList();
  const std::vector<std::unique_ptr<Node>>& SiblingList() const;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _destroying = false;
  bool _hasChanged = true;
  Node* _parent = nullptr;
  Scene* _scene = nullptr;
  RectTransform* _rect = nullptr;
  std::vector<std::unique_ptr<Node>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  Vector3 _localPosition;
  Quaternion _localRotation;
  Vector3 _localScale = Vector3::One();
};

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  return static_cast<T*>(
      AttachComponent(std::move(component), detail::ExecutionOrderOf<T>(), detail::HooksOf<T>()));
}

template <class T>
T* Node::AdoptComponent(std::unique_ptr<T> component) {
  static_assert(std::is_base_of_v<Component, T>);
  if (!component) return nullptr;
  return static_cast<T*>(
      AttachComponent(std::move(component), detail::ExecutionOrderOf<T>(), detail::HooksOf<T>()));
}

template <class T>
T* Node::GetComponent() const {
  for (const auto& c : _components) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : _components) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* Node::GetComponentInParent(bool includeInactive) const {
  for (const Node* n = this; n; n = n->_parent) {
    if (!includeInactive && !n->_activeInHierarchy) continue;
    if (auto* t = n->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
void Node::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !_activeInHierarchy) return;
  for (const auto& c : _components) {
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (const auto& child : _children) {
    child->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
T* Component::GetComponent() const {
  return _node ? _node->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return _node ? _node->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _node ? _node->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return _node ? _node->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

template <class Self, class Base>
Component* CloneableComponent<Self, Base>::AddTo(Node& node) {
  if constexpr (std::is_default_constructible_v<Self>) {
    return node.AddComponent<Self>();
  } else {
    return nullptr;
  }
}

}  // namespace engine
