// Master rows that hand-written members of the shared value types return; declared here
// because the master schema itself builds on the shared value types.
#pragma once

namespace kavro::api::types::master {
class Admiral;
class Battleark;
class Item;
class Passive;
}  // namespace kavro::api::types::master
