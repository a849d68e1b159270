// The callbacks the story manager hands its presentation: an `onNext` run when a piece of
// work is done (possibly later) and an ease of progress.
#pragma once

#include <functional>

namespace adv::manager {

using Callback = std::function<void()>;
// Progress 0..1 mapped onto 0..1; empty for none.
using EaseFunction = std::function<float(float)>;

}  // namespace adv::manager
