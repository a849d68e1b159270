// A text font: only its name matters headless (texts measure every font alike).
#pragma once

#include <memory>
#include <string>

namespace engine::ui {

struct Font {
  std::string name;
};
using FontPtr = std::shared_ptr<const Font>;

inline FontPtr MakeFont(std::string name) { return std::make_shared<const Font>(Font{std::move(name)}); }

}  // namespace engine::ui
