/*
 * Splits a dotted path into steps and uses them to read or write through reflected values. Read
 * takes a single step and reports whether it found a value. Write recurses to the end of the path,
 * then stores the changed value back at every level on the way out. Numeric segments try lists and
 * integer keys, while other segments try members and string keys.
 */
#include "binding/path_plan.h"

#include <utility>

#include "base/parse.h"
#include "engine/reflect/members.h"
#include "engine/reflect/type_info.h"

namespace core::binding {

namespace reflect = engine::reflect;

// Empty segments are kept: "a..b" gives "a", "" and "b", and an empty string gives one empty
// segment.
std::vector<std::string_view> SplitKeep(std::string_view s) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    size_t dot = s.find('.', start);
    if (dot == std::string_view::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, dot - start));
    start = dot + 1;
  }
}

// Drops empty segments, so ".a..b." becomes "a.b" and a path of dots alone becomes empty.
std::string CleanPath(std::string_view keys) {
  if (IsCleanPath(keys)) return std::string(keys);
  std::string out;
  size_t start = 0;
  while (start <= keys.size()) {
    size_t dot = keys.find('.', start);
    if (dot == std::string_view::npos) dot = keys.size();
    if (dot > start) {
      if (!out.empty()) out += '.';
      out.append(keys.substr(start, dot - start));
    }
    start = dot + 1;
  }
  return out;
}

PathPlan::PathPlan(std::string_view resolved) : _text(CleanPath(resolved)) {
  size_t start = 0;
  while (start < _text.size()) {
    size_t dot = _text.find('.', start);
    if (dot == std::string::npos) dot = _text.size();
    const std::string_view segment = std::string_view(_text).substr(start, dot - start);
    // Numbers are parsed once here, in two widths. "3" has both, but "3000000000" fits only the
    // 64-bit one, so it is read as a number and written as a name.
    steps.push_back({std::string(segment), base::TryParseInt64(segment), base::TryParseInt32(segment), {}, nullptr});
    start = dot + 1;
  }
}

// --- reads ---

namespace {

ReadStep ReadElement(const Value& v, int64_t n, Value& out) {
  auto element = reflect::ElementAt(v, n);
  if (!element) return ReadStep::kNull;
  out = std::move(*element);
  return ReadStep::kValue;
}

// Tries a list first, then an indexer, then a map. A position outside the list or a key not found
// gives kNull.
ReadStep ReadNumber(const Value& v, int64_t n, Value& out) {
  if (v.IsOwnedList()) return ReadElement(v, n, out);
  const reflect::TypeInfo* type = v.type();
  if (!type) return ReadStep::kNull;
  const reflect::TypeInfo* owner = nullptr;
  if (const reflect::ListTraits* list = type->FindList(&owner)) {
    // Declared on the object's own type: its pointer needs no adjusting (nor a copy).
    if (owner != type) return ReadElement(v, n, out);
    const std::shared_ptr<void>& self = v.object();
    if (n < 0 || static_cast<uint64_t>(n) >= list->count(self)) return ReadStep::kNull;
    out = list->at(self, static_cast<size_t>(n));
    return ReadStep::kValue;
  }
  reflect::ValueType keyType;
  if (const reflect::IndexerInfo* ix = type->FindIndexer()) {
    keyType = ix->key_type;
  } else if (const reflect::MapTraits* m = type->FindMap()) {
    keyType = m->key_type;
  } else {
    return ReadStep::kNull;
  }
  // A key too large for a 32-bit map is reported as absent, so it is never narrowed to some other
  // key.
  if (keyType == reflect::ValueType::Int32 && !std::in_range<int32_t>(n)) return ReadStep::kNull;
  // kSkip differs from kNull: a number cannot be a key of this type at all, whatever the map
  // holds.
  if (keyType != reflect::ValueType::Int32 && keyType != reflect::ValueType::Int64) return ReadStep::kSkip;
  auto found = reflect::Index(v, Value(n));
  if (!found) return ReadStep::kNull;
  out = std::move(*found);
  return ReadStep::kValue;
}

// Members come first, so a member hides a map entry of the same name.
ReadStep ReadName(const Value& v, PathStep& step, Value& out) {
  if (auto member = reflect::GetMember(v, step.name, step.member)) {
    out = std::move(*member);
    return ReadStep::kValue;
  }
  if (const reflect::MapTraits* m = reflect::MapOf(v); m && m->key_type == reflect::ValueType::String) {
    if (auto entry = reflect::Index(v, Value(step.name))) {
      out = std::move(*entry);
      return ReadStep::kValue;
    }
  }
  return ReadStep::kNull;
}

}  // namespace

