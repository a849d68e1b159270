#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kavro/types/master.pb.h"
#include "kavro/types/types.pb.h"
#include "kavro/types/rpc.pb.h"
#include "kavro/types/user.pb.h"
#include "local_server.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace kavro::devserver {

struct Options {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::chrono::milliseconds idleTimeout{std::chrono::seconds(60)};
  std::string userFixture;    // text form of kavro.api.types.user.All
  std::string masterFixture;  // text form of kavro.api.types.master.All
  std::vector<std::string> masterExtras;  // the same form, merged in after it (lists append)
  int32_t masterVersion = 1;
  // Served under /content/; its bundles.textproto (kavro.api.types.master.Bundles, "{SERVER}"
  // standing for this server's address) replaces the master bundle table.
  std::string contentDir;
  bool quiet = false;  // no line per request on stdout
  // Config entries written over the user fixture's.
  std::vector<std::pair<std::string, std::string>> config;
};

// One scripted fault, used up by the first request whose path matches.
struct Fault {
  enum class Kind { HttpError, BatchError, AnswerCount, Close, Delay, StructVersion, Maintenance, ItemError };
  Kind kind = Kind::HttpError;
  std::string path;  // empty: any request
  int status = 500;
  std::string body = "error";  // HttpError: "error", "empty" or "html"
  std::string title;
  std::string message;
  int32_t code = 0;
  int count = 0;  // AnswerCount: answers sent; Delay: milliseconds
  int index = 0;  // StructVersion, Maintenance: which answer of the batch
  int32_t value = 0;  // StructVersion
  std::string name;   // ItemError: the request name of the failing item ("" any)
  int skip = 0;       // matching requests let through before this fault is taken
};

// The stand-in server. Every public member is thread-safe.
// Adds `count` (may be negative) to the first stack of the item, creating one when needed.
api::types::user::Inventory* AddItem(api::types::user::All& u, int32_t itemId, int32_t count);

class DevServer {
 public:
  explicit DevServer(Options options);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Loads the fixtures and binds; returns the port, or throws std::runtime_error.
  int Bind();
  // Serves until stopped by a control request, the idle timeout or Stop().
  void Serve();
  void Stop();

  // Loads the fixtures without binding, for Exchange: "{SERVER}" in them stands for `baseUrl`.
  void LoadInPlace(std::string baseUrl);
  // One request answered on the calling thread, routed as the bound server routes it.
  local_devserver::Reply Exchange(const local_devserver::Request& request);

 private:
  // One recorded request: its place in arrival order and its JSON text.
  struct Record {
    uint64_t seq;
    std::string text;
  };
  struct Session {
    int64_t userId = 0;
    std::string sessionKey;
  };

  struct Route {
    std::string method;
    std::string pattern;
    std::function<void(const httplib::Request&, httplib::Response&)> handler;
  };
  void LoadFixtures();
  // The routes of both forms, in the order they are matched.
  std::vector<Route> Routes();
  void Listen();
  void Touch();
  // The scripted clock's "Date" header on a reply that has none.
  void Date(httplib::Response& res);
  // Records the request and applies its faults; true when a fault answered it.
  bool Intercept(const httplib::Request& req, httplib::Response& res);
  bool TakeFault(const std::string& path, Fault::Kind kind, Fault* out);
  bool TakeItemFault(const std::string& name, Fault* out);
  void RecordRequest(const httplib::Request& req);
  // Called with _mutex held: keeps `record`, dropping the oldest past the log's bounds.
  void KeepRecord(Record record);
  // The answer of the request this thread serves is known: a body answered 400 is dropped from
  // its record.
  void Answered(const httplib::Response& res);

  void OnCreateUser(const httplib::Request& req, httplib::Response& res);
  void OnCreateSession(const httplib::Request& req, httplib::Response& res);
  void OnRestore(const httplib::Request& req, httplib::Response& res);
  void OnBatch(const httplib::Request& req, httplib::Response& res);
  void OnMaster(const httplib::Request& req, httplib::Response& res);
  void OnMaintenance(const httplib::Request& req, httplib::Response& res);
  void OnControl(const httplib::Request& req, httplib::Response& res);
  // {"config": {key: text | null} | null, "records": text, "now_stage_id": n,
  // "stages": [{"stage_id", "is_clear"}]}: merges config entries (null removes one; a null map
  // drops the player's config), replaces each section the records text (user.All) sets, sets the
  // current stage, replaces the stage records; all or, when a part is refused, nothing. Called
  // with the state's lock held.
  void ApplyUserControl(const nlohmann::json& body);
  void OnContent(const httplib::Request& req, httplib::Response& res);
  // The pictures master rows name ("{SERVER}/images/..." in the fixture).
  void OnImage(const httplib::Request& req, httplib::Response& res);
  void LoadContent();

