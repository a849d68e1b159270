// The application version of this build, as a person reads it ("1.0.0").
#pragma once

#include <string>

namespace engine::platform {

std::string BuildVersion();

}  // namespace engine::platform
