/*
 * Holds one pointer to the installed sources and falls back to a default object while it is null.
 */
#include "data/data_sources.h"

#include "base/culture_compare.h"
#include "base/reset_registry.h"

namespace kavro::data {
namespace {

// A function-local static is initialized on first use, so code running during static
// initialization can call this.
DataSources*& Installed() {
  static DataSources* installed = nullptr;
  return installed;
}

}  // namespace

base::DateTime DataSources::ServerTime() { return base::DateTime().WithKind(base::DateTimeKind::kUtc); }

engine::Task<bool> DataSources::UnlockVoices(std::function<VoiceList()> voices) {
  (void)voices;
  return engine::TaskFromResult(false);
}

std::string DataSources::Culture() { return std::string(base::kDefaultCulture); }

// The reference is fixed here: sources installed later are not seen, and the captured ones must
// outlive this object.
ForwardingDataSources::ForwardingDataSources() : _next(Sources()) {}

DataSources& Sources() {
  static DataSources defaults;
  DataSources* installed = Installed();
  return installed ? *installed : defaults;
}

DataSources* SetDataSources(DataSources* sources) {
  DataSources* previous = Installed();
  Installed() = sources;
  return previous;
}

}  // namespace kavro::data

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 =
    base::RegisterReset(base::Layer::Data, "DataSources", [] { ::kavro::data::SetDataSources(nullptr); });
}  // namespace
