/*
 * Runs the screen where a player pages through ship recipes, plus an optional blueprint page, and
 * starts a build in one of three docks. LoadView fills the recipe list and its pictures, picks the
 * opening page and hands it to the scroller; after that the scroller's current page index is the
 * shared state from which selection, costs and button states are derived. Those derived values
 * reach the view through the reflected properties, so a change shows up only once a notification
 * goes out. Moving between pages hides the controls, recomputes everything and shows them again.
 * Starting a build sends a batch request and, if it is answered, refreshes the bindings, schedules
 * a reminder and offers the way to the progress scene.
 */
#include "screens/shipyard/ship_building_scene.h"

#include "api/data_manager.h"
#include "api/image_download.h"
#include "binding/data_binding.h"
#include "data/master/probability_display.h"
#include "engine/core/while_alive.h"
#include "engine/platform/preference_store.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "framework/notification_manager.h"
#include "framework/scene_state.h"
#include "framework/sound_manager.h"
#include "kavro/types/user.msg.h"
#include "screens/training/training_rules.h"
#include "shell/tutorial_main.h"

namespace kavro::scenes::shipyard::shipbuilding {

namespace {

using core::binding::DataBinding;
using core::notification::NotificationManager;
using Type = api::types::master::ShipbuildingType;

// These are item ids, used both for looking up what the player holds and for indexing a recipe's
// costs; they are not amounts.
constexpr int32_t kRudPoint = 4;
constexpr int32_t kAdmiralPoint = 6;
constexpr int32_t kFriendPoint = 11;
constexpr int32_t kSpRare = 75;
constexpr int32_t kSpSpRare = 76;
// Stands beside the recipe types as a pseudo type for the blueprint page. It is a type, not an
// index: GetIndex also returns -1 for that page, and TypeAt turns the one into the other.
constexpr int32_t kDesign = -1;

ScreenValues BuildingValues() {
  ScreenValues v;
  v.progress = {10, 20, 30, 30};
  v.headerBeforeLastProgress = true;
  v.title = "造船";
  v.subTitle = "SHIPBUILDING";
  v.menu = 15;
  // No music and no first-visit story during the main tutorial; both come in LoadView.
  v.musicFromMainStep = TutorialMain::kFinished;
  return v;
}

bool IsFriendType(int32_t t) { return t == 2 || t == 3; }
// Types 1, 4 and 5 share one dock, so a running type 1 build also blocks a start of type 4 or 5.
bool IsDockBType(int32_t t) { return t == 1 || t == 4 || t == 5; }

// The dock position of a select type: 0 for friend recipes, 1 for the others, 2 for the design
// page; -1 for any other type.
int DockPosition(int32_t t) { return IsFriendType(t) ? 0 : IsDockBType(t) ? 1 : t == kDesign ? 2 : -1; }

std::shared_ptr<api::types::user::ShipbuildingProgresses> DockList() {
  auto user = api::DataManager::User();
  return user ? user->ShipbuildingProgresses() : nullptr;
}

// A dock position with a build under way; a position beyond the list is free.
bool DockBusy(int position) {
  auto docks = DockList();
  if (!docks || position < 0 || position >= static_cast<int>(docks->Items().size())) return false;
  const auto& dock = docks->Items()[position];
  return dock && dock->StartBuilding() != nullptr;
}

// Wraps the number in a red color tag when the player holds less than the cost: held 5 against
// cost 10 gives a red 5, held 10 stays untagged. With plain set, the cost is ignored.
std::string Count(int32_t held, int32_t cost, bool plain = false) {
  const std::string n = std::to_string(held);
  return !plain && held < cost ? "<color=#F01432>" + n + "</color>" : n;
}

// Reads just the first entry; a missing entry counts as a cost of 0, which any holding of 0 or
// more covers.
int32_t FirstCost(const std::vector<std::shared_ptr<api::types::master::GachaCost>>& costs) {
  return costs.empty() || !costs.front() ? 0 : costs.front()->Count();
}

void Notify(int position) {
  // An unset preference reads as 1, so reminders are on until the setting is changed to another
  // value.
  if (engine::platform::PreferenceStore::GetInt("Config_Notification_ShipBuilding", 1) != 1) return;
  auto docks = DockList();
  // The remaining time comes from the dock entry itself, so the user data must already hold the
  // new build when this runs; without an entry no reminder is added.
  if (!docks || position >= static_cast<int>(docks->Items().size()) || !docks->Items()[position]) return;
  using N = NotificationManager::NotificationType;
  const N type = position == 0 ? N::DockABuilding : position == 1 ? N::DockBBuilding : N::DockCBuilding;
  if (NotificationManager::Instance)
    NotificationManager::Instance->AddNotification(type, docks->Items()[position]->GetRemainingSecond());
}

}  // namespace

// ---- the design page ---------------------------------------------------------------------

void BuildDesign::Initialize() {
  for (auto* group : {CanvasGroupContents.Get(), CanvasGroupSelected.Get(), CanvasGroupButtons.Get()})
    if (group) group->alpha = 1;
  // Back to the unselected state: the select button shows while the contents, the selected view
  // and the change button are hidden.
  training::Show(SelectButton, true);
  training::Show(Contents, false);
  training::Show(Selected, false);
  training::Show(ChangeButton, false);
  // The selector's ids and the scene's blueprint are cleared together because they are read
  // separately: IsExistProgress and DesignBuildStart look at the ids, while the costs and the
  // refusal message look at the blueprint.
  if (auto* selector = Selector.Get()) selector->Initialize();
  if (auto* scene = ShipBuildingScene.Get()) scene->SelectBlueprint.reset();
}

void BuildDesign::SelectDisplay() {
  auto* scene = ShipBuildingScene.Get();
  auto* selector = Selector.Get();
  if (!scene || !selector) return;
  // Cleared before the search, so an empty selection or an id without a matching blueprint leaves
  // none selected instead of the previous one.
  scene->SelectBlueprint.reset();
  auto master = api::DataManager::Master();
  if (!selector->SelectedIds.empty() && master && master->Blueprints())
    for (const auto& print : master->Blueprints()->Items())
      if (print && print->Id() == selector->SelectedIds.front()) {
        scene->SelectBlueprint = print;
        break;
      }
  // Must follow the search, since the costs and the start button are recomputed from
  // SelectBlueprint.
  scene->DataBindingNotify();
  if (auto* animator = DesignAnimator.Get()) animator->SetTrigger("BlueprintSelect");
}

void DesignSelect::SelectDisplay() {
  // The parent page is looked up on the first call and kept for later ones.
  if (!_design) _design = GetComponentInParent<BuildDesign>();
  if (auto* design = _design.Get()) design->SelectDisplay();
}

// ---- a carousel page ---------------------------------------------------------------------

void CurveItems::UpdateItem(int32_t count) {
  auto* scene = ShipBuildingScene.Get();
  // This test also keeps Pages() above zero, which the modulo below relies on.
  if (!scene || scene->Thumbnails.empty()) return;
  const int32_t n = scene->Pages();
  // The count can be negative, and % keeps the sign of its left side, so n is added and the
  // remainder taken again. With n = 4, count -1 gives -1, then 3, then 3; count 5 gives 1.
  const int32_t index = ((count % n) + n) % n;
  // The blueprint page comes after all recipes, so with three recipes n is 4 and index 3 is the
  // blueprint page. It has no entry in Thumbnails, which is why it must branch off before the
  // pictures are indexed.
  const bool design = scene->IsShowDesignBuilding && index == n - 1;
  auto show = [](engine::ui::Image* image, bool shown) {
    if (image) image->GetNode()->SetActive(shown);
  };
  if (design) {
    show(Thumbnail.Get(), false);
    show(ThumbnailText.Get(), false);
    if (auto* page = Design.Get()) {
      page->GetNode()->SetActive(true);
      page->Initialize();
      // The scene reads the blueprint selection through this pointer, so it has to point at the
      // page that was just set up.
      scene->Design = page;
    }
  } else {
    const std::pair<engine::ui::Image*, engine::media::SpritePtr> pictures[] = {
        {Thumbnail.Get(), scene->Thumbnails[index]}, {ThumbnailText.Get(), scene->ThumbnailTexts[index]}};
    for (const auto& [image, sprite] : pictures) {
      if (!image) continue;
      // Assigned even when null, so an item reused for another recipe doesn't keep the former
      // picture. The size is taken from the texture and stays as it was when there is none.
      image->sprite = sprite;
      if (sprite && sprite->texture)
        image->GetNode()->GetRectTransform()->SetSizeDelta(
            {static_cast<float>(sprite->texture->width()), static_cast<float>(sprite->texture->height())});
      show(image, true);
    }
    if (auto* page = Design.Get()) page->GetNode()->SetActive(false);
  }
  // No keeps the raw scroll count, Index the wrapped page number.
  No = count;
  Index = index;
}

// ---- a special material ------------------------------------------------------------------

void MaterialSelectItem::Start() {
  _scene = GetComponentInParent<ShipBuildingScene>(true);
  SelectItem::Start();
}

void MaterialSelectItem::OnPointerClick() {
  // The click doesn't select directly: the scene first compares holdings with the recipe's cost
  // and calls Select on this item only if they suffice.
  if (auto* scene = _scene.Get()) scene->SelectMaterial(*this);
}

// ---- the screen --------------------------------------------------------------------------

ShipBuildingScene::ShipBuildingScene() : ScreenSkeleton(BuildingValues()) {}

void ShipBuildingScene::RegisterReflection() {
  // The initializer of a function-local static runs once, so repeated calls register nothing
  // again.
  static const bool once = [] {
    using S = ShipBuildingScene;
    engine::reflect::Register<HasItemCount>("Kavro.Scenes.Shipyard.ShipBuilding.ShipBuildingScene.HasItemCount")
        .Field("MaterialA", &HasItemCount::MaterialA)
        .Field("MaterialB", &HasItemCount::MaterialB)
        .Field("MaterialC", &HasItemCount::MaterialC)
        .Field("MaterialD", &HasItemCount::MaterialD)
        .Field("SpMaterialRare", &HasItemCount::SpMaterialRare)
        .Field("SpMaterialSpRare", &HasItemCount::SpMaterialSpRare)
        .Field("Adp", &HasItemCount::Adp)
        .Field("Akp", &HasItemCount::Akp)
        .Field("FriendPoint", &HasItemCount::FriendPoint);
    engine::reflect::Register<CostCount>("Kavro.Scenes.Shipyard.ShipBuilding.ShipBuildingScene.CostCount")
        .Property("SpMaterialRarityCost", [](CostCount& c) { return c.SpMaterialRarityCost(); })
        .Property("SpMaterialSpRarityCost", [](CostCount& c) { return c.SpMaterialSpRarityCost(); })
        .Indexer([](CostCount& c, int32_t id) { return c[id]; });
    engine::reflect::Register<S>("Kavro.Scenes.Shipyard.ShipBuilding.ShipBuildingScene")
        .Base<core::SceneBehaviour>()
        .Field("IsBuildStart", &S::IsBuildStart)
        .Field("HasItemsCount", &S::HasItemsCount)
        .Field("IsShowDesignBuilding", &S::IsShowDesignBuilding)
        .Property("SelectType", [](S& s) { return s.SelectType(); })
        .Property("LeftIsFriend", [](S& s) { return IsFriendType(s.Left()); })
        .Property("LeftIsNormal", [](S& s) { return s.Left() == 1; })
        .Property("LeftIsPickup", [](S& s) { return s.Left() == 4; })
        .Property("LeftIsDesign", [](S& s) { return s.Left() == kDesign; })
        .Property("RightIsFriend", [](S& s) { return IsFriendType(s.Right()); })
        .Property("RightIsNormal", [](S& s) { return s.Right() == 1; })
        .Property("RightIsPickup", [](S& s) { return s.Right() == 4; })
        .Property("RightIsDesign", [](S& s) { return s.Right() == kDesign; })
        .Property("SelectTypeIsFriend", [](S& s) { return IsFriendType(s.SelectType()); })
        .Property("SelectTypeIsNormal", [](S& s) { return s.SelectType() == 1; })
        .Property("SelectTypeIsPickup", [](S& s) { return s.SelectType() == 4; })
        .Property("SelectTypeIsDesign", [](S& s) { return s.SelectType() == kDesign; })
        .Property("ShowShipBuildingDetail", [](S& s) { return s.ShowShipBuildingDetail(); })
        .Property("SelectedShipbuilding", [](S& s) { return s.SelectedShipbuilding(); })
        .Property("ItemCostCount", [](S& s) { return s.ItemCostCount(); })
        .Property("SelectBlueprint", [](S& s) { return s.SelectBlueprint; })
        .Property("HasPickupBattleark", [](S& s) { return s.HasPickupBattleark(); });
    return true;
  }();
  (void)once;
}

// The address is taken by value so that the coroutine keeps its own copy across the download. A
// failed download yields null, and the page then has no picture but still exists.
engine::Task<engine::media::SpritePtr> ShipBuildingScene::GetSprite(std::string uri) {
  auto texture = co_await api::DownloadPngAsync(uri);
  if (!texture) co_return nullptr;
  const engine::Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  co_return engine::media::Sprite::Create(texture, whole, {0, 0});
}

engine::Task<bool> ShipBuildingScene::LoadView(core::SceneState& state) {
  // Read once on entry; the first-visit check at the end uses this same value, even if a story
  // scene has run in between.
  const int32_t m = TutorialMain::Get();
  if (m == TutorialMain::kShipBuilding) {
    std::function<engine::Task<void>()> exit = []() -> engine::Task<void> { co_return; };
    co_await core::GameManager::LoadADVScene("tutorial3-1", "", std::nullopt, exit, nullptr, false, nullptr);
    _tutorial = true;
  }
  co_await Process(50);
  Shipbuilding.clear();
  auto master = api::DataManager::Master();
  if (auto recipes = master ? master->Shipbuildings() : nullptr) {
    // In the tutorial just the recipes flagged for it are offered; otherwise it is the sorted
    // public list. The order of this list is the page order.
    if (_tutorial) {
      for (const auto& r : recipes->Items())
        if (r && r->isTutorial()) Shipbuilding.push_back(r);
    } else {
      Shipbuilding = recipes->SortedPublicShipbuildings();
    }
  }
  IsShowDesignBuilding = false;
  co_await Process(60);
  const size_t n = Shipbuilding.size();
  // Both picture lists get the length of Shipbuilding up front. GetIndex wraps by the length of
  // Thumbnails and its result indexes all three lists, so they must stay equally long.
  Thumbnails.assign(n, nullptr);
  ThumbnailTexts.assign(n, nullptr);
  for (size_t i = 0; i < n; ++i) {
    Thumbnails[i] = co_await GetSprite(Shipbuilding[i]->Thumbnail());
    // Two downloads per recipe share the stretch from 60 to 70. With two recipes the steps are
    // 62.5, 65, 67.5 and 70; with none the loop is skipped, so there is no division by zero.
    co_await Process(60 + static_cast<float>(2 * i + 1) * 10 / static_cast<float>(2 * n));
    ThumbnailTexts[i] = co_await GetSprite(Shipbuilding[i]->ThumbnailText());
    co_await Process(60 + static_cast<float>(2 * i + 2) * 10 / static_cast<float>(2 * n));
  }
  co_await Process(70);

  auto data = state.Data;
  auto first = [this](Type type) -> int32_t {
    for (size_t i = 0; i < Shipbuilding.size(); ++i)
      if (Shipbuilding[i]->Type() == type) return static_cast<int32_t>(i);
    return -1;
  };
  // The second page is the default. With a single recipe it wraps to index 0, so no range check is
  // needed here.
  int32_t page = 1;
  const std::string buildType = data ? data->GetString("BuildType", "") : "";
  if (_tutorial) {
    page = 0;
  } else if (data && data->Exist("BuildId")) {
    // A given BuildId takes precedence over BuildType; an id that isn't in the list opens the
    // first page.
    page = 0;
    const int32_t id = data->GetInt("BuildId", 0);
    for (size_t i = 0; i < Shipbuilding.size(); ++i)
      if (Shipbuilding[i]->Id() == id) {
        page = static_cast<int32_t>(i);
        break;
      }
  } else if (buildType == "Friend") {
    page = 0;
  } else if (buildType == "Design") {
    if (auto* scroll = InfiniteScrollRect.Get()) scroll->SetEnabled(false);
    // Set before the scroller is initialized, because it adds one to Pages(). Page -1 then wraps
    // to the last index, the blueprint page: with four recipes n is 5 and -1 becomes 4. The scroll
    // component is switched off for this case.
    IsShowDesignBuilding = true;
    page = -1;
  } else if (buildType == "Pickup") {
    // Falls back step by step: the first pickup recipe, else the first normal one, else page 1.
    page = first(Type::Pickup) >= 0 ? first(Type::Pickup) : first(Type::Normal) >= 0 ? first(Type::Normal) : 1;
  } else if (buildType == "Normal") {
    page = first(Type::Normal) >= 0 ? first(Type::Normal) : 1;
  }
  if (auto* scroll = InfiniteScrollRect.Get()) {
    // The scroller counts in the opposite direction, so page 2 is stored as -2, and the readers
    // below negate CurentPageIndex to get the page back.
    scroll->Initialized = -page;
    scroll->CurentPageIndex = -page;
    scroll->Initialize();
  }
  if (auto* scroll = InfiniteScroll.Get()) scroll->UpdateAll();
  // Comes after the scroller has its page, since the checks and costs depend on SelectType. The
  // full "Scene" notification follows last, so that the view reads finished values.
  IsBuildStart = CheckBuildStart();
  UpdateItemCounts();
  DataBinding::Notify("Scene");
  if (m > TutorialMain::kLast) co_await FirstVisitStory("System_Tutorial_ShipBuilding", "tutorial_ship_building", "shipbuilding");
  co_return true;
}

int32_t ShipBuildingScene::Pages() const {
  return static_cast<int32_t>(Thumbnails.size()) + (IsShowDesignBuilding ? 1 : 0);
}

// Returns the recipe index for any page position, or -1 for the blueprint page and for an empty
// list. With two recipes and the blueprint page n is 3: position 3 gives 0, and position -1 gives
// 2, the last page, and so -1.
int32_t ShipBuildingScene::GetIndex(int32_t i) const {
  const int32_t n = Pages();
  if (n == 0 || Thumbnails.empty()) return -1;
  const int32_t index = ((i % n) + n) % n;
  return IsShowDesignBuilding && index == n - 1 ? -1 : index;
}

// An index outside the list reads as the blueprint type, so having no recipes at all gives kDesign
// too.
int32_t ShipBuildingScene::TypeAt(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(Shipbuilding.size()) || !Shipbuilding[index]) return kDesign;
  return static_cast<int32_t>(Shipbuilding[index]->Type());
}

