// A headless animator: named states per layer with a length, played by name at a normalised
// time and advanced with the frame clock; parameters; state behaviours told when a state is
// entered and left. A state's `apply` receives its normalised time whenever it is evaluated.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine::media {

class Animator;

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;
  float length = 0;
  bool IsName(const std::string& n) const { return name == n; }
};

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
  virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
};

class Animator : public CloneableComponent<Animator> {
 public:
  struct State {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
    std::function<void(float normalizedTime)> apply;
  };

  float speed = 1;

  // The first state added to a layer is its default state.
  void AddState(int layer, State state);

  // Takes effect at the next evaluation (Update, or Update(0) for at once). Unknown names are
  // ignored.
  void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0);
  // Advances every layer by `seconds` and applies the states.
  void Update(float seconds);
  void Update() override;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  bool IsInTransition(int) const { return false; }

  void SetBool(const std::string& name, bool v) { _bools[name] = v; }
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int v) { _ints[name] = v; }
  void SetFloat(const std::string& name, float v) { _floats[name] = v; }
  void SetTrigger(const std::string& name) { _triggers[name] = true; }
  void ResetTrigger(const std::string& name) { _triggers[name] = false; }
  bool IsTriggerSet(const std::string& name) const;

 private:
  struct Layer {
    std::vector<State> states;
    int current = -1;
    float time = 0;  // normalised
    std::optional<std::pair<int, float>> pending;
    std::uint64_t switches = 0;
  };
  Layer* LayerAt(int layer);
  void SwitchTo(int layerIndex, int state, float normalizedTime);
  AnimatorStateInfo Info(const Layer& layer, int state, float time) const;

  std::vector<Layer> _layers;
  std::map<std::string, bool> _bools;
  std::map<std::string, int> _ints;
  std::map<std::string, float> _floats;
  std::map<std::string, bool> _triggers;
};

}  // namespace engine::media
