// A particle system: particles emitted at the system's world position, aged by the frame
// clock and removed at the end of their lifetime, each coloured by the start colour times the
// colour over lifetime (when that module is on). Playing emits nothing by itself: the callers
// emit what they show. Play, stop, clear and restart act on the systems below too when asked.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/gradient.h"
#include "engine/core/vector.h"

namespace engine::ui {

class ParticleSystem : public CloneableComponent<ParticleSystem> {
 public:
  ParticleSystem();
  ParticleSystem(const ParticleSystem&);
  ~ParticleSystem() override;
  struct Particle {
    Vector3 position;
    float age = 0;
    float lifetime = 1;
    Color color{1, 1, 1, 1};
  };
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;
  };

  Color startColor{1, 1, 1, 1};
  // Seconds of game time a particle lives.
  float startLifetime = 1;
  ColorOverLifetimeModule colorOverLifetime;

  // `count` particles at the system's world position now; nothing for 0 or less.
  void Emit(int count);
  void Play(bool withChildren = true);
  // Stops playing; the particles alive live on.
  void Stop(bool withChildren = true);
  // Removes every particle and rewinds the playback time.
  void Clear(bool withChildren = true);
  // Back to the beginning and playing: cleared, time 0, played.
  void Restart(bool withChildren = true);

  bool isPlaying() const { return _playing; }
  // Seconds since the last play from the beginning, while playing.
  float time() const { return _time; }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  const std::vector<Particle>& Particles() const { return _particles; }
  // Particles emitted since the system was made; a clear does not reset it.
  int EmittedCount() const { return _emitted; }

  void Update() override;

 private:
  // This system, then those below it when `withChildren` (inactive ones too).
  std::vector<ParticleSystem*> Systems(bool withChildren);
  Color ColorAt(const Particle& particle) const;

  std::vector<Particle> _particles;
  bool _playing = false;
  float _time = 0;
  int _emitted = 0;
};

}  // namespace engine::ui
