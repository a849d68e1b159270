// Lookups shared by the skill and passive members: the effect and icon rows, tag-name texts.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {

// The first row of the effect table with the kind, or null.
std::shared_ptr<Effect> FindEffect(EffectId id);
// The first row of the icon type table with the id, or null.
std::shared_ptr<IconType> FindIconType(int32_t id);
// The texts the table gives the tags, in list order, each text once, joined by " / ".
std::string TagNames(const std::vector<TagType>& tags, const std::unordered_map<TagType, std::string>& table);

}  // namespace kavro::api::types::master
