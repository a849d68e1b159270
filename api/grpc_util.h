// The one client-side store of server data and the rule that merges answers into it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kavro/types/master.msg_fwd.h"
#include "kavro/types/rpc.msg_fwd.h"
#include "kavro/types/user.msg_fwd.h"

namespace kavro::api {

// Static; main thread only. Nothing is deep-copied: merged records are the very objects of the
// stored and incoming lists.
class GrpcUtil {
 public:
  template <class T>
  using Writer = std::function<void(std::shared_ptr<T>)>;

  // The store; null before the first session.
  static const std::shared_ptr<types::RpcResult>& RpcResult();
  static void SetRpcResult(std::shared_ptr<types::RpcResult> result);

  // Merges one answer into the stored result; `writer` replaces the stored result.
  static void Update(const std::shared_ptr<types::RpcResult>& dst, const Writer<types::RpcResult>& writer,
                     const std::shared_ptr<types::RpcResult>& src);
  // Master tables present in `src` replace the stored ones whole.
  static void Update(const std::shared_ptr<types::master::All>& dst, const Writer<types::master::All>& writer,
                     const std::shared_ptr<types::master::All>& src);
  static void Update(const std::shared_ptr<types::user::All>& dst, const Writer<types::user::All>& writer,
                     const std::shared_ptr<types::user::All>& src);
  static void Update(const std::shared_ptr<types::user::UserApiResponse>& dst,
                     const Writer<types::user::UserApiResponse>& writer,
                     const std::shared_ptr<types::user::UserApiResponse>& src);

  // The gate: an absent stored part takes the incoming one (stop), an absent incoming part
  // changes nothing (stop); true (go on) when both are present.
  template <class T>
  static bool Merge(const std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, const Writer<T>& writer) {
    if (!dst) {
      if (src) writer(src);
      return false;
    }
    return src != nullptr;
  }

  // One message field: a present incoming field replaces the stored one.
  template <class H, class Get, class Set>
  static void Assign(H& dst, const H& src, Get get, Set set) {
    if (get(src)) set(dst, get(src));
  }

  // One keyed list container (fields items and deleted); `keyOf` gives a record's key.
  template <class H, class Get, class Set, class KeyOf>
  static void AssignArray(H& dst, const H& src, Get get, Set set, KeyOf keyOf) {
    const auto& in = get(src);
    if (!in) return;
    const auto& held = get(dst);
    if (!in->Deleted() || !held) {
      set(dst, in);
      return;
    }
    set(dst, MergeList(*held, *in, keyOf));
  }

  // The config map container (fields items and deleted).
  template <class H, class Get, class Set>
  static void AssignMap(H& dst, const H& src, Get get, Set set) {
    const auto& in = get(src);
    if (!in) return;
    const auto& held = get(dst);
    if (!in->Deleted() || !held) {
      set(dst, in);
      return;
    }
    using C = std::decay_t<decltype(*in)>;
    auto merged = std::make_shared<C>();
    for (const auto& [key, value] : held->Items()) merged->Items().insert_or_assign(key, value);
    for (const auto& key : in->Deleted()->Items()) merged->Items().erase(key);
    for (const auto& [key, value] : in->Items()) merged->Items().insert_or_assign(key, value);
    set(dst, std::move(merged));
  }

  // A delta applied to a held list, as a new container without deleted. Replaced records keep
  // their place; a removal frees its place; an added record takes the most recently freed place
  // still free, else goes last.
  template <class C, class KeyOf>
  static std::shared_ptr<C> MergeList(const C& held, const C& delta, KeyOf keyOf) {
    using Row = typename std::decay_t<decltype(held.Items())>::value_type;
    std::vector<Row> slots;
    std::vector<size_t> freed;
    std::unordered_map<int64_t, size_t> where;
    auto put = [&](const Row& row) {
      int64_t key = static_cast<int64_t>(keyOf(*row));
      if (auto it = where.find(key); it != where.end()) {
        slots[it->second] = row;
        return;
      }
      size_t place;
      if (!freed.empty()) {
        place = freed.back();
        freed.pop_back();
        slots[place] = row;
      } else {
        place = slots.size();
        slots.push_back(row);
      }
      where.emplace(key, place);
    };
    for (const Row& row : held.Items()) {
      if (row) put(row);
    }
    for (int64_t key : delta.Deleted()->Items()) {
      auto it = where.find(key);
      if (it == where.end()) continue;
      slots[it->second] = nullptr;
      freed.push_back(it->second);
      where.erase(it);
    }
    for (const Row& row : delta.Items()) {
      if (row) put(row);
    }
    auto merged = std::make_shared<C>();
    for (Row& row : slots) {
      if (row) merged->Items().push_back(std::move(row));
    }
    return merged;
  }

  // Empties the store. For tests.
  static void ResetForTests();
};

}  // namespace kavro::api
