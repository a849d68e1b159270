#pragma once

#include <string_view>

namespace engine::detail {

// Reports a failure the loop caught and went on from (a throwing subscriber or posted work, a
// forgotten task's failure).
void LogLoopError(std::string_view message);

}  // namespace engine::detail
