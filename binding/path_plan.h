// A binding path parsed once, and the one resolver that reads and writes through it.
//
// Reads and writes share the parse and the member lookups but keep their own rules:
//   - a number is a 64-bit integer when reading and a 32-bit one when writing (a longer
//     number is a name to a write);
//   - a read of a number on an indexer or map of another key type passes the segment over;
//     a write leaves the value unchanged;
//   - only a write falls back to the member "Items" for a number (a keyed list selects a
//     position of its rows), and only a write requires a text-keyed map entry to exist.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/member_cache.h"
#include "engine/reflect/value.h"

namespace core::binding {

using engine::reflect::Value;

struct CacheNode;

// Splits at every '.', empty segments kept (the registration tree keeps them).
std::vector<std::string_view> SplitKeep(std::string_view s);

// True when `keys` has no empty segment.
inline bool IsCleanPath(std::string_view keys) {
  return !keys.empty() && keys.front() != '.' && keys.back() != '.' && keys.find("..") == std::string_view::npos;
}

// `keys` with empty segments dropped, joined again.
std::string CleanPath(std::string_view keys);

struct PathStep {
  std::string name;
  std::optional<int64_t> readIndex;   // the segment as a read's number
  std::optional<int32_t> writeIndex;  // the segment as a write's number
  engine::reflect::MemberCache member;
  // The value-cache node of the path up to this step, null until known (see ValueCache). A
  // known node implies known nodes before it.
  CacheNode* node = nullptr;
};

// A path after alias resolution, empty segments dropped. The first step is the root key.
class PathPlan {
 public:
  PathPlan() = default;
  explicit PathPlan(std::string_view resolved);

  // The path text with empty segments dropped: the key of the value cache and of Notify.
  const std::string& Text() const { return _text; }
  std::vector<PathStep> steps;
  // The value-cache generation the remembered nodes belong to.
  std::uint64_t cacheGeneration = 0;

 private:
  std::string _text;
};

// --- read rules ---

enum class ReadStep : uint8_t {
  kValue,  // `out` holds the next value
  kSkip,   // the segment is passed over: the value stays
  kNull,   // the result of the read is null
};

// One step of a read from `v` (not null): a number selects a list position, or goes to an
// int or long indexer (or map); a name reads a field, a property (not of a destroyed object),
// a text indexer or a text-keyed map.
ReadStep Read(const Value& v, PathStep& step, Value& out);

// Walks `steps[from..]` from `v`. `onStep(i, value)` runs after each step that moved (a
// cache fills itself there); a skipped step calls `onSkip(i)`.
template <class OnStep, class OnSkip>
Value Walk(Value v, PathPlan& plan, size_t from, OnStep&& onStep, OnSkip&& onSkip) {
  // Each step reads into the other slot: the value reached is never moved between them.
  Value other;
  Value* at = &v;
  Value* next = &other;
  for (size_t i = from; i < plan.steps.size(); ++i) {
    if (at->IsNull()) return {};
    switch (Read(*at, plan.steps[i], *next)) {
      case ReadStep::kNull:
        return {};
      case ReadStep::kSkip:
        onSkip(i);
        continue;
      case ReadStep::kValue:
        std::swap(at, next);
        onStep(i, *at);
        break;
    }
  }
  return std::move(*at);
}

// --- write rules ---

// Writes `x` at `steps[at..]` below `d` and returns what the caller stores back where `d`
// came from. Missing members and positions leave `d` unchanged; a value that does not
// convert to its member throws engine::reflect::ConversionError.
Value Write(const Value& d, const PathPlan& plan, size_t at, const Value& x);

}  // namespace core::binding
