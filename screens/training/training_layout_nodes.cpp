#include "screens/training/training_layout_nodes.h"

#include "engine/core/rect_transform.h"
#include "engine/ui/graphic.h"

namespace kavro::scenes::training {

engine::Node* ButtonNode(const std::string& name, engine::Node* parent, engine::Vector2 position,
                         std::function<void()> onClick) {
  return layout::Button(name, parent, position, {200, 90}, std::move(onClick));
}

engine::Node* Panel(const std::string& name, engine::Node* parent, bool active) {
  engine::Node* node = engine::Node::Create(name, parent);
  node->SetActive(active);
  return node;
}

engine::media::Animator* DepartureAnimator(engine::Node* node, const std::string& trigger, float seconds) {
  auto* animator = node->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Idle", seconds, true});
  animator->AddState(0, {"Move", seconds, false});
  engine::media::Animator::Transition go;
  go.from = "Idle";
  go.to = "Move";
  go.conditions.push_back({engine::media::Animator::Condition::Mode::If, trigger});
  animator->AddTransition(0, go);
  return animator;
}

engine::media::Animator* StartAnimator(engine::Node* node, float seconds, const std::string& atEnd) {
  auto* animator = node->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Idle", seconds, true});
  engine::media::Animator::State starting{"Start", seconds, false};
  starting.events.push_back({1, atEnd});
  animator->AddState(0, starting);
  animator->AddState(0, {"End", seconds, true});
  engine::media::Animator::Transition start;
  start.from = "Idle";
  start.to = "Start";
  start.conditions.push_back({engine::media::Animator::Condition::Mode::If, "Start"});
  animator->AddTransition(0, start);
  engine::media::Animator::Transition end;
  end.from = "Start";
  end.to = "End";
  end.hasExitTime = true;
  end.exitTime = 1;
  animator->AddTransition(0, end);
  return animator;
}

}  // namespace kavro::scenes::training
