/*
 * Hands out the string map's registered type, so that reflection.h needs only a forward
 * declaration.
 */
#include "messages/reflection.h"

#include "engine/reflect/registry.h"
#include "messages/string_map.h"

namespace kavro::messages {

const ::engine::reflect::TypeInfo* StringMapType() { return ::engine::reflect::TypeOf<StringMap>(); }

}  // namespace kavro::messages
