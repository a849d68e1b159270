// Turns the text of one story script into a stream of parsed command records, and offers the
// navigation the run loop needs: labels, if-block skips and restore points.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "story/script_command.h"

namespace adv {

// Speaker and text of a message line; the name is nullopt when the line has none.
struct MessageParts {
  std::optional<std::string> name;
  std::string text;
};

// A flag reference such as lflg[3] or lwrk:0, or an immediate number. `valid` is false when
// an immediate text is no 32-bit integer (its index is then 0).
struct FlagReference {
  std::string name;
  int32_t index = 0;
  bool valid = true;
};

class ScriptParser {
 public:
  using CommandPtr = std::shared_ptr<ScriptCommand>;
  using Preset = std::vector<std::pair<std::string, std::string>>;

  // What the parser asks of the run loop.
  struct Hooks {
    // False while the run loop re-runs a script silently (message lines are then dropped).
    std::function<bool()> isLoadEnd;
    // Called for each message line dropped that way.
    std::function<void()> onMessageSkipped;
  };

  // Bounds on template expansion, so that a template calling itself cannot hang the parser:
  // expansions stemming from one script line, and lines queued at once.
  static constexpr size_t kMaxExpansionsPerLine = 1000;
  static constexpr size_t kMaxQueuedTemplateLines = 10000;
  // Width used when the script shows no background.
  static constexpr int32_t kDefaultSceneTextureWidth = 1920;

  ScriptParser() = default;

  void SetHooks(Hooks hooks) { _hooks = std::move(hooks); }

  // Header lines still to run, consumed from the front.
  std::deque<std::string> header;
  // One entry per script line; lines that must not run hold empty text. Label and block jumps
  // index the lines once per load: lines edited in place afterwards are not seen by them.
  std::vector<std::string> scripts;
  std::string CurrentScriptPath;
  int32_t ProgramCounter = 0;
  // Kept across loads: a script run earlier may define presets and templates for later ones.
  std::unordered_map<std::string, Preset> chParameters;
  std::unordered_map<std::string, std::vector<std::string>> templates;
  // Expanded template lines waiting to run.
  std::deque<std::string> templatePrograms;

  // The keyword table: keyword -> names of its positional parameters.
  static const std::unordered_map<std::string, std::vector<std::string>>& commandParameters();
  static bool IsKeyword(std::string_view name);

  // Parses `script` (comments, templates, header lines) and sets the program counter.
  // Expanded template lines still queued from the previous script are dropped.
  void Load(std::string_view script, std::string fileName, int32_t pc);
  // The next command, or nullptr at the end of the script.
  CommandPtr Next();
  void Jump(int32_t programCounter);
  // Label mode (any label but "endif"): continues after the label line, or at the end when
  // there is none. Block mode ("endif"): skips the rest of an if block.
  void JumpToLabel(std::string_view label, bool isJumpToElse);
  // 0-based index of the label line in a script that is not loaded, or -1.
  static int32_t GetLabelIndex(std::string_view script, std::string_view label);

  // Restore points for silent re-runs.
  int32_t BackToScript(std::string_view keyword, int32_t start);
  int32_t BackToScript(int32_t start);
  int32_t GetPreviousMessageAfterward(int32_t start) const;

  // Line classification without running it.
  std::string GetCommandName(std::string_view line) const;
  bool IsMessageCommand(std::string_view name) const;
  static bool IsNewSceneCommand(std::string_view name);
  bool IsTemplate(std::string_view name) const;
  // Speaker of the next message line: "" when a scene change comes first, nullopt at the end
  // or when the message has no speaker.
  std::optional<std::string> GetNextMessageName() const;
  std::string GetNextTalkCharacterName(int32_t lineNumber) const;
  // The background named by the first "scene" line, for measuring its width; nullopt when
  // there is none (the width is then kDefaultSceneTextureWidth).
  std::optional<std::string> GetFirstSceneTextureName() const;

  // Cuts a line into parameters, the keyword or first word first. Never empty.
  static std::vector<std::string> GetParameters(std::string_view line);
  // Splits "【name】：text".
  static MessageParts GetMessage(std::string_view line);
  static FlagReference ParseCondition(std::string_view text);

  static float ConvertZtoScale(float z);
  static int32_t ConvertScaleToZ(float scale);
  static bool ConvertBoolStrToBool(std::string_view text);

  // Comment-free, trimmed lines of a script text, one per line.
  static std::vector<std::string> ReadLines(std::string_view script);
  // The first word of a line as the label and block scans see it.
  static std::string_view FirstWord(std::string_view line);

 private:
  // Queues the expanded body of a template call; false when the bounds are exceeded.
  static bool ExpandTemplate(const std::vector<std::string>& body,
                             const std::vector<std::string>& params,
                             std::deque<std::string>& queue);
  void RecordPreset(std::string_view line);
  void FillParameters(ScriptCommand& command, const std::string& name,
                      const std::vector<std::string>& params);
  void ApplyPresets(ScriptCommand& command, const std::vector<std::string>& pieces);
  static void FillIf(ScriptCommand& command, const std::vector<std::string>& params);
  void FillMessage(ScriptCommand& command);

  // First words of the loaded lines, for label and block jumps.
  enum class LineKind : uint8_t { Other, If, EndIf, Else };
  struct NavigationIndex {
    bool built = false;
    const std::string* lines = nullptr;
    size_t count = 0;
    std::vector<LineKind> kinds;
    // Lower-case "label:" -> its first line.
    std::unordered_map<std::string, int32_t> labels;
  };
  const NavigationIndex& Navigation() const;

  Hooks _hooks;
  mutable NavigationIndex _navigation;
};

}  // namespace adv