int32_t ShipBuildingScene::SelectType() const {
  const int32_t c = InfiniteScrollRect ? -InfiniteScrollRect->CurentPageIndex : 0;
  return TypeAt(GetIndex(c));
}

int32_t ShipBuildingScene::Left() const {
  const int32_t c = InfiniteScrollRect ? -InfiniteScrollRect->CurentPageIndex : 0;
  // Neighbours wrap around: on page 0 the left one is the last page. With a single page, left,
  // right and selected are all the same.
  return TypeAt(GetIndex(c - 1));
}

int32_t ShipBuildingScene::Right() const {
  const int32_t c = InfiniteScrollRect ? -InfiniteScrollRect->CurentPageIndex : 0;
  return TypeAt(GetIndex(c + 1));
}

bool ShipBuildingScene::ShowShipBuildingDetail() const {
  const int32_t t = SelectType();
  return t != kDesign && !IsFriendType(t);
}

ShipBuildingScene::Recipe ShipBuildingScene::SelectedShipbuilding() const {
  const int32_t c = InfiniteScrollRect ? -InfiniteScrollRect->CurentPageIndex : 0;
  const int32_t index = GetIndex(c);
  if (index >= 0) return Shipbuilding[index];
  // On the blueprint page this answers the first recipe, not null, so callers for whom the
  // difference matters must test SelectType() against kDesign first, as Build and
  // HasPickupBattleark do.
  return Shipbuilding.empty() ? nullptr : Shipbuilding.front();
}

