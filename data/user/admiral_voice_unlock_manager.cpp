/*
 * Keeps a queue of voice records per admiral in memory, mirrors it as JSON in a preference, and
 * reports it to the server in one batch. Reserving a record loads the stored queue if needed, adds
 * the record and rewrites the preference. Sending works on a cloned snapshot, and success removes
 * just the records that the last built batch carried. The queue and its loaded flag live in one
 * process-wide state, so EnsureLoaded has to run before the queue is read or extended, otherwise a
 * save would overwrite what an earlier run left behind.
 */
#include "data/user/admiral_voice_unlock_manager.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "base/reset_registry.h"
#include "data/data_context.h"
#include "data/master/master_lookup.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::user {
namespace {

using VoiceList = std::vector<std::shared_ptr<Voice>>;
using Json = nlohmann::ordered_json;

// The queue holds no null voice, no null record and at most one Voice per admiral, because entries
// come in through QueuedVoice and null records are filtered before they are added. Snapshot and
// RemoveSent rely on this when they dereference entries. The loaded flag tells an empty queue from
// one that has not been read yet.
struct QueueState {
  VoiceList queue;
  bool loaded = false;
};

// A function-local static is built on first use, so it does not depend on the order in which
// static objects of other files are initialized.
QueueState& State() {
  static QueueState state;
  return state;
}

bool HasMasterAdmiral(int32_t admiralId) {
  auto table = data::master_lookup::Table([](const master::All& a) { return a.Admirals(); });
  return table && (*table)[admiralId] != nullptr;
}

// Compares by value with Equals, not by pointer, so a cloned record or one read back from JSON
// matches the queued original.
bool Holds(const Voice& voice, const VoiceRecord& record) {
  return std::any_of(voice.Normal().begin(), voice.Normal().end(),
                     [&](const auto& r) { return r && r->Equals(record); });
}

// Finds the queue entry of an admiral; with add set, a missing one is appended at the end, which
// keeps first-reserved order. The result shares ownership with the queue, so records pushed into
// it are queued at once.
std::shared_ptr<Voice> QueuedVoice(int32_t admiralId, bool add) {
  auto& queue = State().queue;
  for (const auto& v : queue)
    if (v->AdmiralId() == admiralId) return v;
  if (!add) return nullptr;
  auto v = std::make_shared<Voice>();
  v->SetAdmiralId(admiralId);
  queue.push_back(v);
  return v;
}

// Appends the records of `voices` to the queue that it does not hold yet.
void Merge(const VoiceList& voices) {
  for (const auto& v : voices) {
    if (!v) continue;
    auto queued = QueuedVoice(v->AdmiralId(), true);
    for (const auto& r : v->Normal())
      if (r && !Holds(*queued, *r)) queued->Normal().push_back(r);
  }
}

// A request per admiral: copies, so that later reservations do not change a batch in flight.
VoiceList Snapshot(const VoiceList& voices) {
  VoiceList out;
  for (const auto& v : voices) {
    // An entry without records is possible when the stored JSON has an empty NormalVoices list. It
    // makes no request here, and RemoveSent drops it after the next successful send.
    if (!v || v->Normal().empty()) continue;
    auto copy = std::make_shared<Voice>();
    copy->SetAdmiralId(v->AdmiralId());
    for (const auto& r : v->Normal()) copy->Normal().push_back(r->Clone());
    out.push_back(std::move(copy));
  }
  return out;
}

// Takes the records that were sent out of the queue; admirals left without records go too.
void RemoveSent(const VoiceList& sent) {
  auto& queue = State().queue;
  for (const auto& s : sent) {
    auto queued = QueuedVoice(s->AdmiralId(), false);
    if (!queued) continue;
    auto& normal = queued->Normal();
    // Records are matched by value because the sent list holds clones. If records 1 and 2 were
    // sent and 3 was reserved meanwhile, 3 stays queued.
    normal.erase(std::remove_if(normal.begin(), normal.end(),
                                [&](const auto& r) { return !r || Holds(*s, *r); }),
                 normal.end());
  }
  queue.erase(std::remove_if(queue.begin(), queue.end(), [](const auto& v) { return v->Normal().empty(); }),
              queue.end());
}

}  // namespace

using AVJ = AdmiralVoiceUnlockManager::AdmiralVoiceUnlockJson;

