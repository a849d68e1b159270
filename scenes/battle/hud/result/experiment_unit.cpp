/*
 * Fills one panel from its data and keeps track of which of its two gauges is current. Initialized
 * sets up the objects, gauges and name before it waits for the face, so they are ready while the
 * picture loads. It also fetches the animator, without which StartAnimation returns at once and
 * the checks answer false. Selecting a gauge only redirects CurrentDetail; starting the run is
 * left to the caller.
 */
#include "scenes/battle/hud/result/experiment_unit.h"

#include <stdexcept>

#include "engine/core/rect_transform.h"
#include "framework/addressables_util.h"
#include "framework/mono_behaviour_extensions.h"

namespace kavro::scenes::battle::ui::battleresult::script {
namespace {

constexpr const char* kFallbackFace = "image/hallam/UI/Icon.png";
// The face sits a little above the sprite's own pivot, enlarged.
constexpr float kFacePivotRaise = 0.0850463f;
constexpr float kFaceScale = 1.15f;

}  // namespace

engine::Task<void> ExperimentUnit::Initialized(std::shared_ptr<const ExperimentsData> d) {
  _animator = GetComponent<engine::media::Animator>();
  _data = std::move(d);
  // Null data leaves the panel's contents as they were.
  if (!_data) co_return;
  for (const auto& n : FlagShipObjects) {
    if (n) n->SetActive(_data->IsFlagShip);
  }
  for (const auto& n : NormalObjects) {
    if (n) n->SetActive(!_data->IsFlagShip);
  }
  const MoveType kind = _data->IsUnit ? MoveType::Admiral : MoveType::Master;
  if (_data->NormalExperiment && NormalDetail) NormalDetail->Initialize(_data->NormalExperiment, kind);
  if (_data->BondsExperiment && BondsDetail) BondsDetail->Initialize(_data->BondsExperiment, kind);
  if (Name) Name->SetText(_data->CharacterName);
  CurrentDetail = NormalDetail;

  // An empty prefix stands for none.
  const std::string address = _data->FaceImageString.empty() ? kFallbackFace : _data->FaceImageString + "UI/Icon.png";
  auto sprite = co_await addressable::AddressablesUtil::LoadAsset<engine::media::Sprite>(address);
  // A failed load keeps the earlier picture, which is still held in _face.
  if (!sprite) co_return;
  // The old picture is released only once its successor has arrived, so each successful load is
  // matched by one release, here or in OnDestroy.
  if (_face) addressable::AddressablesUtil::ReleaseAsset(_face);
  _face = sprite;
  engine::ui::Image* face = Face.Get();
  if (!face) co_return;
  face->sprite = sprite;
  face->SetVerticesDirty();
  if (engine::RectTransform* rect = face->GetNode()->GetRectTransform()) {
    // Lowering the pivot lifts the picture: a sprite pivot of 0.5 becomes about 0.415, and that
    // lower point is what sits on the anchor.
    const engine::Vector2 pivot{sprite->pivot.x, sprite->pivot.y - kFacePivotRaise};
    rect->SetPivot(pivot);
    rect->SetAnchorMin(pivot);
    rect->SetAnchorMax(pivot);
    face->GetNode()->SetLocalScale({kFaceScale, kFaceScale, kFaceScale});
    rect->SetSizeDelta({sprite->rect.width, sprite->rect.height});
    rect->SetAnchoredPosition({0, 0});
  }
}

engine::Task<void> ExperimentUnit::StartAnimation(std::string animationName, float startTime) {
  engine::media::Animator* animator = _animator.Get();
  if (!animator || !animator->IsActiveAndEnabled()) co_return;
  animator->Play(animationName, 0, startTime);
  co_await ::core::MonoBehaviourExtensions::WaitAnimator(this, animator, "Idle", 0);
}

void ExperimentUnit::SelectMoveGauge(AdmiralExperienceType aet) {
  switch (aet) {
    case AdmiralExperienceType::Bonds: CurrentDetail = BondsDetail; return;
    case AdmiralExperienceType::Normal: CurrentDetail = NormalDetail; return;
  }
  // Reached only by a value outside the enum, since both cases return.
  throw std::out_of_range("aet");
}

// Selects the gauge and is complete on return; no run is started or awaited.
engine::Task<void> ExperimentUnit::StartMoveGauge(AdmiralExperienceType aet) {
  SelectMoveGauge(aet);
  return engine::CompletedTask();
}

bool ExperimentUnit::CheckActiveAnimationName(const std::string& name) const {
  const engine::media::Animator* animator = _animator.Get();
  return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(name);
}

bool ExperimentUnit::CheckAnimationNormalizeTimeEnd(const std::string&) const {
  const engine::media::Animator* animator = _animator.Get();
  // A normalized time of 1 means the state has played through once. The name is not compared, so
  // this speaks of whichever state is current.
  return animator && animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1;
}

void ExperimentUnit::OnDestroy() {
  if (_face) addressable::AddressablesUtil::ReleaseAsset(_face);
  _face = nullptr;
}

}  // namespace kavro::scenes::battle::ui::battleresult::script