bool ShipBuildingScene::HasPickupBattleark() const {
  auto recipe = SelectedShipbuilding();
  if (!recipe || SelectType() == kDesign) return false;
  const auto& table = recipe->ProbabilityTable();
  return table && table->BattlearkPickup && !table->BattlearkPickup->empty();
}

int32_t ShipBuildingScene::CostCount::operator[](int32_t itemId) const {
  if (!scene) return 0;
  // On the blueprint page costs come from the chosen blueprint and are 0 for each item until one
  // is chosen.
  if (scene->SelectType() == kDesign) return scene->SelectBlueprint ? scene->SelectBlueprint->ItemCostCount()[itemId] : 0;
  auto recipe = scene->SelectedShipbuilding();
  return recipe ? recipe->ItemCostCount()[itemId] : 0;
}

int32_t ShipBuildingScene::CostCount::SpMaterialRarityCost() const {
  auto recipe = scene ? scene->SelectedShipbuilding() : nullptr;
  return recipe ? recipe->SpMaterialRareItemCost() : 0;
}

int32_t ShipBuildingScene::CostCount::SpMaterialSpRarityCost() const {
  auto recipe = scene ? scene->SelectedShipbuilding() : nullptr;
  return recipe ? recipe->SpMaterialSpRareItemCost() : 0;
}

