/*
 * Keeps a list of live particles that Emit appends to and Update ages, recolours and trims. Both
 * take their colours from ColorAt, so a new particle is coloured by the same rule as an old one.
 * The playing flag gates only the playback clock: particles age and die on a stopped system as
 * well. Calls that take withChildren write straight into the state of each system that Systems
 * returns.
 */
#include "engine/ui/particle_system.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/loop/time.h"

namespace engine::ui {

std::vector<ParticleSystem*> ParticleSystem::Systems(bool withChildren) {
  if (!withChildren || !GetNode()) return {this};
  // The node's own systems come first in the search, this one among them.
  std::vector<ParticleSystem*> all = GetNode()->GetComponentsInChildren<ParticleSystem>(true);
  // Erasing this system before inserting it puts it first exactly once, whatever place the search
  // gave it.
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  all.insert(all.begin(), this);
  return all;
}

Color ParticleSystem::ColorAt(const Particle& particle) const {
  if (!colorOverLifetime.enabled) return startColor;
  // A lifetime of 0 or less counts as fully aged, which also avoids dividing by zero.
  float t = particle.lifetime > 0 ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
  Color over = colorOverLifetime.color.Evaluate(t);
  return {startColor.r * over.r, startColor.g * over.g, startColor.b * over.b, startColor.a * over.a};
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  Vector3 at = GetNode() ? GetNode()->Position() : Vector3{};
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = at;
    p.lifetime = startLifetime;
    p.color = ColorAt(p);
    _particles.push_back(p);
  }
  _emitted += count;
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* s : Systems(withChildren)) s->_playing = true;
}

void ParticleSystem::Stop(bool withChildren) {
  for (ParticleSystem* s : Systems(withChildren)) s->_playing = false;
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* s : Systems(withChildren)) {
    s->_particles.clear();
    s->_time = 0;
  }
}

void ParticleSystem::Restart(bool withChildren) {
  Clear(withChildren);
  Play(withChildren);
}

void ParticleSystem::Update() {
  const float dt = engine::Time::deltaTime();
  if (_playing) _time += dt;
  for (Particle& p : _particles) {
    p.age += dt;
    p.color = ColorAt(p);
  }
  // Ageing comes first, so a particle goes in the very update that brings its age up to its
  // lifetime.
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

ParticleSystem::ParticleSystem() = default;
ParticleSystem::ParticleSystem(const ParticleSystem&) = default;
ParticleSystem::~ParticleSystem() = default;

}  // namespace engine::ui
