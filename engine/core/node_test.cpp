/*
 * Exercises the scene tree through its public calls: sibling order, path search, reparenting,
 * component lookup, cloning and deferred destruction. The tests build a small tree, act on it and
 * compare the names or tags read back, in order, with a written list. Wake-up behaviour is checked
 * through the probes' journal; TakeJournal also empties it, so it is drained just before the step
 * being measured.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/core_test_support.h"
#include "engine/core/rect_transform.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::OrderedProbe;
using testing::Probe;

class NodeTest : public testing::WorldTest {
 protected:
  // Turns nodes into their names in the given order, so a failed comparison prints readable lists
  // instead of pointers.
  static std::vector<std::string> Names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (Node* n : nodes) out.push_back(n->Name());
    return out;
  }
  template <class T>
  static std::vector<std::string> Tags(const std::vector<T*>& probes) {
    std::vector<std::string> out;
    for (T* p : probes) out.push_back(p->tag);
    return out;
  }
};

TEST_F(NodeTest, SiblingOrderOperations) {
  struct Case {
    const char* name;
    std::function<void(Node* b)> move;
    std::vector<std::string> expected;
    int index;
  };
  // b starts at index 1 of a, b, c, d. The target index counts without the moved node: in
  // "forward", taking b out leaves a, c, d, and inserting at 2 gives a, c, b, d. "back" moves d
  // instead, so b is pushed from 1 to 2 without being moved itself.
  const Case cases[] = {
      {"last", [](Node* b) { b->SetAsLastSibling(); }, {"a", "c", "d", "b"}, 3},
      {"first", [](Node* b) { b->SetAsFirstSibling(); }, {"b", "a", "c", "d"}, 0},
      {"forward", [](Node* b) { b->SetSiblingIndex(2); }, {"a", "c", "b", "d"}, 2},
      {"back", [](Node* b) { b->Parent()->GetChild(3)->SetSiblingIndex(0); }, {"d", "a", "b", "c"}, 2},
      {"clamped high", [](Node* b) { b->SetSiblingIndex(99); }, {"a", "c", "d", "b"}, 3},
      {"clamped low", [](Node* b) { b->SetSiblingIndex(-5); }, {"b", "a", "c", "d"}, 0},
  };
  for (const Case& c : cases) {
    // Node pointers from the previous round are not used past this point; parent and b are made
    // anew for each case.
    World::Reset();
    Node* parent = Node::Create("p");
    for (const char* n : {"a", "b", "c", "d"}) Node::Create(n, parent);
    Node* b = parent->GetChild(1);
    c.move(b);
    EXPECT_EQ(Names(parent->Children()), c.expected) << c.name;
    EXPECT_EQ(b->GetSiblingIndex(), c.index) << c.name;
  }
}

TEST_F(NodeTest, RootsKeepSceneOrderAndDepthCounts) {
  Node* a = Node::Create("a");
  Node* b = Node::Create("b");
  // The innermost call runs first, giving b > x > y > z, so z has three ancestors.
  Node* deep = Node::Create("z", Node::Create("y", Node::Create("x", b)));
  a->SetAsLastSibling();
  EXPECT_EQ(Names(SceneManager::GetActiveScene()->RootNodes()), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  EXPECT_EQ(deep->AncestorCount(), 3);
  EXPECT_EQ(b->AncestorCount(), 0);
  EXPECT_EQ(deep->Root(), b);
  // b has a single child, so 1 is the first index past the end.
  EXPECT_EQ(b->GetChild(1), nullptr);
  EXPECT_EQ(b->GetChild(-1), nullptr);

  Node* x = b->GetChild(0);
  b->SetLocalPosition({1, 0, 0});
  b->DetachChildren();
  EXPECT_EQ(Names(SceneManager::GetActiveScene()->RootNodes()), (std::vector<std::string>{"b", "a", "x"}));
  // x had a zero local position under b at (1, 0, 0). Detaching keeps its world place, so the
  // offset now sits on x itself, and x joins the end of the root list.
  EXPECT_EQ(x->Position(), (Vector3{1, 0, 0}));
  EXPECT_EQ(b->ChildCount(), 0);
}

TEST_F(NodeTest, FindByPath) {
  Node* root = Node::Create("root");
  Node* header = Node::Create("Header", root);
  Node* buttons = Node::Create("Buttons", header);
  Node* back = Node::Create("Back", buttons);
  Node::Create("Back", buttons);  // a later namesake is not found
  buttons->SetActive(false);      // inactive nodes are found
  EXPECT_EQ(root->Find("Header/Buttons/Back"), back);
  EXPECT_EQ(root->Find("Header"), header);
  EXPECT_EQ(header->Find("Buttons/Back"), back);
  // Each segment must name a direct child, so "Buttons", a grandchild, misses. Empty segments from
  // a leading, doubled or trailing slash match nothing either, and a path may not run on past a
  // leaf.
  for (const char* miss : {"", "Buttons", "Header/", "Header//Back", "Header/Buttons/Back/x", "/Header"}) {
    EXPECT_EQ(root->Find(miss), nullptr) << miss;
  }
  EXPECT_EQ(SceneManager::FindNode("root/Header"), header);
  EXPECT_EQ(SceneManager::FindNode("/root/Header"), header);
  // Unlike Node::Find, the scene-wide search accepts a leading slash, and a bare name may match
  // below the roots.
  EXPECT_EQ(SceneManager::FindNode("Header"), header);
  // The global search sees active nodes only.
  EXPECT_EQ(SceneManager::FindNode("root/Header/Buttons/Back"), nullptr);
  // Both nodes named Back have their own flag on, but they sit below the inactive Buttons and so
  // do not count as active.
  EXPECT_EQ(SceneManager::FindNode("Back"), nullptr);
}

TEST_F(NodeTest, SetParentRefusesCyclesAndCanKeepWorldPlacement) {
  Node* a = Node::Create("a");
  Node* b = Node::Create("b", a);
  EXPECT_FALSE(a->SetParent(b));
  // A node counts as part of its own subtree, so it is refused as its own parent just like its
  // child b.
  EXPECT_FALSE(a->SetParent(a));
  EXPECT_EQ(a->Parent(), nullptr);

  Node* moved = Node::Create("m");
  moved->SetLocalPosition({1, 2, 3});
  b->SetLocalPosition({10, 0, 0});
  b->SetLocalScale({2, 2, 2});
  ASSERT_TRUE(moved->SetParent(b));
  EXPECT_EQ(moved->Position(), (Vector3{1, 2, 3}));
  // b lies at (10, 0, 0) with scale 2, so the local position is ((1 - 10) / 2, 2 / 2, 3 / 2). The
  // local scale must become 0.5 for the product with b's 2 to stay 1.
  EXPECT_EQ(moved->LocalPosition(), (Vector3{-4.5f, 1, 1.5f}));
  EXPECT_EQ(moved->LossyScale(), (Vector3{1, 1, 1}));

  Node* local = Node::Create("l");
  local->SetLocalPosition({1, 2, 3});
  ASSERT_TRUE(local->SetParent(b, false));
  EXPECT_EQ(local->LocalPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(Names(b->Children()), (std::vector<std::string>{"m", "l"}));

  ASSERT_TRUE(local->SetParent(nullptr));
  // Kept local values put the node at 10 + 2 * 1 = 12, 2 * 2 = 4 and 2 * 3 = 6 under b; leaving b
  // with the default argument preserves that world position.
  EXPECT_EQ(local->Position(), (Vector3{12, 4, 6}));
  EXPECT_EQ(local->GetScene(), SceneManager::GetActiveScene());
}

TEST_F(NodeTest, LookupsWithAndWithoutInactive) {
  Node* root = Node::Create("root");
  Node* a = Node::Create("a", root);
  Node* a1 = Node::Create("a1", a);
  Node* b = Node::Create("b", root);
  Node* b1 = Node::Create("b1", b);
  root->AddComponent<Probe>("root");
  a->AddComponent<Probe>("a");
  a1->AddComponent<Probe>("a1");
  a1->AddComponent<OrderedProbe<3>>("a1-second");
  b->AddComponent<Probe>("b");
  b1->AddComponent<Probe>("b1");
  // b1 keeps its own flag but is inactive through b, so the default lookups below leave out both.
  b->SetActive(false);

  EXPECT_EQ(Tags(root->GetComponentsInChildren<Probe>()), (std::vector<std::string>{"root", "a", "a1", "a1-second"}));
  EXPECT_EQ(Tags(root->GetComponentsInChildren<Probe>(true)),
            (std::vector<std::string>{"root", "a", "a1", "a1-second", "b", "b1"}));
  EXPECT_EQ(Tags(root->GetComponentsInChildren<OrderedProbe<3>>()), (std::vector<std::string>{"a1-second"}));
  EXPECT_EQ(Tags(a1->GetComponents<Probe>()), (std::vector<std::string>{"a1", "a1-second"}));
  EXPECT_EQ(a1->GetComponent<Probe>()->tag, "a1");

  // The upward search steps over the inactive b1 and b and carries on to root; it does not stop at
  // the first inactive node.
  EXPECT_EQ(b1->GetComponentInParent<Probe>(), root->GetComponent<Probe>());
  EXPECT_EQ(b1->GetComponentInParent<Probe>(true)->tag, "b1");
  EXPECT_EQ(a1->GetComponentInParent<OrderedProbe<3>>()->tag, "a1-second");
  // The downward search ends at once when its starting node is inactive, so not even b's own probe
  // is returned.
  EXPECT_EQ(b->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(b->GetComponentInChildren<Probe>(true)->tag, "b");
  EXPECT_EQ(a->GetComponentInChildren<OrderedProbe<3>>()->tag, "a1-second");
  EXPECT_EQ(root->GetComponentInChildren<RectTransform>(true), nullptr);

  // A search started from a component begins at its node, not at the component. It finds the first
  // Probe on a1, which is the one added earlier, not the caller.
  Probe* fromComponent = a1->GetComponent<OrderedProbe<3>>()->GetComponentInParent<Probe>();
  EXPECT_EQ(fromComponent->tag, "a1");
  EXPECT_EQ(fromComponent->Name(), "a1");
}

// Keeps a reference into its own template and one outside it.
class Linker : public CloneableComponent<Linker> {
 public:
  Ref<Node> inside;
  Ref<Node> outside;
  // A plain pointer, listed in RefFields next to the handles; the copy must point at the copied
  // probe too.
  Probe* probe = nullptr;
  using RefFields = engine::RefFields<&Linker::inside, &Linker::outside, &Linker::probe>;
};

TEST_F(NodeTest, InstantiateCopiesTheSubtreeAndWakesItInOrder) {
  Node* outsider = Node::Create("outsider");
  Node* templ = Node::Create("row");
  // While the template is inactive, components added below it do not wake, which is why the
  // journal is still empty after the setup.
  templ->SetActive(false);
  templ->SetLocalPosition({5, 6, 0});
  Node* label = Node::Create("label", templ);
  Node* hidden = Node::Create("hidden", templ);
  hidden->SetActive(false);
  label->AddComponent<Probe>("label");
  hidden->AddComponent<Probe>("hidden");
  templ->AddComponent<OrderedProbe<-100>>("row");
  auto* linker = templ->AddComponent<Linker>();
  linker->inside = label;
  linker->outside = outsider;
  linker->probe = label->GetComponent<Probe>();
  EXPECT_THAT(TakeJournal(), IsEmpty());

  Node* parent = Node::Create("list");
  templ->SetActive(true);
  // Discards the entries of the template's own wake-up, leaving those of the copy for the next
  // check.
  TakeJournal();
  Node* copy = Node::Instantiate(*templ, parent);
  // Nothing comes from hidden, whose own flag is copied as off. Each probe gets Awake and OnEnable
  // before the next probe starts.
  EXPECT_THAT(TakeJournal(), ElementsAre("row:Awake", "row:OnEnable", "label:Awake", "label:OnEnable"));
  EXPECT_EQ(copy->Parent(), parent);
  EXPECT_EQ(copy->Name(), "row");
  EXPECT_NE(copy->InstanceId(), templ->InstanceId());
  EXPECT_EQ(copy->LocalPosition(), (Vector3{5, 6, 0}));
  EXPECT_EQ(Names(copy->Children()), (std::vector<std::string>{"label", "hidden"}));
  EXPECT_FALSE(copy->Find("hidden")->ActiveSelf());

  auto* copiedLinker = copy->GetComponent<Linker>();
  // References to nodes and components within the copied subtree move to their copies, while the
  // one to outsider, which was not copied, stays as it was.
  EXPECT_EQ(copiedLinker->inside.Get(), copy->Find("label"));
  EXPECT_EQ(copiedLinker->outside.Get(), outsider);
  EXPECT_EQ(copiedLinker->probe, copy->Find("label")->GetComponent<Probe>());

  // An inactive template gives an inactive copy that wakes when shown.
  templ->SetActive(false);
  TakeJournal();
  Node* sleeping = Node::Instantiate(*templ, parent);
  EXPECT_THAT(TakeJournal(), IsEmpty());
  sleeping->SetActive(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("row:Awake", "row:OnEnable", "label:Awake", "label:OnEnable"));
}

// Derives straight from Component instead of CloneableComponent, so it brings no way to copy
// itself.
class NoClone : public Component {};

TEST_F(NodeTest, InstantiateRefusesAComponentWithoutCloneHook) {
  Node* templ = Node::Create("t");
  Node::Create("child", templ)->AddComponent<NoClone>();
  std::size_t roots = SceneManager::GetActiveScene()->RootNodes().size();
  EXPECT_THROW(Node::Instantiate(*templ), std::logic_error);
  // The component that cannot be copied sits on the child, below the node that would become a new
  // root. The failed call must still leave no partial copy among the roots.
  EXPECT_EQ(SceneManager::GetActiveScene()->RootNodes().size(), roots);
}

TEST_F(NodeTest, DestroyedChildrenStayCountedUntilCleanup) {
  Node* parent = Node::Create("p");
  for (const char* n : {"a", "b", "c"}) Node::Create(n, parent);
  // Destroying every child while reading the count each step reaches them all.
  for (int i = 0; i < parent->ChildCount(); ++i) Object::Destroy(parent->GetChild(i));
  // Destroy only marks the children here. If it removed them at once, step 0 would drop a, step 1
  // would drop c from the remaining b, c, and the loop would end with b left over.
  EXPECT_EQ(parent->ChildCount(), 3);
  World::FlushDestroys();
  EXPECT_EQ(parent->ChildCount(), 0);
}

}  // namespace
}  // namespace engine
