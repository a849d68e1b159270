#include "shell/menu.h"

#include "base/reset_registry.h"
#include "binding/data_binding.h"
#include "engine/media/animator.h"
#include "engine/ui/layout.h"

namespace kavro::scenes::game {

namespace {
[[maybe_unused]] const bool kReset = base::RegisterReset(base::Layer::Game, "Menu", [] { Menu::Instance = nullptr; });
}  // namespace

engine::Task<void> Menu::SetEnable(bool enable, bool withAnimation, bool mask) {
  if (auto* animator = GetComponent<engine::media::Animator>()) {
    animator->SetBool("WithAnimation", withAnimation);
    animator->SetBool("IsShow", enable);
  }
  if (engine::Node* m = Mask.Get()) m->SetActive(mask);
  if (engine::Node* row = ButtonRow.Get()) {
    if (row->GetRectTransform()) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(row->GetRectTransform());
  }
  if (enable && GetNode()) ::core::binding::DataBinding::LateRebuild(GetNode(), nullptr, false);
  return engine::CompletedTask();
}

engine::Task<void> Menu::SetEnableOnShell(bool enable, bool withAnimation, bool mask) {
  if (!Instance) return engine::CompletedTask();
  return Instance->SetEnable(enable, withAnimation, mask);
}

}  // namespace kavro::scenes::game
