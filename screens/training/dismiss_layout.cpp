#include "screens/training/dismiss_scene.h"
#include "screens/training/sale_list_layout.h"
#include "screens/training/training_layouts.h"
#include "shell/layout_displays.h"

namespace kavro::scenes::training {

namespace {

// The reasons a card gives for not being selectable, each shown while its tag is set.
const char* const kReasons[][2] = {
    {"HasBaseSelectAnnotation", "BASE"},         {"HasLastEvolutionAnnotation", "LAST"},
    {"HasLevelMaxAnnotation", "LV MAX"},         {"HasSkillLevelMaxAnnotation", "SKILL MAX"},
    {"HasBadgeLevelMaxAnnotation", "BADGE MAX"}, {"HasArmamentAnnotation", "NO ARMAMENT"},
    {"HasAwakenAnnotation", "AWAKENED"},         {"HasSupportFormationAnnotation", "SUPPORT"},
    {"HasFormationAnnotation", "FORMATION"},     {"HasFavoriteAnnotation", "FAVORITE"},
    {"HasSteerableUnavailableAnnotation", "UNAVAILABLE"},
};

// A card: its selection mark, the admiral's picture and level, its lock mark and its reason tags.
void AdmiralCard(engine::Node* card) {
  if (engine::Node* selected = card->Find("Selected")) layout::BoundText("Mark", selected, {0, 0}, {120, 30}, "", 20)->text = "SELECTED";
  layout::BoundPicture("Picture", card, {0, 20}, {100, 100}, "{*.Master.ImageId}", "UI/Icon");
  layout::BoundText("Level", card, {0, -50}, {120, 30}, "LV.{*.Level}", 20);
  engine::Node* lock = layout::BoundText("Lock", card, {40, 65}, {40, 30}, "", 20)->GetNode();
  lock->GetComponent<engine::ui::Text>()->text = "LOCK";
  layout::ShownWhen(lock, "*.Locked");
  for (const auto& [tag, label] : kReasons) {
    auto* text = layout::BoundText("Reason", card, {0, -20}, {120, 30}, "", 18);
    text->text = label;
    layout::ShownWhen(text->GetNode(), std::string("*.") + tag);
  }
}

}  // namespace

engine::Node* BuildDismiss() {
  using trainingroom::dismiss::DismissScene;
  DismissScene::RegisterReflection();
  engine::Node* root = ScreenRoot(DismissScene::kSceneName);
  auto* s = root->AddComponent<DismissScene>();
  BuildSaleListLayout<UserAdmiral>(s, root, "Scene.Admirals", "DismissButton", &DismissScene::AdmiralFilter, AdmiralCard);
  // What the selection yields.
  engine::Node* yield = layout::Rect("Yield", root, {800, 300}, {300, 260});
  const char* texts[][2] = {{"SelectCount", "{SelectCount}"}, {"Adp", "{Adp}"}, {"GreenCrest", "{GreenCrest}"},
                            {"BlueCrest", "{BlueCrest}"},     {"RedCrest", "{RedCrest}"}};
  float y = 100;
  for (const auto& [name, bound] : texts) {
    layout::BoundText(name, yield, {0, y}, {300, 40}, bound, 22);
    y -= 50;
  }
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::training