bool ShipBuildingScene::IsExistProgress() const {
  auto docks = DockList();
  // Tested here because DockBusy reports a free dock when there is no user data, which would let a
  // start through.
  if (!docks) return false;
  const int32_t t = SelectType();
  // The blueprint page needs a chosen blueprint before its dock matters; this comes ahead of the
  // next line, where an empty dock list counts as free.
  if (t == kDesign && (!Design || !Design->Selector || Design->Selector->SelectedIds.empty())) return false;
  if (docks->Items().empty()) return true;
  const int position = DockPosition(t);
  return position >= 0 && !DockBusy(position);
}

bool ShipBuildingScene::CheckCostExist() const {
  const auto cost = ItemCostCount();
  // Covers the four materials and the two point items. Friend points are not among them;
  // CheckBuildStart compares those with the recipe's first normal cost instead.
  for (int32_t id : {71, 72, 73, 74, kRudPoint, kAdmiralPoint})
    if (training::HeldCount(id) < cost[id]) return false;
  return true;
}

bool ShipBuildingScene::CheckBuildStart() const {
  if (!IsExistProgress()) return false;
  const int32_t t = SelectType();
  if (t == kDesign || t == 1 || t == 4 || t == 5) return CheckCostExist();
  if (IsFriendType(t)) {
    auto recipe = SelectedShipbuilding();
    return recipe && training::HeldCount(kFriendPoint) >= FirstCost(recipe->NormalCost());
  }
  return false;
}

