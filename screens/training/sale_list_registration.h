// The members of a sale list screen that its layout binds and calls by name, registered on the
// screen's own type; the filter confirmation under its screen's name.
#pragma once

#include <string>

#include "engine/reflect/registry.h"
#include "screens/training/sale_list.h"

namespace kavro::scenes::training {

template <class S>
void RegisterSaleListMembers(engine::reflect::TypeBuilder<S>& type, const char* filter) {
  type.Field("OrderBy", &S::OrderBy)
      .Field("OrderDirection", &S::OrderDirection)
      .Field("FilterBy", &S::FilterBy)
      .Method("ModeChange", [](S& s) { s.ModeChange(); })
      .Method("AllRelease", [](S& s) { s.AllRelease(); })
      .Method("SaleConfirmation", [](S& s) { s.SaleConfirmation(); })
      .Method(filter, [](S& s, std::string path) { s.Filter(std::move(path)); })
      .Method("LoadviewPortPosition", [](S& s, float y) { s.LoadviewPortPosition(y); });
}

}  // namespace kavro::scenes::training
