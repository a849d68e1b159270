/*
 * Creates a behaviour for a clip, with its text reference resolved against the director, and lets
 * it rewrite that text on play and on each prepared frame. Without a text element both steps do
 * nothing, and the time stands still.
 */
#include "debug/sandbox/test_playable.h"

#include <memory>

#include "base/format.h"
#include "engine/ui/graphic.h"

namespace kavro::sandbox::orwen::timeline {

void TestPlayableBehaviour::Initialize(engine::ui::Text* text, std::string message) {
  Text = text;
  Message = std::move(message);
}

void TestPlayableBehaviour::OnPlay(const engine::timeline::FrameInfo&) {
  if (!Text) return;
  Text->text = Message;
  _time = 0;
}

void TestPlayableBehaviour::PrepareFrame(const engine::timeline::FrameInfo& frame) {
  if (!Text) return;
  // Written before the delta is added: with frames of 0.5 seconds, the first shows 0.00 and the
  // second 0.50.
  Text->text = base::FormatComposite("{0} ({1:0.00})", {Message, _time});
  _time += static_cast<float>(frame.deltaTime);
}

engine::timeline::PlayableBehaviourPtr TestPlayableAsset::CreatePlayable(engine::timeline::Director& director,
                                                                         engine::Node*, engine::timeline::Clip&) {
  auto behaviour = std::make_shared<TestPlayableBehaviour>();
  behaviour->Initialize(Text.Resolve(director), Message);
  return behaviour;
}

}  // namespace kavro::sandbox::orwen::timeline
