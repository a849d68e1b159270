/*
 * Checks the plain, scrolling and sortable repeaters by binding values, running frames and reading
 * back the children and the bound values. RepeaterTest supplies a template and a screen;
 * ScrollRepeaterTest adds a scroll view to them, and SortableTest a deck of cards with its sort
 * settings. A change to bound data is followed by Frame before its effect is checked, whereas
 * setting the scroll position runs any needed pass inside that call.
 */
#include "binding/repeater.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

#include "binding/binding_test_support.h"
#include "binding/scroll_repeater.h"
#include "binding/sortable_repeater.h"

namespace core::repeater {
namespace {

using binding::DataBinding;
using binding::testing::BindingTest;
using binding::testing::RecordingBinder;
using engine::reflect::Value;

class RepeaterTest : public BindingTest {
 protected:
  void SetUp() override {
    BindingTest::SetUp();
    // The template: an item whose label binder reads "*.Hp".
    templateNode = engine::Node::Create("Template");
    // The template itself stays hidden; a repeater activates its copies once they are loaded.
    templateNode->SetActive(false);
    templateNode->AddComponent<RepeatItem>();
    engine::Node* label = engine::Node::Create("Label", templateNode);
    auto* b = label->AddComponent<RecordingBinder>();
    b->tag = "label";
    b->path = "*.Hp";
    screen = engine::Node::Create("Screen");
  }

  Repeater* MakeRepeater(const std::string& target) {
    engine::Node* node = engine::Node::Create("List", screen);
    auto* r = node->AddComponent<Repeater>();
    r->ElementTemplate = templateNode->GetComponent<RepeatItem>();
    r->Target = target;
    return r;
  }

  // Lists the children in order, with -1 for a hidden one, so a single comparison covers the shown
  // indexes and the place of the pooled elements.
  static std::vector<int> Indexes(engine::Node* node) {
    std::vector<int> out;
    for (engine::Node* child : node->Children()) out.push_back(child->ActiveSelf() ? child->GetComponent<RepeatItem>()->Index : -1);
    return out;
  }

  // One frame's pass, then the end-of-frame reset.
  static void Frame() {
    Pass();
    DataBinding::LastLateUpdate();
  }

