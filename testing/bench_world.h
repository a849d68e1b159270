// A fresh world for a benchmark's fixture: reflection registered, the loop, the world and the
// binding store reset, the world's deferred work attached to the loop.
#pragma once

#include "binding/data_binding.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "messages/message.h"

namespace kavro::testing {

inline void FreshBenchWorld() {
  kavro::messages::RegisterReflection();
  engine::MainLoop::Reset();
  engine::World::Reset();
  engine::World::AttachToMainLoop();
  core::binding::DataBinding::Reset();
}

}  // namespace kavro::testing
