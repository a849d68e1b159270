/*
 * Turns each report into a record through Append, which writes it to the output file, when one is
 * set, and then keeps it in memory whether or not the write worked. All state sits in one
 * SinkState behind one mutex. The file is written under that lock, so its lines come in the order
 * of the records. The mutex is not recursive: code that runs while it is held must not call back
 * into AnalyticsSink.
 */
#include "engine/platform/analytics_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>

#include "base/log.h"
#include "base/reset_registry.h"
#include "engine/platform/file_syscalls.h"
#include "engine/platform/json.h"
#include "engine/platform/paths.h"

namespace engine::platform {
namespace {

struct SinkState {
  std::mutex mutex;
  std::string projectId;
  std::filesystem::path file;
  std::vector<AnalyticsRecord> records;
  bool failing = false;  // the last append to the file failed (logged once per run of failures)
};

SinkState& S() {
  static SinkState state;
  return state;
}

// These strings are written to the file as "kind", so changing one changes the format that readers
// of the log see.
const char* KindName(AnalyticsRecord::Kind kind) {
  switch (kind) {
    case AnalyticsRecord::Kind::UserId: return "user_id";
    case AnalyticsRecord::Kind::Screen: return "screen";
    case AnalyticsRecord::Kind::UserProperty: return "user_property";
    case AnalyticsRecord::Kind::Event: return "event";
    case AnalyticsRecord::Kind::CrashLog: return "crash_log";
    case AnalyticsRecord::Kind::CrashException: return "crash_exception";
  }
  return "";
}

// The size of the file up to its last whole line: what a write cut short before this process,
// or before a crash, left after it is not a line.
off_t WholeLines(int fd, off_t size) {
  char buf[4096];
  off_t end = size;
  // Searches backwards in blocks of up to 4096 bytes, as the cut-off tail may be longer than one
  // block. For "ab", a newline and "cd", the size is 5 and the newline is found at i = 3, so 3 is
  // returned and "cd" is left out.
  while (end > 0) {
    const off_t start = end > static_cast<off_t>(sizeof buf) ? end - static_cast<off_t>(sizeof buf) : 0;
    const ssize_t n = ::pread(fd, buf, static_cast<size_t>(end - start), start);
    // On a failed read the full size is returned, which tells the caller to cut nothing.
    if (n <= 0) return size;
    for (ssize_t i = n; i > 0; --i) {
      if (buf[i - 1] == '\n') return start + i;
    }
    end = start;
  }
  return 0;
}

// Appends `line` (ending in a newline) whole or not at all. Throws std::system_error.
void AppendLine(const std::filesystem::path& file, const std::string& line) {
  Paths::EnsureDirectory(file.parent_path());
  // Read access is there for WholeLines. O_APPEND makes the write land at the end of the file as
  // the truncation below leaves it.
  const int fd = Syscalls().open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + file.string());
  struct stat st{};
  off_t size = ::fstat(fd, &st) == 0 ? st.st_size : 0;
  if (size > 0) {
    const off_t whole = WholeLines(fd, size);
    // The size is lowered only if the cut worked, since it is the length that a failed write is
    // cut back to.
    if (whole != size && ::ftruncate(fd, whole) == 0) size = whole;
  }
  // One write of the whole line; anything less is cut off again.
  const ssize_t n = Syscalls().write(fd, line.data(), line.size());
  if (n != static_cast<ssize_t>(line.size())) {
    // errno is taken before ftruncate and close can overwrite it. A short write sets none, so it
    // is reported as a full disk.
    const int e = n < 0 ? errno : ENOSPC;
    [[maybe_unused]] const int cut = ::ftruncate(fd, size);
    ::close(fd);
    throw std::system_error(e, std::generic_category(), "cannot append to " + file.string());
  }
  ::close(fd);
}

void Append(AnalyticsRecord record) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.file.empty()) {
    Json line = {{"kind", KindName(record.kind)}, {"name", record.name}};
    if (!record.value.empty()) line["value"] = record.value;
    if (!record.parameters.empty()) {
      Json params = Json::object();
      for (const auto& p : record.parameters) {
        // Visiting the variant keeps numbers as JSON numbers and strings as strings. Of two
        // parameters with the same name the later one wins in the file, while the record in memory
        // keeps both.
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
      }
      line["parameters"] = params;
    }
    // A log that cannot be written keeps the record in memory; reporting never fails its caller.
    try {
      AppendLine(s.file, DumpJson(line) + '\n');
      s.failing = false;
    } catch (const std::exception& e) {
      if (!s.failing) base::LogWarning(std::string("analytics log not written: ") + e.what());
      s.failing = true;
    }
  }
  // Moved from only here, as the JSON line above is built from the same record.
  s.records.push_back(std::move(record));
}

}  // namespace

std::string AnalyticsSink::ProjectId() {
  std::lock_guard lock(S().mutex);
  return S().projectId;
}

void AnalyticsSink::SetProjectId(std::string projectId) {
  std::lock_guard lock(S().mutex);
  S().projectId = std::move(projectId);
}

std::string AnalyticsSink::CheckDependencies() { return "Available"; }

void AnalyticsSink::SetUserId(std::string_view userId) {
  Append({AnalyticsRecord::Kind::UserId, std::string(userId), "", {}});
}

void AnalyticsSink::SetCurrentScreen(std::string_view screenName, std::string_view screenClass) {
  Append({AnalyticsRecord::Kind::Screen, std::string(screenName), std::string(screenClass), {}});
}

void AnalyticsSink::SetUserProperty(std::string_view name, std::string_view value) {
  Append({AnalyticsRecord::Kind::UserProperty, std::string(name), std::string(value), {}});
}

void AnalyticsSink::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
  Append({AnalyticsRecord::Kind::Event, std::string(name), "", std::move(parameters)});
}

void AnalyticsSink::CrashLog(std::string_view message) {
  Append({AnalyticsRecord::Kind::CrashLog, std::string(message), "", {}});
}

void AnalyticsSink::CrashException(std::string_view message) {
  Append({AnalyticsRecord::Kind::CrashException, std::string(message), "", {}});
}

// Applies from the next record on; records already in memory are not written to the new file.
void AnalyticsSink::SetOutputFile(std::filesystem::path file) {
  std::lock_guard lock(S().mutex);
  S().file = std::move(file);
}

std::vector<AnalyticsRecord> AnalyticsSink::Records() {
  std::lock_guard lock(S().mutex);
  return S().records;
}

std::vector<AnalyticsRecord> AnalyticsSink::Events() {
  std::lock_guard lock(S().mutex);
  std::vector<AnalyticsRecord> out;
  for (const auto& r : S().records) {
    if (r.kind == AnalyticsRecord::Kind::Event) out.push_back(r);
  }
  return out;
}

// Keeps the project id and the output file, so later records are still appended after the lines
// already written.
void AnalyticsSink::Clear() {
  std::lock_guard lock(S().mutex);
  S().records.clear();
}

// Clears the records itself instead of calling Clear, which would lock the same mutex a second
// time.
void AnalyticsSink::Reset() {
  std::lock_guard lock(S().mutex);
  S().records.clear();
  S().projectId.clear();
  S().file.clear();
  S().failing = false;
}

}  // namespace engine::platform

// Static state this file owns, reset by the test environment after each test.
namespace {
// The variable exists for its initializer, which registers the reset during static initialization.
// S() builds its state on first use, so the lambda does not depend on initialization order.
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EnginePlatform, "AnalyticsSink", [] { ::engine::platform::AnalyticsSink::Reset(); });
}  // namespace
