// Small helpers of the hand-written master members: the current tables and tag-list texts.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_context.h"
#include "kavro/types/master.msg.h"

namespace kavro::data::master_lookup {

// The current master data; null before the first sync.
inline std::shared_ptr<api::types::master::All> Master() { return DataContext::Master(); }

// The table `get` of the current master data, or null.
template <class Get>
auto Table(Get get) -> std::remove_cvref_t<decltype(get(std::declval<const api::types::master::All&>()))> {
  auto all = DataContext::Master();
  if (!all) return nullptr;
  return get(*all);
}

// The first row of `rows` whose Id() is `id`, searched from the front; null without one.
template <class Rows, class Id>
auto FirstById(const Rows& rows, Id id) -> std::remove_cvref_t<decltype(*std::begin(rows))> {
  for (const auto& row : rows)
    if (row && row->Id() == id) return row;
  return nullptr;
}

// The rows of a master table: a keyed list itself, a plain list its items.
template <class T>
const auto& RowsOf(const T& table) {
  if constexpr (requires { table.begin(); })
    return table;
  else
    return table.Items();
}

// The first row with the id in the table `get` of the current master data, searched from the
// front; null without the data, the table or a match.
template <class Get, class Id>
auto FirstInTable(Get get, Id id) {
  auto table = Table(get);
  using Row = std::remove_cvref_t<decltype(*std::begin(RowsOf(*table)))>;
  return table ? FirstById(RowsOf(*table), id) : Row();
}

// The first master admiral or battleark with the id, or null, through the tables' key index.
inline std::shared_ptr<api::types::master::Admiral> AdmiralById(int32_t id) {
  auto table = Table([](const api::types::master::All& a) { return a.Admirals(); });
  return table ? (*table)[id] : nullptr;
}
inline std::shared_ptr<api::types::master::Battleark> BattlearkById(int32_t id) {
  auto table = Table([](const api::types::master::All& a) { return a.Battlearks(); });
  return table ? (*table)[id] : nullptr;
}

template <class E>
bool Contains(const std::vector<E>& list, E value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Texts joined with " / "; repeated texts once, empty texts skipped.
inline std::string JoinDistinct(const std::vector<std::string>& texts) {
  std::vector<std::string_view> seen;
  std::string out;
  for (const auto& t : texts) {
    if (t.empty() || std::find(seen.begin(), seen.end(), t) != seen.end()) continue;
    seen.push_back(t);
    if (!out.empty()) out += " / ";
    out += t;
  }
  return out;
}

// ASCII letters upper-cased; every other byte (and so every non-ASCII character) unchanged.
inline std::string AsciiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// "★" repeated `count` times (none for 0 or less).
inline std::string Stars(int32_t count) {
  std::string out;
  for (int32_t i = 0; i < count; ++i) out += "★";
  return out;
}

}  // namespace kavro::data::master_lookup
