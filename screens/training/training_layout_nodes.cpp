#include "screens/training/training_layout_nodes.h"

#include "engine/core/rect_transform.h"
#include "engine/ui/graphic.h"

namespace kavro::scenes::training {

engine::Node* ScreenRoot(const std::string& name) {
  engine::Node* root = layout::Rect(name, nullptr, kScreen * 0.5f, kScreen);
  root->SetActive(false);
  root->AddComponent<engine::ui::Canvas>();
  return root;
}

engine::Node* ButtonNode(const std::string& name, engine::Node* parent, engine::Vector2 position,
                         std::function<void()> onClick) {
  engine::Node* node = layout::Target(name, parent, position, {200, 90});
  node->AddComponent<engine::ui::Button>()->onClick.AddListener(std::move(onClick));
  return node;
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

namespace {

// Runs its action when its state is entered.
class OnEnter : public engine::media::StateMachineBehaviour {
 public:
  explicit OnEnter(std::function<void()> action) : _action(std::move(action)) {}
  void OnStateEnter(engine::media::Animator&, const engine::media::AnimatorStateInfo&, int) override {
    if (_action) _action();
  }

 private:
  std::function<void()> _action;
};

}  // namespace

engine::media::Animator* StartAnimator(engine::Node* node, float seconds, std::function<void()> atEnd) {
  auto* animator = node->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Idle", seconds, true});
  animator->AddState(0, {"Start", seconds, false});
  animator->AddState(0, {"End", seconds, true, {std::make_shared<OnEnter>(std::move(atEnd))}});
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