void ShipBuildingScene::UpdateItemCounts() {
  const auto cost = ItemCostCount();
  HasItemsCount.MaterialA = Count(training::HeldCount(71), cost[71]);
  HasItemsCount.MaterialB = Count(training::HeldCount(72), cost[72]);
  HasItemsCount.MaterialC = Count(training::HeldCount(73), cost[73]);
  HasItemsCount.MaterialD = Count(training::HeldCount(74), cost[74]);
  // Shown plain with cost 0, so these two are not turned red.
  HasItemsCount.SpMaterialRare = Count(training::HeldCount(kSpRare), 0, true);
  HasItemsCount.SpMaterialSpRare = Count(training::HeldCount(kSpSpRare), 0, true);
  HasItemsCount.Adp = Count(training::HeldCount(kAdmiralPoint), cost[kAdmiralPoint]);
  HasItemsCount.Akp = Count(training::HeldCount(kRudPoint), cost[kRudPoint]);
  HasItemsCount.FriendPoint = Count(training::HeldCount(kFriendPoint), cost[kFriendPoint]);
}

void ShipBuildingScene::DataBindingNotify() {
  // The stored fields are refreshed before the paths go out, because IsBuildStart and
  // HasItemsCount are plain fields that the view reads as they stand.
  IsBuildStart = CheckBuildStart();
  UpdateItemCounts();
  for (const char* path :
       {"Scene.IsBuildStart", "Scene.LeftIsFriend", "Scene.LeftIsNormal", "Scene.LeftIsPickup", "Scene.LeftIsDesign",
        "Scene.RightIsFriend", "Scene.RightIsNormal", "Scene.RightIsPickup", "Scene.RightIsDesign",
        "Scene.SelectTypeIsFriend", "Scene.SelectTypeIsNormal", "Scene.SelectTypeIsPickup", "Scene.SelectTypeIsDesign",
        "Scene.ShowShipBuildingDetail", "Scene.SelectedShipbuilding", "Scene.ItemCostCount", "Scene.HasItemsCount"})
    DataBinding::Notify(path);
}

