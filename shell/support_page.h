// The support web page: the configured support site with the player's and the device's data in
// its query. Works before login: what is not known is left out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavro::scenes {

class SupportPage {
 public:
  // "<support site>/00/?[userid=…&][username=…&]device=Android&androiddevice=…&androidver=…"
  static std::string Url();
  // Opens Url() in the system browser.
  static void Open();
  // The query escape: UTF-8 bytes, a space as "+", control bytes, bytes above 0x7E and the
  // reserved marks as "%" and two lowercase hex digits.
  static std::string Escape(std::string_view text);
};

}  // namespace kavro::scenes
