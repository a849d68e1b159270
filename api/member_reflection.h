// Engine reflection of the hand-written members of the message classes, so that binding paths
// reach them by name (spelled as the layouts spell them).
#pragma once

namespace kavro::api {

// Registers the generated members of every message and, on top of them, the hand-written
// properties. Idempotent; called at boot and by tests that bind through message classes.
void RegisterMemberReflection();

}  // namespace kavro::api
