// GCC 12 reports std::regex's own members as maybe uninitialized when it builds the route
// patterns at -O1; the library code is sound.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "dev_server.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/text_format.h>
#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "kavro/types/login.pb.h"
#include "kavro/types/types.pb.h"

namespace kavro::devserver {
namespace {

namespace pb = google::protobuf;
using json = nlohmann::json;
using api::types::ErrorCode;

// Serves a game client over loopback HTTP, or in process through Exchange, from one player state
// and one set of master tables held in memory. Both ways run the same route handlers. A game
// request first passes Intercept, which logs it and may spend a queued fault; a batch then hands
// its items one by one to Answer, which tries a scripted answer, the call handlers and last the
// plain sections of the player. Control requests skip Intercept and change the state the others
// read. One mutex guards that state, a second the stop flag and the idle time. Fixtures and
// content are loaded before any request is answered.
constexpr int32_t kStructVersion = 3072;
constexpr const char* kOctet = "application/octet-stream";
constexpr const char* kApiPrefix = "/kavro.api.Api/";
// A delay fault asking for 60000 ms sleeps 30 seconds.
constexpr int kMaxDelayMs = 30000;
// The request log keeps the newest requests within this many bytes; a body longer than the cut
// is kept up to it.
constexpr size_t kRecordBytes = 16 << 20;
// Counted in raw bytes: the hex text of a cut body is twice as long, 131072 characters.
constexpr size_t kRecordBodyCut = 64 << 10;

// Sections of the player state answered by the read calls.
const std::map<std::string, std::string>& UserSections() {
  // The values are field names of user.All and go to FindFieldByName, which minds upper and lower
  // case, so their mixed spelling has to match the message definition. A name without a field
  // would give Answer a null field.
  static const std::map<std::string, std::string> sections = {
      {"GetBackup", "backup"},
      {"GetUserAdmirals", "admirals"},
      {"GetUserBattlearks", "battlearks"},
      {"GetUserConfig", "Config"},
      {"GetUserDecks", "decks"},
      {"GetUserFriend", "friends"},
      {"GetUserInventory", "Inventory"},
      {"GetUserMission", "mission"},
      {"GetUserProfile", "profile"},
      {"GetUserShipbuildingProgress", "shipbuilding_progresses"},
      {"GetUserShop", "shop"},
      {"GetUserStage", "stage"},
      {"GetUserStageCount", "stage_count"},
      {"GetUserTarot", "Tarot"},
      {"GetUserUnlock", "unlock"},
      {"GetUserUser", "user"},
      {"GetUserVoice", "voice"},
  };
  return sections;
}

// Deterministic form: map entries in key order.
std::string Serialize(const pb::Message& m) {
  std::string out;
  {
    // The inner block ends the coded stream before `out` is returned: its destructor hands back
    // the unused part of the buffer, and until then the string can be longer than the message.
    pb::io::StringOutputStream stream(&out);
    pb::io::CodedOutputStream coded(&stream);
    coded.SetSerializationDeterministic(true);
    m.SerializeToCodedStream(&coded);
  }
  return out;
}

std::string TextOf(const pb::Message& m) {
  pb::TextFormat::Printer printer;
  // Single-line mode ends each field with a space, also the last one, which the loop below takes
  // off.
  printer.SetSingleLineMode(true);
  printer.SetUseUtf8StringEscaping(true);
  std::string out;
  printer.PrintToString(m, &out);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The loop variable is unsigned so that a byte such as 0xE3 indexes digits 14 and 3; a signed
  // char could give a negative index.
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  // An empty file gives an empty string; only a file that does not open throws.
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void ParseText(const std::string& path, pb::Message* m) {
  // An empty path means no fixture and leaves the message as it is. Otherwise the parse clears the
  // message first, so a second file cannot be added to it by another call.
  if (path.empty()) return;
  if (!pb::TextFormat::ParseFromString(ReadFile(path), m)) {
    throw std::runtime_error("cannot parse " + path + " as " + m->GetTypeName());
  }
}

// The input type of a call path "/<service>/<method>", or null.
const pb::Descriptor* RequestType(const std::string& service, const std::string& method) {
  // The pool knows the services compiled into the program by their full name without a leading
  // slash, as in "kavro.api.Api".
  const pb::ServiceDescriptor* s = pb::DescriptorPool::generated_pool()->FindServiceByName(service);
  if (s == nullptr) return nullptr;
  const pb::MethodDescriptor* m = s->FindMethodByName(method);
  return m == nullptr ? nullptr : m->input_type();
}

std::unique_ptr<pb::Message> NewMessage(const pb::Descriptor* d) {
  // The prototype belongs to the factory; New gives an instance the caller owns. It has the
  // generated class of the type, which is what lets callers cast it down with static_cast.
  return std::unique_ptr<pb::Message>(pb::MessageFactory::generated_factory()->GetPrototype(d)->New());
}

// Reports a failure at the HTTP level: the status is the error's and the body is a bare Error
// message. Errors inside a batch travel in its response with status 200 instead.
void SetError(httplib::Response& res, int status, ErrorCode code, const std::string& title,
              const std::string& message) {
  api::types::Error error;
  error.set_title(title);
  error.set_message(message);
  error.set_code(code);
  res.status = status;
  res.set_content(Serialize(error), kOctet);
}

std::string HttpDate(std::time_t t) {
  std::tm tm{};
  // The reentrant form, since handlers on several threads may format a date at once.
  gmtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
  return buf;
}

// The method of a batch item's request name: "/kavro.api.Api/GetUserProfile" (the client's
// form) or a bare "GetUserProfile".
std::string MethodOf(const std::string& requestName) {
  std::string prefix = kApiPrefix;
  // Searching backwards from position 0 can match only at the start, so this is a starts-with
  // test.
  return requestName.rfind(prefix, 0) == 0 ? requestName.substr(prefix.size()) : requestName;
}

Fault::Kind KindOf(const std::string& name) {
  static const std::map<std::string, Fault::Kind> kinds = {
      {"http_error", Fault::Kind::HttpError},         {"batch_error", Fault::Kind::BatchError},
      {"answer_count", Fault::Kind::AnswerCount},     {"close", Fault::Kind::Close},
      {"delay", Fault::Kind::Delay},                  {"struct_version", Fault::Kind::StructVersion},
      {"maintenance", Fault::Kind::Maintenance},     {"item_error", Fault::Kind::ItemError},
  };
  auto it = kinds.find(name);
  // Thrown to OnControl, which answers it as status 400.
  if (it == kinds.end()) throw std::runtime_error("unknown fault kind: " + name);
  return it->second;
}

// Answers the file `rel` below `folder` (empty: none is served), or "not found"; a path that
// climbs out of the folder or starts at the root is not found.
void ServeFile(httplib::Response& res, const std::string& folder, const std::string& rel, const char* type) {
  // A NUL would cut the path short, to the folder itself.
  const bool safe = !folder.empty() && rel.find("..") == std::string::npos && !rel.empty() && rel.front() != '/' &&
                    rel.find('\0') == std::string::npos;
  // `folder` must end with a slash, as it is joined to `rel` unchanged. The ".." test looks at the
  // text alone, so a plain name like "a..b.png" is not found either.
  std::ifstream in(safe ? folder + rel : std::string(), std::ios::binary);
  if (!safe || !in) {
    res.status = 404;
    res.set_content("not found", "text/plain");
    return;
  }
  std::ostringstream body;
  body << in.rdbuf();
  res.set_content(body.str(), type);
}

// A request whose length is not one decimal number: a Content-Length that is not one (the server
// would read it as 0), two that differ, or a body without a length or chunks (an empty length
// reads as none), whose end would only come with the read timeout.
bool HasBadLength(const httplib::Request& req) {
  auto [first, last] = req.headers.equal_range("Content-Length");
  // Without the header a GET passes, while a POST has to be chunked.
  if (first == last) return req.method == "POST" && req.get_header_value("Transfer-Encoding") != "chunked";
  for (auto it = first; it != last; ++it) {
    const std::string& v = it->second;
    // The digit test also refuses "+5", "-1" and "5 ".
    if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return true;
    // Lengths are compared as text: "12" sent twice passes, "12" with "012" does not.
    if (v != first->second) return true;
  }
  return false;
}

// The whole number `value` of a control body as a T. A fraction, a number written with an
// exponent or past 64 bits (which the parser reads as a fraction) and a number T cannot hold are
// refused.
template <class T>
T IntegerOf(const json& value, const std::string& what) {
  // The parser stores numbers from zero up as unsigned and negative ones as signed. The unsigned
  // case is tested first because is_number_integer is true for both, and reading a value above the
  // signed range as int64_t would change it.
  if (value.is_number_unsigned()) {
    const auto v = value.get<uint64_t>();
    // in_range compares the true values whatever the signs of the types: 3000000000 fits int64_t
    // but is refused for int32_t. A value that fails falls through to the throw, as do strings,
    // booleans and null.
    if (std::in_range<T>(v)) return static_cast<T>(v);
  } else if (value.is_number_integer()) {
    const auto v = value.get<int64_t>();
    if (std::in_range<T>(v)) return static_cast<T>(v);
  }
  throw std::runtime_error(what + " is not a whole number in range: " + value.dump());
}

// The whole number under `key`, or `fallback` when there is none.
template <class T>
T IntegerAt(const json& body, const char* key, T fallback) {
  // Only a missing key takes the fallback; a key holding null goes to IntegerOf and is refused.
  // Where the caller names no type, the type of the fallback sets the range.
  auto it = body.find(key);
  return it == body.end() ? fallback : IntegerOf<T>(*it, key);
}

// Status 400 also has a meaning for the request log: Answered takes the body out of the record of
// a request answered so.
void BadRequest(httplib::Response& res, const std::string& why) {
  res.status = 400;
  res.set_content(why, "text/plain");
}

}  // namespace

// Reads no file and opens no port; that waits for Bind or LoadInPlace, one of which has to come
// before requests are served.
DevServer::DevServer(Options options)
    : _options(std::move(options)), _server(std::make_unique<httplib::Server>()) {}

// Stop signals and does not wait, so a thread inside Serve must have returned before the object
// goes.
DevServer::~DevServer() { Stop(); }

void DevServer::LoadFixtures() {
  ParseText(_options.userFixture, &_user);
  ParseText(_options.masterFixture, &_master);
  for (const std::string& extra : _options.masterExtras) {
    // Each extra is parsed into its own message, because parsing clears its target. The merge then
    // appends the rows of repeated fields and overwrites single values that the extra sets.
    api::types::master::All more;
    ParseText(extra, &more);
    _master.MergeFrom(more);
  }
  // Runs after the fixture is read, so an option replaces a fixture entry of the same key.
  for (const auto& [key, value] : _options.config) (*_user.mutable_config()->mutable_items())[key] = value;
}

int DevServer::Bind() {
  if (_options.host != "127.0.0.1" && _options.host != "::1" && _options.host != "localhost") {
    throw std::runtime_error("the devserver binds a loopback address only");
  }
  LoadFixtures();
  Listen();
  // Port 0 lets the system choose a free port, which is returned to the caller. Both branches give
  // -1 on failure.
  int port = _options.port == 0 ? _server->bind_to_any_port(_options.host)
                                : (_server->bind_to_port(_options.host, _options.port) ? _options.port : -1);
  if (port <= 0) throw std::runtime_error("cannot bind " + _options.host);
  // The address can be built only now, since a port chosen by the system is known after the bind.
  // LoadContent below writes it into the content links.
  _baseUrl = "http://" + _options.host + ":" + std::to_string(port);
  LoadContent();
  return port;
}

// The counterpart of Bind for use without a socket: the caller supplies the address that content
// links will carry, and requests then come in through Exchange.
void DevServer::LoadInPlace(std::string baseUrl) {
  LoadFixtures();
  _baseUrl = std::move(baseUrl);
  LoadContent();
  _routes = Routes();
  // Patterns are compiled once here and paired with the routes by index, so both lists must keep
  // the same order and length. This loop appends, so a second call would break the pairing.
  for (const Route& route : _routes) _patterns.emplace_back(route.pattern);
}

local_devserver::Reply DevServer::Exchange(const local_devserver::Request& request) {
  httplib::Request req;
  req.method = request.method;
  // Routes match the path alone, so "/a/b?x=1" becomes "/a/b"; without a question mark the whole
  // path is kept.
  req.path = request.path.substr(0, request.path.find('?'));
  for (const auto& [name, value] : request.headers) req.headers.emplace(name, value);
  req.body = request.body;
  httplib::Response res;
  Touch();
  size_t route = 0;
  // The first route whose method and whole path match wins. The match also fills req.matches, from
  // which handlers read their captured parts; these point into req.path, so the path must stay
  // unchanged until the handler is done.
  while (route < _routes.size() &&
         !(_routes[route].method == req.method && std::regex_match(req.path, req.matches, _patterns[route]))) {
    ++route;
  }
  if (route == _routes.size()) {
    res.status = 404;
  } else {
    _routes[route].handler(req, res);
    Date(res);
  }
  // Stands in for the post-routing step of the HTTP server and has to run on the thread that ran
  // the handler, where the pending record is kept.
  Answered(res);
  local_devserver::Reply reply;
  // A response starts with status -1, and handlers that only set content leave it there, which
  // means success.
  reply.status = res.status == -1 ? 200 : res.status;
  for (const auto& [name, value] : res.headers) reply.headers.emplace_back(name, value);
  reply.body = std::move(res.body);
  return reply;
}

void DevServer::Serve() {
  // Starts the idle count now, so that time spent loading does not count as idle.
  Touch();
  std::thread watcher([this] {
    std::unique_lock lock(_idleMutex);
    while (!_stopping) {
      // Worked out again on each pass, because Touch moves the last activity without waking this
      // thread. With a timeout of 60 seconds and a request at second 50, the thread wakes at 60,
      // finds the new deadline 110 and waits on.
      auto deadline = _lastActivity + _options.idleTimeout;
      if (std::chrono::steady_clock::now() >= deadline) {
        if (!_options.quiet) std::printf("devserver: idle, stopping\n");
        break;
      }
      _idleCv.wait_until(lock, deadline);
    }
    _stopping = true;
    // Released before the server is stopped, so that a request still running can get through
    // Touch.
    lock.unlock();
    _server->stop();
  });
  _server->listen_after_bind();
  // If the listener ends by itself, the watcher still waits for its deadline; this wakes it so
  // that the join below returns at once.
  Stop();
  watcher.join();
  std::fflush(stdout);
}

// Only raises the flag and wakes the watcher, which does the actual stopping. As it waits for
// nothing to finish, a request handler can call it, as the "stop" control does.
void DevServer::Stop() {
  {
    // The flag changes under the lock so that the watcher cannot test it, miss the change and then
    // go to sleep past the notification.
    std::lock_guard lock(_idleMutex);
    _stopping = true;
  }
  _idleCv.notify_all();
}

// Called for each request, and needs no notification: the watcher reads the new time when its old
// deadline comes.
void DevServer::Touch() {
  std::lock_guard lock(_idleMutex);
  _lastActivity = std::chrono::steady_clock::now();
}

std::string DevServer::NewKey() {
  // 128 random bits from the system's source, as hex.
  std::random_device rd;
  std::string key;
  for (int i = 0; i < 4; ++i) {
    // Eight hex digits and the closing NUL. The zero padding keeps each part at eight digits, so a
    // key has 32 characters whatever the numbers are.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(rd()));
    key += buf;
  }
  return key;
}

// Builds the one table behind both Listen and LoadInPlace, so a route added here works over HTTP
// and in process.
std::vector<DevServer::Route> DevServer::Routes() {
  using Handler = void (DevServer::*)(const httplib::Request&, httplib::Response&);
  struct Row {
    const char* method;
    const char* pattern;
    Handler handler;
  };
  // Handlers read captures by number, so groups must keep their places: the master version is
  // group 2, the other captures used are group 1. `[^/]+` stays within one path segment, while
  // `.+` lets content and images lie in subfolders. Control has a GET row for reading the request
  // log.
  const Row rows[] = {
      {"POST", "/kavro.api.LoginApi/CreateUser", &DevServer::OnCreateUser},
      {"POST", "/kavro.api.LoginApi/CreateSession", &DevServer::OnCreateSession},
      {"POST", "/kavro.api.LoginApi/ActionRestore", &DevServer::OnRestore},
      {"POST", "/kavro.api.Api/Batch", &DevServer::OnBatch},
      {"GET", R"(/master/([^/]+)/(-?\d+)/data)", &DevServer::OnMaster},
      {"GET", R"(/maintenance/([^/]+)\.json)", &DevServer::OnMaintenance},
      {"GET", R"(/content/(.+))", &DevServer::OnContent},
      {"GET", R"(/images/(.+))", &DevServer::OnImage},
      {"GET", R"(/_control/(\w+))", &DevServer::OnControl},
      {"POST", R"(/_control/(\w+))", &DevServer::OnControl},
  };
  std::vector<Route> routes;
  // `h` is copied into the lambda because `rows` ends with this function. The lambda also keeps
  // `this`, so the server object must stay at its address while routes are in use.
  for (const Row& row : rows) {
    routes.push_back({row.method, row.pattern,
                      [this, h = row.handler](const httplib::Request& q, httplib::Response& r) { (this->*h)(q, r); }});
  }
  return routes;
}

void DevServer::Listen() {
  auto& s = *_server;
  // One request per connection: nothing lingers when the server stops.
  s.set_keep_alive_max_count(1);
  // The largest body accepted is 64 MiB.
  s.set_payload_max_length(64 << 20);
  _routes = Routes();
  for (const Route& route : _routes) {
    if (route.method == "POST") {
      s.Post(route.pattern, route.handler);
    } else {
      s.Get(route.pattern, route.handler);
    }
  }
  // Runs ahead of the routes, so a request with a bad length reaches no handler and leaves no
  // record in the log.
  s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    Touch();
    if (HasBadLength(req)) {
      BadRequest(res, "bad Content-Length");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Runs after the handler and before the reply is written, so the Date header can still be added.
  s.set_post_routing_handler([this](const httplib::Request&, httplib::Response& res) {
    Date(res);
    Answered(res);
  });
}

void DevServer::Date(httplib::Response& res) {
  // The scripted time, once set, is the time of every reply.
  std::time_t now = std::time(nullptr);
  {
    // The shift counts on top of either clock: a scripted time of 1000 with a shift of 60 gives
    // 1060.
    std::lock_guard lock(_mutex);
    if (_fixedTime) now = static_cast<std::time_t>(_fixedTime->first);
    now += static_cast<std::time_t>(_timeShift);
  }
  if (!res.has_header("Date")) res.set_header("Date", HttpDate(now));
}

// Called first by the handlers of game requests. True means that the reply is already made and the
// handler must return without touching it. The request is recorded before faults are looked at, so
// a failed one shows in the log too; a delay can come together with one of the two other faults.
bool DevServer::Intercept(const httplib::Request& req, httplib::Response& res) {
  if (!_options.quiet) {
    std::printf("devserver: %s %s\n", req.method.c_str(), req.path.c_str());
    std::fflush(stdout);
  }
  RecordRequest(req);
  Fault fault;
  // Each queued delay holds one request.
  if (TakeFault(req.path, Fault::Kind::Delay, &fault)) {
    // Sleeps without holding the mutex, so other requests go on meanwhile. A negative delay counts
    // as 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp(fault.count, 0, kMaxDelayMs)));
  }
  if (TakeFault(req.path, Fault::Kind::Close, &fault)) {
    // Headers go out, then the connection drops before the promised body.
    res.set_content_provider(1024, kOctet, [](size_t, size_t, httplib::DataSink&) { return false; });
    return true;
  }
  if (TakeFault(req.path, Fault::Kind::HttpError, &fault)) {
    // The body is picked by name: "html" is a proxy-style error page, "empty" has no bytes, and
    // anything else, such as the default "error", is an encoded Error.
    res.status = fault.status;
    if (fault.body == "html") {
      res.set_content("<html><head><title>502 Bad Gateway</title></head><body>Bad Gateway</body></html>",
                      "text/html");
    } else if (fault.body == "empty") {
      res.set_content("", kOctet);
    } else {
      SetError(res, fault.status, static_cast<ErrorCode>(fault.code), fault.title, fault.message);
    }
    return true;
  }
  return false;
}

// Matches by the method name of a batch item instead of the request path; a fault without a name
// fits any item. The oldest match is removed as it is taken, so it strikes once.
bool DevServer::TakeItemFault(const std::string& name, Fault* out) {
  std::lock_guard lock(_mutex);
  for (auto it = _faults.begin(); it != _faults.end(); ++it) {
    if (it->kind == Fault::Kind::ItemError && (it->name.empty() || it->name == name)) {
      *out = *it;
      _faults.erase(it);
      return true;
    }
  }
  return false;
}

// Takes the oldest queued fault of the kind for the path, where an empty path fits any. It locks
// the mutex itself, so callers must not hold it.
bool DevServer::TakeFault(const std::string& path, Fault::Kind kind, Fault* out) {
  std::lock_guard lock(_mutex);
  for (auto it = _faults.begin(); it != _faults.end(); ++it) {
    if (it->kind == kind && (it->path.empty() || it->path == path)) {
      // With a skip of 2, two matching requests pass and the third is hit. The search goes on
      // after counting down, so one request can lower the skip of several faults and still take a
      // later one.
      if (it->skip > 0) {
        --it->skip;
        continue;
      }
      *out = *it;
      _faults.erase(it);
      return true;
    }
  }
  return false;
}

namespace {

// The record the request this thread serves made, until its answer is known.
thread_local struct {
  // Zero means that no record waits for its answer. Each thread has its own copy, so requests
  // served side by side do not mix.
  uint64_t seq = 0;
  std::string withoutBody;
} t_pending;

}  // namespace

void DevServer::RecordRequest(const httplib::Request& req) {
  json r;
  r["method"] = req.method;
  r["path"] = req.path;
  json headers = json::array();
  for (const auto& [name, value] : req.headers) {
    // The HTTP library adds these entries itself to describe the connection; the client did not
    // send them.
    if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
    headers.push_back(json::array({name, value}));
  }
  r["headers"] = headers;
  // Dumped before any body field is added, so that Answered can put this text in place of the full
  // record. Bytes that are not UTF-8 are replaced, where the default handling would throw.
  std::string withoutBody = r.dump(-1, ' ', false, json::error_handler_t::replace);
  const bool cut = req.body.size() > kRecordBodyCut;
  r["body_hex"] = Hex(cut ? req.body.substr(0, kRecordBodyCut) : req.body);
  // Present only for a cut body, and gives its full size in bytes.
  if (cut) r["body_size"] = req.body.size();
  // The body as this server's own codec reads it, its texts cut as the body is.
  auto cutText = [](std::string text) {
    // The cut may fall inside a multi-byte character; the replacing dump below copes with the
    // broken end.
    if (text.size() > kRecordBodyCut) text.resize(kRecordBodyCut);
    return text;
  };
  auto slash = req.path.rfind('/');
  // The slash must lie beyond position 0, otherwise there is no service part and the length `slash
  // - 1` would wrap around.
  if (req.method == "POST" && slash != std::string::npos && slash > 0) {
    // For "/kavro.api.Api/Batch" the last slash is at 14, giving "kavro.api.Api" and "Batch".
    const pb::Descriptor* type = RequestType(req.path.substr(1, slash - 1), req.path.substr(slash + 1));
    if (type != nullptr) {
      auto m = NewMessage(type);
      // Decodes the whole body, not the part kept in hex.
      if (m->ParseFromString(req.body)) {
        r["text"] = cutText(TextOf(*m));
        if (type == api::types::BatchRequest::descriptor()) {
          json items = json::array();
          for (const auto& item : static_cast<const api::types::BatchRequest&>(*m).requests()) {
            // An item of unknown type or with unreadable data still gets its entry, with the name
            // alone, so entries keep the positions of the batch.
            json one;
            one["name"] = item.request_name();
            const pb::Descriptor* itemType = RequestType("kavro.api.Api", MethodOf(item.request_name()));
            if (itemType != nullptr) {
              auto im = NewMessage(itemType);
              if (im->ParseFromString(item.data())) one["text"] = cutText(TextOf(*im));
            }
            items.push_back(one);
          }
          r["batch"] = items;
        }
      } else {
        r["parse_error"] = true;
      }
    }
  }
  // Decoding and dumping are done by now, so the lock is held just for the numbering and the
  // append.
  std::lock_guard lock(_mutex);
  t_pending.seq = ++_recordSeq;
  t_pending.withoutBody = std::move(withoutBody);
  KeepRecord({t_pending.seq, r.dump(-1, ' ', false, json::error_handler_t::replace)});
}

// The caller holds the mutex. `_recordBytes` has to stay the sum of the text sizes of the kept
// records, so whatever changes a record must adjust it.
void DevServer::KeepRecord(Record record) {
  _recordBytes += record.text.size();
  _records.push_back(std::move(record));
  // The newest record stays even if it exceeds the limit alone, which a batch can do because the
  // text of each item is cut separately.
  while (_records.size() > 1 && _recordBytes > kRecordBytes) {
    _recordBytes -= _records.front().text.size();
    _records.pop_front();
  }
}

void DevServer::Answered(const httplib::Response& res) {
  // Taking the number clears it, so a later request on this thread that makes no record, such as a
  // control request, cannot alter this one.
  const uint64_t seq = std::exchange(t_pending.seq, 0);
  std::string withoutBody = std::move(t_pending.withoutBody);
  t_pending.withoutBody.clear();
  // A body refused as bad is not kept.
  if (seq == 0 || res.status != 400) return;
  std::lock_guard lock(_mutex);
  // Searches from the newest end, where the record most likely is. It may be gone by now, pushed
  // out by newer ones or removed by a reset, and then nothing happens.
  for (auto it = _records.rbegin(); it != _records.rend(); ++it) {
    if (it->seq != seq) continue;
    // The full text holds everything the short one does and the body besides, so the difference
    // cannot wrap: 5000 bytes replaced by 300 lower the total by 4700.
    _recordBytes -= it->text.size() - withoutBody.size();
    it->text = std::move(withoutBody);
    break;
  }
}

// Fills in the time and versions that an answer lacks and leaves those already set, so a scripted
// answer can carry its own. It locks the mutex itself; Answer therefore releases its lock before
// calling it.
void DevServer::StampResult(api::types::RpcResult* result) {
  if (!result->has_time()) {
    std::lock_guard lock(_mutex);
    if (_fixedTime) {
      result->mutable_time()->set_seconds(_fixedTime->first + _timeShift);
      result->mutable_time()->set_nanos(_fixedTime->second);
    } else {
      auto now = std::chrono::system_clock::now().time_since_epoch();
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
      // Splits milliseconds into two fields: 1700000000123 gives 1700000000 seconds and 123000000
      // nanos. The shift is in whole seconds and leaves the nanos alone.
      result->mutable_time()->set_seconds(ms / 1000 + _timeShift);
      result->mutable_time()->set_nanos(static_cast<int32_t>(ms % 1000) * 1000000);
    }
  }
  // Zero counts as unset here, so an answer that has to carry version 0 must be scripted as raw.
  if (result->struct_version() == 0) result->set_struct_version(kStructVersion);
  if (result->master_version() == 0) {
    std::lock_guard lock(_mutex);
    result->set_master_version(_options.masterVersion);
  }
}

void DevServer::OnCreateUser(const httplib::Request& req, httplib::Response& res) {
  if (Intercept(req, res)) return;
  api::types::login::UserParam param;
  if (!param.ParseFromString(req.body)) {
    SetError(res, 400, api::types::ERROR_CODE_INVALID_ARGUMENT, "Error", "bad UserParam");
    return;
  }
  api::types::Auth auth;
  auth.set_auth_key(NewKey());
  {
    std::lock_guard lock(_mutex);
    // Registers an id and key for later logins. The player state is not touched: there is one,
    // whichever user logs in.
    auth.set_user_id(_nextUserId++);
    _authKeys[auth.user_id()] = auth.auth_key();
  }
  res.set_content(Serialize(auth), kOctet);
}

void DevServer::OnCreateSession(const httplib::Request& req, httplib::Response& res) {
  if (Intercept(req, res)) return;
  api::types::Auth auth;
  if (!auth.ParseFromString(req.body)) {
    SetError(res, 400, api::types::ERROR_CODE_INVALID_ARGUMENT, "Error", "bad Auth");
    return;
  }
  // Compared as text, so a missing header, which reads as empty, is refused too. The test precedes
  // the key check, so an outdated client learns of its version whatever its key.
  if (req.get_header_value("version") != std::to_string(kStructVersion)) {
    SetError(res, 400, api::types::ERROR_CODE_OUT_OF_DATE, "Error", "unsupported client version");
    return;
  }
  {
    // Held for the lookup only, as StampResult further down takes the same mutex.
    std::lock_guard lock(_mutex);
    auto it = _authKeys.find(auth.user_id());
    if (it == _authKeys.end() || it->second != auth.auth_key()) {
      SetError(res, 401, api::types::ERROR_CODE_UNAUTHENTICATED, "Error", "unknown user or auth key");
      return;
    }
  }
  api::types::Session session;
  session.set_user_id(auth.user_id());
  session.set_session_key(NewKey());
  {
    std::lock_guard lock(_mutex);
    session.set_master_version(_options.masterVersion);
  }
  session.set_struct_version(kStructVersion);
  // A throwaway result, stamped just to get the server time by the same rules as game answers.
  api::types::RpcResult stamp;
  StampResult(&stamp);
  *session.mutable_time() = stamp.time();
  {
    std::lock_guard lock(_mutex);
    // A new session of a user replaces the old one.
    std::erase_if(_sessions, [&](const Session& s) { return s.userId == auth.user_id(); });
    _sessions.push_back({auth.user_id(), session.session_key()});
  }
  res.set_content(Serialize(session), kOctet);
}

void DevServer::OnRestore(const httplib::Request& req, httplib::Response& res) {
  if (Intercept(req, res)) return;
  api::types::login::RestoreRequest request;
  if (!request.ParseFromString(req.body)) {
    SetError(res, 400, api::types::ERROR_CODE_INVALID_ARGUMENT, "Error", "bad RestoreRequest");
    return;
  }
  api::types::login::RestoreResponse response;
  std::lock_guard lock(_mutex);
  response.set_status(static_cast<api::types::login::RestoreStatus>(_restoreStatus));
  // The outcome is what the "restore" control has set; the request only has to parse. On success
  // the new id and key are registered, so CreateSession accepts them next.
  if (_restoreStatus == api::types::login::RESTORE_STATUS_SUCCESS) {
    response.set_user_id(_nextUserId++);
    response.set_auth_key(NewKey());
    _authKeys[response.user_id()] = response.auth_key();
  }
  res.set_content(Serialize(response), kOctet);
}

void DevServer::OnBatch(const httplib::Request& req, httplib::Response& res) {
  if (Intercept(req, res)) return;
  // Missing headers fail the HTTP request with 401, while a pair that matches no session is
  // answered below with status 200 and an error in the response.
  if (!req.has_header("user_id") || !req.has_header("session_key")) {
    SetError(res, 401, api::types::ERROR_CODE_UNAUTHENTICATED, "Error", "no session");
    return;
  }
  api::types::BatchResponse response;
  Fault fault;
  bool known;
  {
    std::lock_guard lock(_mutex);
    std::string userId = req.get_header_value("user_id");
    std::string key = req.get_header_value("session_key");
    known = std::any_of(_sessions.begin(), _sessions.end(), [&](const Session& s) {
      // The id is turned into text for the comparison, so a header that is not a number simply
      // matches nothing.
      return std::to_string(s.userId) == userId && s.sessionKey == key;
    });
  }
  if (!known) {
    response.mutable_error()->set_title("Error");
    response.mutable_error()->set_message("session key does not match");
    response.mutable_error()->set_code(api::types::ERROR_CODE_UNMATCH_SESSION_KEY);
    res.set_content(Serialize(response), kOctet);
    return;
  }
  // Tested before any item runs, so a batch failed this way changes no player state.
  if (TakeFault(req.path, Fault::Kind::BatchError, &fault)) {
    response.mutable_error()->set_title(fault.title);
    response.mutable_error()->set_message(fault.message);
    response.mutable_error()->set_code(static_cast<ErrorCode>(fault.code));
    res.set_content(Serialize(response), kOctet);
    return;
  }
  api::types::BatchRequest request;
  if (!request.ParseFromString(req.body)) {
    SetError(res, 400, api::types::ERROR_CODE_INVALID_ARGUMENT, "Error", "bad BatchRequest");
    return;
  }
  for (const auto& item : request.requests()) {
    api::types::RpcResult result;
    api::types::Error error;
    // Added before the outcome is known, so answer n belongs to request n, failed items included.
    auto* out = response.add_responses();
    // An item hit by a fault never gets to Answer: it changes nothing, and a scripted answer for
    // its name stays queued.
    if (TakeItemFault(MethodOf(item.request_name()), &fault)) {
      out->set_batch_execute_success(false);
      if (fault.body != "empty") {
        error.set_title(fault.title);
        error.set_message(fault.message);
        error.set_code(static_cast<ErrorCode>(fault.code));
        out->set_data(Serialize(error));
      }
      continue;
    }
    if (Answer(MethodOf(item.request_name()), item.data(), &result, &error)) {
      out->set_batch_execute_success(true);
      out->set_data(Serialize(result));
    } else {
      out->set_batch_execute_success(false);
      out->set_data(Serialize(error));
    }
  }
  // Answer-level faults rewrite the encoded answers.
  auto rewrite = [&](int index, const std::function<void(api::types::RpcResult&)>& f) {
    // A fault whose index has no answer is spent without effect.
    if (index < 0 || index >= response.responses_size()) return;
    api::types::RpcResult r;
    r.ParseFromString(response.responses(index).data());
    f(r);
    response.mutable_responses(index)->set_data(Serialize(r));
  };
  // A loop, so several queued faults can mark different answers of the same batch.
  while (TakeFault(req.path, Fault::Kind::StructVersion, &fault)) {
    int32_t v = fault.value;
    rewrite(fault.index, [v](api::types::RpcResult& r) { r.set_struct_version(v); });
  }
  while (TakeFault(req.path, Fault::Kind::Maintenance, &fault)) {
    rewrite(fault.index, [](api::types::RpcResult& r) { r.set_is_maintenance(true); });
  }
  if (TakeFault(req.path, Fault::Kind::AnswerCount, &fault)) {
    // Comes after the rewrites, whose indexes refer to the answers as the items gave them. With
    // three answers, a count of 1 keeps the first, a count of 5 adds two that hold only stamps,
    // and a negative count keeps none.
    int want = std::max(0, fault.count);
    while (response.responses_size() > want) response.mutable_responses()->RemoveLast();
    while (response.responses_size() < want) {
      api::types::RpcResult extra;
      StampResult(&extra);
      auto* out = response.add_responses();
      out->set_batch_execute_success(true);
      out->set_data(Serialize(extra));
    }
  }
  res.set_content(Serialize(response), kOctet);
}

bool DevServer::Answer(const std::string& name, const std::string& data, api::types::RpcResult* out,
                       api::types::Error* error) {
  const pb::Descriptor* type = RequestType("kavro.api.Api", name);
  // Batch belongs to the same service, so it is turned away by name to keep a batch from holding
  // another.
  if (type == nullptr || name == "Batch") {
    error->set_title("Error");
    error->set_message("unknown request: " + name);
    error->set_code(api::types::ERROR_CODE_UNIMPLEMENTED);
    return false;
  }
  // Held while the handlers below run, as they read and change the player without locking. The
  // early returns release it through the destructor.
  std::unique_lock lock(_mutex);
  // A scripted answer goes first.
  auto scripted = _scripted.find(name);
  if (scripted != _scripted.end() && !scripted->second.empty()) {
    // Copied out, because the pop destroys the queue's own entry. The script is used up even if
    // its text then fails to parse.
    auto [text, raw] = scripted->second.front();
    scripted->second.pop_front();
    lock.unlock();
    if (!pb::TextFormat::ParseFromString(text, out)) {
      error->set_title("Error");
      error->set_message("scripted answer does not parse");
      error->set_code(api::types::ERROR_CODE_INTERNAL);
      return false;
    }
    if (!raw) StampResult(out);
    return true;
  }
  auto request = NewMessage(type);
  if (!request->ParseFromString(data)) {
    error->set_title("Error");
    error->set_message("bad request data for " + name);
    error->set_code(api::types::ERROR_CODE_INVALID_ARGUMENT);
    return false;
  }
  bool refused = false;
  // Each handler returns true for a call it knows, which ends the chain, so a call is carried out
  // by one handler. A refusal is a call that was recognised and declined: it sends `error`, and
  // whatever `out` holds is dropped.
  if (AnswerBattle(name, *request, out, error, &refused) || AnswerTraining(name, *request, out, error, &refused) ||
      AnswerShop(name, *request, out, error, &refused) || AnswerGacha(name, *request, out, error, &refused) ||
      AnswerHome(name, *request, out, error, &refused) || AnswerDebug(name, *request, out, error, &refused) ||
      AnswerShipyard(name, *request, out, error, &refused)) {
    if (refused) return false;
  } else if (AnswerFormation(name, *request, out) || AnswerLounge(name, out)) {
  } else if (auto it = UserSections().find(name); it != UserSections().end()) {
    // Copies the section through reflection, so one branch serves all entries of the table.
    const pb::FieldDescriptor* field = api::types::user::All::descriptor()->FindFieldByName(it->second);
    const pb::Reflection* refl = _user.GetReflection();
    // A player without a config map answers none (the other sections always answer).
    if (name != "GetUserConfig" || _user.has_config()) {
      out->mutable_user()->GetReflection()->MutableMessage(out->mutable_user(), field)
          ->CopyFrom(refl->GetMessage(_user, field));
    }
  } else if (name == "GetUserLoginBonus") {
    *out->mutable_user()->mutable_user_api_response()->mutable_login_bonus() =
        _user.user_api_response().login_bonus();
  } else if (name == "GetUserSupport") {
    *out->mutable_user()->mutable_user_api_response()->mutable_supports() =
        _user.user_api_response().supports();
  } else if (name == "GetMasterBundle") {
    *out->mutable_master()->mutable_bundle() = _master.bundle();
  } else if (name == "UpdateUserConfig") {
    // The written entries come back as a delta of the config map.
    const auto& written = static_cast<const api::types::user::Config&>(*request);
    auto* stored = _user.mutable_config()->mutable_items();
    // Deletions go first, so a key that is both deleted and written ends up stored.
    for (const auto& key : written.deleted().items()) stored->erase(key);
    for (const auto& [key, value] : written.items()) (*stored)[key] = value;
    auto* delta = out->mutable_user()->mutable_config();
    *delta->mutable_items() = written.items();
    *delta->mutable_deleted() = written.deleted();
  } else if (name == "ActionUnlockVoice") {
    const auto& heard = static_cast<const api::types::user::Voice&>(*request);
    api::types::user::Voice* record = nullptr;
    for (auto& v : *_user.mutable_voice()->mutable_items()) {
      if (v.admiral_id() == heard.admiral_id()) record = &v;
    }
    // The first voice heard of an admiral creates its record; later ones are appended to it.
    if (record == nullptr) {
      record = _user.mutable_voice()->add_items();
      record->set_admiral_id(heard.admiral_id());
    }
    for (const auto& n : heard.normal()) *record->add_normal() = n;
    for (const auto& n : heard.special()) *record->add_special() = n;
    auto* delta = out->mutable_user()->mutable_voice();
    *delta->add_items() = *record;
    // Marks the list of deleted ids as present though it is empty.
    delta->mutable_deleted();
  }
  // Other calls of the game service answer the versions and the time only.
  lock.unlock();
  // The lock is released just above because StampResult takes the same mutex.
  StampResult(out);
  return true;
}

void DevServer::OnMaster(const httplib::Request& req, httplib::Response& res) {
  if (Intercept(req, res)) return;
  const std::string text = req.matches[2].str();
  int64_t version = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), version);
  // The route lets through only digits with an optional minus, so what fails here is a number past
  // 64 bits, such as 9223372036854775808.
  if (ec != std::errc() || end != text.data() + text.size()) {
    BadRequest(res, "bad master version");
    return;
  }
  std::lock_guard lock(_mutex);
  // Only the announced version is served. The first captured part of the path is not looked at.
  if (version != _options.masterVersion) {
    res.status = 404;
    res.set_content("not found", "text/plain");
    return;
  }
  res.set_content(Serialize(_master), kOctet);
}

namespace {

// "{SERVER}" in `text` replaced by this server's address.
std::string WithServer(std::string text, const std::string& baseUrl) {
  // The search resumes where the address was put in, so the address must not contain the mark
  // itself, or the loop would not end.
  for (size_t at = text.find("{SERVER}"); at != std::string::npos; at = text.find("{SERVER}", at)) {
    text.replace(at, 8, baseUrl);
  }
  return text;
}

}  // namespace

// Needs the base address, which is why both ways of starting set it first.
void DevServer::LoadContent() {
  // The gachas' and the shipbuilding recipes' pictures are served here (/images/).
  for (auto& g : *_master.mutable_gachas()->mutable_items()) {
    g.set_thumbnail(WithServer(g.thumbnail(), _baseUrl));
    g.set_thumbnail_text(WithServer(g.thumbnail_text(), _baseUrl));
    g.set_banner(WithServer(g.banner(), _baseUrl));
  }
  for (auto& s : *_master.mutable_shipbuildings()->mutable_items()) {
    s.set_thumbnail(WithServer(s.thumbnail(), _baseUrl));
    s.set_thumbnail_text(WithServer(s.thumbnail_text(), _baseUrl));
  }
  if (_options.contentDir.empty()) return;
  std::string rows = _options.contentDir + "/bundles.textproto";
  // A folder without this file is accepted and keeps the bundles of the master fixture; a file
  // that is there but does not parse stops the start.
  std::ifstream probe(rows);
  if (!probe) return;
  // Replaced in the raw text before parsing, so the mark works in any string field.
  std::string text = WithServer(ReadFile(rows), _baseUrl);
  api::types::master::Bundles bundles;
  if (!pb::TextFormat::ParseFromString(text, &bundles)) throw std::runtime_error("cannot parse " + rows);
  *_master.mutable_bundle() = bundles;
}

void DevServer::OnImage(const httplib::Request& req, httplib::Response& res) {
  if (Intercept(req, res)) return;
  // The pictures beside the master fixture, in its "images" folder.
  const std::string& fixture = _options.masterFixture;
  // "data/master.textproto" gives "data/images/". Without a slash the search yields npos, which
  // plus one is 0, leaving "images/".
  const std::string folder = fixture.empty() ? "" : fixture.substr(0, fixture.find_last_of('/') + 1) + "images/";
  ServeFile(res, folder, req.matches[1].str(), "image/png");
}

void DevServer::OnContent(const httplib::Request& req, httplib::Response& res) {
  if (Intercept(req, res)) return;
  ServeFile(res, _options.contentDir.empty() ? "" : _options.contentDir + "/", req.matches[1].str(), kOctet);
}

void DevServer::OnMaintenance(const httplib::Request& req, httplib::Response& res) {
  if (Intercept(req, res)) return;
  std::lock_guard lock(_mutex);
  // Without notices set by the "maintenance" control there is no such page. The stored text is
  // ready JSON and goes out unchanged.
  if (!_maintenance) {
    res.status = 404;
    res.set_content("not found", "text/plain");
    return;
  }
  res.set_content(*_maintenance, "application/json");
}

// The caller holds the mutex. Parts apply in the order below, so a single value such as
// now_stage_id wins over the same value inside "records".
void DevServer::ApplyUserControl(const json& body) {
  // Applied to a copy: a body refused part way leaves the player as it was.
  api::types::user::All user = _user;
  if (body.contains("config")) {
    const json& config = body["config"];
    if (config.is_null()) {
      // Removes the map itself, after which GetUserConfig answers no section; an empty object
      // instead leaves the map in place, or creates it.
      user.clear_config();
    } else {
      auto* items = user.mutable_config()->mutable_items();
      for (const auto& [key, value] : config.items()) {
        if (value.is_null()) {
          items->erase(key);
        } else {
          (*items)[key] = value.is_string() ? value.get<std::string>() : value.dump();
        }
      }
    }
  }
  if (body.contains("records")) {
    // Each section the text sets replaces the player's.
    api::types::user::All records;
    if (!pb::TextFormat::ParseFromString(body["records"].get<std::string>(), &records)) {
      throw std::runtime_error("records do not parse as kavro.api.types.user.All");
    }
    std::vector<const pb::FieldDescriptor*> fields;
    // Lists only the fields that are set, so sections the text leaves out keep the player's data.
    records.GetReflection()->ListFields(records, &fields);
    for (const pb::FieldDescriptor* field : fields) {
      user.GetReflection()->MutableMessage(&user, field)->CopyFrom(records.GetReflection()->GetMessage(records, field));
    }
  }
  if (body.contains("debug_status")) {
    user.mutable_user()->set_debug_status(
        static_cast<api::types::user::UserDebugStatus>(IntegerOf<int32_t>(body["debug_status"], "debug_status")));
  }
  if (body.contains("now_stage_id")) {
    user.mutable_profile()->set_now_stage_id(IntegerOf<int32_t>(body["now_stage_id"], "now_stage_id"));
  }
  if (body.contains("stages")) {
    auto* stages = user.mutable_stage()->mutable_items();
    // The given rows replace the whole list instead of being merged into it.
    stages->Clear();
    int64_t id = 1;
    for (const auto& row : body["stages"]) {
      auto* stage = stages->Add();
      // A row without an id takes its position, counted from 1. The count goes on past rows with
      // their own id: none, 10, none gives 1, 10, 3.
      stage->set_id(IntegerAt(row, "id", id));
      stage->set_stage_id(IntegerOf<int32_t>(row.at("stage_id"), "stage_id"));
      stage->set_is_clear(row.value("is_clear", false));
      ++id;
    }
  }
  _user = std::move(user);
}

void DevServer::OnControl(const httplib::Request& req, httplib::Response& res) {
  const std::string what = req.matches[1].str();
  try {
    // A control without arguments may come with no body, which is read as an empty object.
    json body = req.body.empty() ? json::object() : json::parse(req.body);
    // Held for the whole request, so a game call sees the state either before or after a control,
    // not in between.
    std::unique_lock lock(_mutex);
    if (what == "requests" && req.method == "GET") {
      std::string out = "[";
      // The records are already JSON texts, so they are joined with commas without being parsed
      // again.
      for (size_t i = 0; i < _records.size(); ++i) out += (i ? "," : "") + _records[i].text;
      out += "]";
      res.set_content(out, "application/json");
      return;
    }
    if (req.method != "POST") throw std::runtime_error("control requests are POST");
    if (what == "fault") {
      Fault f;
      // `at` throws when the key is missing, so "kind" is required; the other keys fall back to
      // defaults.
      f.kind = KindOf(body.at("kind").get<std::string>());
      f.path = body.value("path", "");
      f.status = IntegerAt(body, "status", 500);
      f.body = body.value("body", "error");
      f.title = body.value("title", "");
      f.message = body.value("message", "");
      f.code = IntegerAt<int32_t>(body, "code", 0);
      // A delay may give its length as "ms"; if both keys are there, "count" wins.
      f.count = IntegerAt(body, "count", IntegerAt(body, "ms", 0));
      f.index = IntegerAt(body, "index", 0);
      f.value = IntegerAt<int32_t>(body, "value", 0);
      f.name = body.value("name", "");
      f.skip = IntegerAt(body, "skip", 0);
      _faults.push_back(f);
    } else if (what == "answer") {
      // Answers queue up by call name and are given out one per call, oldest first.
      _scripted[body.at("name").get<std::string>()].emplace_back(body.at("result").get<std::string>(),
                                                                  body.value("raw", false));
    } else if (what == "maintenance") {
      if (body.contains("notices") && !body["notices"].is_null()) {
        _maintenance = body["notices"].dump();
      } else {
        _maintenance.reset();
      }
    } else if (what == "time") {
      // The scripted time stands still until it is set again; the shift made by the debug call is
      // still added to it.
      _fixedTime = std::make_pair(IntegerOf<int64_t>(body.at("seconds"), "seconds"), IntegerAt<int32_t>(body, "nanos", 0));
    } else if (what == "master_version") {
      // Announced by every later answer and session; the master file is served under it.
      _options.masterVersion = IntegerOf<int32_t>(body.at("version"), "version");
    } else if (what == "restore") {
      _restoreStatus = IntegerOf<int32_t>(body.at("status"), "status");
    } else if (what == "user") {
      ApplyUserControl(body);
    } else if (what == "reset") {
      // Clears the log, the faults and the scripted answers. The player, sessions, keys, times,
      // versions and maintenance notices stay as they are.
      _records.clear();
      _recordBytes = 0;
      _faults.clear();
      _scripted.clear();
    } else if (what == "stop") {
      lock.unlock();
      Stop();
    } else {
      throw std::runtime_error("unknown control request: " + what);
    }
    res.set_content("{}", "application/json");
  } catch (const std::exception& e) {
    // The message may quote the body's bytes, which need not be UTF-8.
    res.status = 400;
    res.set_content(json{{"error", e.what()}}.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
  }
}

}  // namespace kavro::devserver
