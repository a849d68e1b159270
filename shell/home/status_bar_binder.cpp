/*
 * Reads two bound integers into the status bar on its own node and registers for both keys.
 */
#include "shell/home/status_bar_binder.h"

#include "binding/data_binding.h"
#include "shell/home/status_bar.h"

namespace kavro::scenes::home::controls::statusbar {

engine::Task<void> StatusBarBinder::RebuildAsync() {
  using core::binding::DataBinding;
  auto* bar = GetComponent<StatusBar>();
  if (!bar) return engine::CompletedTask();
  DataBinding::Register(CurrentValue, this);
  DataBinding::Register(MaxValue, this);
  // Set before the current value, since only SetCurrentValue redraws and it uses this maximum.
  bar->SetMaxValue(DataBinding::GetValue<int>(MaxValue, GetNode()));
  bar->SetCurrentValue(DataBinding::GetValue<int>(CurrentValue, GetNode()));
  return engine::CompletedTask();
}

}  // namespace kavro::scenes::home::controls::statusbar
