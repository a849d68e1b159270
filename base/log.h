// The console: a minimal logging facade with a replaceable sink. Thread-safe.
//
// Which logger: the layers below the game (base, engine, messages, the pure libraries, data/)
// log here; so do what only a developer reads, the client's runner (app/) and the developer
// tools (debug/tools/). Game code from framework/ up logs through core::Debug
// (framework/debug.h), whose warnings and errors reach analytics, where a player's run is seen.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace base {

enum class Level { kInfo, kWarning, kError, kException };

// "Info", "Warning", "Error", "Exception".
std::string_view LevelName(Level level);

using LogSink = std::function<void(Level, std::string_view)>;

// Sends one message to the current sink. The default sink writes Info to stdout and the other
// levels to stderr, one line each, prefixed with the level name.
void Log(Level level, std::string_view message);
inline void LogInfo(std::string_view message) { Log(Level::kInfo, message); }
inline void LogWarning(std::string_view message) { Log(Level::kWarning, message); }
inline void LogError(std::string_view message) { Log(Level::kError, message); }
inline void LogException(std::string_view message) { Log(Level::kException, message); }

// Replaces the sink and returns the previous one; an empty function restores the default.
// Calls into the sink are serialised; a sink must not call SetLogSink.
LogSink SetLogSink(LogSink sink);

// Collects every message logged during its lifetime (instead of the previous sink) and
// restores the previous sink when destroyed. Nested captures stack.
class LogCapture {
 public:
  struct Entry {
    Level level;
    std::string message;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Entry> Entries() const;
  // Messages only, in order.
  std::vector<std::string> Lines() const;
  // True when some message at `level` contains `text`.
  bool Contains(Level level, std::string_view text) const;
  // True when some message contains `text`.
  bool Contains(std::string_view text) const;
  size_t Count(Level level) const;
  void Clear();

 private:
  mutable std::mutex _mutex;
  std::vector<Entry> _entries;
  LogSink _previous;
};

}  // namespace base
