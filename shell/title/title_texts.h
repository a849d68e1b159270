// The title screen's small texts: the player's id, the application version and the build
// number that is never shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"

namespace kavro::scenes::title {

// The id shown on the title: at least nine digits in groups of three ("000 012 345"), followed
// outside production by the environment's name in lower case in red.
std::string UserIdText(int64_t id, std::string_view environment);
// The same for the stored id and the current environment.
std::string UserIdText();

// The stored id as UserIdText gives it, in the text on this object; without `ShowEnvironment` as
// production shows it, whatever the environment.
class IdText : public engine::CloneableComponent<IdText> {
 public:
  bool ShowEnvironment = true;

  void Awake() override { Rebuild(); }
  void OnDestroy() override { _text.Reset(); }
  void Rebuild();

 private:
  engine::Ref<engine::ui::Text> _text;

 public:
  using RefFields = engine::RefFields<&IdText::_text>;
};

class VersionText : public engine::CloneableComponent<VersionText> {
 public:
  // "Ver." followed by the build's version.
  void Awake() override;
};

class BuildNumberText : public engine::CloneableComponent<BuildNumberText> {
 public:
  // Hides its own object: the build number is never shown.
  void Awake() override;
};

}  // namespace kavro::scenes::title
