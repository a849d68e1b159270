/*
 * Builds the support address from query items in a fixed order and opens it. The items are
 * gathered first and joined afterwards, so a missing id or name leaves no stray "&". Name, model
 * and system text pass through Escape before joining, because a mark such as "&" inside them would
 * split the query.
 */
#include "shell/support_page.h"

#include <vector>

#include "api/data_manager.h"
#include "base/format.h"
#include "engine/platform/device.h"
#include "kavro/types/user.msg.h"

namespace kavro::scenes {
namespace {

bool IsReserved(unsigned char c) {
  static constexpr std::string_view kReserved = "&;:<>=?'/\\!#%+$,{}|^[]@\"`";
  return kReserved.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string SupportPage::Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Unsigned, so that a UTF-8 byte such as 0xE3 is 227 and becomes "%e3"; a negative value would
    // give the digit table a bad index.
    auto c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      // A literal plus is in the reserved set and becomes "%2b", so the two stay distinct.
      out += '+';
    } else if (c < 0x20 || c > 0x7E || IsReserved(c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string SupportPage::Url() {
  std::vector<std::string> items;
  if (int64_t id = api::DataManager::GetId(); id != 0) items.push_back("userid=" + base::Format(id, "000000000"));
  if (auto user = api::DataManager::User(); user && user->Profile() && !user->Profile()->Name().empty()) {
    items.push_back("username=" + Escape(user->Profile()->Name()));
  }
  items.push_back("device=Android");
  items.push_back("androiddevice=" + Escape(engine::platform::DeviceInfo::Model()));
  items.push_back("androidver=" + Escape(engine::platform::DeviceInfo::OperatingSystem()));
  std::string url = api::DataManager::Config().supportSite + "/00/?";
  for (size_t i = 0; i < items.size(); ++i) url += (i ? "&" : "") + items[i];
  return url;
}

void SupportPage::Open() { engine::platform::OpenUrl(Url()); }

}  // namespace kavro::scenes
