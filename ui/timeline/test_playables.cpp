/*
 * Adds one to a running count for each input, across all frames.
 */
#include "ui/timeline/test_playables.h"

void LoopTestMixerBehaviour::ProcessFrame(const engine::timeline::MixerFrame& frame) {
  for (const engine::timeline::MixerInput& in : *frame.inputs) {
    (void)in.weight;
    (void)in.behaviour;
    ++visited;
  }
}
