/*
 * Runs HTTP requests over libcurl, on a client's worker thread or, for SendBlocking, on the
 * calling thread. Send queues a Transfer and wakes the worker, which drives its easy handle
 * through one multi handle and passes the response to the completion, directly or through the
 * dispatcher. Both ways share Prepare and Finish, so limits and error texts agree. A local server,
 * once set, answers in place of libcurl. The mutex guards the queue of incoming transfers; the
 * running ones belong to the worker thread.
 */
#include "engine/platform/http_client.h"
#include "engine/platform/http_local_server.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace engine::platform {
namespace {

// Ignores case, so "content-type" matches "Content-Type". The sizes are compared first because
// std::equal reads as many characters from b as a has. The casts matter: tolower is undefined for
// negative char values.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Runs the library's global setup once per process; a second thread arriving meanwhile waits until
// it is done.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One exchange: the easy handle and everything it points into.
struct Transfer {
  // libcurl reports just that a callback failed the transfer; this remembers which limit was the
  // reason, for Finish to word the error.
  enum class Abort { kNone, kStalled, kTooLarge };

  HttpRequest request;
  HttpResponse response;
  HttpClient::Completion done;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};
  // Progress seen last, for the stall limit.
  std::chrono::steady_clock::time_point lastProgress;
  curl_off_t received = 0;
  curl_off_t sent = 0;
  Abort abort = Abort::kNone;

  // The easy handle goes first, since it still points to the header list and the request body. A
  // handle that was added to the multi handle must have been removed from it by now.
  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Compares with the room left instead of adding sizes, which could overflow. With a limit of 100
  // and 90 bytes held, 10 more fit and 11 abort. The min keeps the unsigned subtraction from
  // wrapping.
  if (n > t->request.limits.maxBodyBytes - std::min(t->response.body.size(), t->request.limits.maxBodyBytes)) {
    t->abort = Transfer::Abort::kTooLarge;
    return 0;  // fails the transfer
  }
  t->response.body.append(data, n);
  return n;
}

// Fails the transfer once neither byte count has changed for the stall limit. The clock starts in
// Prepare, so time spent connecting without traffic counts as well.
int OnProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
  auto* t = static_cast<Transfer*>(user);
  const auto now = std::chrono::steady_clock::now();
  if (received != t->received || sent != t->sent) {
    t->received = received;
    t->sent = sent;
    t->lastProgress = now;
    return 0;
  }
  if (now - t->lastProgress < t->request.limits.stall) return 0;
  t->abort = Transfer::Abort::kStalled;
  return 1;  // fails the transfer
}

// libcurl reads 0 as "use the default" or "no limit", so 0 and negative values become 1 ms.
long Milliseconds(std::chrono::milliseconds ms) { return static_cast<long>(std::max<std::int64_t>(1, ms.count())); }

// Gets one header line at a time, not null-terminated. "X-A: b" with its line ending is stored as
// "X-A" and "b"; a line without a colon, such as the blank one that ends the headers, is skipped.
// Returning less than the full size would fail the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.rfind("HTTP/", 0) == 0) {
    t->response.headers.clear();  // a new reply (after 100 Continue or similar)
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    t->response.headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
  }
  return size * count;
}

// Prepares the easy handle; false (with response.error set) when libcurl refuses.
bool Prepare(Transfer& t) {
  GlobalInit();
  t.easy = curl_easy_init();
  if (t.easy == nullptr) {
    t.response.error = "cannot create an HTTP request";
    return false;
  }
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are not followed: the caller receives the 3xx reply itself, with its headers.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for timeouts, which do not suit a program with several
  // threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  const HttpLimits& limits = t.request.limits;
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(limits.connect));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(limits.total));
  // Refuses a reply early when its announced length is too large; OnBody catches those that
  // announce none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
  t.lastProgress = std::chrono::steady_clock::now();
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  // Methods are compared exactly, so "post" in lower case is refused. A body set on a GET request
  // is not sent.
  if (t.request.method == "POST") {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so the request must stay unchanged in the
    // Transfer until the exchange ends.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
  } else if (t.request.method != "GET") {
    t.response.error = "unsupported HTTP method " + t.request.method;
    return false;
  }
  for (const HttpHeader& h : t.request.headers) {
    // "Name;" sends a header with an empty value; "Name:" would remove it.
    std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
    t.headers = curl_slist_append(t.headers, line.c_str());
  }
  // For larger posts libcurl may add this header by itself and hold back the body while waiting
  // for a go-ahead; the empty form removes it.
  if (!t.request.expectContinue) t.headers = curl_slist_append(t.headers, "Expect:");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  return true;
}

// Turns libcurl's result into the response. An HTTP error such as 404 is still CURLE_OK here and
// arrives as a status with its body; status 0 with an error text means that the exchange itself
// failed.
void Finish(Transfer& t, CURLcode code) {
  if (code == CURLE_OK) {
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.response.status);
    return;
  }
  t.response.status = 0;
  const HttpLimits& limits = t.request.limits;
  // The recorded reason is tested before libcurl's code, which would only yield a general message.
  // A stalled transfer keeps the part of the body that came; an oversized one drops it.
  if (t.abort == Transfer::Abort::kStalled) {
    t.response.error = "no data for " + std::to_string(limits.stall.count()) + " ms";
  } else if (t.abort == Transfer::Abort::kTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    t.response.body.clear();
    t.response.body.shrink_to_fit();
    t.response.error = "the reply body exceeds " + std::to_string(limits.maxBodyBytes) + " bytes";
  } else {
    t.response.error = t.errorText[0] != '\0' ? std::string(t.errorText) : curl_easy_strerror(code);
  }
}

}  // namespace

