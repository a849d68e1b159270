#include <memory>

#include "binding/data_binding.h"
#include "binding/repeat_item.h"
#include "binding/repeater.h"
#include "binding/text_binders.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_mask.h"
#include "kavro/types/master.msg.h"
#include "screens/gacha_shop/shop_layout_nodes.h"
#include "screens/shipyard/ship_building_scene.h"
#include "screens/shipyard/shipyard_layouts.h"
#include "screens/training/training_layout_nodes.h"
#include "screens/training/training_rules.h"
#include "shell/layout_dialog.h"
#include "shell/layout_displays.h"
#include "shell/layout_groups.h"

namespace kavro::scenes::shipyard {

using shipbuilding::BuildDesign;
using shipbuilding::CurveItems;
using shipbuilding::DesignSelect;
using shipbuilding::MaterialSelectItem;
using shipbuilding::ShipBuildingScene;
using training::ButtonNode;

namespace {

constexpr float kPage = 1920;

// The start button's press: the start dialog while the build can start, else the refusal.
class StartPress : public engine::CloneableComponent<StartPress> {
 public:
  engine::Ref<ShipBuildingScene> Screen;

  void Press() {
    if (ShipBuildingScene* s = Screen.Get()) s->IsBuildStart ? s->DialogOpen() : s->DisableBuildingStart();
  }
  using RefFields = engine::RefFields<&StartPress::Screen>;
};

// The detail button's press: the centred recipe's detail, where it has one.
class DetailPress : public engine::CloneableComponent<DetailPress> {
 public:
  engine::Ref<ShipBuildingScene> Screen;
  engine::Ref<controls::dialogbox::DialogBox> Dialog;

  void Press() {
    ShipBuildingScene* s = Screen.Get();
    controls::dialogbox::DialogBox* dialog = Dialog.Get();
    if (!s || !dialog || !s->ShowShipBuildingDetail()) return;
    dialog->Open();
    core::binding::DataBinding::LateRebuild(dialog->GetNode(), nullptr, true);
  }
  using RefFields = engine::RefFields<&DetailPress::Screen, &DetailPress::Dialog>;
};

// A button of `s`'s layout whose press runs the component `P` beside it.
template <class P>
P* PressButton(const std::string& name, engine::Node* parent, engine::Vector2 position, ShipBuildingScene* s) {
  engine::Node* node = training::Captioned(layout::Target(name, parent, position, {200, 90}));
  auto* press = node->AddComponent<P>();
  press->Screen = s;
  layout::OnClick(node->AddComponent<engine::ui::Button>(), press, &P::Press);
  return press;
}

// "Show" and "Hide" states reached by their triggers.
engine::media::Animator* ShowHide(engine::Node* node) {
  using engine::media::Animator;
  auto* animator = node->AddComponent<Animator>();
  animator->AddState(0, {"Show", 0.1f, true});
  animator->AddState(0, {"Hide", 0.1f, true});
  animator->AddTransition(0, {"Show", "Hide", {{Animator::Condition::Mode::If, "Hide"}}});
  animator->AddTransition(0, {"Hide", "Show", {{Animator::Condition::Mode::If, "Show"}}});
  return animator;
}

// A held blueprint of the design page's list: its id follows the row's blueprint, and a tap
// chooses it and shows it.
class BlueprintChoice : public engine::CloneableComponent<BlueprintChoice, core::selector::SelectItem> {
 public:
  void OnTap() override {
    if (auto* confirm = GetComponent<DesignSelect>()) confirm->SelectDisplay();
  }
};

// Writes the row's blueprint id into its choice.
class BlueprintIdBinder : public engine::CloneableComponent<BlueprintIdBinder, core::binding::DataBinder> {
 public:
  engine::Task<void> RebuildAsync() override {
    if (auto* choice = GetComponent<BlueprintChoice>()) choice->Id = core::binding::DataBinding::Template("{*.Id}", this);
    return engine::CompletedTask();
  }
};

// The design page's buttons: the select button opens the list; the change button resets the
// page and the costs it showed.
class DesignPress : public engine::CloneableComponent<DesignPress> {
 public:
  void OpenList() {
    auto* design = GetComponentInParent<BuildDesign>();
    if (!design) return;
    training::Show(design->SelectButton, false);
    training::Show(design->Contents, true);
    // The held blueprints follow the inventory, which a build changes.
    core::binding::DataBinding::Notify("Master.Blueprints.HasBlueprintList");
  }
  void Change() {
    auto* design = GetComponentInParent<BuildDesign>();
    if (!design) return;
    design->Initialize();
    if (auto* scene = design->ShipBuildingScene.Get()) scene->DataBindingNotify();
  }
};

// The design page's "Selected" state: the chosen blueprint and the change button show, the list
// and the select button hide.
class ShowChosenBlueprint : public engine::media::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::media::Animator& animator, const engine::media::AnimatorStateInfo&, int) override {
    auto* design = animator.GetComponent<BuildDesign>();
    if (!design) return;
    training::Show(design->Contents, false);
    training::Show(design->SelectButton, false);
    training::Show(design->Selected, true);
    training::Show(design->ChangeButton, true);
    // The screen's list of refreshed paths leaves out the choice this page shows.
    core::binding::DataBinding::Notify("Scene.SelectBlueprint");
  }
};

