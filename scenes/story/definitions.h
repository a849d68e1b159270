// The story scene's character tables: names, face pictures, ids, voice file patterns, the global
// flags that mark a character as appeared, and the names of choice answers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <re2/re2.h>

#include "engine/core/component.h"
#include "engine/media/sprite.h"

namespace adv::manager {

class Definitions : public engine::Component {
 public:
  static Definitions* Instance();

  std::vector<std::string> CharacterNameNumberList;
  std::vector<engine::media::SpritePtr> CharacterSpriteList;
  std::vector<std::string> CharacterIDList;
  std::vector<std::string> CharacterVoiceName;
  std::vector<int> CharacterFlagNumberList;
  std::vector<std::string> ChoiceNames;

  void Awake() override;
  void OnDestroy() override;

  engine::media::SpritePtr GetCharacterSprite(const std::string& characterName) const;
  // Empty for none.
  std::string GetCharacterID(const std::string& characterName) const;
  // Index of the first voice pattern found in `fileName`; -1 for none.
  int GetCharacterNo(const std::string& fileName) const;
  // Pressure may drive the hold-to-skip speed.
  static bool CanUseForceTouch();

 private:
  mutable std::vector<std::string> _compiledFrom;
  mutable std::vector<std::unique_ptr<RE2>> _patterns;
};

}  // namespace adv::manager