std::vector<CurveItems*> ShipBuildingScene::Items() const {
  // Items without a CurveItems component are left out, so callers can use each pointer untested;
  // the animator they fetch from it can still be null.
  std::vector<CurveItems*> out;
  if (auto* scroll = InfiniteScroll.Get())
    for (const auto& item : scroll->itemList)
      if (item)
        if (auto* page = item->GetComponent<CurveItems>()) out.push_back(page);
  return out;
}

void ShipBuildingScene::OnMoveAnimationStart() {
  // Both buttons are blocked for the whole move, as the selected page is about to change under
  // them; OnMoveAnimationEnd releases them as its last step.
  for (auto* button : {BuildStartButton.Get(), ShipBuildingDetail.Get()})
    if (button) button->interactable = false;
  std::vector<engine::media::Animator*> animators;
  for (auto* item : Items()) animators.push_back(item->GetComponent<engine::media::Animator>());
  animators.push_back(Buttons.Get());
  for (auto* animator : animators)
    if (animator) {
      // The opposite trigger is cleared first, so that a pending Show from an earlier move doesn't
      // compete with this Hide.
      animator->ResetTrigger("Show");
      animator->SetTrigger("Hide");
    }
}

void ShipBuildingScene::OnMoveAnimationEnd() {
  // Resets the blueprint page before the notification, so that the start button and costs are
  // computed without the old selection.
  if (auto* design = Design.Get()) design->Initialize();
  DataBindingNotify();
  std::vector<engine::media::Animator*> animators;
  for (auto* item : Items()) animators.push_back(item->GetComponent<engine::media::Animator>());
  animators.push_back(Buttons.Get());
  for (auto* animator : animators)
    if (animator) {
      animator->ResetTrigger("Hide");
      animator->SetTrigger("Show");
    }
  for (auto* button : {BuildStartButton.Get(), ShipBuildingDetail.Get()})
    if (button) button->interactable = true;
}

