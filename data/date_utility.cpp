/*
 * Folds month and day into one key, month * 100 + day, so 14 February becomes 214 and the year is
 * ignored.
 */
#include "data/date_utility.h"

#include <map>

namespace kavro::utilities {

DateUtility::DateEvent DateUtility::GetDateEvent(const base::DateTime& date) const {
  const std::map<int, DateEvent> dateEventTable{{214, DateEvent::Valentine}, {1225, DateEvent::Christmas}};
  auto it = dateEventTable.find(date.Month() * 100 + date.Day());
  return it == dateEventTable.end() ? DateEvent::None : it->second;
}

}  // namespace kavro::utilities
