/*
 * Builds the server configuration and decides which addresses may be used without TLS. Load picks
 * the source, Parse lays a JSON text over the defaults, and the finished result passes through
 * CheckTransport before it is returned. Environments form a fixed set: a file can change their
 * endpoints and schemes but cannot add one.
 */
#include "api/server_config.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "api/kavro_error.h"
#include "engine/platform/paths.h"

namespace kavro::api {
namespace {

// Cuts the port off an endpoint. "[::1]:3000" has its bracket at index 4, so three characters from
// index 1 give "::1"; if the closing bracket is missing, everything after the opening one is
// taken.
std::string HostOf(std::string_view endpoint) {
  if (!endpoint.empty() && endpoint.front() == '[') {
    auto close = endpoint.find(']');
    return std::string(endpoint.substr(1, close == std::string_view::npos ? endpoint.size() - 1 : close - 1));
  }
  // A bare IPv6 address has more than one colon and no port.
  if (endpoint.find(':') != endpoint.rfind(':')) return std::string(endpoint);
  // Without a colon the search gives npos, and the whole endpoint is the host.
  return std::string(endpoint.substr(0, endpoint.find(':')));
}

bool IsIpv4Loopback(const std::string& host) {
  // Four decimal parts, the first 127.
  int parts = 0;
  size_t i = 0;
  // Runs with i equal to the size as well, so an empty host or a trailing dot yields an empty part
  // and is refused. After a normal last part i is size + 1 and the loop ends.
  while (i <= host.size()) {
    size_t dot = host.find('.', i);
    if (dot == std::string::npos) dot = host.size();
    std::string_view part(host.data() + i, dot - i);
    // Must come before stoi: with one to three digits and nothing else, the conversion can neither
    // throw nor overflow.
    if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string_view::npos) return false;
    int value = std::stoi(std::string(part));
    if (value > 255 || (parts == 0 && value != 127)) return false;
    ++parts;
    i = dot + 1;
  }
  // "127.0.0" passes each part check but has only three parts.
  return parts == 4;
}

}  // namespace

