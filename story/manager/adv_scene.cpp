/*
 * Registers a builder that assembles the story scene as one node tree: a host component owns the
 * presentation, and the story manager, click input and debug nodes are wired together before the
 * root is switched on.
 */
#include "story/manager/adv_scene.h"

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "story/manager/adv_manager.h"
#include "story/manager/click_observer.h"
#include "story/manager/debug_manager.h"
#include "story/manager/definitions.h"

namespace adv::manager {

void ADVScene::Register() {
  engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene&) {
    engine::Node* root = engine::Node::Create(kSceneName);
    root->SetActive(false);
    auto* host = root->AddComponent<ADVScene>();
    engine::Node* story = engine::Node::Create("ADVManager", root);
    story->AddComponent<engine::ui::CanvasGroup>();
    auto* manager = story->AddComponent<ADVManager>();
    manager->presentation = host->presentation->Bundle();
    manager->MessageReceivers.push_back(host->presentation->Receiver());
    auto* clicks = engine::Node::Create("ClickObserver", story)->AddComponent<ClickObserver>();
    // Reads the bundle assigned to the manager above, so it has to come after that assignment.
    clicks->windowManager = manager->presentation.window;
    manager->clickObserver = clicks;
    engine::Node::Create("Definitions", root)->AddComponent<Definitions>();
    engine::Node* debug = engine::Node::Create("DebugManager", root);
    manager->debugManager = debug->AddComponent<DebugManager>();
    // Switched off on its own node, so activating the root below leaves it off.
    debug->SetActive(false);
    host->manager = manager;
    root->SetActive(true);
  });
}

}  // namespace adv::manager
