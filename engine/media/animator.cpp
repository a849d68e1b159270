/*
 * Runs one state machine per layer. Play only records a request; Update carries it out or else
 * advances the layer's time, sends the events passed, tries one transition and hands the time to
 * the state's apply function. Every change of the current state during Update goes through
 * SwitchTo, which calls the behaviours. Behaviours and event receivers may call back into the
 * animator, so layers are looked up again by index after such calls, and a per-layer switch count
 * reveals that the state changed meanwhile.
 */
#include "engine/media/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/loop/time.h"
#include "engine/reflect/members.h"
#include "engine/reflect/registry.h"

namespace engine::media {

// Null means either no entry or an entry set to null; OverridingClip treats both as not overridden
// here.
AnimationClipPtr AnimatorOverrideController::Get(const std::string& clipName) const {
  for (const auto& [name, clip] : _overrides) {
    if (name == clipName) return clip;
  }
  return nullptr;
}

void AnimatorOverrideController::Set(const std::string& clipName, AnimationClipPtr clip) {
  for (auto& entry : _overrides) {
    if (entry.first == clipName) {
      entry.second = std::move(clip);
      return;
    }
  }
  _overrides.emplace_back(clipName, std::move(clip));
}

AnimationClipPtr Animator::OverridingClip(const std::string& clipName) const {
  if (clipName.empty()) return nullptr;
  // The outermost override that names a living clip wins.
  for (const RuntimeAnimatorController* c = runtimeAnimatorController.get(); c;) {
    const auto* o = dynamic_cast<const AnimatorOverrideController*>(c);
    if (!o) break;
    // A missing or destroyed clip does not end the search: the controller wrapped by this one is
    // asked next, until one is not an override controller.
    if (AnimationClipPtr clip = o->Get(clipName); clip && !clip->IsDestroyed()) return clip;
    c = o->runtimeAnimatorController.get();
  }
  return nullptr;
}

std::string Animator::CurrentClipName(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) return {};
  const Layer& l = _layers[layer];
  if (l.current < 0) return {};
  const State& s = l.states[l.current];
  if (AnimationClipPtr clip = OverridingClip(s.clip)) return clip->Name();
  return s.clip;
}

float Animator::LengthOf(const State& state) const {
  // A clip without a positive length leaves the state's own length in force.
  if (AnimationClipPtr clip = OverridingClip(state.clip); clip && clip->length > 0) return clip->length;
  return state.length;
}

void Animator::SetLayerName(int layer, std::string name) {
  if (layer < 0) return;
  // Fills any gap with default layers: naming layer 2 of an empty animator creates 0, 1 and 2.
  // Growing may move the layers, so a reference to one must not be kept across this call.
  if (static_cast<int>(_layers.size()) <= layer) _layers.resize(layer + 1);
  _layers[layer].name = std::move(name);
}

int Animator::GetLayerIndex(const std::string& name) const {
  for (int i = 0; i < static_cast<int>(_layers.size()); ++i) {
    // An empty name finds nothing, or it would match the first unnamed layer.
    if (!name.empty() && _layers[i].name == name) return i;
  }
  return -1;
}

void Animator::AddState(int layer, State state) {
  if (layer < 0) return;
  if (static_cast<int>(_layers.size()) <= layer) _layers.resize(layer + 1);
  Layer& l = _layers[layer];
  l.states.push_back(std::move(state));
  // The first state added becomes the current one directly, without an OnStateEnter call.
  if (l.current < 0) l.current = 0;
}

Animator::Layer* Animator::LayerAt(int layer) {
  return layer >= 0 && layer < static_cast<int>(_layers.size()) ? &_layers[layer] : nullptr;
}

void Animator::NoteLack(std::string lack) {
  if (std::find(_lacks.begin(), _lacks.end(), lack) == _lacks.end()) _lacks.push_back(std::move(lack));
}

// A parameter counts as known when it is declared or when some transition's condition reads it;
// otherwise it is noted as a lack.
void Animator::NoteParameter(const std::string& name) {
  if (std::find(_declared.begin(), _declared.end(), name) != _declared.end()) return;
  for (const Layer& layer : _layers) {
    for (const Transition& t : layer.transitions) {
      for (const Condition& c : t.conditions) {
        if (c.parameter == name) return;
      }
    }
  }
  NoteLack("sets \"" + name + "\"");
}

void Animator::ExpectState(int layer, const std::string& state) {
  if (!HasState(layer, state)) NoteLack("waits for state \"" + state + "\"");
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  Layer* l = LayerAt(layer);
  // An unknown layer or state is noted and otherwise ignored, so an earlier request still pending
  // stays in place.
  if (!l || StateIndex(*l, stateName) < 0) NoteLack("plays state \"" + stateName + "\"");
  if (!l) return;
  for (int i = 0; i < static_cast<int>(l->states.size()); ++i) {
    if (l->states[i].name == stateName) {
      // Overwrites an earlier request: of several Play calls before an Update, the last one that
      // names a known state counts.
      l->pending = std::make_pair(i, normalizedTime);
      return;
    }
  }
}

