/*
 * Runs a component's lifecycle steps as its node is shown or hidden: initialise if needed, then
 * load; unload, then release if initialised.
 */
#include "framework/ui_behaviour.h"

#include "engine/core/node.h"
#include "engine/task/when_all.h"

namespace core {

engine::Task<void> UIBehaviour::SetActive(bool active) {
  engine::Node* node = GetNode();
  if (!node || node->ActiveSelf() == active) co_return;
  node->SetActive(active);
  if (active) {
    if (!IsInitialized) co_await InitializeAsync();
    co_await LoadAsync();
  } else {
    // The node is already inactive while these steps run.
    co_await UnloadAsync();
    if (IsInitialized) co_await ReleaseAsync();
  }
}

void UIBehaviour::OnDestroy() {
  if (IsInitialized) engine::Forget(ReleaseAsync());
}

UIBehaviour::~UIBehaviour() = default;

}  // namespace core