ReadStep Read(const Value& v, PathStep& step, Value& out) {
  return step.readIndex ? ReadNumber(v, *step.readIndex, out) : ReadName(v, step, out);
}

// --- writes ---

namespace {

// Writes below the entry under `key` of a map or indexer and stores the result back.
void WriteEntry(const Value& d, const Value& key, const PathPlan& plan, size_t next, const Value& x) {
  // An absent entry starts as an empty Value. If the key is the last segment, Write returns `x`
  // itself, and that is what gets stored.
  Value current = reflect::Index(d, key).value_or(Value());
  reflect::SetIndex(d, key, Write(current, plan, next, x));
}

// Writes below the member `name` and assigns the result to it.
Value WriteMember(const Value& d, std::string_view name, const PathPlan& plan, size_t next, const Value& x) {
  Value current = reflect::GetMember(d, name).value_or(Value());
  reflect::SetMember(d, name, Write(current, plan, next, x));
  return d;
}

// For an object with an "Items" member, `at` is passed on unchanged: the segment "2" first leads
// into "Items" and then selects element 2 there.
Value WriteNumber(const Value& d, int32_t n, const PathPlan& plan, size_t at, const Value& x) {
  if (reflect::IsList(d)) {
    // A position without an element is ignored, so a write never makes the list longer.
    if (auto element = reflect::ElementAt(d, n)) reflect::SetElementAt(d, n, Write(*element, plan, at + 1, x));
    return d;
  }
  // The number selects a position of the rows: the segment is not taken here.
  if (reflect::GetMember(d, "Items")) return WriteMember(d, "Items", plan, at, x);
  if (const reflect::MapTraits* m = reflect::MapOf(d)) {
    if (m->key_type == reflect::ValueType::Int32) WriteEntry(d, Value(n), plan, at + 1, x);
    // Uses the segment's text, not the parsed number, so "007" stays "007" as a key.
    if (m->key_type == reflect::ValueType::String) WriteEntry(d, Value(plan.steps[at].name), plan, at + 1, x);
    return d;
  }
  if (d.type()) {
    if (const reflect::IndexerInfo* ix = d.type()->FindIndexer(); ix && ix->key_type == reflect::ValueType::Int32) {
      WriteEntry(d, Value(n), plan, at + 1, x);
    }
  }
  return d;
}

Value WriteName(const Value& d, const PathPlan& plan, size_t at, const Value& x) {
  const std::string& name = plan.steps[at].name;
  if (d.IsObject() && d.type()) {
    if (const reflect::PropertyInfo* p = d.type()->FindProperty(name)) {
      // On a destroyed object plain fields can still be written, but other properties are left
      // alone.
      if (!p->is_field && d.IsDestroyed()) return d;
      return WriteMember(d, name, plan, at + 1, x);
    }
  }
  if (const reflect::MapTraits* m = reflect::MapOf(d); m && m->key_type == reflect::ValueType::String) {
    const Value key(name);
    // Only keys already present are written; a name the map does not contain leaves it unchanged.
    if (reflect::MapContains(d, key)) WriteEntry(d, key, plan, at + 1, x);
    return d;
  }
  if (d.type()) {
    if (const reflect::IndexerInfo* ix = d.type()->FindIndexer(); ix && ix->key_type == reflect::ValueType::String) {
      WriteEntry(d, Value(name), plan, at + 1, x);
    }
  }
  return d;
}

}  // namespace

// For the path "a.b", step 0 reads `a`, step 1 reads `b` and step 2 is past the end and returns
// `x`. That is assigned to `b`, and the resulting `a` is then assigned to `d`, so copies changed
// on the way are not lost. The caller must keep the returned value, because for an empty path it
// is `x` and not `d`.
Value Write(const Value& d, const PathPlan& plan, size_t at, const Value& x) {
  if (at >= plan.steps.size()) return x;
  const PathStep& step = plan.steps[at];
  return step.writeIndex ? WriteNumber(d, *step.writeIndex, plan, at, x) : WriteName(d, plan, at, x);
}

}  // namespace core::binding
