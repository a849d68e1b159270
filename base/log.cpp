/*
 * Sends log messages to one process-wide sink, or to stdout and stderr when none is set. Log holds
 * the sink mutex during the call, so messages from several threads arrive one at a time, and a
 * sink must not call Log or SetLogSink itself. LogCapture installs itself as the sink and restores
 * the earlier one when destroyed, so nested captures must end in reverse order.
 */
#include "base/log.h"

#include <cstdio>

namespace base {
namespace {

// Built on first use, so logging also works during static initialization.
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}

// Callers must hold SinkMutex while they use the returned reference.
LogSink& CurrentSink() {
  static LogSink sink;
  return sink;
}

void DefaultSink(Level level, std::string_view message) {
  std::FILE* out = level == Level::kInfo ? stdout : stderr;
  std::string_view name = LevelName(level);
  // The explicit lengths are needed because a string_view need not end in a null character.
  std::fprintf(out, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
               static_cast<int>(message.size()), message.data());
  std::fflush(out);
}

}  // namespace

std::string_view LevelName(Level level) {
  switch (level) {
    case Level::kInfo:
      return "Info";
    case Level::kWarning:
      return "Warning";
    case Level::kError:
      return "Error";
    case Level::kException:
      return "Exception";
  }
  // Reached only when level holds a value outside the listed enumerators.
  return "Unknown";
}

void Log(Level level, std::string_view message) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  LogSink& sink = CurrentSink();
  if (sink) {
    sink(level, message);
  } else {
    DefaultSink(level, message);
  }
}

LogSink SetLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  LogSink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

LogCapture::LogCapture() {
  // The lambda keeps this, so the object must stay at its address while installed. It runs under
  // the sink mutex and then takes _mutex; the message is copied because a view does not own its
  // text.
  _previous = SetLogSink([this](Level level, std::string_view message) {
    std::lock_guard<std::mutex> lock(_mutex);
    _entries.push_back({level, std::string(message)});
  });
}

// The swap waits for a running Log call to finish, so no later call reaches this object.
LogCapture::~LogCapture() { SetLogSink(std::move(_previous)); }

// Returns a copy, which the caller can read without the lock while logging goes on.
std::vector<LogCapture::Entry> LogCapture::Entries() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _entries;
}

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard<std::mutex> lock(_mutex);
  std::vector<std::string> out;
  out.reserve(_entries.size());
  for (const auto& e : _entries) out.push_back(e.message);
  return out;
}

bool LogCapture::Contains(Level level, std::string_view text) const {
  std::lock_guard<std::mutex> lock(_mutex);
  for (const auto& e : _entries) {
    if (e.level == level && e.message.find(text) != std::string::npos) return true;
  }
  return false;
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard<std::mutex> lock(_mutex);
  for (const auto& e : _entries) {
    if (e.message.find(text) != std::string::npos) return true;
  }
  return false;
}

size_t LogCapture::Count(Level level) const {
  std::lock_guard<std::mutex> lock(_mutex);
  size_t n = 0;
  for (const auto& e : _entries) n += e.level == level;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(_mutex);
  _entries.clear();
}

}  // namespace base
