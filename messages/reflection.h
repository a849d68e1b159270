// Reflection support of the generated message classes.
#pragma once

namespace engine::reflect {
class TypeInfo;
}

namespace kavro::messages {

// The registered type of map<string, string> fields, with its map traits.
const ::engine::reflect::TypeInfo* StringMapType();

}  // namespace kavro::messages
