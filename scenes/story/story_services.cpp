/*
 * Answers the framework's calls by looking up the story manager anew each time, so an answer
 * follows the story's start and end with no state kept here. Most methods test for the manager
 * first and fall back to the base class or a fixed value. The resource clip and the sprite atlases
 * come straight from ResourceManager, with or without a manager.
 */
#include "scenes/story/story_services.h"

#include <vector>

#include "scenes/story/adv_manager.h"
#include "scenes/story/commands/sound_commands.h"
#include "scenes/story/definitions.h"
#include "scenes/story/resource_manager.h"

namespace adv::manager {
namespace {

// An index outside the table gives silence instead of a bad read: with three entries, levels 0 to
// 2 are looked up, while -1 and 3 give 0.
float Level(const std::vector<float>& table, int i) {
  return i >= 0 && i < static_cast<int>(table.size()) ? table[static_cast<size_t>(i)] : 0.0f;
}

}  // namespace

bool StoryServices::StoryRunning() { return ADVManager::Instance() != nullptr; }

int StoryServices::StorySkip() { return ADVManager::Instance() ? ADVManager::Instance()->Skip : -1; }

// Both returns move the strings, but only one of them runs, so neither passes on an emptied
// string.
engine::Task<void> StoryServices::StoryOnError(std::string message, std::string detail) {
  if (ADVManager* story = ADVManager::Instance()) return story->InvokeError(std::move(message), std::move(detail));
  return FrameworkServices::StoryOnError(std::move(message), std::move(detail));
}

float StoryServices::StoryBgmVolume(int level) {
  return ADVManager::Instance() ? Level(ADVManager::Instance()->BGMVolumes, level) : 0.0f;
}

float StoryServices::StoryVoiceVolume(int level) {
  return ADVManager::Instance() ? Level(ADVManager::Instance()->VoiceVolumes, level) : 0.0f;
}

// Definitions is a separate object and can be absent while a manager exists, so both are tested
// before it is used.
int StoryServices::CharacterNo(const std::string& name) {
  if (!ADVManager::Instance() || !Definitions::Instance()) return FrameworkServices::CharacterNo(name);
  return Definitions::Instance()->GetCharacterNo(name);
}

std::string StoryServices::SecondsToTimeString(float seconds) {
  if (!ADVManager::Instance()) return FrameworkServices::SecondsToTimeString(seconds);
  return commands::Bgm::ConvertSecondsToTimeString(seconds);
}

StoryServices::ClipTask StoryServices::LoadStorySE(std::string name, bool showError) {
  if (!ADVManager::Instance()) return FrameworkServices::LoadStorySE(std::move(name), showError);
  return ResourceManager::LoadSE(std::move(name), showError);
}

StoryServices::ClipTask StoryServices::LoadStoryBGM(std::string name, bool showError) {
  if (!ADVManager::Instance()) return FrameworkServices::LoadStoryBGM(std::move(name), showError);
  return ResourceManager::LoadBGM(std::move(name), showError);
}

StoryServices::ClipTask StoryServices::LoadStoryResourceClip(std::string name, bool showError) {
  return ResourceManager::LoadResource<engine::media::AudioClip>(std::move(name), showError);
}

// Never null. The list still belongs to ResourceManager, so callers must not delete it.
const StoryServices::SpriteAtlasList* StoryServices::SpriteAtlasLists() { return &ResourceManager::SpriteAtlasLists(); }

}  // namespace adv::manager
