// What the formation, support pick, unit box and unit detail screens show, against their golden
// files: the support pick's tabs and detail panel, the formation's deck with units and empty
// slots, its status window, recommendation and a cost over the limit, the boxes with their
// cards and reason marks, and the detail of a held unit (with its badge dialogs), of an awakened
// one and of a lent one.
#include "app/screen_content_test_support.h"
#include "binding/repeat_item.h"
#include "screens/formation/box_scenes.h"
#include "screens/formation/detail_scenes.h"
#include "screens/formation/formation_scene.h"
#include "screens/formation/formation_support_scene.h"

namespace kavro::app::content {
namespace {

using scenes::formation::box::UnitBoxScene;
using scenes::formation::detail::AdmiralDetailScene;
using scenes::formation::detail::BadgeRepeatItem;
using scenes::formation::formation::FormationScene;
using scenes::formation::support::FormationSupportScene;

const std::vector<std::string> kUnitScreens = {"AdmiralBox", "BattlearkBox", "FormationSupport"};
const std::string kSupport = "FormationSupport/FormationSupport/";
const std::string kFormation = "Formation/Formation/";
// The formation with the shell's header, whose deck cost part it uses.
const std::vector<std::string> kWithHeader = {"Game", "Formation"};

FormationSupportScene* Support() { return road::ScreenOf<FormationSupportScene>(FormationSupportScene::kSceneName); }

// The shown card of record `id` in the box `box`, or null.
engine::Node* BoxCard(const std::string& box, int64_t id) {
  UnitBoxScene* scene = road::ScreenOf<UnitBoxScene>(box);
  if (!scene || !scene->SortableRepeater) return nullptr;
  for (auto* item : scene->SortableRepeater->ShownItems()) {
    auto* card = item->GetNode()->GetComponent<core::selector::SelectItem>();
    if (card && card->GetId() == id && item->GetNode()->ActiveInHierarchy()) return item->GetNode();
  }
  return nullptr;
}

// The support pick on the way into a stage: each tab's list, a candidate's panel open, its
// admiral's detail, the panel closed; then the first candidate confirmed.
void SupportLeg() {
  auto leg = Road::AddLeg("reach the support pick's panels");
  road::ToHome(leg);
  road::ToStageStart(leg);
  leg.Tap("Home/Home/Dialogs/StageStartDialog/Buttons/Button1").Screen(FormationSupportScene::kSceneName);
  leg.Until("the candidates", [] { return Support() && !Support()->AllSupports.empty(); });
  Capture(leg, "FormationSupportList", "FormationSupport");
  for (const char* tab : {"FactionAll", "FactionElect", "FactionEnd"}) {
    leg.Tap(kSupport + "Tabs/" + tab);
    Capture(leg, std::string("FormationSupport") + tab, "FormationSupport");
  }
  leg.Tap(kSupport + "Tabs/All").Tap(kSupport + "AllList/Viewport/Content/Entry").Until("the panel", [] {
    return Support() && Support()->SelectedSupport != nullptr;
  });
  Capture(leg, "FormationSupportDetail", "FormationSupport");
  leg.Tap(kSupport + "Detail/AdmiralDetail").Screen("AdmiralDetail");
  Capture(leg, "AdmiralDetailSupport", "AdmiralDetail");
  road::OpenedAndBack(leg, "AdmiralDetail", FormationSupportScene::kSceneName);
  leg.Tap(kSupport + "Detail/Close").Until("the panel closed", [] { return Support() && !Support()->SelectedSupport; });
  Capture(leg, "FormationSupportClosed", "FormationSupport");
}

// The formation: the deck, a slot's status window, the recommendation's criteria, and an empty
// slot given an admiral from the box that takes the deck over its cost.
void FormationLeg() {
  auto leg = Road::AddLeg("reach the formation's states");
  road::PickFirstSupport(leg);
  Capture(leg, "Formation", kWithHeader);
  leg.Tap(kFormation + "Cards/Card0/Face");
  Capture(leg, "FormationStatus", kWithHeader);
  leg.Tap(kFormation + "Cards/Card0/Face").Tap(kFormation + "Recommend");
  Capture(leg, "FormationRecommend", "Formation");
  leg.Until("the dialog opened", [] {
       auto* formation = road::ScreenOf<FormationScene>(FormationScene::kSceneName);
       return formation && formation->RecommendDialog && !formation->RecommendDialog->IsPlayingAnimation;
     })
      .Tap(kFormation + "RecommendDialog/Close")
      .Until("the dialog closed", [] { return Road::Find(kFormation + "RecommendDialog") == nullptr; })
      .Tap(kFormation + "Cards/Card3/Face")
      .Tap(kFormation + "StatusWindow/Buttons/AdmiralBox")
      .Screen("AdmiralBox");
  Capture(leg, "AdmiralBoxFormation", std::vector<std::string>{"Game", "AdmiralBox"});
  leg.TapNode("admiral 13's card", [] { return BoxCard("AdmiralBox", 13); }).Screen("Formation");
  Capture(leg, "FormationCostOver", kWithHeader);
}

// The first shown item of the admiral detail's badge list `list`, or null.
engine::Node* BadgeItem(const std::string& list) {
  engine::Node* row = Road::Find("AdmiralDetail/AdmiralDetail/" + list);
  if (!row) return nullptr;
  for (auto* item : row->GetComponentsInChildren<BadgeRepeatItem>(false))
    if (item->GetNode()->ActiveInHierarchy()) return item->GetNode();
  return nullptr;
}

// The admiral detail of admiral 14 (an アリア in no deck) with each badge dialog opened from its
// item, and of admiral 13 (ハラム, awakened once); the battleark box's first card's detail.
void DetailLegs() {
  auto leg = Road::AddLeg("reach AdmiralDetail");
  road::FromHome(leg, "AdmiralBox");
  leg.TapNode("admiral 14's card", [] { return BoxCard("AdmiralBox", 14); }).Screen("AdmiralDetail");
  Capture(leg, "AdmiralDetail", "AdmiralDetail");
  for (const auto& [list, dialog, name] :
       {std::tuple{"PersonalBadges", &AdmiralDetailScene::PersonalBadgeDialog, "AdmiralDetailPersonalBadge"},
        std::tuple{"NormalBadges", &AdmiralDetailScene::NormalBadgeDialog, "AdmiralDetailNormalBadge"}}) {
    const std::string at = list;
    const auto member = dialog;
    leg.TapNode("the first of " + at, [at] { return BadgeItem(at); })
        .Until(std::string(name) + " open", road::DialogReady<AdmiralDetailScene>(dialog));
    Capture(leg, name, "AdmiralDetail");
    leg.Tap(std::string("AdmiralDetail/AdmiralDetail/") + (at == "PersonalBadges" ? "Personal" : "Normal") +
            "BadgeDialog/Close")
        .Until("the badge dialog closed", [member] {
          auto* s = road::ScreenOf<AdmiralDetailScene>(AdmiralDetailScene::kSceneName);
          return s && !(s->*member)->IsOpen();
        });
  }
  road::OpenedAndBack(leg, "AdmiralDetail", "AdmiralBox");
  leg.TapNode("admiral 13's card", [] { return BoxCard("AdmiralBox", 13); }).Screen("AdmiralDetail");
  Capture(leg, "AdmiralDetailAwakened", "AdmiralDetail");

  auto battleark = Road::AddLeg("reach BattlearkDetail");
  road::FromHome(battleark, "BattlearkBox");
  battleark.TapNode("the card to detail", [] { return road::FirstBoxCard("BattlearkBox"); }).Screen("BattlearkDetail");
  Capture(battleark, "BattlearkDetail", "BattlearkDetail");
}

void BuildUnitsRoad() {
  ReachHome();
  for (const std::string& screen : kUnitScreens) OpenFromHome(screen);
  SupportLeg();
  FormationLeg();
  DetailLegs();
}

TEST_F(ScreenContentTest, FormationUnitBoxesAndDetails) {
  std::vector<std::string> names = kUnitScreens;
  for (const char* name : {"FormationSupportList", "FormationSupportFactionAll", "FormationSupportFactionElect",
                           "FormationSupportFactionEnd", "FormationSupportDetail", "AdmiralDetailSupport",
                           "FormationSupportClosed", "Formation", "FormationStatus", "FormationRecommend",
                           "AdmiralBoxFormation", "FormationCostOver", "AdmiralDetail", "AdmiralDetailPersonalBadge",
                           "AdmiralDetailNormalBadge", "AdmiralDetailAwakened", "BattlearkDetail"})
    names.push_back(name);
  PlayAndCheck(BuildUnitsRoad, names);
}

}  // namespace
}  // namespace kavro::app::content
