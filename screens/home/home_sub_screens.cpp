#include "screens/home/home_sub_screens.h"

#include "screens/home/present_box/present_box_scene.h"

namespace kavro::scenes::home {

void RegisterHomeSubScreens() { present_box::RegisterPresentBoxScene(); }

}  // namespace kavro::scenes::home
