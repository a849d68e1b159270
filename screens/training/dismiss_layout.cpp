#include "screens/training/dismiss_scene.h"
#include "screens/training/sale_list_layout.h"
#include "screens/training/training_layouts.h"

namespace kavro::scenes::training {

engine::Node* BuildDismiss() {
  using trainingroom::dismiss::DismissScene;
  DismissScene::RegisterReflection();
  engine::Node* root = ScreenRoot(DismissScene::kSceneName);
  auto* s = root->AddComponent<DismissScene>();
  BuildSaleListLayout<UserAdmiral>(s, root, "Scene.Admirals", "DismissButton", &DismissScene::AdmiralFilter);
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::training
