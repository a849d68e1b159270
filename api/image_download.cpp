/*
 * Fetches a picture over HTTP and decodes it as PNG, giving null for a refused address, a failed
 * request or a body that is no PNG. DownloadPngAsync checks the address before sending anything,
 * then looks at transport, status and body in that order, and reports a failure through Warn. The
 * limits are one shared, changeable object that a registered reset puts back to its defaults.
 */
#include "api/image_download.h"

#include <cstdint>
#include <span>

#include "api/post_invoker.h"
#include "api/server_config.h"
#include "base/reset_registry.h"
#include "engine/media/png.h"
#include "framework/debug.h"

namespace kavro::api {
namespace {

engine::platform::HttpLimits DefaultImageLimits() {
  engine::platform::HttpLimits limits;
  limits.connect = std::chrono::seconds(10);
  limits.stall = std::chrono::seconds(10);
  limits.total = std::chrono::seconds(30);
  // 16 << 20 is 16777216 bytes, or 16 MiB.
  limits.maxBodyBytes = std::size_t{16} << 20;
  return limits;
}

// A function-local static is built on first use, so it is ready even for code that runs during
// static initialisation.
engine::platform::HttpLimits& Limits() {
  static engine::platform::HttpLimits limits = DefaultImageLimits();
  return limits;
}

[[maybe_unused]] const bool kReset =
    base::RegisterReset(base::Layer::Api, "ImageLimits", [] { Limits() = DefaultImageLimits(); });

void Warn(const std::string& url, const std::string& why) {
  core::Debug::LogWarning("Picture " + std::string(WithoutQuery(url)) + " not loaded: " + why);
}

}  // namespace

engine::platform::HttpLimits& ImageLimits() { return Limits(); }

// The url is taken by value because the coroutine still reads it after the co_await, when the
// caller's string may be gone.
engine::Task<engine::media::TexturePtr> DownloadPngAsync(std::string url) {
  try {
    CheckUrl(url);
  } catch (const std::exception&) {
    // The refusal's own text would repeat the whole address.
    Warn(url, "address refused");
    co_return nullptr;
  }
  const engine::platform::HttpResponse reply = co_await HttpGetAsync(url, Limits());
  if (!reply.Replied()) {
    // A transport error may quote the address: cut at its query as well.
    Warn(url, "no answer (" + std::string(WithoutQuery(reply.error)) + ")");
    co_return nullptr;
  }
  if (reply.status < 200 || reply.status >= 300) {
    Warn(url, "status " + std::to_string(reply.status));
    co_return nullptr;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(reply.body.data());
  engine::media::TexturePtr texture = engine::media::DecodePng(std::span<const std::uint8_t>(bytes, reply.body.size()));
  if (!texture) Warn(url, "not a PNG picture");
  co_return texture;
}

}  // namespace kavro::api