// The design page: the select button, the list of the blueprints the player holds (each one's
// battleark and build time), the chosen one and the change button.
BuildDesign* DesignPage(ShipBuildingScene* s, engine::Node* page) {
  using engine::media::Animator;
  engine::Node* node = layout::Rect("Design", page, {0, 0}, {1200, 700});
  node->SetActive(false);
  auto* design = node->AddComponent<BuildDesign>();
  design->ShipBuildingScene = s;
  Animator* animator = node->AddComponent<Animator>();
  animator->AddState(0, {"Idle", 0.1f, true});
  animator->AddState(0, {"Selected", 0.1f, false, {std::make_shared<ShowChosenBlueprint>()}});
  animator->AddTransition(0, {"", "Selected", {{Animator::Condition::Mode::If, "BlueprintSelect"}}});
  animator->AddTransition(0, {"Selected", "Idle", {}, true, 1});
  design->DesignAnimator = animator;
  auto* press = node->AddComponent<DesignPress>();

  // The list, one row a held blueprint, under its own node: a repeater shows its node at every
  // rebuild.
  engine::Node* contents = layout::Rect("Contents", node, {0, 60}, {1100, 500});
  engine::Node* list = layout::Column("List", contents, {0, 0}, {1100, 500});
  engine::Node* row = layout::Target("Blueprint", list, {0, 0}, {1000, 100});
  row->SetActive(false);
  auto* item = row->AddComponent<core::repeater::RepeatItem>();
  row->AddComponent<BlueprintChoice>();
  row->AddComponent<DesignSelect>();
  row->AddComponent<BlueprintIdBinder>();
  layout::BoundText("Name", row, {-200, 0}, {500, 80}, "{*.MasterBattleark.Name}");
  layout::BoundText("Time", row, {300, 0}, {300, 80}, "{*.Time}");
  layout::Repeat(list, "Master.Blueprints.HasBlueprintList", item);
  design->Contents = contents;
  design->Selector = contents->AddComponent<core::selector::Selector>();

  // The chosen blueprint.
  engine::Node* selected = layout::Rect("Selected", node, {0, 60}, {1100, 500});
  layout::BoundText("Name", selected, {0, 60}, {800, 80}, "{Scene.SelectBlueprint.MasterBattleark.Name}");
  layout::BoundText("Time", selected, {0, -40}, {800, 80}, "{Scene.SelectBlueprint.Time}");
  design->Selected = selected;

  design->CanvasGroupContents = contents->AddComponent<engine::ui::CanvasGroup>();
  design->CanvasGroupSelected = selected->AddComponent<engine::ui::CanvasGroup>();
  design->CanvasGroupButtons = node->AddComponent<engine::ui::CanvasGroup>();
  // The page is copied by the endless list: its buttons call the copy's own components.
  design->SelectButton = ButtonNode("SelectButton", node, {0, -280}, press, &DesignPress::OpenList);
  design->ChangeButton = ButtonNode("ChangeButton", node, {0, -280}, press, &DesignPress::Change);
  return design;
}