// Returns the first match or null. The pointer leads into this response and ends with it or with a
// change to its headers.
const std::string* HttpResponse::Header(std::string_view name) const {
  for (const HttpHeader& h : headers) {
    if (SameName(h.name, name)) return &h.value;
  }
  return nullptr;
}

struct HttpClient::Worker {
  Dispatcher dispatcher;
  CURLM* multi = nullptr;
  std::mutex mutex;
  std::deque<std::unique_ptr<Transfer>> incoming;
  // Keyed by easy handle because libcurl names a finished transfer by its handle.
  std::map<CURL*, std::unique_ptr<Transfer>> running;
  std::atomic<bool> stopping{false};
  std::thread thread;

  // Frees the transfer before the completion is called, so the callback holds nothing of
  // libcurl's. Without a dispatcher it runs on the worker thread and delays the other transfers
  // while it does. The mutex is not held here, so a completion may call Send.
  void Complete(std::unique_ptr<Transfer> t) {
    auto done = std::move(t->done);
    HttpResponse response = std::move(t->response);
    t.reset();
    if (!done) return;
    auto call = [done = std::move(done), response = std::move(response)]() mutable { done(std::move(response)); };
    if (dispatcher) {
      dispatcher(std::move(call));
    } else {
      call();
    }
  }

  void Run() {
    while (!stopping) {
      std::deque<std::unique_ptr<Transfer>> fresh;
      {
        std::lock_guard lock(mutex);
        // Takes the whole queue at once, so that preparing requests and calling completions
        // happens outside the lock.
        fresh.swap(incoming);
      }
      for (auto& t : fresh) {
        if (!Prepare(*t)) {
          Complete(std::move(t));
          continue;
        }
        curl_multi_add_handle(multi, t->easy);
        running.emplace(t->easy, std::move(t));
      }
      int active = 0;
      curl_multi_perform(multi, &active);
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = running.find(msg->easy_handle);
        if (it == running.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        running.erase(it);
        curl_multi_remove_handle(multi, t->easy);
        Finish(*t, msg->data.result);
        Complete(std::move(t));
      }
      // While transfers run, wake often enough for the stall limit to be checked.
      curl_multi_poll(multi, nullptr, 0, running.empty() ? 1000 : 100, nullptr);
    }
    // Abort what is left.
    std::deque<std::unique_ptr<Transfer>> left;
    {
      std::lock_guard lock(mutex);
      left.swap(incoming);
    }
    // Handles must leave the multi handle before Complete frees them. Queued and running transfers
    // then end the same way.
    for (auto& [easy, t] : running) {
      curl_multi_remove_handle(multi, easy);
      left.push_back(std::move(t));
    }
    running.clear();
    for (auto& t : left) {
      // Drops whatever part of a reply had arrived, so a cancelled request carries nothing but the
      // error.
      t->response = HttpResponse{};
      t->response.error = "cancelled";
      Complete(std::move(t));
    }
  }
};

HttpClient::HttpClient(Dispatcher dispatcher) : _worker(std::make_unique<Worker>()) {
  GlobalInit();
  _worker->dispatcher = std::move(dispatcher);
  _worker->multi = curl_multi_init();
  // Started last, since Run uses the dispatcher and the multi handle at once. It holds a bare
  // pointer to the Worker, which stays valid because the destructor joins the thread first.
  _worker->thread = std::thread([w = _worker.get()] { w->Run(); });
}

// The flag is set before the wakeup, or the worker could go back to waiting for up to a second.
// The join returns after open requests were completed as "cancelled", and the multi handle is
// freed only then. It must not run on the worker thread, which cannot join itself.
HttpClient::~HttpClient() {
  _worker->stopping = true;
  curl_multi_wakeup(_worker->multi);
  _worker->thread.join();
  curl_multi_cleanup(_worker->multi);
}

namespace {

LocalServer& Local() {
  static LocalServer server;
  return server;
}

}  // namespace

// No lock guards the server, so set it while no request is being sent. An empty one brings libcurl
// back.
void SetLocalServer(LocalServer server) { Local() = std::move(server); }

void HttpClient::Send(HttpRequest request, Completion done) {
  if (const LocalServer& local = Local()) {
    // The server answers here, on the caller's thread, before the dispatcher sees anything; just
    // the completion is dispatched. Without a dispatcher it runs before Send returns.
    auto call = [done = std::move(done), response = local(request)]() mutable {
      if (done) done(std::move(response));
    };
    if (_worker->dispatcher) {
      _worker->dispatcher(std::move(call));
    } else {
      call();
    }
    return;
  }
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->done = std::move(done);
  {
    std::lock_guard lock(_worker->mutex);
    _worker->incoming.push_back(std::move(t));
  }
  // Ends the worker's wait early; an idle worker would otherwise notice the request up to 1000 ms
  // later.
  curl_multi_wakeup(_worker->multi);
}

HttpResponse HttpClient::SendBlocking(const HttpRequest& request) {
  if (const LocalServer& local = Local()) return local(request);
  Transfer t;
  t.request = request;
  // When Prepare fails, the error is already in the response and nothing is sent. The worker and
  // the dispatcher take no part.
  if (Prepare(t)) Finish(t, curl_easy_perform(t.easy));
  return std::move(t.response);
}

}  // namespace engine::platform