AVJ::UnlockVoiceJson::VoiceRecordJson::VoiceRecordJson(const VoiceRecord& record)
    : Type(static_cast<int32_t>(record.Type())), No(record.No()) {}

std::shared_ptr<VoiceRecord> AVJ::UnlockVoiceJson::VoiceRecordJson::GetVoiceRecord() const {
  auto r = std::make_shared<VoiceRecord>();
  r->SetType(static_cast<AdmiralVoiceType>(Type));
  r->SetNo(No);
  return r;
}

AVJ::UnlockVoiceJson::UnlockVoiceJson(const Voice& voice) : AdmiralId(voice.AdmiralId()) {
  for (const auto& r : voice.Normal())
    if (r) NormalVoices.emplace_back(*r);
}

std::shared_ptr<Voice> AVJ::UnlockVoiceJson::GetVoice() const {
  auto v = std::make_shared<Voice>();
  v->SetAdmiralId(AdmiralId);
  for (const auto& r : NormalVoices) v->Normal().push_back(r.GetVoiceRecord());
  return v;
}

AVJ::AdmiralVoiceUnlockJson(const VoiceList& voices) {
  for (const auto& v : voices)
    if (v) AdmiralVoiceCollection.emplace_back(*v);
}

VoiceList AVJ::GetVoices() const {
  VoiceList out;
  for (const auto& v : AdmiralVoiceCollection) out.push_back(v.GetVoice());
  return out;
}

std::string AVJ::ToJson() const {
  // Built on ordered_json, so keys are written in insertion order; a plain nlohmann::json would
  // sort them by name.
  Json collection = Json::array();
  for (const auto& v : AdmiralVoiceCollection) {
    Json records = Json::array();
    for (const auto& r : v.NormalVoices) records.push_back(Json{{"Type", r.Type}, {"No", r.No}});
    collection.push_back(Json{{"AdmiralId", v.AdmiralId}, {"NormalVoices", std::move(records)}});
  }
  return Json{{"AdmiralVoiceCollection", std::move(collection)}}.dump();
}

AVJ AVJ::FromJson(const std::string& text) {
  AVJ out;
  // A missing key, a wrong type or a syntax error surfaces as a Json::exception and becomes one
  // runtime_error. The partly filled result is dropped with it, so a caller gets the whole queue
  // or nothing.
  try {
    const Json json = Json::parse(text);
    for (const auto& v : json.at("AdmiralVoiceCollection")) {
      UnlockVoiceJson entry;
      entry.AdmiralId = v.at("AdmiralId").get<int32_t>();
      for (const auto& r : v.at("NormalVoices")) {
        UnlockVoiceJson::VoiceRecordJson record;
        record.Type = r.at("Type").get<int32_t>();
        record.No = r.at("No").get<int32_t>();
        entry.NormalVoices.push_back(record);
      }
      out.AdmiralVoiceCollection.push_back(std::move(entry));
    }
  } catch (const Json::exception& e) {
    throw std::runtime_error(std::string("AdmiralVoiceUnlockJson: ") + e.what());
  }
  return out;
}

bool AdmiralVoiceUnlockManager::IsUnlockAdmiral(int32_t admiralId) {
  auto user = data::DataContext::User();
  if (!user || !user->Unlock()) return false;
  const auto& admirals = user->Unlock()->Admiral();
  return std::any_of(admirals.begin(), admirals.end(), [&](const auto& a) { return a && a->Id() == admiralId; });
}

// Looks only at what the user data lists as unlocked; records still waiting in the queue are
// checked separately by ReserveVoiceUnlock.
bool AdmiralVoiceUnlockManager::IsUnlockedVoice(int32_t admiralId, const VoiceRecord& voiceRecord) {
  if (!HasMasterAdmiral(admiralId)) return false;
  auto user = data::DataContext::User();
  if (!user || !user->Voice()) return false;
  for (const auto& v : user->Voice()->Items())
    if (v && v->AdmiralId() == admiralId && Holds(*v, voiceRecord)) return true;
  return false;
}

void AdmiralVoiceUnlockManager::SaveUnlockVoices(const VoiceList& voices) {
  data::DataContext::SetPreference(DATA_KEY, AdmiralVoiceUnlockJson(voices).ToJson());
}

