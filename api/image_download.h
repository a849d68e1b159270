// Pictures named by master data, fetched over the checked transport.
#pragma once

#include <string>

#include "engine/media/texture.h"
#include "engine/platform/http_client.h"
#include "engine/task/task.h"

namespace kavro::api {

// Downloads and decodes a PNG picture; null when the address is refused (CheckUrl), when no
// answer or an error status comes, when the answer stalls or outgrows ImageLimits(), or when
// the body is no PNG the decoder accepts. Each failure is a warning that names the address
// without its query. The caller owns the result.
engine::Task<engine::media::TexturePtr> DownloadPngAsync(std::string url);

// The bounds of one picture download.
engine::platform::HttpLimits& ImageLimits();

}  // namespace kavro::api
