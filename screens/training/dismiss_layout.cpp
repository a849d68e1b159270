/*
 * Builds the node tree of the dismissal screen: a list of cards drawn by SaleCard and a column
 * that previews the yield. Nothing here copies data into the nodes; texts and visibility are bound
 * by path, with "*." standing for the card's own item and plain keys such as "{Adp}" for values
 * that DismissScene publishes. A renamed field or key therefore has to be changed here as well.
 */
#include "screens/training/dismiss_scene.h"
#include "screens/training/sale_list_layout.h"
#include "screens/training/training_layouts.h"
#include "shell/layout_displays.h"
#include "shell/layout_groups.h"

namespace kavro::scenes::training {

// The "Selected" node is optional: a card without one just gets no mark. The reason labels share
// one position, and each is shown by its own flag.
void SaleCard(engine::Node* card, std::span<const SaleReason> reasons) {
  if (engine::Node* selected = card->Find("Selected")) layout::BoundText("Mark", selected, {0, 0}, {120, 30}, "", 20)->text = "SELECTED";
  layout::BoundPicture("Picture", card, {0, 20}, {100, 100}, "{*.Master.ImageId}", "UI/Icon");
  layout::BoundText("Level", card, {0, -50}, {120, 30}, "LV.{*.Level}", 20);
  engine::Node* lock = layout::BoundText("Lock", card, {40, 65}, {40, 30}, "", 20)->GetNode();
  lock->GetComponent<engine::ui::Text>()->text = "LOCK";
  layout::ShownWhen(lock, "*.Locked");
  for (const auto& [tag, label] : reasons) {
    auto* text = layout::BoundText("Reason", card, {0, -20}, {120, 30}, "", 18);
    text->text = label;
    // The tag becomes a path on the card's item, for example "*.HasFormationAnnotation".
    layout::ShownWhen(text->GetNode(), std::string("*.") + tag);
  }
}

namespace {

// The reasons an admiral's card gives for not being selectable.
constexpr SaleReason kReasons[] = {
    {"HasBaseSelectAnnotation", "BASE"},         {"HasLastEvolutionAnnotation", "LAST"},
    {"HasLevelMaxAnnotation", "LV MAX"},         {"HasSkillLevelMaxAnnotation", "SKILL MAX"},
    {"HasBadgeLevelMaxAnnotation", "BADGE MAX"}, {"HasArmamentAnnotation", "NO ARMAMENT"},
    {"HasAwakenAnnotation", "AWAKENED"},         {"HasSupportFormationAnnotation", "SUPPORT"},
    {"HasFormationAnnotation", "FORMATION"},     {"HasFavoriteAnnotation", "FAVORITE"},
    {"HasSteerableUnavailableAnnotation", "UNAVAILABLE"},
};

}  // namespace

// Reflection is registered before the component is added, and the root is activated last, once the
// component and its child nodes are in place.
engine::Node* BuildDismiss() {
  using trainingroom::dismiss::DismissScene;
  DismissScene::RegisterReflection();
  engine::Node* root = ScreenRoot(DismissScene::kSceneName);
  auto* s = root->AddComponent<DismissScene>();
  BuildSaleListLayout<UserAdmiral>(s, root, "Scene.Admirals", "DismissButton", &DismissScene::AdmiralFilter,
                                   [](engine::Node* card) { SaleCard(card, kReasons); });
  // What the selection yields.
  engine::Node* yield = layout::Column("Yield", root, {800, 300}, {300, 260}, 10, {0, 0, 0, 10});
  // Apart from SelectCount, the bound names are the keys that DismissScene::PublishYield sets.
  const char* texts[][2] = {{"SelectCount", "{SelectCount}"}, {"Adp", "{Adp}"}, {"GreenCrest", "{GreenCrest}"},
                            {"BlueCrest", "{BlueCrest}"},     {"RedCrest", "{RedCrest}"}};
  for (const auto& [name, bound] : texts) layout::BoundText(name, yield, {0, 0}, {300, 40}, bound, 22);
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::training
