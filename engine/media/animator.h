// A headless animator: named states per layer with a length, played by name at a normalised
// time and advanced with the frame clock; parameters; state behaviours told when a state is
// entered and left. A state's `apply` receives its normalised time whenever it is evaluated.
// Transitions move a layer to another state when their conditions hold (and, with an exit
// time, once the state has played that far); while one blends the layer is in transition and
// still reports the state it leaves. States may carry animation events: when a state's
// normalised time passes an event's time, the registered method of that name is called on
// every component of the animator's node that has one (with the event's text when it takes
// an argument).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/animation_clip.h"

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

// What an animator plays: the states added to it (this base has no more).
class RuntimeAnimatorController {
 public:
  virtual ~RuntimeAnimatorController() = default;
  std::string name;
};

// The controller it overrides, with some of its clips replaced by name; a name mapped to
// none keeps the original clip.
class AnimatorOverrideController : public RuntimeAnimatorController {
 public:
  explicit AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> controller)
      : runtimeAnimatorController(std::move(controller)) {}

  std::shared_ptr<RuntimeAnimatorController> runtimeAnimatorController;

  AnimationClipPtr Get(const std::string& clipName) const;
  void Set(const std::string& clipName, AnimationClipPtr clip);
  const std::vector<std::pair<std::string, AnimationClipPtr>>& Overrides() const { return _overrides; }

 private:
  std::vector<std::pair<std::string, AnimationClipPtr>> _overrides;
};

struct AnimationEvent {
  float time = 0;  // normalised time of its state
  std::string functionName;
  std::optional<std::string> stringParameter{};
};

class Animator : public CloneableComponent<Animator> {
 public:
  Animator();
  Animator(const Animator&);
  ~Animator() override;
  struct State {
    std::string name;
    float length = 1;  // seconds; an overriding clip's length replaces it
    bool loop = false;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours{};
    std::function<void(float normalizedTime)> apply{};
    // The controller clip the state plays; empty for none.
    std::string clip{};
    std::vector<AnimationEvent> events{};
  };

  struct Condition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    Mode mode = Mode::If;
    std::string parameter;
    float threshold = 0;
  };
  struct Transition {
    // The state left; empty for a transition from any state.
    std::string from;
    std::string to;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    // Normalised time of `from` at which the transition may start.
    float exitTime = 1;
    // Seconds of blending; 0 switches at once.
    float duration = 0;
    // Events of the current state up to this normalised time have been sent.
    float eventsSent = 0;
  };

  float speed = 1;
  std::shared_ptr<RuntimeAnimatorController> runtimeAnimatorController =
      std::make_shared<RuntimeAnimatorController>();

  // The clip that replaces `clipName` under the current controller's overrides; none when it
  // plays its own.
  AnimationClipPtr OverridingClip(const std::string& clipName) const;
  // The name of the clip the layer's current state plays: the overriding clip's, else its own.
  std::string CurrentClipName(int layer) const;

  // Layers by name (a layer has no name until given one); -1 for an unknown name.
  void SetLayerName(int layer, std::string name);
  int GetLayerIndex(const std::string& name) const;

  // Transitions of a layer are tried in the order added; triggers they test are consumed.
  void AddTransition(int layer, Transition transition);

  // The first state added to a layer is its default state.
  void AddState(int layer, State state);

  // Takes effect at the next evaluation (Update, or Update(0) for at once). Unknown names are
  // ignored.
  void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0);
  // Advances every layer by `seconds` and applies the states.
  void Update(float seconds);
  void Update() override;
  UpdatePass GetUpdatePass() const override { return UpdatePass::Animator; }

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  // The state a transition leads to; empty while not in transition.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool HasState(int layer, const std::string& name) const;

  // A parameter read by something other than a transition (a state's look, a script), so that
  // setting it is no fault.
  void AddParameter(std::string name) { _declared.push_back(std::move(name)); }
  // Called by what waits for the layer to reach `state`: a layer without it is a fault.
  void ExpectState(int layer, const std::string& state);
  // What code asked of this animator that it lacks, once each: a parameter that no transition
  // reads and none declared ("sets \"Open\""), a state waited for or played that the layer does
  // not have ("waits for state \"TextClose\""). Such a set or wait changes nothing on the screen.
  const std::vector<std::string>& Lacks() const { return _lacks; }

  void SetBool(const std::string& name, bool v) {
    NoteParameter(name);
    _bools[name] = v;
  }
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int v) {
    NoteParameter(name);
    _ints[name] = v;
  }
  int GetInteger(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  void SetFloat(const std::string& name, float v) {
    NoteParameter(name);
    _floats[name] = v;
  }
  void SetTrigger(const std::string& name) {
    NoteParameter(name);
    _triggers[name] = true;
  }
  void ResetTrigger(const std::string& name) { _triggers[name] = false; }
  bool IsTriggerSet(const std::string& name) const;

 private:
  struct Layer {
    std::string name;
    std::vector<State> states;
    int current = -1;
    float time = 0;  // normalised
    std::optional<std::pair<int, float>> pending;
    std::uint64_t switches = 0;
    std::vector<Transition> transitions;
    // The running transition: target state, its time and the seconds blended so far.
    int next = -1;
    float nextTime = 0;
    float blended = 0;
    float duration = 0;
    // Events of the current state up to this normalised time have been sent.
    float eventsSent = 0;
  };
  float LengthOf(const State& state) const;
  int StateIndex(const Layer& layer, const std::string& name) const;
  bool ConditionsHold(const Transition& t) const;
  void ConsumeTriggers(const Transition& t);
  // Starts the first transition that may fire; true when one did.
  bool TryTransition(int layerIndex);
  Layer* LayerAt(int layer);
  void SwitchTo(int layerIndex, int state, float normalizedTime);
  AnimatorStateInfo Info(const Layer& layer, int state, float time) const;
  // Calls the events of the layer's state that its time has passed since the last call.
  void FireEvents(int layerIndex);
  void SendEvent(const AnimationEvent& event);
  void NoteParameter(const std::string& name);
  void NoteLack(std::string lack);

  std::vector<Layer> _layers;
  std::map<std::string, bool> _bools;
  std::map<std::string, int> _ints;
  std::map<std::string, float> _floats;
  std::map<std::string, bool> _triggers;
  std::vector<std::string> _declared;
  std::vector<std::string> _lacks;
};

}  // namespace engine::media
