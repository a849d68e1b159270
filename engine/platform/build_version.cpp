/*
 * Returns the version string that the build passes in as a macro.
 */
#include "engine/platform/build_version.h"

#ifndef KAVRO_BUILD_VERSION
#error "KAVRO_BUILD_VERSION is set by the build"
#endif

namespace engine::platform {

std::string BuildVersion() { return KAVRO_BUILD_VERSION; }

}  // namespace engine::platform
