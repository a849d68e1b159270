// Reading, writing and calling members of a Value by name.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "engine/reflect/type_info.h"
#include "engine/reflect/value.h"

namespace engine::reflect {

// True when `v` is an object whose type is `type` or derives from it.
bool IsA(const Value& v, const TypeInfo* type);

// The object's pointer adjusted to `target` (the object's type or one of its bases), sharing
// the object's owner; null when `target` is not in its chain.
std::shared_ptr<void> AdjustTo(const Value& v, const TypeInfo* target);

// Member read by name, in this order through the type and its bases: a field; a property
// (absent when the object reports itself destroyed); the indexer when it takes a text.
// nullopt when `obj` is not an object or has no such member; a member holding null gives a
// null Value.
std::optional<Value> GetMember(const Value& obj, std::string_view name);

// Member write by name: a writable field or property, else a text-keyed map entry that
// exists, else a text-keyed indexer with a setter. `value` is converted to the member's type
// (ConversionError on failure). False when there is nothing to write into.
bool SetMember(const Value& obj, std::string_view name, const Value& value);

// Lists: owned lists and objects with list traits.
bool IsList(const Value& v);
// 0 for a value that is not a list.
size_t Count(const Value& v);
// nullopt when `v` is not a list or `index` is outside 0..count-1.
std::optional<Value> ElementAt(const Value& v, int64_t index);
// False when `v` is not a writable list or `index` is outside 0..count-1.
bool SetElementAt(const Value& v, int64_t index, const Value& value);

// Keyed read: a list by position; else the indexer (int, long or text key, converted from
// `key`); else a map by key. nullopt when nothing applies or a list position is out of range;
// null when the indexer or map has no entry.
std::optional<Value> Index(const Value& obj, const Value& key);
// Keyed write through the same order; false when nothing applies.
bool SetIndex(const Value& obj, const Value& key, const Value& value);

// Maps.
const MapTraits* MapOf(const Value& v);
bool MapContains(const Value& v, const Value& key);

// Calls a registered method. nullopt when `obj` has no method of that name. Argument
// conversion failures throw ConversionError; a wrong count std::invalid_argument.
std::optional<Value> Invoke(const Value& obj, std::string_view method, std::span<const Value> args);
// Calls a registered static method of `type` (or of its bases).
std::optional<Value> InvokeStatic(const TypeInfo* type, std::string_view method,
                                  std::span<const Value> args);

}  // namespace engine::reflect
