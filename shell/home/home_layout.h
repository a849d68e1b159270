// The home screen's layout: the nodes and components its behaviour and widgets reference.
#pragma once

namespace engine {
class Node;
}

namespace kavro::scenes::home {

class HomeLayout {
 public:
  // Builds the layout in the scene being built; returns its root (inactive until the end).
  static engine::Node* Build();
  // Registers the scene "Home" with this layout.
  static void Register();
};

}  // namespace kavro::scenes::home
