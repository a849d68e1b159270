/*
 * Creates the tween behaviours and blends their results onto the bound rectangle. CreatePlayable
 * copies the clip's template and fills in the nodes its references name for the given director. On
 * each frame the mixer interpolates between start and end rectangles for each usable clip, sums
 * the results by weight and lets the bound rectangle's current values fill the remaining weight.
 * It relies on the behaviour's PrepareFrame having set the starting node.
 */
#include "ui/timeline/change_rect_transform_clip.h"

#include <algorithm>

#include "engine/core/rect_transform.h"

engine::timeline::PlayableBehaviourPtr ChangeRectTransformClip::CreatePlayable(engine::timeline::Director& director,
                                                                               engine::Node*, engine::timeline::Clip&) {
  // Each playable gets its own copy, so nodes resolved for one director do not end up in Template.
  auto b = std::make_shared<Behaviour>(Template);
  b->startLocation = engine::Ref<engine::Node>(startLocation.Resolve(director));
  b->endLocation = engine::Ref<engine::Node>(endLocation.Resolve(director));
  return b;
}

namespace {

engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float t) {
  // The clamp keeps a custom curve that rises above 1 from overshooting: 1.2 gives exactly b.
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

engine::Vector2 Scaled(engine::Vector2 v, float w) { return {v.x * w, v.y * w}; }
engine::Vector2 Sum(engine::Vector2 a, engine::Vector2 b) { return {a.x + b.x, a.y + b.y}; }

}  // namespace

void ChangeRectTransformMixerBehaviour::ProcessFrame(const engine::timeline::MixerFrame& frame) {
  engine::RectTransform* bound = frame.binding ? frame.binding->GetRectTransform() : nullptr;
  if (!bound) return;
  engine::Vector2 position, size, anchorMin, anchorMax;
  bool movePosition = false, moveSize = false, moveAnchors = false;
  float total = 0;
  for (const engine::timeline::MixerInput& in : *frame.inputs) {
    auto* b = dynamic_cast<ChangeRectTransformClip::Behaviour*>(in.behaviour);
    // An input with another kind of behaviour is passed over and adds nothing to the total weight,
    // so its share stays with the bound rectangle.
    if (!b) continue;
    engine::Node* end = b->endLocation.Get();
    engine::Node* startNode = b->startingPosition.Get();
    // A clip without a start location is skipped, as is one whose rectangles are gone.
    if (!end || !b->startLocation.IsAlive() || !startNode) continue;
    engine::RectTransform* to = end->GetRectTransform();
    engine::RectTransform* from = startNode->GetRectTransform();
    if (!to || !from) continue;
    float w = in.weight;
    // A clip without length counts as finished, which also avoids a division by zero.
    float a = b->EvaluateCurrentCurve(in.duration > 0 ? static_cast<float>(in.localTime / in.duration) : 1.0f);
    if (b->changePosition) {
      position = Sum(position, Scaled(Lerp(from->AnchoredPosition(), to->AnchoredPosition(), a), w));
      movePosition = true;
    }
    if (b->changeSize) {
      size = Sum(size, Scaled(Lerp(from->SizeDelta(), to->SizeDelta(), a), w));
      moveSize = true;
    }
    total += w;
    if (b->changeAnchor) {
      anchorMin = Sum(anchorMin, Scaled(Lerp(from->AnchorMin(), to->AnchorMin(), a), w));
      anchorMax = Sum(anchorMax, Scaled(Lerp(from->AnchorMax(), to->AnchorMax(), a), w));
      moveAnchors = true;
    }
  }
  // The weight left over goes to the current value: one clip of weight 0.25 with a result of x =
  // 100, on a rectangle at x = 1000, gives 25 + 750 = 775. At a total of 1 the current value drops
  // out.
  float rest = 1 - total;
  // A property is written only if a clip asked to change it, so the others keep values set
  // elsewhere.
  if (movePosition) bound->SetAnchoredPosition(Sum(position, Scaled(bound->AnchoredPosition(), rest)));
  if (moveSize) bound->SetSizeDelta(Sum(size, Scaled(bound->SizeDelta(), rest)));
  if (moveAnchors) {
    bound->SetAnchorMin(Sum(anchorMin, Scaled(bound->AnchorMin(), rest)));
    bound->SetAnchorMax(Sum(anchorMax, Scaled(bound->AnchorMax(), rest)));
  }
  // Set once a frame had a bound rectangle, even if no clip contributed to it.
  m_FirstFrameHappened = true;
}

std::unique_ptr<engine::timeline::MixerBehaviour> ChangeRectTransformTrack::CreateMixer(engine::timeline::Director&,
                                                                                      engine::Node*) {
  return std::make_unique<ChangeRectTransformMixerBehaviour>();
}