AnimatorStateInfo Animator::Info(const Layer& layer, int state, float time) const {
  if (state < 0 || state >= static_cast<int>(layer.states.size())) return {};
  const State& s = layer.states[state];
  return {s.name, time, LengthOf(s)};
}

void Animator::SwitchTo(int layerIndex, int state, float normalizedTime) {
  Layer& layer = _layers[layerIndex];
  const int old = layer.current;
  const float oldTime = layer.time;
  layer.current = state;
  layer.time = normalizedTime;
  // A state entered at its start sends its events at time 0 too.
  layer.eventsSent = normalizedTime > 0 ? normalizedTime : -1;
  // Numbers this switch, so that a nested one made by a callback can be told apart below.
  const std::uint64_t mine = ++layer.switches;
  if (old >= 0) {
    // Copies: a behaviour may play and evaluate again from inside its callback.
    auto behaviours = layer.states[old].behaviours;
    const AnimatorStateInfo info = Info(layer, old, oldTime);
    for (const auto& b : behaviours) b->OnStateExit(*this, info, layerIndex);
  }
  // Looked up again because an exit callback may have added layers and moved them in memory.
  Layer& now = _layers[layerIndex];
  if (now.switches != mine) return;  // a callback switched again
  auto behaviours = now.states[state].behaviours;
  const AnimatorStateInfo info = Info(now, state, now.time);
  for (const auto& b : behaviours) b->OnStateEnter(*this, info, layerIndex);
}

void Animator::AddTransition(int layer, Transition transition) {
  if (layer < 0) return;
  if (static_cast<int>(_layers.size()) <= layer) _layers.resize(layer + 1);
  _layers[layer].transitions.push_back(std::move(transition));
}

int Animator::StateIndex(const Layer& layer, const std::string& name) const {
  for (int i = 0; i < static_cast<int>(layer.states.size()); ++i) {
    if (layer.states[i].name == name) return i;
  }
  return -1;
}

bool Animator::HasState(int layer, const std::string& name) const {
  return layer >= 0 && layer < static_cast<int>(_layers.size()) && StateIndex(_layers[layer], name) >= 0;
}