  engine::Node* templateNode = nullptr;
  engine::Node* screen = nullptr;
};

TEST_F(RepeaterTest, ElementsFollowTheListAndArePooledAtTheTail) {
  auto user = PublishUser();
  // Brings the published list to five units, so indexes 0 to 4 are expected.
  for (int i = 3; i < 5; ++i) user->Units.push_back(std::make_shared<binding::testing::Unit>());
  Repeater* r = MakeRepeater("User.Units");
  Frame();
  engine::Node* list = r->GetNode();
  EXPECT_TRUE(list->ActiveSelf());
  EXPECT_EQ(Indexes(list), (std::vector<int>{0, 1, 2, 3, 4}));
  auto* label = list->GetChild(1)->GetChild(0)->GetComponent<RecordingBinder>();
  EXPECT_EQ(label->last, Value(20));  // "*" resolves to User.Units.1
  EXPECT_EQ(list->GetChild(1)->GetComponent<RepeatItem>()->GetParent(), r);

  user->Units.resize(3);
  // Resizing the vector directly tells the binding nothing, so the notification is what makes the
  // repeater rebuild.
  DataBinding::Notify("User.Units");
  Frame();
  EXPECT_EQ(Indexes(list), (std::vector<int>{0, 1, 2, -1, -1}));

  for (int i = 3; i < 5; ++i) user->Units.push_back(std::make_shared<binding::testing::Unit>());
  DataBinding::Notify("User.Units");
  Frame();
  EXPECT_EQ(Indexes(list), (std::vector<int>{0, 1, 2, 3, 4}));  // reused, none created

  user->Units.clear();
  DataBinding::Notify("User.Units");
  Frame();
  EXPECT_EQ(Indexes(list), (std::vector<int>{-1, -1, -1, -1, -1}));
  EXPECT_TRUE(list->ActiveSelf());
}

TEST_F(RepeaterTest, RepeatShowsTheListSeveralTimes) {
  DataBinding::Set("Four", Value(4));
  Repeater* r = MakeRepeater("Four");
  r->Repeat = 3;
  Frame();
  EXPECT_EQ(Indexes(r->GetNode()), (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}));
  // Two items shown three times fill positions 0 to 5; the other six of the twelve elements stay
  // as hidden children. Set alone is enough to queue the rebuild, with no separate Notify.
  DataBinding::Set("Four", Value(2));
  Frame();
  EXPECT_EQ(Indexes(r->GetNode()), (std::vector<int>{0, 1, 0, 1, 0, 1, -1, -1, -1, -1, -1, -1}));
}

TEST_F(RepeaterTest, CountsFromLiteralsAndValuesThatDoNotConvert) {
  DataBinding::Set("Text", Value("many"));
  struct Case {
    std::string target;
    int count;
  };
  for (const Case& c : std::vector<Case>{{"2", 2}, {"Text", 0}, {"Nobody", 0}}) {
    Repeater* r = MakeRepeater(c.target);
    Frame();
    EXPECT_EQ(r->GetNode()->ChildCount(), c.count) << c.target;
    // Answered from the number the rebuild stored, the same one that decided how many children
    // were made.
    EXPECT_EQ(r->Count(), c.count);
  }
}

TEST_F(RepeaterTest, ReleaseHidesEveryElement) {
  DataBinding::Set("N", Value(2));
  Repeater* r = MakeRepeater("N");
  Frame();
  // Nothing in these elements has to wait, so the release finishes within the call and no frame is
  // needed. The elements are hidden, not destroyed.
  auto release = r->ReleaseAsync();
  EXPECT_TRUE(release.IsCompleted());
  EXPECT_EQ(Indexes(r->GetNode()), (std::vector<int>{-1, -1}));
  EXPECT_FALSE(r->IsInitialized);
}

// Builds a scroll view 500 units high around a scrolling repeater. The expected numbers follow
// from cells of 100 by 100 units with a spacing of 10, so a column or row begins every 110 units.
class ScrollRepeaterTest : public RepeaterTest {
 protected:
  ScrollRepeater* MakeScroll(const std::string& target, float contentWidth = 440) {
    engine::Node* node = engine::Node::Create("Scroll", screen);
    node->SetActive(false);
    scroll = node->AddComponent<engine::ui::ScrollRect>();
    engine::Node* viewportNode = engine::Node::Create("Viewport", node);
    auto* viewport = viewportNode->AddComponent<engine::RectTransform>();
    viewport->SetSizeDelta({contentWidth, 500});
    engine::Node* contentNode = engine::Node::Create("Content", viewportNode);
    content = contentNode->AddComponent<engine::RectTransform>();
    content->SetSizeDelta({contentWidth, 100});
    scroll->viewport = viewport;
    scroll->content = content;
    auto* r = node->AddComponent<ScrollRepeater>();
    r->ElementTemplate = templateNode->GetComponent<RepeatItem>();
    r->Target = target;
    // Activated last, because initialization collects spares from the content and subscribes to
    // the scroll rect, and so needs these links in place.
    node->SetActive(true);
    return r;
  }
  // Sorted, because ShownItems follows the order in which elements were taken, which stops
  // matching the indexes once scrolling recycles some.
  static std::vector<int> ShownIndexes(const ScrollRepeater* r) {
    std::vector<int> out;
    for (RepeatItem* item : r->ShownItems()) out.push_back(item->Index);
    std::sort(out.begin(), out.end());
    return out;
  }
  engine::ui::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
};

TEST_F(ScrollRepeaterTest, ShowsTheWindowPlusMarginAndRecyclesOnScroll) {
  DataBinding::Set("N", Value(25));
  ScrollRepeater* r = MakeScroll("N");
  Frame();
  // (440 + 10) / 110 is 4.09, so four whole columns fit. The 25 items then need seven rows, and 7
  // * 110 - 10 gives the height of 760.
  EXPECT_EQ(r->Cols(), 4);
  EXPECT_FLOAT_EQ(content->RectSize().y, 760);
  // The window covers 0 to 500 with a margin of 50. Row 5 begins at 550 and just touches it, which
  // counts as in range; row 6 begins at 660 and does not. Six rows of four make 24 elements.
  std::vector<int> firstRows(24);
  std::iota(firstRows.begin(), firstRows.end(), 0);
  EXPECT_EQ(ShownIndexes(r), firstRows);  // rows 0 to 5
  // The first pass creates elements in index order, so position 5 holds index 5, in column 1 of
  // row 1.
  RepeatItem* fifth = r->ShownItems()[5];
  EXPECT_EQ(fifth->GetNode()->GetRectTransform()->AnchoredPosition(), (engine::Vector2{110, -110}));

  scroll->SetVerticalNormalizedPosition(0.99f);  // under 50 units: no pass
  EXPECT_EQ(r->ShownItems().size(), 24u);
  // The window moves to (760 - 500) * 0.5 = 130, so it ends at 630. Row 6, whose margin begins at
  // 610, enters with its only item, and row 0, whose margin ends at 150, still stays: 24 + 1
  // elements.
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_EQ(r->ShownItems().size(), 25u);
  // The window now begins at 260. Row 0 ends at 150 with its margin and is released, while row 1
  // ends at exactly 260 and is kept, so index 4 is the lowest shown.
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_EQ(r->SpareItems().size(), 4u);  // row 0 left the window
  EXPECT_EQ(ShownIndexes(r).front(), 4);

  // Spare elements are reused last-released-first.
  RepeatItem* lastReleased = r->SpareItems().back();
  // Back at the top, index 24 is released first and lands on top of the four spares. Row 0 then
  // takes four of these five, which leaves one.
  scroll->SetVerticalNormalizedPosition(1);
  EXPECT_EQ(r->SpareItems().size(), 1u);
  EXPECT_EQ(lastReleased->Index, 1);  // index 0 took the element released just before

  DataBinding::Set("N", Value(10));
  Frame();
  EXPECT_EQ(ShownIndexes(r), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Ten items need three rows: 3 * 110 - 10 = 320.
  EXPECT_FLOAT_EQ(content->RectSize().y, 320);

  DataBinding::Set("N", Value(0));
  Frame();
  EXPECT_TRUE(r->ShownItems().empty());
  // An empty list still keeps the height of one row, 100 units.
  EXPECT_FLOAT_EQ(content->RectSize().y, 100);
}

// (50 + 10) / 110 is below 1, so there are no whole columns. The content height is then left
// alone, and the index itself serves as the column: x is 0, 110 and 220, with y at 0.
TEST_F(ScrollRepeaterTest, ANarrowContentPlacesEveryCellInTheFirstRow) {
  DataBinding::Set("N", Value(3));
  ScrollRepeater* r = MakeScroll("N", 50);
  Frame();
  EXPECT_EQ(r->Cols(), 0);
  EXPECT_FLOAT_EQ(content->RectSize().y, 100);  // untouched
  ASSERT_EQ(r->ShownItems().size(), 3u);
  for (RepeatItem* item : r->ShownItems()) {
    EXPECT_EQ(item->GetNode()->GetRectTransform()->AnchoredPosition(),
              (engine::Vector2{110.0f * static_cast<float>(item->Index), 0}));
  }
}

TEST_F(ScrollRepeaterTest, LayoutElementsBecomeTheFirstSpares) {
  DataBinding::Set("N", Value(1));
  engine::Node* node = engine::Node::Create("Scroll", screen);
  node->SetActive(false);
  scroll = node->AddComponent<engine::ui::ScrollRect>();
  auto* viewport = engine::Node::Create("Viewport", node)->AddComponent<engine::RectTransform>();
  viewport->SetSizeDelta({440, 500});
  content = engine::Node::Create("Content", viewport->GetNode())->AddComponent<engine::RectTransform>();
  content->SetSizeDelta({440, 100});
  // Placed under the content before the node goes active, so that initialization finds it there.
  // The single item must then take this element instead of a new copy of the template.
  engine::Node* placed = engine::Node::Instantiate(*templateNode, content->GetNode());
  scroll->viewport = viewport;
  scroll->content = content;
  auto* r = node->AddComponent<ScrollRepeater>();
  r->ElementTemplate = templateNode->GetComponent<RepeatItem>();
  r->Target = "N";
  node->SetActive(true);
  Frame();
  ASSERT_EQ(r->ShownItems().size(), 1u);
  EXPECT_EQ(r->ShownItems()[0]->GetNode(), placed);
}

// Cards sorted by power; Filter(k) keeps powers above 6 k.
struct Card : ISortable {
  int64_t id = 0;
  int32_t power = 0;
  int64_t GetKey() const override { return id; }
  int64_t SortOrder(int32_t) const override { return power; }
  // Reversing negates the result, so cards of equal power still compare as 0.
  int32_t Compare(const ISortable& other, int32_t, bool reverse, bool) const override {
    const int32_t a = power, b = static_cast<const Card&>(other).power;
    const int32_t sign = a < b ? -1 : a > b ? 1 : 0;
    return reverse ? -sign : sign;
  }
  // A key of -1 keeps powers above -6, which is the whole deck below; a key of 1 keeps only powers
  // above 6, the cards 3 and 5.
  bool Filter(int32_t key) const override { return power > 6 * key; }
};

// Binds six cards, given as id and power, along with the settings that arrange them. By rising
// power the ids run 4, 6, 2, 1, 3, 5. Id 2 is listed both ahead and behind, to show which of the
// two wins.
class SortableTest : public RepeaterTest {
 protected:
  void SetUp() override {
    RepeaterTest::SetUp();
    engine::reflect::Register<Card>("Card").Field("id", &Card::id).Field("power", &Card::power);
    RegisterSortable<Card>();
    DataBinding::Set("Deck", Deck({{1, 5}, {2, 3}, {3, 8}, {4, 1}, {5, 9}, {6, 2}}));
    DataBinding::Set("Dir", Value(1));
    DataBinding::Set("Filter", Value(-1));
    DataBinding::Set("Base", Value(4));
    DataBinding::Set("Ahead", Value::List({Value(6), Value(2)}));
    DataBinding::Set("Behind", Value::List({Value(2), Value(3)}));
  }
  // Makes new card objects and a new list on each call, so binding its result replaces the former
  // deck completely.
  static Value Deck(std::vector<std::pair<int64_t, int32_t>> cards) {
    Value::ListType items;
    for (auto [id, power] : cards) {
      auto c = std::make_shared<Card>();
      c->id = id;
      c->power = power;
      items.push_back(engine::reflect::MakeObject(c));
    }
    return Value::List(std::move(items));
  }
  // Reads the ids back from the bound value and not from the elements, because the sortable
  // repeaters publish the arranged list at the target path itself.
  static std::vector<int64_t> Keys() {
    std::vector<int64_t> out;
    Value deck = DataBinding::GetValue("Deck");
    for (size_t i = 0; i < engine::reflect::Count(deck); ++i) {
      out.push_back(AsSortable(*engine::reflect::ElementAt(deck, static_cast<int64_t>(i)))->GetKey());
    }
    return out;
  }
  SortableRepeater* MakeSortable() {
    engine::Node* node = engine::Node::Create("Sorted", screen);
    node->SetActive(false);
    auto* r = node->AddComponent<SortableRepeater>();
    r->ElementTemplate = templateNode->GetComponent<RepeatItem>();
    // The settings below name the paths bound in SetUp, so a test can change one with Set after
    // the repeater exists.
    r->Target = "Deck";
    r->OrderBy = "0";
    r->OrderDirection = "Dir";
    r->FilterBy = "Filter";
    r->BaseId = "Base";
    r->AheadIds = "Ahead";
    r->BehindIds = "Behind";
    node->SetActive(true);
    return r;
  }
};

TEST_F(SortableTest, ArrangesBaseAheadSortedFilteredPoolAndBehind) {
  SortableRepeater* r = MakeSortable();
  Frame();
  // Base 4 comes first, then the ahead ids as 2, 6, then the remaining pool 1 and 5 by rising
  // power, then 3. Id 2 appears once, among the ahead items.
  EXPECT_EQ(Keys(), (std::vector<int64_t>{4, 2, 6, 1, 5, 3}));
  EXPECT_EQ(r->GetNode()->ChildCount(), 6);

  DataBinding::Set("Dir", Value(0));  // 0 reverses
  Frame();
  // Only the pool turns round, from 1, 5 to 5, 1; the base, ahead and behind items keep their
  // places.
  EXPECT_EQ(Keys(), (std::vector<int64_t>{4, 2, 6, 5, 1, 3}));

  DataBinding::Set("Filter", Value(1));  // never hides base, ahead or behind items
  Frame();
  // Card 1 has power 5 and drops out of the pool, while 4, 2 and 6 stay despite powers of 3 and
  // less. Five items remain, so the sixth element is pooled.
  EXPECT_EQ(Keys(), (std::vector<int64_t>{4, 2, 6, 5, 3}));
  EXPECT_EQ(Indexes(r->GetNode()), (std::vector<int>{0, 1, 2, 3, 4, -1}));

  DataBinding::Set("Base", Value(0));
  DataBinding::Set("Filter", Value(-1));
  Frame();
  // No card has id 0, so there is no base item and card 4 returns to the pool, where power 1 puts
  // it last in falling order.
  EXPECT_EQ(Keys(), (std::vector<int64_t>{2, 6, 5, 1, 4, 3}));
}

TEST_F(SortableTest, ASmallerBoundListBecomesTheSourceSoRemovedItemsStayGone) {
  MakeSortable();
  Frame();
  DataBinding::Set("Deck", Deck({{1, 5}, {5, 9}}));  // units 2, 3, 4 and 6 were sold
  Frame();
  EXPECT_EQ(Keys(), (std::vector<int64_t>{1, 5}));  // unchanged settings: shown as bound
  // A changed setting forces a new arrangement. It works from the two cards now bound, although
  // the base, ahead and behind settings still name ids that were removed.
  DataBinding::Set("Dir", Value(0));
  Frame();
  EXPECT_EQ(Keys(), (std::vector<int64_t>{5, 1}));

  DataBinding::Set("Deck", Value("not a list"));
  DataBinding::Set("Dir", Value(1));
  Frame();
  EXPECT_THAT(Keys(), ::testing::IsEmpty());
}

TEST_F(SortableTest, UnchangedSettingsDoNotArrangeAgainUntilReset) {
  SortableRepeater* r = MakeSortable();
  Frame();
  Value arranged = DataBinding::GetValue("Deck");
  DataBinding::Notify("Deck");
  Frame();
  EXPECT_EQ(DataBinding::GetValue("Deck"), arranged);
  r->Reset(true);
  Frame();
  // The ids come out the same as before, yet the values differ: the comparison tells a newly made
  // list from the earlier one. This is what lets the equality check above prove that nothing was
  // arranged again.
  EXPECT_NE(DataBinding::GetValue("Deck"), arranged);
  EXPECT_EQ(Keys(), (std::vector<int64_t>{4, 2, 6, 1, 5, 3}));
}

TEST_F(SortableTest, ScrollingVariantShowsTheTopAfterArranging) {
  engine::Node* node = engine::Node::Create("Scroll", screen);
  node->SetActive(false);
  auto* sr = node->AddComponent<engine::ui::ScrollRect>();
  auto* viewport = engine::Node::Create("Viewport", node)->AddComponent<engine::RectTransform>();
  viewport->SetSizeDelta({110, 200});
  auto* contentRect = engine::Node::Create("Content", viewport->GetNode())->AddComponent<engine::RectTransform>();
  contentRect->SetSizeDelta({110, 100});
  sr->viewport = viewport;
  sr->content = contentRect;
  sr->SetVerticalNormalizedPosition(0.3f);
  auto* r = node->AddComponent<SortableScrollRepeater>();
  r->ElementTemplate = templateNode->GetComponent<RepeatItem>();
  r->Target = "Deck";
  // The order and filter are given as literal numbers here, and no base, ahead or behind ids are
  // set, so the keys below follow power alone: 1, 2, 3, 5, 8, 9.
  r->OrderBy = "0";
  r->OrderDirection = "Dir";
  r->FilterBy = "-1";
  node->SetActive(true);
  Frame();
  EXPECT_FLOAT_EQ(sr->VerticalNormalizedPosition(), 1);
  EXPECT_EQ(Keys(), (std::vector<int64_t>{4, 6, 2, 1, 3, 5}));
  EXPECT_FALSE(r->ShownItems().empty());
  for (RepeatItem* item : r->ShownItems()) EXPECT_LT(item->Index, 6);
}

}  // namespace
}  // namespace core::repeater