void ShipBuildingScene::DisableBuildingStart() {
  const int32_t t = SelectType();
  // The box's own close sound is muted because NextProgressScene plays one itself.
  auto toProgress = core::MakeButton("造船管理へ", engine::WhileAlive(this, [](ShipBuildingScene* s) {
    engine::Forget(s->NextProgressScene());
  }), {.muteCloseSE = true});
  std::string message;
  std::vector<core::ButtonActionPtr> buttons = {core::MakeButton("閉じる")};
  // Explains a refused start, with the tests in order of priority: a busy dock is named before
  // missing materials, and just that case adds the button to the progress scene. The conditions
  // mirror CheckBuildStart and must change with it.
  if (IsDockBType(t)) {
    if (DockBusy(1)) {
      message = "DOCK-Bにて造船中のため、造船開始できません。";
      buttons.push_back(toProgress);
    } else if (!CheckCostExist()) {
      message = "素材が不足しています。";
    }
  } else if (IsFriendType(t)) {
    auto recipe = SelectedShipbuilding();
    if (DockBusy(0)) {
      message = "DOCK-Aにて造船中のため、造船開始できません。";
      buttons.push_back(toProgress);
    } else if (!recipe || training::HeldCount(kFriendPoint) < FirstCost(recipe->NormalCost())) {
      message = "素材が不足しています。";
    }
  } else if (t == kDesign) {
    // The missing blueprint comes first, since without one all costs are 0 and the material test
    // would find nothing lacking.
    if (!SelectBlueprint) {
      message = "設計図を選択してください。";
    } else if (DockBusy(2)) {
      message = "DOCK-Cにて造船中のため、造船開始できません。";
      buttons.push_back(toProgress);
    } else if (!CheckCostExist()) {
      message = "素材が不足しています。";
    }
  } else {
    return;
  }
  // A refusal that matches no row opens an empty box.
  MessageBox(message, buttons);
}

void ShipBuildingScene::DialogOpen() {
  // Type 5 doesn't use SimpleDialog: it asks through a message box, and TutorialDialog follows
  // once that box has finished.
  if (SelectType() != 5) {
    if (auto* dialog = SimpleDialog.Get()) dialog->Open();
    return;
  }
  auto box = core::OpenMessageBox("造船を開始しますか？", {core::MakeButton("中止"), core::MakeButton("スタート")});
  if (!box) return;
  engine::Forget(TutorialDialogAfter(box));
}

engine::Task<void> ShipBuildingScene::TutorialDialogAfter(core::ShellDialogPtr asked) {
  co_await asked->Wait();
  if (TutorialDialog) TutorialDialog->Open();
}

engine::Task<void> ShipBuildingScene::Build() {
  // The lock is a local of the coroutine, so it is held until the awaited start has ended.
  // BuildStart and DesignBuildStart take none themselves.
  auto lock = TakeRequest();
  if (!lock) co_return;
  // Must come before SelectedShipbuilding, which would answer the first recipe on the blueprint
  // page and so start the wrong build.
  if (SelectType() == kDesign) {
    co_await DesignBuildStart();
    co_return;
  }
  auto recipe = SelectedShipbuilding();
  if (!recipe) co_return;
  // Ship numbers count from 1 while dock positions count from 0: friend recipes go out as 1 and
  // end up at position 0, the others as 2 at position 1, and blueprints as 3 at position 2.
  co_await BuildStart(recipe->Id(), IsFriendType(SelectType()) ? 1 : 2, api::types::user::ShipbuildingRequestType::Normal);
}

