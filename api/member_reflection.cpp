/*
 * Makes the message classes reachable by name for binding, from the lower layers up: first the
 * messages' own members, then those of the data layer, and last the few that need audio clips or
 * the sortable repeaters.
 */
#include "api/member_reflection.h"

#include <utility>

#include "binding/sortable_repeater.h"
#include "data/member_registration.h"
#include "engine/reflect/registry.h"
#include "framework/admiral_voice_clip.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "messages/message.h"

namespace kavro::api {

void RegisterMemberReflection() {
  // The initialiser of a local static runs once, even with several threads calling; the others
  // wait until it is done. If it throws, the next call runs it again.
  static const bool once = [] {
    namespace r = engine::reflect;
    namespace master = types::master;
    namespace user = types::user;
    messages::RegisterReflection();
    data::RegisterMembers();
    // The members that reach above the data layer: a voice line's loaded clip, and the rows
    // the sortable repeaters arrange.
    r::Register<master::AdmiralVoice>("kavro.api.types.master.AdmiralVoice")
        .Property("VoiceTypeAddress", &master::AdmiralVoice::VoiceTypeAddress)
        .Property("AdmiralVoiceData", [](const master::AdmiralVoice& v) { return master::GetAdmiralVoiceData(v); },
                  [](master::AdmiralVoice& v, engine::media::AudioClipPtr clip) { master::SetAdmiralVoiceData(v, std::move(clip)); });
    core::repeater::RegisterSortable<user::Admiral>();
    core::repeater::RegisterSortable<user::Battleark>();
    core::repeater::RegisterSortable<user::Support>();
    return true;
  }();
  (void)once;
}

}  // namespace kavro::api
