// The reveal effect of a message label: each character's quad fades in as the reveal's progress
// reaches its position, or its reading time when the pace follows a voice.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/mesh_builder.h"

namespace adv {

class MessageText : public engine::CloneableComponent<MessageText, engine::ui::BaseMeshEffect> {
 public:
  // Reveal progress, 0 to 1.
  float ratio = 0;
  // How many characters (or weight units) fade in at once.
  int showSimultaneouslyCount = 4;
  // Characters take their reading weight instead of one step each.
  bool IsVoiceLink = false;

  void ModifyMesh(engine::ui::MeshBuilder& builder) override;

  // The reading weight of each UTF-16 unit of `str`; markup weighs nothing, and a closing
  // full stop at the very end has no entry.
  static std::vector<float> GetTextShowWeight(const std::string& str);

 private:
  std::string _weighedText;
  std::vector<float> _weights;
  float _weightSum = 0;
};

}  // namespace adv
