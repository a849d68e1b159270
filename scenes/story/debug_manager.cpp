/*
 * Keeps the data behind the developer panel. Commands passed to UpdateDebug set the background
 * names and the sound entries, Update drops sounds that have stopped, and LateUpdate refreshes the
 * pointer label. A sound is stored twice, in the map of its kind and in SoundRows, and both must
 * change together. ScriptReload tears down the running script and starts the one named in the
 * panel's fields.
 */
#include "scenes/story/debug_manager.h"

#include <cmath>

#include "base/parse.h"
#include "base/round.h"
#include "engine/core/node.h"
#include "engine/platform/device_services.h"
#include "engine/task/awaiters.h"
#include "framework/debug.h"
#include "framework/sound_controller.h"
#include "framework/sound_manager.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/click_observer.h"
#include "scenes/story/resource_manager.h"

namespace adv::manager {

std::string DebugManager::PrependLog(const std::string& old, const std::string& code) {
  std::string text = "<color=#FFFF00><b>\n" + code + "\n</b></color>\n";
  std::string older;
  size_t start = 0;
  int index = 0;
  // The size is tested before a line is added, so the older part can pass the limit by one line.
  while (start < old.size() && older.size() <= kLogLimit) {
    size_t end = old.find('\n', start);
    if (end == std::string::npos) end = old.size();
    if (index != 0 && index != 2) {
      older.append(old, start, end - start);
      older += '\n';
    }
    start = end + 1;
    ++index;
  }
  return text + older;
}

std::map<int, SoundListItem>* DebugManager::MapOf(const std::string& kind) {
  if (kind == "BGM") return &BGMs;
  if (kind == "SE") return &SEs;
  if (kind == "StreamSE") return &StreamSEs;
  if (kind == "Voice") return &Voices;
  return nullptr;
}

void DebugManager::UpdateDebug(const ScriptCommand& command) {
  const std::string& a = command.action;
  if (a == "scene" || a == "bg") {
    // The label holds the file the command names, while BGImage holds what the background reports
    // at this moment; the two can differ.
    lblBGImageFileName = command.subAction == "erase" ? std::string() : command.Get("FILE").value_or("");
    ADVManager* manager = ADVManager::Instance();
    BGImage = manager && manager->presentation.background ? manager->presentation.background->CurrentImageName()
                                                          : std::string();
  } else if (a == "bgm") {
    UpdateSound(command, "BGM", BGMs);
  } else if (a == "se") {
    UpdateSound(command, "SE", SEs);
  } else if (a == "streamse") {
    UpdateSound(command, "StreamSE", StreamSEs);
  } else if (a == "voice") {
    UpdateSound(command, "Voice", Voices);
  }
}

// A stop or fadeout removes the entry at once, without waiting for the sound to fade. Any other
// command replaces the entry of the same number, so BGM number 0 stays the single row "BGM0".
void DebugManager::UpdateSound(const ScriptCommand& command, const std::string& kind,
                               std::map<int, SoundListItem>& map) {
  SoundListItem item{kind, command.number, command.Get("FILE").value_or("")};
  const std::string row = kind + std::to_string(command.number);
  if (command.subAction == "fadeout" || command.subAction == "stop") {
    map.erase(command.number);
    SoundRows.erase(row);
    return;
  }
  map[command.number] = item;
  SoundRows[row] = item;
}

void DebugManager::ClearSounds() {
  SoundRows.clear();
  BGMs.clear();
  SEs.clear();
  StreamSEs.clear();
  Voices.clear();
}

void DebugManager::Update() {
  if (!core::SoundManager::Instance) return;
  // A row whose channel has stopped removes itself; music rows watch nothing.
  for (auto it = SoundRows.begin(); it != SoundRows.end();) {
    const SoundListItem& item = it->second;
    core::SoundController* channel = nullptr;
    if (item.Type == "SE") channel = core::SoundManager::GetADVSE(item.Number);
    if (item.Type == "StreamSE") channel = core::SoundManager::GetStreamSE(item.Number);
    if (item.Type == "Voice") channel = core::SoundManager::GetVoice(item.Number);
    // A null channel keeps its row, so a BGM row lasts until a stop, a fadeout or ClearSounds.
    if (channel && !channel->isPlaying()) {
      // `item` refers into the row, so the row itself must be erased last.
      if (auto* map = MapOf(item.Type)) map->erase(item.Number);
      it = SoundRows.erase(it);
    } else {
      ++it;
    }
  }
}

void DebugManager::LateUpdate() {
  lblPointerPosition = PointerPosition(pointer.x, pointer.y, static_cast<float>(engine::platform::Screen::Width()),
                                       static_cast<float>(engine::platform::Screen::Height()), panelWidth);
}

// Treats the story and panel as a picture (w + 1280) by 720, centred on the screen, and removes
// the bars around it. Nothing is clamped: a pointer on the left bar gives a negative x.
std::string DebugManager::PointerPosition(float x, float y, float screenWidth, float screenHeight, float w) {
  const double a = (w + 1280.0) / 720.0;
  const double s = static_cast<double>(screenWidth) / static_cast<double>(screenHeight);
  double px = x, py = y;
  if (a < s) {
    // On 3840 by 1440 with w 450, c is 3460 and k is 0.5, so x 1190 becomes (1190 - 190) * 0.5 =
    // 500.
    const double c = base::RoundHalfToEven(a * screenHeight);
    const double k = (w + 1280.0) / c;
    px = (px - (screenWidth - c) / 2) * k;
    py = py * k;
  } else if (a > s) {
    // On 1920 by 1080 with w 450, c is 799, and the screen centre (960, 540) becomes (865, 360).
    const double c = base::RoundHalfToEven(screenWidth / a);
    py = (py - (screenHeight - c) / 2) * 720.0 / c;
    px = px * 720.0 / c;
  }
  std::string text = "(";
  text.append(std::to_string(static_cast<long long>(base::RoundHalfToEven(px))));
  text.append(", ");
  text.append(std::to_string(static_cast<long long>(base::RoundHalfToEven(py))));
  text.push_back(')');
  return text;
}

// The numbers here fit a panel width of 450: 1730 is 1280 + 450, and the shift of 225 is half of
// 450. They do not follow panelWidth, so a new width has to be entered here as well.
void DebugManager::ApplyLayout(ADVManager* manager, bool on) {
  GetNode()->SetActive(on);
  if (manager && manager->GetNode()) {
    auto p = manager->GetNode()->LocalPosition();
    manager->GetNode()->SetLocalPosition({on ? -225.0f : 0.0f, p.y, p.z});
  }
  panelX = on ? 415.0f : 640.0f;
  if (!engine::platform::Screen::FullScreen()) {
    engine::platform::Screen::SetResolution(on ? 1730 : 1920, on ? 720 : 1080, false, 60);
  }
  canvasReferenceResolution = on ? engine::Vector2{1730, 720} : engine::Vector2{1280, 720};
}

engine::Task<void> DebugManager::ScriptReload() {
  ADVManager* manager = ADVManager::Instance();
  if (!manager) co_return;
  ResourceManager::LoadFileListExternal();
  if (core::SoundManager::Instance) core::SoundManager::StopAll();
  if (manager->presentation.bustshots) manager->presentation.bustshots->LastEventSkip();
  manager->SetAutoMode(false);
  if (manager->clickObserver) manager->clickObserver->Clear();
  manager->RemoveTriggerForDebug();
  for (int i = 0; i < 5; ++i) co_await engine::NextFrame();
  // The manager may have been destroyed during the five frames, so the earlier pointer must not be
  // used again. Clicks and triggers are cleared a second time to catch what was registered
  // meanwhile.
  manager = ADVManager::Instance();
  if (!manager) co_return;
  if (manager->clickObserver) manager->clickObserver->Clear();
  manager->RemoveTriggerForDebug();
  if (auto* message = manager->CurrentMessageController()) message->Hide(nullptr, true);
  if (auto* name = manager->CurrentNameController()) name->Hide(true);
  if (manager->presentation.scene) manager->presentation.scene->StopVideo();
  auto pc = base::TryParseInt32(ScriptPCField);
  if (!pc) {
    core::Debug::LogError("Script line is not a number: " + ScriptPCField);
    co_return;
  }
  co_await manager->Run(ScriptNameField, *pc, "", 0, false, [manager] { manager->RemoveTriggerForDebug(); });
}

void DebugManager::LogWarning(const std::string& message, const std::string& file) { Log(message, file, true); }

// Messages that are not warnings are dropped, and the file argument is not used. At counter 12 of
// script p the line reads "p : 12 : message"; without a manager it is the bare message.
void DebugManager::Log(const std::string& message, const std::string&, bool warning) {
  if (!warning) return;
  ADVManager* manager = ADVManager::Instance();
  if (!manager) {
    core::Debug::LogWarning(message);
    return;
  }
  core::Debug::LogWarning(manager->scriptParser.CurrentScriptPath + " : " +
                          std::to_string(manager->scriptParser.ProgramCounter) + " : " + message);
}

}  // namespace adv::manager
