// The developer panel beside the story: the command log, the background and sound rows, the
// pointer position in story coordinates, script reloads at any line, and the log helper that
// prefixes messages with the script position.
#pragma once

#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "engine/task/task.h"
#include "story/script_command.h"

namespace adv::manager {

class ADVManager;

struct SoundListItem {
  std::string Type;
  int Number = 0;
  std::string FileName;
  friend bool operator==(const SoundListItem&, const SoundListItem&) = default;
};

class DebugManager : public engine::Component {
 public:
  static constexpr size_t kLogLimit = 8000;

  std::string ScriptNameField;
  std::string ScriptPCField;
  std::string lblPointerPosition;
  std::string lblBGImageFileName;
  std::string BGImage;  // the name of the background shown
  std::map<int, SoundListItem> BGMs, SEs, StreamSEs, Voices;
  // The rows of the sound list by name (kind + number).
  std::map<std::string, SoundListItem> SoundRows;
  float panelWidth = 450;
  // Layout that the panel switch moves (a stand-in for the scene's canvas and panel nodes).
  float panelX = 640;
  engine::Vector2 canvasReferenceResolution{1280, 720};

  void Update() override;
  void LateUpdate() override;

  // The command log with `code` on top in bold yellow; older entries follow as plain lines
  // until the text passes the limit.
  static std::string PrependLog(const std::string& old, const std::string& code);
  void UpdateDebug(const ScriptCommand& command);
  engine::Task<void> ScriptReload();
  void ClearSounds();
  // Moves the manager, the panel, the window and the canvas for the panel on or off.
  void ApplyLayout(ADVManager* manager, bool on);

  // The pointer in story coordinates, as the label shows it.
  static std::string PointerPosition(float x, float y, float screenWidth, float screenHeight, float panelWidth);

  static void LogWarning(const std::string& message, const std::string& file);
  static void Log(const std::string& message, const std::string& file, bool warning);

  // The pointer position in screen pixels, set by the input layer.
  engine::Vector2 pointer;

 private:
  void UpdateSound(const ScriptCommand& command, const std::string& kind, std::map<int, SoundListItem>& map);
  std::map<int, SoundListItem>* MapOf(const std::string& kind);
};

}  // namespace adv::manager