std::optional<VoiceList> AdmiralVoiceUnlockManager::LoadUnlockVoices() {
  auto text = data::DataContext::GetPreference(DATA_KEY);
  // An absent preference is the normal case of nothing stored, and is kept apart from malformed
  // text, which throws.
  if (!text) return std::nullopt;
  return AdmiralVoiceUnlockJson::FromJson(*text).GetVoices();
}

void AdmiralVoiceUnlockManager::DeleteUnlockVoices() { data::DataContext::DeletePreference(DATA_KEY); }

void AdmiralVoiceUnlockManager::EnsureLoaded() {
  if (State().loaded) return;
  auto stored = LoadUnlockVoices();  // a malformed value throws and is read again next time
  // Set only after the read has succeeded, and also when nothing was stored, so the preference is
  // read at most once until Reset.
  State().loaded = true;
  if (stored) Merge(*stored);
}

void AdmiralVoiceUnlockManager::ReserveVoiceUnlock(int32_t admiralId, const std::shared_ptr<VoiceRecord>& voiceRecord) {
  if (!HasMasterAdmiral(admiralId)) return;
  // The null test has to come first, since the last condition dereferences the record.
  if (!voiceRecord || !IsUnlockAdmiral(admiralId) || IsUnlockedVoice(admiralId, *voiceRecord)) return;
  try {
    EnsureLoaded();
  } catch (const std::exception& e) {
    // The stored value is replaced by the queue below.
    data::DataContext::LogError(std::string("The stored voice queue is unreadable: ") + e.what());
    State().loaded = true;
  }
  auto voice = QueuedVoice(admiralId, true);
  if (Holds(*voice, *voiceRecord)) return;
  // The queue shares this record with the caller instead of cloning it, so changing it later would
  // change what is sent and stored.
  voice->Normal().push_back(voiceRecord);
  try {
    SaveUnlockVoices(State().queue);
  } catch (const std::exception& e) {
    // The line stays queued in memory: the next send reports it, the next save stores it.
    data::DataContext::LogError(std::string("The voice queue could not be stored: ") + e.what());
  }
}

engine::Task<bool> AdmiralVoiceUnlockManager::_tryUnlockReservedVoicesAsync() {
  // Loading comes before the empty check so that records of an earlier run are sent even if
  // nothing was reserved in this one. Unlike in ReserveVoiceUnlock, a malformed stored value is
  // not caught here.
  EnsureLoaded();
  if (Snapshot(State().queue).empty()) co_return false;
  // What the last built batch carried: the batch is built again on its retry. The function and
  // the task are named, not temporaries of the co_await expression (GCC 12 frees those early).
  auto sent = std::make_shared<VoiceList>();
  // The lambda and this coroutine share the list, so after the await it holds the latest build.
  // With record 1 in the first build and 2 reserved before a retry, the retry carries both and
  // both are removed on success.
  std::function<VoiceList()> voices = [sent] {
    *sent = Snapshot(State().queue);
    return *sent;
  };
  engine::Task<bool> batch = data::Sources().UnlockVoices(std::move(voices));
  const bool ok = co_await batch;
  if (!ok) co_return false;
  RemoveSent(*sent);
  // The queue may still hold records reserved during the await, so the preference is deleted only
  // when nothing is left and is otherwise rewritten with the rest.
  if (State().queue.empty()) DeleteUnlockVoices();
  else SaveUnlockVoices(State().queue);
  co_return true;
}

engine::Task<void> AdmiralVoiceUnlockManager::TryUnlockReservedVoicesAsync() { co_await _tryUnlockReservedVoicesAsync(); }

engine::Task<void> AdmiralVoiceUnlockManager::TryUnlockUnprocessedVoicesAsync() {
  co_await _tryUnlockReservedVoicesAsync();
}

// Returns the live queue, not a copy: its contents change with later reservations, sends and
// Reset.
const VoiceList& AdmiralVoiceUnlockManager::UnlockVoices() { return State().queue; }

// Clears the loaded flag too, so the next reservation or send reads the preference again.
void AdmiralVoiceUnlockManager::Reset() { State() = QueueState(); }

}  // namespace kavro::api::types::user

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::Data, "AdmiralVoiceUnlockManager",
                                                         [] { ::kavro::api::types::user::AdmiralVoiceUnlockManager::Reset(); });
}  // namespace
