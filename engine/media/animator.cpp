#include "engine/media/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/time.h"

namespace engine::media {

void Animator::AddState(int layer, State state) {
  if (layer < 0) return;
  if (static_cast<int>(_layers.size()) <= layer) _layers.resize(layer + 1);
  Layer& l = _layers[layer];
  l.states.push_back(std::move(state));
  if (l.current < 0) l.current = 0;
}

Animator::Layer* Animator::LayerAt(int layer) {
  return layer >= 0 && layer < static_cast<int>(_layers.size()) ? &_layers[layer] : nullptr;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  Layer* l = LayerAt(layer);
  if (!l) return;
  for (int i = 0; i < static_cast<int>(l->states.size()); ++i) {
    if (l->states[i].name == stateName) {
      l->pending = std::make_pair(i, normalizedTime);
      return;
    }
  }
}

AnimatorStateInfo Animator::Info(const Layer& layer, int state, float time) const {
  if (state < 0 || state >= static_cast<int>(layer.states.size())) return {};
  const State& s = layer.states[state];
  return {s.name, time, s.length};
}

void Animator::SwitchTo(int layerIndex, int state, float normalizedTime) {
  Layer& layer = _layers[layerIndex];
  const int old = layer.current;
  const float oldTime = layer.time;
  layer.current = state;
  layer.time = normalizedTime;
  const std::uint64_t mine = ++layer.switches;
  if (old >= 0) {
    // Copies: a behaviour may play and evaluate again from inside its callback.
    auto behaviours = layer.states[old].behaviours;
    const AnimatorStateInfo info = Info(layer, old, oldTime);
    for (const auto& b : behaviours) b->OnStateExit(*this, info, layerIndex);
  }
  Layer& now = _layers[layerIndex];
  if (now.switches != mine) return;  // a callback switched again
  auto behaviours = now.states[state].behaviours;
  const AnimatorStateInfo info = Info(now, state, now.time);
  for (const auto& b : behaviours) b->OnStateEnter(*this, info, layerIndex);
}

void Animator::Update(float seconds) {
  for (int i = 0; i < static_cast<int>(_layers.size()); ++i) {
    Layer& layer = _layers[i];
    if (layer.pending) {
      auto [state, time] = *layer.pending;
      layer.pending.reset();
      SwitchTo(i, state, time);
    } else if (layer.current >= 0) {
      const float length = layer.states[layer.current].length;
      if (length > 0) layer.time += seconds * speed / length;
    }
    Layer& l = _layers[i];
    if (l.current < 0) continue;
    const State& s = l.states[l.current];
    if (!s.apply) continue;
    const float t = s.loop ? l.time - std::floor(l.time) : std::clamp(l.time, 0.0f, 1.0f);
    s.apply(t);
  }
}

void Animator::Update() { Update(Time::deltaTime()); }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) return {};
  const Layer& l = _layers[layer];
  return Info(l, l.current, l.time);
}

bool Animator::GetBool(const std::string& name) const {
  auto it = _bools.find(name);
  return it != _bools.end() && it->second;
}

bool Animator::IsTriggerSet(const std::string& name) const {
  auto it = _triggers.find(name);
  return it != _triggers.end() && it->second;
}

}  // namespace engine::media