engine::Task<void> ShipBuildingScene::BuildStart(int32_t tableId, int32_t shipNo,
                                                 api::types::user::ShipbuildingRequestType shipbuildingRequestType) {
  auto request = std::make_shared<api::types::user::ShipbuildingRequest>();
  request->SetId(tableId);
  request->SetShipNo(shipNo);
  request->SetType(shipbuildingRequestType);
  // The tutorial step goes out with the build only while it is below 30; it is logged once the
  // batch answered.
  const TutorialMainWrite write = TutorialMainWrite::ShipBuild();
  // The lambda shares ownership of the request, so it stays alive for as long as the batch
  // function does.
  api::DataManager::BatchFunction action = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionShipbuildingAsync(*request)};
  };
  auto result = co_await write.SendWith(action);
  // Without an answer nothing is logged, no reminder is added and the dialogs stay open.
  if (!result) co_return;
  auto master = api::DataManager::Master();
  if (auto recipes = master ? master->Shipbuildings() : nullptr)
    for (const auto& r : recipes->Items())
      if (r && r->Id() == tableId) {
        core::Analytics::Shipbuilding(*r, shipNo);
        break;
      }
  AfterStart(shipNo - 1);
}

engine::Task<void> ShipBuildingScene::DesignBuildStart() {
  if (!Design || !Design->Selector || Design->Selector->SelectedIds.empty()) co_return;
  auto request = std::make_shared<api::types::user::BlueprintBuildingRequest>();
  request->SetId(static_cast<int32_t>(Design->Selector->SelectedIds.front()));
  request->SetShipNo(3);
  api::DataManager::BatchFunction call = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionBlueprintBuildingAsync(*request)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  if (!result) co_return;
  // A blueprint is no recipe: its build logs no recipe event.
  AfterStart(2);
}

void ShipBuildingScene::AfterStart(int32_t position) {
  // Recomputes the start button and holdings from the user data as it stands after the batch.
  DataBindingNotify();
  Notify(position);
  // Forced: an answer can come while a dialog still opens, and a plain close is ignored then.
  for (auto* dialog : {BuildDialog.Get(), SimpleDialog.Get()})
    if (dialog && dialog->IsOpen()) dialog->Close(nullptr, /*isMuteSE=*/true, /*isForce=*/true);
  auto toProgress = engine::WhileAlive(this, [](ShipBuildingScene* s) { engine::Forget(s->NextProgressScene()); });
  MessageBox("造船を開始しました",
             {core::MakeButton("閉じる"), core::MakeButton("造船管理へ", toProgress, {.muteCloseSE = true})});
}

engine::Task<void> ShipBuildingScene::NextProgressScene() {
  // The lock is tested before the sound, so a refused tap stays silent.
  auto lock = TakeAction();
  if (!lock) co_return;
  co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav", -1, 1);
  const int32_t t = SelectType();
  auto data = std::make_shared<core::SceneData>();
  // These are the same strings LoadView reads under "BuildType". Types 1 and 5 both become
  // "Normal".
  data->Set("BuildType", std::string(IsFriendType(t) ? "Friend" : t == 4 ? "Pickup" : t == kDesign ? "Design" : "Normal"));
  co_await core::GameManager::NextScene("Progress", data, core::GameManager::LoadingType::Fast);
}

engine::Task<void> ShipBuildingScene::ChangeScene(std::string address) {
  auto lock = TakeAction();
  if (!lock) co_return;
  co_await core::GameManager::NextScene(address, nullptr, core::GameManager::LoadingType::Fast);
}

void ShipBuildingScene::BuildDialogClose() {
  if (auto* dialog = BuildDialog.Get()) dialog->Close(true);
  if (auto* selector = TicketSelector.Get()) selector->Initialize();
}

void ShipBuildingScene::SelectMaterial(MaterialSelectItem& item) {
  const auto cost = ItemCostCount();
  // The order runs against the ids: item "1" is paid with item 76 and item "2" with item 75.
  // Another id is refused, while a cost of 0 is met even with none held.
  const bool enough = item.Id == "1"   ? training::HeldCount(kSpSpRare) >= cost.SpMaterialSpRarityCost()
                      : item.Id == "2" ? training::HeldCount(kSpRare) >= cost.SpMaterialRarityCost()
                                       : false;
  if (enough) engine::Forget(item.Select(true));
}

}  // namespace kavro::scenes::shipyard::shipbuilding
