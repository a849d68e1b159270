// Server environments: endpoints, storage folders and schemes, from built-in defaults and an
// optional configuration file.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavro::api {

struct ServerEnvironment {
  std::string name;      // "PROD", "DEV", "DEV2", "GAE", "TOLVE"
  std::string endpoint;  // host, optionally ":" port
  std::string folder;    // folder on the storage host; fixed per environment
  std::string scheme;    // "https://" or "http://"
};

// The whole server configuration.
//
// File form (JSON), every key optional; values not given keep the built-in defaults:
//   { "environment": "DEV",                     // used while the API_ENV preference is unset
//     "storage": "https://storage.host/",       // storage base address, ends with "/"
//     "official_site": "https://site/",
//     "store_page": "https://store/app",           // opened by the app-update dialog
//     "player_name": "提督",                        // the name a new registration sends
//     "support_site": "https://support.host",      // the support page's site, without a path
//     "analytics_terms": "https://terms/",          // the analytics service's terms page
//     "environments": { "DEV": { "endpoint": "127.0.0.1:3200", "scheme": "http://" } } }
// Plain "http://" is accepted for loopback hosts only.
struct ServerConfig {
  std::string defaultEnvironment = "PROD";
  std::string storageBase;
  std::string officialSite;
  std::string storePage;
  std::string defaultPlayerName;
  std::string supportSite;
  std::string analyticsTermsPage;
  std::map<std::string, ServerEnvironment> environments;

  static ServerConfig Defaults();
  // `json` on top of `base`. Throws std::invalid_argument (bad text, unknown environment, bad
  // scheme) or InsecureTransportError.
  static ServerConfig Parse(std::string_view json, ServerConfig base = Defaults());
  // The file named by $KAVRO_SERVER_CONFIG, else <data root>/server.json when it exists, else
  // the defaults. Same failures as Parse, and std::runtime_error for an unreadable file.
  static ServerConfig Load();
  static std::filesystem::path DefaultPath();

  // Throws std::out_of_range for a name that is not an environment.
  const ServerEnvironment& Get(std::string_view name) const;
  // The scheme configured for an endpoint; "https://" for one that no environment has.
  std::string SchemeOf(std::string_view endpoint) const;
};

// True for "localhost", 127.0.0.0/8 and ::1 (bracketed or not), with or without a port.
bool IsLoopbackHost(std::string_view endpoint);
// Throws InsecureTransportError when `scheme` is "http://" and the endpoint is not loopback,
// and std::invalid_argument for a scheme other than "http://" or "https://".
void CheckTransport(std::string_view scheme, std::string_view endpoint);
// Splits "scheme://host[:port]/..." and checks it as above.
void CheckUrl(std::string_view url);
// The address without its query and fragment, as logs show it.
std::string_view WithoutQuery(std::string_view url);

}  // namespace kavro::api