  // Answers one batch item; false when the name is not a call of the game service.
  bool Answer(const std::string& name, const std::string& data, api::types::RpcResult* out,
              api::types::Error* error);
  void StampResult(api::types::RpcResult* result);
  // The battle calls (ActionBattleStart, ActionBattleEnd, ActionBattleContinue) and the friend
  // profile read; false when `name` is none of them. Called with _mutex held; a refused call
  // fills `error` and sets `refused`.
  bool AnswerBattle(const std::string& name, const google::protobuf::Message& request, api::types::RpcResult* out,
                    api::types::Error* error, bool* refused);
  // The training room's calls (the admiral growth actions, the sale and the lock changes); false
  // when `name` is none of them. Called with _mutex held, like AnswerBattle.
  bool AnswerTraining(const std::string& name, const google::protobuf::Message& request, api::types::RpcResult* out,
                      api::types::Error* error, bool* refused);
  // The draws (ActionGacha, ActionInitGachaStart, ActionInitGachaEnd); false for any other call.
  bool AnswerGacha(const std::string& name, const google::protobuf::Message& request, api::types::RpcResult* out,
                   api::types::Error* error, bool* refused);
  // The shop purchase (ActionBuyShop); false for any other call. Called with _mutex held.
  bool AnswerShop(const std::string& name, const google::protobuf::Message& request, api::types::RpcResult* out,
                  api::types::Error* error, bool* refused);
  // The home sub-screens' calls (presents, missions, friends); false when `name` is none of them.
  // Called with _mutex held, like AnswerBattle.
  bool AnswerHome(const std::string& name, const google::protobuf::Message& request, api::types::RpcResult* out,
                  api::types::Error* error, bool* refused);
  // The debug calls (actionDebugChangeStage, ActionDebugSetTime): refused unless the account's debug status is
  // Debug. Called with _mutex held, like AnswerBattle.
  bool AnswerDebug(const std::string& name, const google::protobuf::Message& request, api::types::RpcResult* out,
                   api::types::Error* error, bool* refused);
  void ClaimMissions(const api::types::IdList& request, api::types::RpcResult* out);
  bool AnswerFriendAction(const std::string& name, const google::protobuf::Message& request, api::types::RpcResult* out);
  // The formation calls (SetUserDeck, ActionSetProfile, SetUserBattlearkAttr); false for others.
  // Called with _mutex held, like AnswerBattle.
  bool AnswerFormation(const std::string& name, const google::protobuf::Message& request, api::types::RpcResult* out);
  // The shipyard's calls (battleark growth, sale and lock changes; the docks' builds, fast builds
  // and receipts); false when `name` is none of them. Called with _mutex held.
  bool AnswerShipyard(const std::string& name, const google::protobuf::Message& request, api::types::RpcResult* out,
                      api::types::Error* error, bool* refused);
  // The lounge's tarot draw (ActionDrawTarot); false for any other call. Called with _mutex held.
  bool AnswerLounge(const std::string& name, api::types::RpcResult* out);
  std::string NewKey();

  Options _options;
  std::unique_ptr<httplib::Server> _server;
  std::vector<Route> _routes;
  std::vector<std::regex> _patterns;  // of _routes, for Exchange
  std::mutex _mutex;
  api::types::user::All _user;
  api::types::master::All _master;
  std::map<int64_t, std::string> _authKeys;  // user id -> auth key
  std::vector<Session> _sessions;
  int64_t _nextUserId = 1001;
  std::deque<Fault> _faults;
  std::map<std::string, std::deque<std::pair<std::string, bool>>> _scripted;  // name -> text, raw
  std::optional<std::string> _maintenance;  // JSON text served for the notices
  std::optional<std::pair<int64_t, int32_t>> _fixedTime;
  // Seconds the debug time call moved the clock by.
  int64_t _timeShift = 0;
  int32_t _restoreStatus = 1;
  std::string _baseUrl;  // "http://host:port"
  // The newest recorded requests, within the log's bounds.
  std::deque<Record> _records;
  size_t _recordBytes = 0;
  uint64_t _recordSeq = 0;

  std::mutex _idleMutex;
  std::condition_variable _idleCv;
  std::chrono::steady_clock::time_point _lastActivity;
  bool _stopping = false;
};

}  // namespace kavro::devserver
