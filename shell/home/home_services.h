// What the home screen asks of the persistent shell beyond the dialog factory: the header
// bar's title and buttons, and the login information window with its once-per-day flag.
#pragma once

#include <functional>
#include <string>

namespace kavro::scenes::home {

struct HomeServices {
  // The header bits CRYSTAL | ADP | AKP: no back button on the home map.
  static constexpr int kHomeMenu = 2 | 4 | 8;

  std::function<void(const std::string& title, const std::string& subTitle, int menu)> setHeader =
      [](const std::string&, const std::string&, int) {};
  std::function<void()> informationNotify = [] {};
  std::function<bool()> needToInformationDisplay = [] { return false; };
  std::function<void(bool)> setNeedToInformationDisplay = [](bool) {};
  std::function<void()> openLoginInformation = [] {};

  static HomeServices& Get() {
    static HomeServices services;
    return services;
  }
  static void Reset() { Get() = HomeServices(); }
};

}  // namespace kavro::scenes::home
