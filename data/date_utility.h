// Seasonal dates by month and day.
#pragma once

#include "base/date_time.h"

namespace kavro::utilities {

class DateUtility {
 public:
  enum class DateEvent { None = 0, Valentine = 1, Christmas = 2 };

  DateEvent GetDateEvent(const base::DateTime& date) const;
};

}  // namespace kavro::utilities
