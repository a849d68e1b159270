// Shows two bound integers on a status gauge: its current value and its maximum.
#pragma once

#include <string>

#include "binding/data_binder.h"

namespace kavro::scenes::home::controls::statusbar {

class StatusBarBinder : public engine::CloneableComponent<StatusBarBinder, core::binding::DataBinder> {
 public:
  std::string CurrentValue;
  std::string MaxValue;
  engine::Task<void> RebuildAsync() override;
};

}  // namespace kavro::scenes::home::controls::statusbar
