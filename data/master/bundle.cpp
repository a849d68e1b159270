/*
 * Registers a bundle's computed size so that it can be read by name.
 */
#include "data/member_registration.h"
#include "kavro/types/master.msg.h"

namespace kavro::data::member_registration {

void RegisterBundleMembers() {
  r::Register<master::Bundle>("kavro.api.types.master.Bundle").Property("Size", &master::Bundle::Size);
}

}  // namespace kavro::data::member_registration
