// The screens reached from the home screen's menus, each built by its layout.
#pragma once

namespace kavro::scenes::home {

// Registers every one of them under its scene name.
void RegisterHomeSubScreens();

}  // namespace kavro::scenes::home