controls::dialogbox::DialogBox* StartDialog(ShipBuildingScene* s, engine::Node* parent, const std::string& name) {
  auto* dialog = scenes::layout::DialogFrame(name, parent, scenes::layout::DialogParts::Shop(""));
  ButtonNode("Start", shop::layout::Window(dialog), {0, -250}, s, &ShipBuildingScene::Build);
  return dialog;
}

// A text bound to `bound`.
void Label(const std::string& name, engine::Node* parent, engine::Vector2 position, const std::string& bound) {
  engine::Node* node = layout::Rect(name, parent, position, {900, 60});
  node->AddComponent<engine::ui::Text>();
  node->AddComponent<core::binder::TextBinder>()->SetTemplateText(bound);
}

// The centred recipe's name, description and odds by rarity.
controls::dialogbox::DialogBox* DetailDialog(engine::Node* parent) {
  auto* dialog = scenes::layout::DialogFrame("ShipBuildingDetailDialog", parent, scenes::layout::DialogParts::Shop(""));
  engine::Node* window = shop::layout::Window(dialog);
  Label("Name", window, {0, 300}, "{Scene.SelectedShipbuilding.Name}");
  dialog->Description->GetNode()->AddComponent<core::binder::TextBinder>()->SetTemplateText(
      "{Scene.SelectedShipbuilding.Description}");
  engine::Node* odds = layout::Rect("Odds", window, {0, -100}, {900, 300});
  odds->AddComponent<engine::ui::VerticalLayoutGroup>();
  engine::Node* row = layout::Rect("Row", odds, {0, 0}, {900, 60});
  row->SetActive(false);
  auto* item = row->AddComponent<core::repeater::RepeatItem>();
  Label("Caption", row, {-200, 0}, "{*.Caption}");
  Label("Probability", row, {200, 0}, "{*.Probability}");
  auto* repeater = odds->AddComponent<core::repeater::Repeater>();
  repeater->Target = "Scene.SelectedShipbuilding.ProbabilityTable.BattlearkRarity";
  repeater->ElementTemplate = item;
  return dialog;
}

// The held count of each material against the centred page's cost: (name, held, cost).
void Costs(engine::Node* parent) {
  engine::Node* costs = layout::Column("Costs", parent, {750, 100}, {400, 700}, 15);
  const char* rows[][3] = {
      {"MaterialA", "MaterialA", "{Scene.ItemCostCount.71}"},
      {"MaterialB", "MaterialB", "{Scene.ItemCostCount.72}"},
      {"MaterialC", "MaterialC", "{Scene.ItemCostCount.73}"},
      {"MaterialD", "MaterialD", "{Scene.ItemCostCount.74}"},
      {"SpMaterialRare", "SpMaterialRare", "{Scene.ItemCostCount.SpMaterialRarityCost}"},
      {"SpMaterialSpRare", "SpMaterialSpRare", "{Scene.ItemCostCount.SpMaterialSpRarityCost}"},
      {"Adp", "Adp", "{Scene.ItemCostCount.6}"},
      {"Akp", "Akp", "{Scene.ItemCostCount.4}"},
      {"FriendPoint", "FriendPoint", "{Scene.ItemCostCount.11}"},
  };
  for (const auto& [name, held, cost] : rows) {
    engine::Node* row = layout::Rect(name, costs, {0, 0}, {400, 60});
    layout::BoundText("Held", row, {-100, 0}, {200, 60}, std::string("{Scene.HasItemsCount.") + held + "}");
    layout::BoundText("Cost", row, {100, 0}, {200, 60}, cost);
  }
}

}  // namespace