bool Animator::ConditionsHold(const Transition& t) const {
  using Mode = Condition::Mode;
  for (const Condition& c : t.conditions) {
    const auto b = _bools.find(c.parameter);
    // Bools and triggers answer to the same conditions: either one set under this name makes the
    // flag true.
    const bool flag = (b != _bools.end() && b->second) || IsTriggerSet(c.parameter);
    const auto f = _floats.find(c.parameter);
    // A float hides an integer of the same name, and a parameter never set compares as 0.
    const float number = f != _floats.end() ? f->second : static_cast<float>(GetInteger(c.parameter));
    bool ok = false;
    switch (c.mode) {
      case Mode::If: ok = flag; break;
      case Mode::IfNot: ok = !flag; break;
      case Mode::Greater: ok = number > c.threshold; break;
      case Mode::Less: ok = number < c.threshold; break;
      case Mode::Equals: ok = number == c.threshold; break;
      case Mode::NotEqual: ok = number != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Clears the trigger of every condition whatever its mode. It runs only for the transition taken,
// so a trigger stays set until one uses it.
void Animator::ConsumeTriggers(const Transition& t) {
  for (const Condition& c : t.conditions) {
    auto it = _triggers.find(c.parameter);
    if (it != _triggers.end()) it->second = false;
  }
}

bool Animator::TryTransition(int layerIndex) {
  Layer& layer = _layers[layerIndex];
  // While a blend runs, no other transition can start.
  if (layer.current < 0 || layer.next >= 0) return false;
  const std::string& currentName = layer.states[layer.current].name;
  // The first transition that qualifies wins, so the order in which they were added is their
  // priority.
  for (const Transition& t : layer.transitions) {
    if (!t.from.empty() && t.from != currentName) continue;
    // With neither a condition nor an exit time, a transition is never taken.
    if (t.conditions.empty() && !t.hasExitTime) continue;
    const int target = StateIndex(layer, t.to);
    if (target < 0) continue;
    // A transition from any state does not restart the state it leads to.
    if (t.from.empty() && target == layer.current) continue;
    // Layer time is not wrapped for looping states: an exit time of 1 holds from the end of the
    // first pass onwards.
    if (t.hasExitTime && layer.time < t.exitTime) continue;
    if (!ConditionsHold(t)) continue;
    // Done before the switch, so a trigger that a callback sets again is kept.
    ConsumeTriggers(t);
    if (t.duration <= 0) {
      // Callbacks may move the layers, so neither layer nor t may be used after this call.
      SwitchTo(layerIndex, target, 0);
    } else {
      // The old state stays current during the blend, and its exit callbacks wait until Update
      // finishes it.
      layer.next = target;
      layer.nextTime = 0;
      layer.blended = 0;
      layer.duration = t.duration;
    }
    return true;
  }
  return false;
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < static_cast<int>(_layers.size()) && _layers[layer].next >= 0;
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (!IsInTransition(layer)) return {};
  const Layer& l = _layers[layer];
  return Info(l, l.next, l.nextTime);
}

void Animator::Update(float seconds) {
  for (int i = 0; i < static_cast<int>(_layers.size()); ++i) {
    Layer& layer = _layers[i];
    if (layer.pending) {
      auto [state, time] = *layer.pending;
      // Cleared before switching, so that a Play made by a callback stays pending for the next
      // Update.
      layer.pending.reset();
      layer.next = -1;
      SwitchTo(i, state, time);
    } else if (layer.current >= 0) {
      const float length = LengthOf(layer.states[layer.current]);
      // State time is a fraction of the length: 0.5 seconds at speed 1 in a 2 second state add
      // 0.25. With length 0 it stands still.
      if (length > 0) layer.time += seconds * speed / length;
      if (layer.next >= 0) {
        const float nextLength = LengthOf(layer.states[layer.next]);
        if (nextLength > 0) layer.nextTime += seconds * speed / nextLength;
        // Unlike the state times, this counts seconds, to compare with the transition's duration.
        layer.blended += seconds * speed;
        if (layer.blended >= layer.duration) {
          const int target = layer.next;
          const float time = layer.nextTime;
          // Cleared first, so callbacks no longer see a transition running; the new state goes on
          // from the time it reached during the blend.
          layer.next = -1;
          SwitchTo(i, target, time);
        }
      }
    }
    // The events the state passed go before any transition out of it.
    FireEvents(i);
    // At most one transition starts per layer and evaluation.
    if (!_layers[i].pending) TryTransition(i);
    Layer& l = _layers[i];
    if (l.current < 0) continue;
    const State& s = l.states[l.current];
    if (s.apply) {
      // A looping state at 2.25 applies 0.25; any other state holds its end at 1.
      const float t = s.loop ? l.time - std::floor(l.time) : std::clamp(l.time, 0.0f, 1.0f);
      s.apply(t);
    }
    // Sends the events at time 0 of a state just entered by a transition. If nothing changed, the
    // mark already equals the time and this does nothing.
    FireEvents(i);
  }
}

void Animator::FireEvents(int layerIndex) {
  Layer& layer = _layers[layerIndex];
  if (layer.current < 0 || layer.states[layer.current].events.empty() || layer.time <= layer.eventsSent) return;
  const float from = layer.eventsSent;
  const float to = layer.time;
  // Moved before sending, so an evaluation from inside a receiver does not send the same events
  // again.
  layer.eventsSent = to;
  const std::uint64_t mine = layer.switches;
  // A copy: an event may switch states or add some.
  const std::vector<AnimationEvent> events = layer.states[layer.current].events;
  for (const AnimationEvent& e : events) {
    // The start is excluded and the end included: steps 0 to 0.3 and 0.3 to 0.6 send an event at
    // 0.3 once, in the first.
    if (!(from < e.time && e.time <= to)) continue;
    SendEvent(e);
    // The remaining events belong to a state that has been left or entered anew.
    if (_layers[layerIndex].switches != mine) return;
  }
}

void Animator::SendEvent(const AnimationEvent& event) {
  Node* node = GetNode();
  if (!node) return;
  // Gathered before any call, since a receiver may add or remove components; one whose reference
  // is empty by its turn is skipped.
  std::vector<Ref<Component>> targets;
  for (int i = 0; i < node->ComponentCount(); ++i) targets.emplace_back(node->GetComponentAt(i));
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.Get();
    if (!c) continue;
    const reflect::TypeInfo* type = reflect::registry::Find(typeid(*c));
    const reflect::MethodInfo* method = type ? type->FindMethod(event.functionName) : nullptr;
    if (!method) continue;
    std::vector<reflect::Value> args;
    // A method with one parameter gets the event's text, or an empty one if it has none. One with
    // more parameters is passed over.
    if (method->parameters.size() == 1) args.push_back(reflect::Value(event.stringParameter.value_or("")));
    if (args.size() != method->parameters.size()) continue;
    std::shared_ptr<void> unowned;
    // The pointer shares an empty owner, so it never deletes the component. The cast to void*
    // gives the address of the complete object, which matches the type found through typeid.
    reflect::Invoke(reflect::Value::Object(std::shared_ptr<void>(unowned, dynamic_cast<void*>(c)), type),
                    event.functionName, args);
  }
}

// Uses scaled time, so at time scale 0 the states stand still, yet a pending Play is still carried
// out.
void Animator::Update() { Update(Time::deltaTime()); }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) return {};
  const Layer& l = _layers[layer];
  return Info(l, l.current, l.time);
}

// A name never set reads as 0, and as false in the bool and trigger readers, without being added.
int Animator::GetInteger(const std::string& name) const {
  auto it = _ints.find(name);
  return it == _ints.end() ? 0 : it->second;
}

float Animator::GetFloat(const std::string& name) const {
  auto it = _floats.find(name);
  return it == _floats.end() ? 0 : it->second;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = _bools.find(name);
  return it != _bools.end() && it->second;
}

bool Animator::IsTriggerSet(const std::string& name) const {
  auto it = _triggers.find(name);
  return it != _triggers.end() && it->second;
}

Animator::Animator() = default;
Animator::Animator(const Animator&) = default;
Animator::~Animator() = default;

}  // namespace engine::media
