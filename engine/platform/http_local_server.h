// A stand-in server in this process for the HTTP client, as benchmarks use one.
#pragma once

#include <functional>

#include "engine/platform/http_client.h"

namespace engine::platform {

// While one is set, every exchange of HttpClient::Send and HttpClient::SendBlocking is answered
// by it on the sending thread instead of the network; Send's completion still runs through
// the client's dispatcher. Empty: the network. Set it from the main thread while no exchange
// runs.
using LocalServer = std::function<HttpResponse(const HttpRequest&)>;
void SetLocalServer(LocalServer server);

}  // namespace engine::platform
