// Test harness: runs kavro-devserver as a child process on a loopback port chosen at start,
// scripts it and reads what it recorded. Header-only so that any test target can use it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/http_client.h"

extern char** environ;

namespace kavro::testing {

// Fault replies that are no answer: a page in place of the message (a 200 and a 502 carrying
// HTML) and an error reply without a code (an empty 500, a 500 with no code in its body).
inline std::vector<nlohmann::json> NoAnswerReplies() {
  return {
      {{"kind", "http_error"}, {"status", 200}, {"body", "html"}},
      {{"kind", "http_error"}, {"status", 502}, {"body", "html"}},
      {{"kind", "http_error"}, {"status", 500}, {"body", "empty"}},
      {{"kind", "http_error"}, {"status", 500}, {"title", "Error"}},
  };
}

class DevServerProcess {
 public:
  struct Options {
    int idleTimeoutSeconds = 30;  // the server stops by itself when left running
    int masterVersion = 1;
    bool userFixture = true;
    bool masterFixture = true;
    std::string masterFixtureName = "master";  // tests/fixtures/<name>.textproto
    // Further master rows appended to it, each tests/fixtures/<name>.textproto.
    std::vector<std::string> masterExtraNames;
    std::string contentDir;  // served under /content/ (see the devserver)
  };

  DevServerProcess() : DevServerProcess(Options{}) {}
  explicit DevServerProcess(const Options& options) {
    std::filesystem::path bin = Dir("KAVRO_BINARY_DIR") / "tools/devserver/kavro-devserver";
    std::filesystem::path fixtures = Dir("KAVRO_SOURCE_DIR") / "tests/fixtures";
    if (!std::filesystem::exists(bin)) throw std::runtime_error("devserver not built: " + bin.string());
    std::vector<std::string> args = {bin.string(), "--quiet", "--idle-timeout", std::to_string(options.idleTimeoutSeconds),
                                     "--master-version", std::to_string(options.masterVersion)};
    if (options.userFixture) args.insert(args.end(), {"--user", (fixtures / "user.textproto").string()});
    if (options.masterFixture) args.insert(args.end(), {"--master", (fixtures / (options.masterFixtureName + ".textproto")).string()});
    for (const auto& extra : options.masterExtraNames)
      args.insert(args.end(), {"--master-extra", (fixtures / (extra + ".textproto")).string()});
    if (!options.contentDir.empty()) args.insert(args.end(), {"--content", options.contentDir});
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    _out = out[0];
    if (rc != 0) {
      close(_out);
      throw std::runtime_error("cannot start the devserver");
    }
    std::string line = ReadLine(10000);
    auto colon = line.rfind(':');
    if (line.find("listening on http://127.0.0.1:") == std::string::npos || colon == std::string::npos) {
      Kill();
      throw std::runtime_error("devserver did not start: " + line);
    }
    _port = std::stoi(line.substr(colon + 1));
  }

  ~DevServerProcess() {
    if (_pid <= 0) return;
    Control("POST", "stop", "{}");
    // The pipe reaches end of file when the server exits; bounded.
    std::string rest;
    if (!ReadToEnd(10000)) {
      Kill();
      return;
    }
    waitpid(_pid, nullptr, 0);
    close(_out);
  }

  DevServerProcess(const DevServerProcess&) = delete;
  DevServerProcess& operator=(const DevServerProcess&) = delete;

  int Port() const { return _port; }
  std::string Endpoint() const { return "127.0.0.1:" + std::to_string(_port); }
  std::string BaseUrl() const { return "http://" + Endpoint() + "/"; }

  // {"kind": "http_error" | "batch_error" | "answer_count" | "close" | "delay" |
  //  "struct_version" | "maintenance", "path": ..., "skip": n, ...}; see the devserver. A fault
  //  with "skip" lets that many matching requests through first.
  void Fault(const nlohmann::json& fault) { Control("POST", "fault", fault.dump()); }
  // The next batch item `name` answers this RpcResult in text form.
  void Answer(const std::string& name, const std::string& rpcResultText, bool raw = false) {
    Control("POST", "answer", nlohmann::json{{"name", name}, {"result", rpcResultText}, {"raw", raw}}.dump());
  }
  void FixTime(int64_t seconds, int32_t nanos = 0) {
    Control("POST", "time", nlohmann::json{{"seconds", seconds}, {"nanos", nanos}}.dump());
  }
  // Every later answer and session names this master version; its file is served.
  void MasterVersion(int32_t version) { Control("POST", "master_version", nlohmann::json{{"version", version}}.dump()); }
  // The player's state: {"config": {key: text | null} | null, "records": user.All text (each
  // section it sets replaces the player's), "now_stage_id": n,
  // "stages": [{"stage_id": n, "is_clear": b}]} (see the devserver).
  void User(const nlohmann::json& state) { Control("POST", "user", state.dump()); }
  void RestoreStatus(int32_t status) { Control("POST", "restore", nlohmann::json{{"status", status}}.dump()); }
  void Maintenance(const nlohmann::json& notices) {
    Control("POST", "maintenance", nlohmann::json{{"notices", notices}}.dump());
  }
  // Every recorded request: method, path, headers (by name), body_hex, text, batch.
  nlohmann::json Requests() { return nlohmann::json::parse(Control("GET", "requests", "")); }
  void ClearRecords() { Control("POST", "reset", "{}"); }

 private:
  static std::filesystem::path Dir(const char* var) {
    const char* v = std::getenv(var);
    if (v == nullptr) throw std::runtime_error(std::string(var) + " is not set");
    return v;
  }

  std::string Control(const std::string& method, const std::string& what, const std::string& body) {
    engine::platform::HttpRequest request;
    request.method = method;
    request.url = BaseUrl() + "_control/" + what;
    if (method == "POST") {
      request.body = body;
      request.headers = {{"Content-Type", "application/json"}};
    }
    auto response = engine::platform::HttpClient::SendBlocking(request);
    if (!response.Replied() || response.status != 200) {
      throw std::runtime_error("devserver control " + what + " failed: " + response.error + response.body);
    }
    return response.body;
  }

  bool WaitReadable(int timeoutMs) {
    pollfd p{_out, POLLIN, 0};
    return poll(&p, 1, timeoutMs) > 0;
  }

  std::string ReadLine(int timeoutMs) {
    std::string line;
    char c;
    while (WaitReadable(timeoutMs) && read(_out, &c, 1) == 1) {
      if (c == '\n') break;
      line.push_back(c);
    }
    return line;
  }

  bool ReadToEnd(int timeoutMs) {
    char buf[256];
    while (WaitReadable(timeoutMs)) {
      if (read(_out, buf, sizeof buf) <= 0) return true;
    }
    return false;
  }

  void Kill() {
    kill(_pid, SIGKILL);
    waitpid(_pid, nullptr, 0);
    close(_out);
    _pid = -1;
  }

  pid_t _pid = -1;
  int _out = -1;
  int _port = 0;
};

}  // namespace kavro::testing