bool IsLoopbackHost(std::string_view endpoint) {
  std::string host = HostOf(endpoint);
  // Host names ignore case, so "LOCALHOST" counts. The cast is needed because tolower is undefined
  // for negative char values.
  for (auto& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return host == "localhost" || host == "::1" || IsIpv4Loopback(host);
}

void CheckTransport(std::string_view scheme, std::string_view endpoint) {
  if (scheme == "https://") return;
  if (scheme != "http://") throw std::invalid_argument("unsupported scheme \"" + std::string(scheme) + "\"");
  if (!IsLoopbackHost(endpoint)) {
    throw InsecureTransportError("refusing plain http:// to " + std::string(endpoint) +
                                 ": credentials never travel in clear text; use https:// "
                                 "(http:// is allowed for loopback hosts only)");
  }
}

// If neither mark occurs the search gives npos, and the address is returned whole.
std::string_view WithoutQuery(std::string_view url) { return url.substr(0, url.find_first_of("?#")); }

void CheckUrl(std::string_view url) {
  auto sep = url.find("://");
  if (sep == std::string_view::npos) throw std::invalid_argument("not an absolute URL: " + std::string(url));
  std::string_view rest = url.substr(sep + 3);
  CheckTransport(url.substr(0, sep + 3), rest.substr(0, rest.find('/')));
}

ServerConfig ServerConfig::Defaults() {
  ServerConfig c;
  c.storageBase = "https://storage.kavro-game.example/";
  c.officialSite = "https://www.kavro-game.example/";
  c.storePage = "https://play.google.com/store/apps/details?id=example.kavro";
  c.defaultPlayerName = "提督";
  c.supportSite = "https://support.kavro-game.example";
  c.analyticsTermsPage = "https://analytics.kavro-game.example/terms/";
  auto add = [&](const char* name, const char* endpoint, const char* folder) {
    // The map key repeats the name; the values follow the field order name, endpoint, folder,
    // scheme.
    c.environments[name] = {name, endpoint, folder, "https://"};
  };
  add("PROD", "api.kavro-game.example", "GAE_PRODUCTION");
  add("DEV", "dev1.kavro-game.example:3200", "MYSQL_DEV1");
  add("DEV2", "dev2.kavro-game.example:3000", "MYSQL");
  add("GAE", "gae.kavro-game.example", "GAE");
  add("TOLVE", "tolve.kavro-game.example", "GAE_TOLVE");
  return c;
}

// Works on its own copy of the base, so an exception leaves the caller's configuration untouched.
ServerConfig ServerConfig::Parse(std::string_view text, ServerConfig c) {
  nlohmann::json j;
  try {
    // Library exceptions are turned into invalid_argument, so that bad JSON and bad values reach
    // the caller as one type.
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw std::invalid_argument(std::string("server config: ") + e.what());
  }
  if (!j.is_object()) throw std::invalid_argument("server config: not a JSON object");
  // A missing key leaves the value as it was; a key with a non-text value, null included, throws.
  auto text_of = [&](const nlohmann::json& o, const char* key, std::string& out) {
    if (!o.contains(key)) return;
    if (!o[key].is_string()) throw std::invalid_argument(std::string("server config: \"") + key + "\" is not text");
    out = o[key].get<std::string>();
  };
  text_of(j, "storage", c.storageBase);
  text_of(j, "official_site", c.officialSite);
  text_of(j, "store_page", c.storePage);
  text_of(j, "player_name", c.defaultPlayerName);
  text_of(j, "support_site", c.supportSite);
  text_of(j, "analytics_terms", c.analyticsTermsPage);
  std::string env = c.defaultEnvironment;
  text_of(j, "environment", env);
  if (j.contains("environments")) {
    if (!j["environments"].is_object()) throw std::invalid_argument("server config: \"environments\" is not an object");
    for (const auto& [name, value] : j["environments"].items()) {
      // Looks the name up instead of using operator[], which would create an environment without a
      // folder.
      auto it = c.environments.find(name);
      if (it == c.environments.end()) throw std::invalid_argument("server config: unknown environment " + name);
      if (!value.is_object()) throw std::invalid_argument("server config: environment " + name + " is not an object");
      text_of(value, "endpoint", it->second.endpoint);
      text_of(value, "scheme", it->second.scheme);
    }
  }
  if (!c.environments.count(env)) throw std::invalid_argument("server config: unknown environment " + env);
  c.defaultEnvironment = env;
  for (const auto& [name, e] : c.environments) CheckTransport(e.scheme, e.endpoint);
  if (!c.storageBase.empty()) {
    CheckUrl(c.storageBase);
    if (c.storageBase.back() != '/') c.storageBase += '/';
  }
  return c;
}

std::filesystem::path ServerConfig::DefaultPath() {
  // A variable that is set but empty counts as unset.
  if (const char* p = std::getenv("KAVRO_SERVER_CONFIG"); p != nullptr && *p != '\0') return p;
  return engine::platform::Paths::DataRoot() / "server.json";
}

ServerConfig ServerConfig::Load() {
  std::filesystem::path path = DefaultPath();
  // A file named by the variable must be readable: if it is missing, loading fails instead of
  // quietly falling back to the defaults. Only the standard file may be absent.
  bool named = std::getenv("KAVRO_SERVER_CONFIG") != nullptr && *std::getenv("KAVRO_SERVER_CONFIG") != '\0';
  if (!named && !engine::platform::FileExists(path)) return Defaults();
  auto text = engine::platform::ReadText(path);
  if (!text) throw std::runtime_error("server config: cannot read " + path.string());
  return Parse(*text);
}

// The reference points into this object's map and must not outlive it.
const ServerEnvironment& ServerConfig::Get(std::string_view name) const {
  auto it = environments.find(std::string(name));
  if (it == environments.end()) throw std::out_of_range("unknown server environment " + std::string(name));
  return it->second;
}

// Compares the whole endpoint, port included. If two environments share one, the first by name
// decides, so DEV comes before DEV2.
std::string ServerConfig::SchemeOf(std::string_view endpoint) const {
  for (const auto& [name, e] : environments) {
    if (e.endpoint == endpoint) return e.scheme;
  }
  return "https://";
}

}  // namespace kavro::api
