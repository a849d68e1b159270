/*
 * Answers lookups in the character tables, which run side by side: a name's index in
 * CharacterNameNumberList picks its sprite and id, and a voice file is matched against patterns to
 * get an index. The component that woke last is the shared instance until it is destroyed.
 */
#include "scenes/story/definitions.h"

#include <cmath>

#include "engine/ui/touch_input.h"
#include "framework/user_settings_manager.h"

namespace adv::manager {
namespace {
Definitions* g_instance = nullptr;

int IndexOf(const std::vector<std::string>& list, const std::string& name) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == name) return static_cast<int>(i);
  }
  return -1;
}
}  // namespace

Definitions* Definitions::Instance() { return g_instance; }
void Definitions::Awake() { g_instance = this; }
void Definitions::OnDestroy() {
  // An instance that has since taken over must stay registered.
  if (g_instance == this) g_instance = nullptr;
}

engine::media::SpritePtr Definitions::GetCharacterSprite(const std::string& characterName) const {
  int i = IndexOf(CharacterNameNumberList, characterName);
  // A sprite list shorter than the name list gives null instead of a read past its end.
  if (i < 0 || i >= static_cast<int>(CharacterSpriteList.size())) return nullptr;
  return CharacterSpriteList[static_cast<size_t>(i)];
}

std::string Definitions::GetCharacterID(const std::string& characterName) const {
  int i = IndexOf(CharacterNameNumberList, characterName);
  if (i < 0 || i >= static_cast<int>(CharacterIDList.size())) return {};
  return CharacterIDList[static_cast<size_t>(i)];
}

int Definitions::GetCharacterNo(const std::string& fileName) const {
  // Patterns are compiled again only when the list differs from the copy they were built from.
  if (_compiledFrom != CharacterVoiceName) {
    _patterns.clear();
    for (const auto& p : CharacterVoiceName) {
      RE2::Options options;
      options.set_log_errors(false);
      _patterns.push_back(std::make_unique<RE2>(p, options));
    }
    _compiledFrom = CharacterVoiceName;
  }
  for (size_t i = 0; i < _patterns.size(); ++i) {
    // A pattern that failed to compile keeps its slot, so the index still matches
    // CharacterVoiceName. The first match wins.
    if (_patterns[i]->ok() && RE2::PartialMatch(fileName, *_patterns[i])) return static_cast<int>(i);
  }
  return -1;
}

bool Definitions::CanUseForceTouch() {
  using engine::ui::TouchInput;
  auto* settings = core::UserSettingsManager::Instance;
  if (TouchInput::TouchCount() < 1 || !TouchInput::TouchPressureSupported() || !settings ||
      !settings->IsActive3DTouch) {
    return false;
  }
  auto touch = TouchInput::GetTouch(0);
  // A direct touch counts only when its pressure is at least 0.1 away from 1.0: 1.3 passes, 0.95
  // does not. Other touch types pass at any pressure.
  return touch.type != engine::ui::TouchType::Direct || std::fabs(touch.pressure - 1.0f) >= 0.1f;
}

}  // namespace adv::manager
