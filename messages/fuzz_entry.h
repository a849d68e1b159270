// Body of the wire fuzz target, shared with the test that replays saved inputs.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "messages/message.h"

namespace kavro::messages::fuzz {

// The first byte picks a registered message type, the rest is its wire form. A parse that
// succeeds writes bytes that parse again to an equal message and write the same bytes.
inline void RunWireRoundTrip(std::string_view data) {
  static const std::vector<std::string> names = Registry::Names();
  if (data.empty() || names.empty()) return;
  const Registry::Factory factory = Registry::Find(names[static_cast<unsigned char>(data[0]) % names.size()]);
  auto first = factory();
  try {
    first->MergeFromBytes(data.substr(1));
  } catch (const InvalidDataError&) {
    return;
  }
  const std::string bytes = first->ToBytes();
  if (bytes.size() != first->CalculateSize()) std::abort();
  auto second = factory();
  second->MergeFromBytes(bytes);  // must not throw
  if (second->ToBytes() != bytes) std::abort();
  // A NaN float never equals itself; its bytes above still must.
  const std::string text = first->ToString();
  if (text.find("NaN") == std::string::npos) {
    if (!first->EqualsMessage(*second) || first->GetHashCode() != second->GetHashCode()) std::abort();
    if (!first->CloneMessage()->EqualsMessage(*first)) std::abort();
    if (second->ToString() != text) std::abort();
  }
}

}  // namespace kavro::messages::fuzz
