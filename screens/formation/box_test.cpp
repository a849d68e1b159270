/*
 * Runs both unit boxes against a development server process and checks what they list, disable,
 * answer and send. A test opens a box with a Bag as its request and text records as the player's
 * data, taps cards through their handlers or through touch events, then reads the screen's public
 * state, the data of the scene it went to and the calls the server received. The screens work in
 * tasks, so Settle, Until or Run has to let an action finish before its result is read. Pointers
 * to a screen or card are fetched again once the box has been left and reopened. The last test
 * calls the disabling step directly, without a screen.
 */
#include <gtest/gtest.h>

#include "binding/data_binding.h"
#include "screens/formation/box_scenes.h"
#include "screens/formation/formation_test_support.h"
#include "screens/formation/unit_card.h"

namespace kavro::scenes::formation::testing {
namespace {

using box::AdmiralBoxScene;
using box::BattlearkBoxScene;
using box::BoxItem;
using scenes::testing::Admirals;
using scenes::testing::Unit;

// 31 and 32 master 401 (rarity 2, cap 3), 33 master 403 (another faction), 34 locked (401),
// 35 an experience item (404), 36 master 1, 37 master 310 (the protagonist).
const std::string kBoxAdmirals = Admirals(Unit(36, 1, 1) + Unit(31, 401, 2) + Unit(32, 401, 1) + Unit(33, 403, 1) +
                                          " items { id: 34 admiral_id: 401 level: 1 lock: LOCK_STATUS_LOCKED }" +
                                          Unit(35, 404, 1) + Unit(37, 310, 1));
// 23 large, 21 and 24 small, 22 medium and locked, in that store order.
const std::string kBoxBattlearks =
    " battlearks { items { id: 23 battleark_id: 3 level: 1 } items { id: 21 battleark_id: 1 level: 1 }"
    " items { id: 22 battleark_id: 2 level: 1 lock: LOCK_STATUS_LOCKED } items { id: 24 battleark_id: 1 level: 1 } }";

// A request bag: Bag()("Count", 2)("NonMaterial", true).
struct Bag {
  // Copies of a Bag share this one SceneData, so a key added through a copy shows in the first as
  // well.
  std::shared_ptr<core::SceneData> data = std::make_shared<core::SceneData>();
  // The value is stored under its deduced type, which matters to the reader: a plain 31 goes in as
  // int and int64_t{31} as a 64-bit id, and the box can treat the two differently.
  template <class T>
  Bag& operator()(const char* key, T value) {
    data->Set(key, std::move(value));
    return *this;
  }
  // Lets a finished chain be passed wherever a request is expected, without naming the data
  // member.
  operator std::shared_ptr<core::SceneData>() const { return data; }
};

using IdList = std::vector<int64_t>;

class BoxTest : public FormationScreenTest {
 public:
  kavro::testing::DevServerProcess::Options ServerOptions() override {
    kavro::testing::DevServerProcess::Options o;
    o.masterExtraNames = {"formation_master", "training_master", "box_master"};
    return o;
  }
  // The first finger on the screen, as the client reads it, for held long taps.
  struct TouchServices : Services {
    using Services::Services;
    // Takes the front entry of the input's touch list and gives nothing while no finger is down,
    // so a hold simulated through the event system can be followed by position.
    std::optional<engine::Vector2> FirstTouch() override {
      auto touches = engine::ui::Input::touches();
      if (touches.empty()) return std::nullopt;
      return touches.front().position;
    }
  };
  // The fixture's own SetUp has to come first, because the services built here take the shell it
  // creates.
  void SetUp() override {
    FormationScreenTest::SetUp();
    services = std::make_unique<TouchServices>(shell.get());
    // The framework is handed a raw pointer, so it must be given the new object as soon as the
    // assignment above has replaced the old one, and the fixture must keep owning it while screens
    // run.
    core::SetFrameworkServices(services.get());
    // The fixture's battleark box stand-in gives way to the box itself.
    engine::SceneManager::RegisterScene(BattlearkBoxScene::kSceneName, [](engine::Scene&) { BuildBattlearkBox(); });
  }
  // Enters the scene with the given request, player records and user config. A failed assertion
  // here ends only this helper, not the calling test. The default config holds tutorial step 210;
  // the tutorial test passes 60 and 80 instead.
  void Open(const char* scene, std::shared_ptr<core::SceneData> data, const std::string& records = kBoxAdmirals + kBoxBattlearks,
            json config = json::object({{"System_Tutorial_Main", "210"}})) {
    Enter(scene, std::move(data), records, config);
    ASSERT_EQ(Current(), scene);
  }
  static AdmiralBoxScene* Box() { return Screen<AdmiralBoxScene>(AdmiralBoxScene::kSceneName); }
  static BattlearkBoxScene* Ships() { return Screen<BattlearkBoxScene>(BattlearkBoxScene::kSceneName); }
  // The shown card of a record, or null.
  static BoxItem* Card(box::UnitBoxScene* box, int64_t id) {
    for (auto* item : box->SortableRepeater->ShownItems())
      if (auto* card = item->GetComponent<BoxItem>(); card && card->GetId() == id) return card;
    return nullptr;
  }
  // Calls the card's handler directly, without a hit test, so a disabled card receives the tap too
  // and the box itself has to refuse it. The card must be among the shown ones, or the assertion
  // ends the helper without a tap.
  static void Click(box::UnitBoxScene* box, int64_t id) {
    BoxItem* card = Card(box, id);
    ASSERT_TRUE(card) << id;
    card->OnPointerClick();
    Settle();
  }
  // The listed order as the list shows it.
  static IdList Shown(box::UnitBoxScene* box) {
    // ShownItems is not relied on for order: each list index is looked up by the item's own Index.
    // A row without a shown card is skipped, so the result can be shorter than Count.
    IdList out;
    for (int i = 0; i < box->SortableRepeater->Count(); ++i)
      for (auto* item : box->SortableRepeater->ShownItems())
        if (item->Index == i) out.push_back(item->GetComponent<BoxItem>()->GetId());
    return out;
  }
  // Mode 0 selects and 1 locks, as in TapMode. ModeChange takes no argument, so the selector has
  // to hold the new mode before the call.
  static void SwitchMode(box::UnitBoxScene* box, int mode) {
    box->ModeSelector->SelectedIds = {mode};
    box->ModeChange();
  }
};

TEST_F(BoxTest, TheRequestListsTagsAndDisablesTheCopies) {
  struct Case {
    const char* name;
    std::shared_ptr<core::SceneData> data;
    IdList listed;
    IdList disabled;
  };
  // The fourth request drops experience item 35 without asking for NonMaterial, since favourite
  // mode does that by itself. The fifth stores 31 as an int, so the box finds no base id and
  // disables nothing. In the last, the lists are joined in a fixed order, not that of the request:
  // base 31, last evolution 32, level cap 31, 32, 99, support 33, fleet 33, 32, 36, 0, steering
  // 36, 37, the locked 34, then the explicit 35. Duplicates, the unlisted 99 and the 0 all stay
  // in.
  const Case cases[] = {
      {"no request", nullptr, {31, 32, 33, 34, 35, 36, 37}, {}},
      {"non-material", Bag()("NonMaterial", std::string("NonMaterial")), {31, 32, 33, 34, 36, 37}, {}},
      {"filter id wins", Bag()("FilterId", std::string("401"))("NonMaterial", true), {31, 32, 34}, {}},
      {"favourite mode", Bag()("FavoriteAdmiral", true), {31, 32, 33, 34, 36, 37}, {}},
      {"a stored id of another kind is absent", Bag()("DisableBaseSelectId", 31), {31, 32, 33, 34, 35, 36, 37}, {}},
      {"every list in order, locked last but one",
       Bag()("DisableBaseSelectId", int64_t{31})("DisableLvMaxIds", IdList{31, 32, 99})(
           "DisableLastEvolutionIds", IdList{32})("DisableSupportId", int64_t{33})(
           "DisableFormationIds", IdList{33, 32, 36, 0})("SteerableUnavailableIds", IdList{36, 37})(
           "DisableAdmiralLocked", true)("DisableAdmiralIds", IdList{35}),
       {31, 32, 33, 34, 35, 36, 37},
       {31, 32, 31, 32, 99, 33, 33, 32, 36, 0, 36, 37, 34, 35}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(AdmiralBoxScene::kSceneName, c.data);
    IdList ids;
    for (const auto& a : Box()->Admirals) ids.push_back(a->Id());
    // Admirals is in display order, so the ids are sorted to compare membership alone.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, c.listed);
    EXPECT_EQ(Box()->Selector->DisableIds, c.disabled);
  }
  // The tags of the last case: one of base, support, fleet, steer by precedence; growth stacks.
  auto tags = [](int64_t id) {
    auto a = Box()->Listed(id);
    return std::vector<bool>{a->HasBaseSelectAnnotation,   a->HasLevelMaxAnnotation, a->HasLastEvolutionAnnotation,
                             a->HasSupportFormationAnnotation, a->HasFormationAnnotation,
                             a->HasSteerableUnavailableAnnotation};
  };
  // 31 is in DisableLvMaxIds as well, but the base tag keeps the level cap tag off.
  EXPECT_EQ(tags(31), (std::vector<bool>{true, false, false, false, false, false}));
  // 32 is also in DisableFormationIds. Its two growth tags stand together and keep the fleet tag
  // off.
  EXPECT_EQ(tags(32), (std::vector<bool>{false, true, true, false, false, false}));
  // 33 is in both the support and the fleet list, and support wins; in the same way 36 below takes
  // fleet over steering.
  EXPECT_EQ(tags(33), (std::vector<bool>{false, false, false, true, false, false}));
  EXPECT_EQ(tags(36), (std::vector<bool>{false, false, false, false, true, false}));
  EXPECT_EQ(tags(37), (std::vector<bool>{false, false, false, false, false, true}));
  // Index 1 is record 31, because the store keeps the order of kBoxAdmirals, which starts with 36.
  // The box tags its own listed copies, so the store's record must not carry the tag.
  EXPECT_FALSE(api::DataManager::User()->Admirals()->Items()[1]->HasBaseSelectAnnotation) << "the store is untouched";
}

TEST_F(BoxTest, DisabledCardsGoBehindTheSortedRestWithEnableBehindIds) {
  for (bool behind : {false, true}) {
    SCOPED_TRACE(behind);
    // BaseId is given as text here and as a number in other tests; the box takes both.
    std::shared_ptr<core::SceneData> data = Bag()("BaseId", std::string("33"))("DisableFormationIds", IdList{36})("AheadIds", IdList{37});
    // The key is left out in the first round instead of being set to false. With it, the disabled
    // 36 moves from its place by id to the very end, even after experience item 35.
    if (behind) data->Set("EnableBehindIds", true);
    Open(AdmiralBoxScene::kSceneName, data);
    // Base, ahead, then the rest by record id descending, the experience item last.
    EXPECT_EQ(Shown(Box()), behind ? (IdList{33, 37, 34, 32, 31, 35, 36}) : (IdList{33, 37, 36, 34, 32, 31, 35}));
  }
}

TEST_F(BoxTest, EndingTheBoxAnswersByCapacity) {
  struct Case {
    const char* name;
    std::shared_ptr<core::SceneData> data;
    int64_t tap;  // 0: the confirm object
    const char* key;
    // No value means that neither answer key may be present. any_cast needs the exact stored type,
    // so ids are written as int64_t{33}; a plain 33 would throw when read back.
    std::optional<std::any> answer;
  };
  // Without a Count the box picks one, 0 only views and a larger number picks several. BaseId 7
  // belongs to no record and is still answered, so the fallback does not depend on the list. In
  // the fourth case the request names 34, 37, 32, 31; the locked 34 and the favourite 37 fall out
  // and the rest keep their requested order, giving 32, 31.
  const Case cases[] = {
      {"no request: the tapped card", nullptr, 33, "AdmiralId", int64_t{33}},
      {"single pick falls back to the base", Bag()("BaseId", int64_t{7}), 0, "AdmiralId", int64_t{7}},
      {"the preselected id before the base", Bag()("BaseId", 7)("AdmiralId", std::string("32")), 0,
       "AdmiralId", int64_t{32}},
      {"locked and favourite never preselected", Bag()("Count", 3)("AdmiralIds", IdList{34, 37, 32, 31}), 0,
       "AdmiralIds", IdList{32, 31}},
      {"multiple pick of none is an empty array", Bag()("Count", 15), 0, "AdmiralIds", IdList{}},
      {"view mode answers nothing", Bag()("Count", 0), 0, "AdmiralId", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The favourite is 37.
    Open(AdmiralBoxScene::kSceneName, c.data,
         kBoxAdmirals + " profile { id: 1 user_id: 1001 max_admiral: 100 max_battleark: 100 main_deck_no: 1 active_deck_no: 1 favorite_admiral_id: 37 }");
    // In single pick the tap alone ends the box, so only the other cases call BackScene.
    if (c.tap) {
      Click(Box(), c.tap);
    } else {
      Box()->BackScene();
      Box()->BackScene();  // ignored while the first runs
      Settle();
    }
    ASSERT_EQ(Current(), "Home");
    auto home = CurrentData();
    if (!c.answer) {
      EXPECT_FALSE(home->Exist("AdmiralId") || home->Exist("AdmiralIds"));
    } else if (std::string(c.key) == "AdmiralId") {
      EXPECT_EQ(home->Get<int64_t>(c.key), std::any_cast<int64_t>(*c.answer));
    } else {
      // An empty pick still has to set the key: the caller can then tell "none chosen" from "no
      // answer".
      ASSERT_TRUE(home->Exist(c.key));
      EXPECT_EQ(home->Get<IdList>(c.key), std::any_cast<IdList>(*c.answer));
    }
    // Both keys are cleared so that an answer of this round cannot pass for one of the next; the
    // last case expects neither.
    home->Remove("AdmiralId");
    home->Remove("AdmiralIds");
  }
}

TEST_F(BoxTest, ViewModeFromAnAddressQueryOpensTheDetail) {
  Arrive("Home", kBoxAdmirals);
  // The request is null, so the Count in the query is the only source of the view mode, and it
  // arrives as text.
  Run(core::GameManager::NextScene("scene://AdmiralBox?Count=0", nullptr, core::GameManager::LoadingType::Fast));
  Settle();
  ASSERT_EQ(Current(), AdmiralBoxScene::kSceneName);
  EXPECT_EQ(Box()->Selector->Count, 0);
  EXPECT_NE(Bar().Title->text.find("アドミラル選択"), std::string::npos);
  Click(Box(), 35);  // an experience item has no detail
  EXPECT_EQ(Current(), AdmiralBoxScene::kSceneName);
  Click(Box(), 36);
  ASSERT_EQ(Current(), "AdmiralDetail");
  EXPECT_EQ(Opened()->Get<int64_t>("AdmiralId"), 36);
}

TEST_F(BoxTest, LockEditsGoOutOnceWhenLeavingAndFailedOnesAreDropped) {
  Open(AdmiralBoxScene::kSceneName, Bag()("Count", 5)("DisableAdmiralLocked", true));
  auto* s = Box();
  // Selected only to show that the switch to lock mode empties the selection.
  Click(s, 31);
  SwitchMode(s, 1);
  EXPECT_TRUE(s->Selector->SelectedIds.empty());
  EXPECT_TRUE(s->Selector->DisableIds.empty()) << "every card can be locked";
  Click(s, 31);
  Click(s, 34);  // unlocked
  Click(s, 32);
  Click(s, 32);  // back as it was: no change
  // 31 and 34 remain. The second tap on 32 found it in the changed list and took it out again, so
  // flipping twice leaves nothing to send.
  EXPECT_EQ(s->ChangeAdmirals.size(), 2u);
  Settle();
  EXPECT_TRUE(Card(s, 31)->GetNode()->Find("Locked")->ActiveSelf()) << "the card redraws its lock mark";
  EXPECT_FALSE(Card(s, 34)->GetNode()->Find("Locked")->ActiveSelf());
  SwitchMode(s, 0);
  // The disabled list is rebuilt from the locks as edited in the box, before anything has reached
  // the server.
  EXPECT_EQ(s->Selector->DisableIds, (IdList{31})) << "31 now locked, 34 now free";
  // DisableIds holds each listed id that is not selected, so with nothing selected it equals the
  // whole list in the same order.
  EXPECT_EQ(s->DisableIds, s->ListedIds()) << "rebuilt for the empty selection";
  s->BackScene();
  Settle();
  ASSERT_EQ(Current(), "Home");
  EXPECT_EQ(Sent("SetUserAdmiralAttr"),
            (std::vector<std::string>{"id: 31 lock: LOCK_STATUS_LOCKED", "id: 34 lock: LOCK_STATUS_UNLOCKED"}));
  // The lock and unlock calls travel in one batch, sent on leaving and not at each tap.
  EXPECT_EQ(Batches().size(), 1u);
  // Index 1 is record 31: a successful batch also brings the lock into the store.
  EXPECT_TRUE(api::DataManager::User()->Admirals()->Items()[1]->Locked());
  // Nothing changed: nothing sent. One lock only: the empty unlock call still goes.
  for (bool change : {false, true}) {
    Open(AdmiralBoxScene::kSceneName, Bag()("Count", 5));
    // Entering lock mode is not a change in itself, so the first round must send nothing.
    SwitchMode(Box(), 1);
    if (change) Click(Box(), 32);
    Box()->BackScene();
    Settle();
    EXPECT_EQ(Sent("SetUserAdmiralAttr"), change ? (std::vector<std::string>{"id: 32 lock: LOCK_STATUS_LOCKED",
                                                                             "lock: LOCK_STATUS_UNLOCKED"})
                                                 : std::vector<std::string>{});
  }
  // A failed batch keeps the store and stores no scroll position.
  Open(AdmiralBoxScene::kSceneName, Bag()("Count", 0));
  // The edit has to be made in lock mode; in this view mode box a tap on 33 would open its detail.
  SwitchMode(Box(), 1);
  Click(Box(), 33);
  // Each attempt's two calls fail, and the silent retry's too.
  for (int i = 0; i < 4; ++i) server->Fault({{"kind", "item_error"}, {"code", 31}, {"name", "SetUserAdmiralAttr"}});
  // Moved off its start, so that the check below for a stored position means something.
  Box()->SortableRepeater->ScrollRect()->SetVerticalNormalizedPosition(0.5f);
  Run(core::GameManager::NextScene("AdmiralDetail", With("AdmiralId", int64_t{33})));
  Settle();
  // The failure may be shown in a dialog that holds up the scene change; pressing its first button
  // lets the change go on.
  if (Current() != "AdmiralDetail" && LastDialog()) LastDialog()->Press(LastDialog()->spec.buttons.front()->Name);
  Until([] { return Current() == "AdmiralDetail"; });
  // Index 3 is record 33, whose lock must still be as it was before the failed call.
  EXPECT_FALSE(api::DataManager::User()->Admirals()->Items()[3]->Locked());
  Run(core::GameManager::BackScene());
  Settle();
  ASSERT_EQ(Current(), AdmiralBoxScene::kSceneName);
  EXPECT_FALSE(CurrentData()->Exist("VerticalNormalizedPosition"));
  // The failed edits are dropped, so they are not sent again when the box is next left.
  EXPECT_TRUE(Box()->ChangeAdmirals.empty());
}

TEST_F(BoxTest, FiltersAndScrollComeBackAfterALongTapToTheDetail) {
  std::string rows;
  // Sixty records: the 30 even ids have master 1 and the 30 odd ones master 401, so the filter
  // below must leave exactly half.
  for (int64_t id = 100; id < 160; ++id) rows += Unit(id, id % 2 ? 401 : 1, 1);
  Open(AdmiralBoxScene::kSceneName, Bag()("FormationDeckCost", std::string("12/40")), Admirals(rows));
  auto* s = Box();
  // The choice is put in the dialog's selector first; Filter is then given the path of the field
  // that takes it over.
  s->FilterSelector->SelectedIds = {0x4};
  s->Filter("Scene.FilterBy");
  Settle();
  EXPECT_EQ(s->FilterBy, 0x4);
  EXPECT_EQ(s->SortableRepeater->Count(), 30) << "only rarity 3";
  s->SortableRepeater->ScrollRect()->SetVerticalNormalizedPosition(0.25f);
  BoxItem* card = Card(s, 158);
  ASSERT_TRUE(card);
  card->OnLongTap();
  card->OnLongTap();  // busy
  Until([] { return Current() == "AdmiralDetail"; });
  EXPECT_EQ(Opened()->Get<int64_t>("AdmiralId"), 158);
  EXPECT_EQ(Opened()->GetString("FormationDeckCost"), "12/40");
  Run(core::GameManager::BackScene());
  Settle();
  ASSERT_EQ(Current(), AdmiralBoxScene::kSceneName);
  // The screen is fetched anew after coming back, since the pointer from before the detail was
  // opened must not be used.
  s = Box();
  EXPECT_EQ(s->FilterBy, 0x4);
  // The dialog's selector has to come back along with FilterBy, or it would show other choices
  // than the list applies.
  EXPECT_EQ(s->FilterSelector->SelectedIds, (IdList{0x4}));
  EXPECT_FLOAT_EQ(s->SortableRepeater->ScrollRect()->VerticalNormalizedPosition(), 0.25f);
}

TEST_F(BoxTest, CardsClearALongTapFirstAndMaterialsHaveNoDetail) {
  Open(AdmiralBoxScene::kSceneName, Bag()("Count", 5)("DisableAdmiralIds", IdList{33}));
  auto* s = Box();
  BoxItem* card = Card(s, 31);
  // Set by hand to stand for the release that ends a hold. The click uses the flag up and selects
  // nothing, so the next plain tap counts again.
  card->IsLongTap = true;
  card->OnPointerClick();
  Settle();
  EXPECT_TRUE(s->Selector->SelectedIds.empty());
  EXPECT_FALSE(card->IsLongTap);
  Card(s, 35)->OnLongTap();
  Settle();
  EXPECT_EQ(Current(), AdmiralBoxScene::kSceneName);
  Card(s, 35)->OnLongTap();  // not left busy
  Settle();
  EXPECT_EQ(Current(), AdmiralBoxScene::kSceneName);
  Card(s, 33)->OnLongTap();  // disabled cards have their detail too
  Until([] { return Current() == "AdmiralDetail"; });
  EXPECT_EQ(Opened()->Get<int64_t>("AdmiralId"), 33);
  // The request had no deck cost, so the detail gets no such key, in contrast to the request with
  // "12/40" that passes it on.
  EXPECT_FALSE(Opened()->Exist("FormationDeckCost"));
}

TEST_F(BoxTest, ThePowerUpPreviewCountsExperienceAndLuckAndClosesAtTheCap) {
  // Base 31: level 2 with 100 of the 300 its cap at level 3 needs; 32, 38 share its master.
  const std::string records = Admirals(" items { id: 31 admiral_id: 401 level: 2 experiment_point: 100 luk: 95 }" +
                                       Unit(32, 401, 1) + Unit(33, 403, 1) + Unit(34, 1, 1) + Unit(38, 401, 1) +
                                       Unit(40, 403, 1));
  Open(AdmiralBoxScene::kSceneName,
       Bag()("Count", 15)("BaseId", int64_t{31})("DisableBaseSelectId", int64_t{31})("IsPowerUp", true),
       records);
  auto* s = Box();
  ASSERT_TRUE(s->BaseAdmiral);
  Click(s, 33);
  // With the base's own 100 this makes 201 of 300, so the list stays open.
  EXPECT_EQ(s->GetExperiment, 101) << "no shared faction";
  // GetLuk is the base's resulting value, not the gain: 33 has another master and leaves it at 95,
  // while each material of master 401 adds 1.
  EXPECT_EQ(s->GetLuk, 95);
  EXPECT_EQ(s->Selector->DisableIds, (IdList{31}));
  Click(s, 32);  // 100 x 1.2 for the shared faction: 321 reaches the cap
  EXPECT_EQ(s->GetExperiment, 221);
  EXPECT_EQ(s->GetLuk, 96);
  // 33 and 32 are missing from this list because they are selected, and 38 because it shares the
  // base's master. The disabled ones are the base and the two unselected others.
  EXPECT_EQ(s->Selector->DisableIds, (IdList{31, 34, 40})) << "only what raises the luck stays selectable";
  EXPECT_TRUE(Card(s, 38)->IsSelectable);
  EXPECT_FALSE(Card(s, 34)->IsSelectable);
  Click(s, 38);
  EXPECT_EQ(s->GetLuk, 97);
  // Taking 32 off is not enough: 33 and 38 still give 101 + 120 = 221, or 321 with the base's 100.
  // Only when 38 goes too does the total fall to 201, below 300, and 34 and 40 open again.
  Click(s, 32);
  Click(s, 38);  // below the cap again
  EXPECT_EQ(s->GetExperiment, 101);
  EXPECT_EQ(s->Selector->DisableIds, (IdList{31}));
}

// At the level cap only same-master admirals the request leaves enabled stay selectable: one
// in the deck stays disabled.
TEST_F(BoxTest, AtTheCapASameMasterAdmiralOfTheDeckStaysDisabled) {
  const std::string records = Admirals(" items { id: 31 admiral_id: 401 level: 2 experiment_point: 100 luk: 95 }" +
                                       Unit(32, 401, 1) + Unit(38, 401, 1) + Unit(39, 401, 1));
  Open(AdmiralBoxScene::kSceneName,
       Bag()("Count", 15)("BaseId", int64_t{31})("DisableBaseSelectId", int64_t{31})("IsPowerUp", true)(
           "DisableFormationIds", IdList{38}),
       records);
  auto* s = Box();
  ASSERT_TRUE(s->BaseAdmiral);
  EXPECT_FALSE(Card(s, 38)->IsSelectable);
  // 100 x 1.2 twice reaches the cap.
  for (int64_t id : {32, 39}) {
    BoxItem* card = Card(s, id);
    ASSERT_TRUE(card) << id;
    // Corners 0 and 2 lie diagonally opposite, so their mean is the middle of the card.
    auto corners = card->GetNode()->GetRectTransform()->GetWorldCorners();
    const engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    // Unlike Click, this goes through the event system, so hit testing and the card's own press
    // handling take part. Releasing without a frame in between keeps it a short tap.
    engine::ui::EventSystem::Press(centre);
    engine::ui::EventSystem::Release(centre);
    Settle();
  }
  ASSERT_EQ(s->Selector->SelectedIds, (IdList{32, 39}));
  // 38 has the base's master and would raise the luck, but the request's own disabled ids come
  // before that exception.
  EXPECT_FALSE(Card(s, 38)->IsSelectable) << "in the deck";
  // A selected card has to stay selectable at the cap, or the player could not take it off again.
  EXPECT_TRUE(Card(s, 32)->IsSelectable);
}

TEST_F(BoxTest, FavouriteModeConfirmsReplacingASpecialFavourite) {
  struct Case {
    const char* profile;
    const char* place;
    const char* answer;  // the confirmation's control tapped
  };
  // The first two profiles have a special favourite, so the tap must ask first; one answer accepts
  // and the other closes. The third has none and goes through without a dialog.
  for (const Case& c : {Case{"special_favorite_admiral_id: 310", "プロフィール", "Accept"},
                        Case{"special_favorite_admiral_id: 1", "アドミラルラウンジ", "Close"}, Case{"", nullptr, ""}}) {
    SCOPED_TRACE(c.profile);
    Open(AdmiralBoxScene::kSceneName,
         Bag()("Count", 1)("FavoriteAdmiral", true)("NonMaterial", true)("AheadIds", IdList{}),
         kBoxAdmirals + " profile { id: 1 user_id: 1001 max_admiral: 100 max_battleark: 100 main_deck_no: 1 active_deck_no: 1 favorite_admiral_id: 37 " + c.profile + " }");
    auto* s = Box();
    // The request's AheadIds is empty; the box itself puts the current favourite, 37, in front.
    EXPECT_EQ(s->AheadIds, (IdList{37}));
    Click(s, 33);
    if (c.place) {
      ASSERT_EQ(Current(), AdmiralBoxScene::kSceneName);
      EXPECT_EQ(s->FavoritePlace, c.place);
      EXPECT_TRUE(s->FavoriteConfirmation->IsOpen());
      // Nothing may be sent before the player has answered the dialog.
      EXPECT_TRUE(Sent("ActionSetProfile").empty());
      // The dialog gets some frames to open before its control is tapped.
      Frames(30);
      Tap(AdmiralBoxScene::kSceneName, std::string("AdmiralBox/FavoriteConfirmation/") + c.answer);
      if (std::string(c.answer) == "Close") {
        Frames(30);
        EXPECT_FALSE(s->FavoriteConfirmation->IsOpen());
        EXPECT_EQ(Current(), AdmiralBoxScene::kSceneName);
        EXPECT_TRUE(Sent("ActionSetProfile").empty());
        // Closing keeps the player in the box, so the checks below, which expect Home and one sent
        // call, do not apply.
        continue;
      }
    }
    ASSERT_EQ(Current(), "Home");
    // The special favourite is cleared with 0 in the same call that sets the new one, also when
    // there was none before.
    EXPECT_EQ(Sent("ActionSetProfile"), (std::vector<std::string>{"favorite_admiral_id: 33 special_favorite_admiral_id: 0"}));
    // Count is 1, but favourite mode ends with the setting made on the server and answers no id to
    // the scene behind.
    EXPECT_FALSE(CurrentData()->Exist("AdmiralId"));
  }
}

TEST_F(BoxTest, TheBattlearkBoxKeepsStoreOrderAndAnswersItsOwnKeys) {
  Open(BattlearkBoxScene::kSceneName,
       Bag()("Count", 2)("BattlearkIds", IdList{22, 24})("DisableBattlearkIds", IdList{21}));
  auto* s = Ships();
  EXPECT_EQ(s->Selector->SelectedIds, (IdList{24})) << "the locked one is not preselected";
  EXPECT_EQ(Bar().SubTitle->text, "BATTLE RUD BOX");
  EXPECT_TRUE(s->SelectObject->ActiveSelf());
  Click(s, 21);  // disabled
  Click(s, 23);
  // The new id goes after the preselected one, and the answer below keeps this order.
  EXPECT_EQ(s->Selector->SelectedIds, (IdList{24, 23}));
  // Both places are taken, so the tap neither adds 22 nor pushes out an earlier choice.
  Click(s, 22);  // at capacity
  EXPECT_EQ(s->Selector->SelectedIds, (IdList{24, 23}));
  Tap(BattlearkBoxScene::kSceneName, "BattlearkBox/Confirm");
  ASSERT_EQ(Current(), "Home");
  EXPECT_EQ(CurrentData()->Get<IdList>("BattlearkIds"), (IdList{24, 23}));
}

}  // namespace
}  // namespace kavro::scenes::formation::testing

namespace kavro::scenes::formation::testing {
namespace {

TEST_F(BoxTest, FromTheFormationTheHeaderShowsTheDeckCostAndTheTappedCardFillsTheSlot) {
  Enter(FormationScene::kSceneName, nullptr,
        kFormationRecords + " decks {" + DeckText(1, {11, 12, 0, 0, 0, 0}, {21, 22, 0, 0, 0, 0}, 1) + "}");
  ASSERT_EQ(Current(), FormationScene::kSceneName);
  // Index 1 is the deck's second place, which holds 12; this makes it the unit to be replaced.
  Formation()->UnitCards[1]->UnitCardItem->OnPointerClick();  // the slot of 12
  Settle();
  Formation()->AdmiralBoxButton("アドミラル選択");
  Settle();
  ASSERT_EQ(Current(), AdmiralBoxScene::kSceneName);
  auto* s = Box();
  EXPECT_EQ(Bound("DeckCost"), Opened()->GetString("FormationDeckCost"));
  // Without this check, two empty strings would pass the comparison above.
  EXPECT_FALSE(Bound("DeckCost").empty());
  // 11 is elsewhere in the deck and gets the fleet tag, while 12, the one being replaced, gets the
  // base tag instead.
  EXPECT_TRUE(s->Listed(11)->HasFormationAnnotation);
  EXPECT_TRUE(s->Listed(12)->HasBaseSelectAnnotation);
  EXPECT_TRUE(Card(s, 11)->GetNode()->Find("HasFormationAnnotation")->ActiveSelf());
  EXPECT_FALSE(Card(s, 13)->GetNode()->Find("HasFormationAnnotation")->ActiveSelf());
  EXPECT_FALSE(s->Listed(16)) << "no experience items";
  // The formation's request turns on the behind order, so the disabled ids are also the ones moved
  // to the end.
  EXPECT_EQ(s->BehindIds, s->Selector->DisableIds);
  Click(s, 11);  // in the deck: refused
  EXPECT_EQ(Current(), AdmiralBoxScene::kSceneName);
  Click(s, 13);
  ASSERT_EQ(Current(), FormationScene::kSceneName);
  ASSERT_TRUE(Formation()->SelectedUnit);
  EXPECT_EQ(Formation()->SelectedUnit->AdmiralId(), 13);
  EXPECT_FALSE(CurrentData()->Exist("AdmiralId")) << "read and removed by the formation";
}

}  // namespace
}  // namespace kavro::scenes::formation::testing

namespace kavro::scenes::formation::testing {
namespace {

TEST_F(BoxTest, AHeldCardOpensItsDetailAndItsReleaseSelectsNothing) {
  Open(AdmiralBoxScene::kSceneName, Bag()("Count", 5));
  BoxItem* card = Card(Box(), 33);
  ASSERT_TRUE(card);
  auto corners = card->GetNode()->GetRectTransform()->GetWorldCorners();
  const engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  engine::ui::EventSystem::Press(centre);
  // The finger stays down over these frames, so the long tap fires before the release.
  Frames(50);  // past the hold
  engine::ui::EventSystem::Release(centre);
  Until([] { return Current() == "AdmiralDetail"; });
  EXPECT_EQ(Opened()->Get<int64_t>("AdmiralId"), 33);
  Run(core::GameManager::BackScene());
  Settle();
  ASSERT_EQ(Current(), AdmiralBoxScene::kSceneName);
  // The release after the hold also reaches the card, but must not count as a tap.
  EXPECT_TRUE(Box()->Selector->SelectedIds.empty());
  // A short tap selects.
  card = Card(Box(), 33);
  corners = card->GetNode()->GetRectTransform()->GetWorldCorners();
  const engine::Vector2 again{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  engine::ui::EventSystem::Press(again);
  engine::ui::EventSystem::Release(again);
  Settle();
  EXPECT_EQ(Box()->Selector->SelectedIds, (IdList{33}));
}

TEST_F(BoxTest, TheTutorialStepsPlayTheirStoriesOverTheBoxes) {
  struct Case {
    const char* scene;
    int step;
    const char* story;
  };
  for (const Case& c : {Case{AdmiralBoxScene::kSceneName, 60, "tutorial7"}, Case{BattlearkBoxScene::kSceneName, 80, "tutorial9"}}) {
    SCOPED_TRACE(c.scene);
    // The story fields are shared between scenes, so they are cleared each round; otherwise the
    // first round's story could hide that the second box started none.
    core::AdvStartFields::Reset();
    Open(c.scene, nullptr, kBoxAdmirals + kBoxBattlearks, json::object({{"System_Tutorial_Main", std::to_string(c.step)}}));
    EXPECT_EQ(core::AdvStartFields::Get().StartScript, c.story);
    // Checked before use, because the test itself calls the handler below in place of a story that
    // ends.
    ASSERT_TRUE(core::AdvStartFields::Get().OnExit);
    Run(core::AdvStartFields::Get().OnExit());
    // The next step is saved only once the story is left: 60 leads to 70 and 80 to 90. The last
    // call sent is the one searched.
    EXPECT_NE(Sent("UpdateUserConfig").back().find(std::to_string(c.step + 10)), std::string::npos);
  }
}

}  // namespace
}  // namespace kavro::scenes::formation::testing

namespace kavro::scenes::formation::testing {
namespace {

TEST_F(BoxTest, TheBuildUpPreviewClosesTheListOnceTheBaseReachesItsCapBeforeTheCapacity) {
  std::string ships = " battlearks {";
  // Six ships of one master; 41 is the base, and each of the others gives 100.
  for (int64_t id = 41; id <= 46; ++id) ships += " items { id: " + std::to_string(id) + " battleark_id: 601 level: 1 }";
  Open(BattlearkBoxScene::kSceneName,
       Bag()("Count", 15)("BaseId", int64_t{41})("DisableBaseSelectId", int64_t{41})("IsBuildUp", true),
       kBoxAdmirals + ships + " }");
  auto* s = Ships();
  Click(s, 42);
  Click(s, 43);
  EXPECT_EQ(s->GetExperiment, 200);
  EXPECT_EQ(s->Selector->DisableIds, (IdList{41}));
  Click(s, 44);  // 300: level 3, the cap, with 3 of 15 selected
  // The ships share the base's master, yet 45 and 46 are disabled: this preview has no counterpart
  // to the luck exception of the admirals. 44 is left out because it is selected.
  EXPECT_EQ(s->Selector->DisableIds, (IdList{41, 45, 46}));
  EXPECT_FALSE(Card(s, 45)->IsSelectable);
  // Taking one off drops the total to 200, below the cap, and the remaining ships open again.
  Click(s, 44);
  EXPECT_EQ(s->Selector->DisableIds, (IdList{41}));
  EXPECT_TRUE(Card(s, 45)->IsSelectable);
}

}  // namespace
}  // namespace kavro::scenes::formation::testing

namespace kavro::scenes::formation::testing {
namespace {

// The boxes and the dismissal share the disabling step but not its favourite rule.
TEST(DisableRecordsTest, TheFavouriteRuleOfTheBoxesAndOfTheDismissal) {
  using box::FavouriteRule;
  // In the first two cases the level cap list adds the first 1 and the favourite step the second.
  // The box lets the growth tag keep the favourite tag off, while the dismissal sets both. With
  // the unlisted favourite 9, the box appends a 0 in its place and the dismissal appends nothing.
  struct Case {
    const char* name;
    int64_t favourite;
    FavouriteRule rule;
    IdList disabled;
    bool tagged;  // the favourite tag on record 1
  };
  // Record 1 is at its level cap (a growth tag); 9 is not listed.
  const Case cases[] = {
      {"box, growth-tagged favourite", 1, FavouriteRule::kBox, {1, 1}, false},
      {"dismissal, growth-tagged favourite", 1, FavouriteRule::kSale, {1, 1}, true},
      {"box, unlisted favourite", 9, FavouriteRule::kBox, {1, 0}, false},
      {"dismissal, unlisted favourite", 9, FavouriteRule::kSale, {1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = std::make_shared<api::types::user::Admiral>();
    record->SetId(1);
    std::shared_ptr<core::SceneData> data = Bag()("DisableLvMaxIds", IdList{1})("DisableFavorite", true);
    // The list holds the same object as `record`, so the tags set by the call can be read from it
    // afterwards.
    const std::vector<box::AdmiralPtr> listed{record};
    const box::Disabled out =
        box::DisableRecords(*data, listed, box::AdmiralTagKeys(), box::Favourite{c.favourite, c.rule});
    EXPECT_EQ(out.ids, c.disabled);
    EXPECT_EQ(record->HasFavoriteAnnotation, c.tagged);
    // The growth tag is set in all four cases, whatever the favourite rule does.
    EXPECT_TRUE(record->HasLevelMaxAnnotation);
  }
}

}  // namespace
}  // namespace kavro::scenes::formation::testing
