// The story stage's portrait and sprite slots together: hands out a slot by number, draws them
// by their order keys, runs the deferred slot actions at the execute command, clears them when
// the scene changes and finishes their shows, erases and hops on a tap.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/ref_fields.h"
#include "engine/task/task.h"
#include "scenes/story/presentation/bustshot_controller.h"
#include "scenes/story/story_presentation.h"

namespace adv {

class BustshotManager : public engine::CloneableComponent<BustshotManager>, public manager::IBustshotManager {
 public:
  // The layers holding the portrait slots' and the sprite slots' holders.
  engine::Ref<engine::Node> Bustshots;
  engine::Ref<engine::Node> Sprites;
  std::vector<engine::Ref<BustshotController>> _bustshots;
  std::vector<engine::Ref<BustshotController>> _sprites;

  // Null (with a warning) for a number outside the slots.
  BustshotController* GetBustshot(int index) override;
  BustshotController* GetSprite(int index) override;
  // Portraits in number order, then sprites in number order.
  std::vector<BustshotController*> GetBustshots() const;
  void Sort() override;
  engine::Task<void> Execute(manager::Callback next) override;
  engine::Task<void> Scene(float duration) override;
  void LastEventSkip() override;
  bool MovingByLastEvent() const override;
  bool AreBustShotsMovingByMovementEvent() const override;

  using RefFields = engine::RefFields<&BustshotManager::Bustshots, &BustshotManager::Sprites,
                                      &BustshotManager::_bustshots, &BustshotManager::_sprites>;
};

}  // namespace adv
