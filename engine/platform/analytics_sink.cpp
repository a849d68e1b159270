#include "engine/platform/analytics_sink.h"

#include <fstream>
#include <mutex>

#include "engine/platform/json.h"
#include "engine/platform/paths.h"
#include "base/reset_registry.h"

namespace engine::platform {
namespace {

struct SinkState {
  std::mutex mutex;
  std::string projectId;
  std::filesystem::path file;
  std::vector<AnalyticsRecord> records;
};

SinkState& S() {
  static SinkState state;
  return state;
}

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

void Append(AnalyticsRecord record) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.file.empty()) {
    Json line = {{"kind", KindName(record.kind)}, {"name", record.name}};
    if (!record.value.empty()) line["value"] = record.value;
    if (!record.parameters.empty()) {
      Json params = Json::object();
      for (const auto& p : record.parameters) {
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
      }
      line["parameters"] = params;
    }
    Paths::EnsureDirectory(s.file.parent_path());
    std::ofstream out(s.file, std::ios::app);
    out << DumpJson(line) << '\n';
  }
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

void AnalyticsSink::Clear() {
  std::lock_guard lock(S().mutex);
  S().records.clear();
}

void AnalyticsSink::Reset() {
  std::lock_guard lock(S().mutex);
  S().records.clear();
  S().projectId.clear();
  S().file.clear();
}

}  // namespace engine::platform

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EnginePlatform, "AnalyticsSink", [] { ::engine::platform::AnalyticsSink::Reset(); });
}  // namespace