engine::Node* BuildShipBuilding() {
  ShipBuildingScene::RegisterReflection();
  engine::Node* root = training::ScreenRoot(ShipBuildingScene::kSceneName);
  auto* s = root->AddComponent<ShipBuildingScene>();

  // The carousel: one page a screen width, recycled by the endless list.
  engine::Node* carousel = layout::Target("Carousel", root, {0, 100}, {kPage, 800});
  auto* pager = carousel->AddComponent<controls::infinitescroll::InfiniteScrollRect>();
  carousel->AddComponent<engine::ui::RectMask2D>();
  pager->PageWidth = kPage;
  pager->movementType = engine::ui::ScrollRect::MovementType::Unrestricted;
  pager->OnAnimationMoveStart.AddPersistentListener(s, &ShipBuildingScene::OnMoveAnimationStart);
  pager->OnAnimationMoveEnd.AddPersistentListener(s, &ShipBuildingScene::OnMoveAnimationEnd);
  engine::Node* content = layout::Rect("Content", carousel, {0, 0}, {kPage, 800});
  pager->content = content->GetRectTransform();
  engine::Node* page = layout::Rect("Page", content, {0, 0}, {kPage, 800});
  auto* item = page->AddComponent<CurveItems>();
  item->ShipBuildingScene = s;
  item->Thumbnail = layout::Rect("Thumbnail", page, {0, 50}, {800, 500})->AddComponent<engine::ui::Image>();
  item->ThumbnailText = layout::Rect("ThumbnailText", page, {0, -300}, {800, 100})->AddComponent<engine::ui::Image>();
  item->Design = DesignPage(s, page);
  ShowHide(page);
  content->SetActive(false);
  auto* list = content->AddComponent<controls::infinitescroll::InfiniteScroll>();
  list->_itemPrototype = page->GetRectTransform();
  list->_instantateItemCount = 3;
  content->SetActive(true);
  s->InfiniteScrollRect = pager;
  s->InfiniteScroll = list;

  Costs(root);

  engine::Node* buttons = layout::Rect("Buttons", root, {0, -420}, {1800, 160});
  s->Buttons = ShowHide(buttons);
  s->BuildStartButton = PressButton<StartPress>("BuildStartButton", buttons, {300, 0}, s)->GetComponent<engine::ui::Button>();
  // The recipe's detail, a dialog made below with the others.
  auto* detail = PressButton<DetailPress>("ShipBuildingDetail", buttons, {0, 0}, s);
  // No detail on the design page or a friend recipe.
  layout::ShownWhen(detail->GetNode(), "Scene.ShowShipBuildingDetail");
  s->ShipBuildingDetail = detail->GetComponent<engine::ui::Button>();
  ButtonNode("Progress", buttons, {-300, 0}, s, &ShipBuildingScene::NextProgressScene);

  engine::Node* dialogs = layout::Rect("Dialogs", root, {0, 0}, training::kScreen);
  detail->Dialog = DetailDialog(dialogs);
  s->SimpleDialog = StartDialog(s, dialogs, "SimpleDialog");
  s->TutorialDialog = StartDialog(s, dialogs, "TutorialDialog");
  s->BuildDialog = StartDialog(s, dialogs, "BuildDialog");
  engine::Node* window = shop::layout::Window(s->BuildDialog.Get());
  ButtonNode("Close", window, {300, -250}, s, &ShipBuildingScene::BuildDialogClose);
  engine::Node* tickets = layout::Row("Tickets", window, {0, 0}, {800, 200}, 100, {150, 0, 0, 0});
  s->TicketSelector = tickets->AddComponent<core::selector::Selector>();
  for (const char* id : {"1", "2"}) {
    engine::Node* ticket = layout::Target(std::string("Material") + id, tickets, {0, 0}, {200, 150});
    ticket->AddComponent<MaterialSelectItem>()->Id = id;
  }
  s->Dialogs = dialogs;
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::shipyard
