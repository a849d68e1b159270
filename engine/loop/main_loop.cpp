/*
 * Drives frames from one process-wide state: Tick advances the clock, then walks a tree of steps
 * that run posted work, subscribers, module work and suspended coroutines. Subscribers sit in one
 * list per phase, sorted by order, with a map from id for removal. Coroutines wait in two circular
 * lists whose nodes live inside the coroutine frames. Only the posted queue and the reset
 * generation are guarded by the mutex, so other threads hand work over through Post or PostTo, and
 * the engine's tree runs it in its first phase. Reset clears the state in place, and only between
 * ticks.
 */
#include "engine/loop/main_loop.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "base/log.h"
#include "engine/loop/loop_log.h"
#include "engine/loop/loop_state.h"
#include "engine/loop/time.h"
#include "base/reset_registry.h"

namespace engine {
namespace detail {
namespace {

// One state for the whole run, cleared in place by Reset so that other threads posting
// meanwhile always reach a live object. Never destroyed at exit: frames still waiting then may
// refer to objects already gone.
LoopState& TheState() {
  static LoopState* state = new LoopState();
  return *state;
}

// An empty list is a sentinel pointing at itself, so linking and unlinking need no null checks. It
// must run before any other list function touches the sentinel.
void InitSentinel(WaitNode& sentinel) { sentinel.prev = sentinel.next = &sentinel; }

bool IsEmpty(const WaitNode& sentinel) { return sentinel.next == &sentinel; }

// The node must not be linked already, or its old neighbours would keep pointing at it.
void PushBack(WaitNode& sentinel, WaitNode& node) {
  node.prev = sentinel.prev;
  node.next = &sentinel;
  sentinel.prev->next = &node;
  sentinel.prev = &node;
}

// Moves every node of `from` to the end of `to`.
void SpliceBack(WaitNode& from, WaitNode& to) {
  if (IsEmpty(from)) return;
  WaitNode* first = from.next;
  WaitNode* last = from.prev;
  first->prev = to.prev;
  to.prev->next = first;
  last->next = &to;
  to.prev = last;
  InitSentinel(from);
}

// Moves every node of `from` to the front of `to`.
void SpliceFront(WaitNode& from, WaitNode& to) {
  if (IsEmpty(from)) return;
  WaitNode* first = from.next;
  WaitNode* last = from.prev;
  last->next = to.next;
  to.next->prev = last;
  first->prev = &to;
  to.next = first;
  InitSentinel(from);
}

// Reads the front again on each turn, because destroying one frame may unlink or schedule other
// waits. The node lives in the frame it destroys, so it is unlinked first and not touched
// afterwards.
void DestroyAll(WaitNode& sentinel) {
  while (!IsEmpty(sentinel)) {
    WaitNode* node = sentinel.next;
    node->Unlink();
    node->handle.destroy();
  }
}

// Rethrowing is the way to reach the message of an exception_ptr, which must not be null here.
std::string Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Keeps one failing callback from stopping those after it: the exception is logged and the pass
// goes on.
template <class F>
void RunGuarded(const char* what, F&& f) {
  try {
    f();
  } catch (...) {
    LogLoopError(std::string(what) + " failed: " + Describe(std::current_exception()));
  }
}

void RunSubscribers(LoopState& s, Phase phase) {
  // Set even when the list is empty, since module work later in the same frame phase also reads
  // CurrentPhase.
  s.phase = phase;
  auto& list = s.phases[static_cast<int>(phase)];
  if (list.empty()) return;
  // A snapshot: subscribers added meanwhile run from the next pass on.
  std::vector<std::shared_ptr<LoopState::Subscriber>> snapshot = list;
  for (const auto& sub : snapshot) {
    // The snapshot still holds subscribers that an earlier callback of this pass unsubscribed; the
    // flag keeps them from running.
    if (sub->removed) continue;
    RunGuarded("frame callback", sub->callback);
  }
}

void RunPosted(LoopState& s) {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(s.postMutex);
    // Taking the whole queue lets the work run without the lock, so it may itself call Post. What
    // it posts lands in the emptied queue and waits for the next pass.
    work.swap(s.posted);
  }
  for (auto& w : work) RunGuarded("posted work", w);
}

// Clock values saturate instead of overflowing (absurd steps or time scales).
constexpr std::int64_t kMaxNanos = std::int64_t{1} << 62;

// The limit is tested before rounding because llround has no defined result for values beyond the
// integer range.
std::int64_t ToNanos(double nanos) {
  return nanos >= static_cast<double>(kMaxNanos) ? kMaxNanos : std::llround(nanos);
}

// Compares against the room left instead of adding first, so for non-negative values the sum
// itself cannot overflow.
std::int64_t AddNanos(std::int64_t a, std::int64_t b) { return a >= kMaxNanos - b ? kMaxNanos : a + b; }

bool IsDue(const LoopState& s, WaitNode& node) {
  switch (node.kind) {
    case WaitKind::Yield:
    case WaitKind::EndOfFrame:
      return true;
    case WaitKind::NextFrame:
      // Strictly greater: a wait scheduled during frame 5 has due 5, is kept by that frame's pass
      // and resumes in frame 6.
      return s.clock.frameCount > node.due;
    case WaitKind::GameTime:
      return s.clock.gameNanos >= node.due;
    case WaitKind::RealTime:
      return Time::RealTimeNanos() >= node.due;
    case WaitKind::Condition:
      try {
        return (*node.condition)();
      } catch (...) {
        // A throwing condition ends the wait: the error is stored for the awaiter and the node
        // counts as due.
        node.error = std::current_exception();
        return true;
      }
  }
  return true;
}

// Resumes every node of `list` that is due (or whose guard died), in scheduling order. Nodes
// scheduled meanwhile wait for the next pass.
void RunWaits(LoopState& s, WaitNode& list) {
  WaitNode pending;
  InitSentinel(pending);
  // Emptying the list first is what bounds the pass: a coroutine that waits again goes to the
  // emptied list, not to the one being worked through.
  SpliceBack(list, pending);
  WaitNode kept;
  InitSentinel(kept);
  while (!IsEmpty(pending)) {
    WaitNode* node = pending.next;
    // Unlinked before resuming, since the coroutine may finish and free the frame that holds this
    // node.
    node->Unlink();
    // The guard is asked before the due test, so a dead waiter is cancelled at once however far
    // off its time is, and its condition is not called.
    if (node->alive && !(*node->alive)()) {
      node->canceled = true;
    } else if (!IsDue(s, *node)) {
      PushBack(kept, *node);
      continue;
    }
    node->resume(node->handle);
  }
  // Waits still pending go ahead of the new ones. If A and C were kept while B resumed and
  // scheduled D, the list becomes A, C, D.
  SpliceFront(kept, list);
}

}  // namespace

LoopState::LoopState() {
  InitSentinel(updateWaits);
  InitSentinel(endWaits);
  mainThread.store(std::this_thread::get_id());
}

LoopState::~LoopState() = default;

void LoopState::Clear() {
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(postMutex);
    // From here on PostTo refuses work meant for the generation before the reset.
    generation++;
    dropped.swap(posted);
  }
  // Freeing one waiter may free others, post work or queue frames to destroy: repeat until
  // nothing is left.
  for (bool again = true; again;) {
    again = !dropped.empty();
    dropped.clear();
    // Moved out because onReset may bind further owners, which would otherwise grow the vector
    // being walked.
    std::vector<Bound> sources = std::move(bound);
    bound.clear();
    for (auto& b : sources) {
      // The locked pointer keeps the owner alive through its callback; owners already gone are
      // simply not bound again.
      if (auto owner = b.owner.lock()) {
        again |= b.onReset(owner.get());
        bound.push_back(std::move(b));  // still bound: a later wait on it is dropped next time
      }
    }
    again |= !IsEmpty(updateWaits) || !IsEmpty(endWaits) || !graveyard.empty();
    DestroyAll(updateWaits);
    DestroyAll(endWaits);
    std::vector<std::coroutine_handle<>> dead;
    // Swapped out first, as destroying a frame may call DestroyLater and add to the graveyard.
    // Such frames are taken by the next round.
    dead.swap(graveyard);
    for (auto h : dead) h.destroy();
    std::lock_guard<std::mutex> lock(postMutex);
    dropped.swap(posted);
  }
  // The callbacks are freed last, once both the lists and the map are empty, so a captured object
  // that unsubscribes in its destructor finds nothing to remove.
  std::array<std::vector<std::shared_ptr<Subscriber>>, 5> oldPhases;
  oldPhases.swap(phases);
  byId.clear();
  oldPhases = {};
  clock = ClockState();
  loop.clear();
  pendingLoop.clear();
  hasPendingLoop = false;
  work = {};
  fixedSteps = 0;
  inTick = false;
  phase = Phase::Input;
  mainThread.store(std::this_thread::get_id());
}

LoopState& State() { return TheState(); }

// Describes what is still queued, such as "2 waits 1 posted jobs", or gives an empty string when
// nothing is. Subscribers and bound owners are not counted.
std::string LoopLeftBehind() {
  LoopState& s = State();
  std::size_t waits = 0;
  for (const WaitNode* n = s.updateWaits.next; n != &s.updateWaits; n = n->next) ++waits;
  for (const WaitNode* n = s.endWaits.next; n != &s.endWaits; n = n->next) ++waits;
  std::size_t posted = 0;
  {
    std::lock_guard<std::mutex> lock(s.postMutex);
    posted = s.posted.size();
  }
  std::string left;
  if (waits) left += std::to_string(waits) + " waits ";
  if (posted) left += std::to_string(posted) + " posted jobs ";
  if (!s.graveyard.empty()) left += std::to_string(s.graveyard.size()) + " frames to destroy ";
  if (!left.empty()) left.pop_back();
  return left;
}

void ScheduleWait(WaitNode& node) {
  LoopState& s = State();
  // Remembers the current frame, which IsDue then requires to have passed.
  if (node.kind == WaitKind::NextFrame) node.due = s.clock.frameCount;
  PushBack(node.kind == WaitKind::EndOfFrame ? s.endWaits : s.updateWaits, node);
}

void DestroyLater(std::coroutine_handle<> handle) { State().graveyard.push_back(handle); }

void BindToLoop(std::weak_ptr<void> owner, bool (*onReset)(void*)) {
  auto& bound = State().bound;
  // Forget owners that are gone before the list grows.
  if (bound.size() >= 16 && bound.size() == bound.capacity()) {
    std::erase_if(bound, [](const LoopState::Bound& b) { return b.owner.expired(); });
  }
  bound.push_back({std::move(owner), onReset});
}

void LogLoopError(std::string_view message) {
  base::LogError(message);
}

}  // namespace detail

using detail::LoopState;
using detail::State;

ScopedSubscription& ScopedSubscription::operator=(ScopedSubscription&& other) noexcept {
  // Without this test, assigning an object to itself would end its own subscription.
  if (this != &other) {
    Reset();
    _handle = other.Release();
  }
  return *this;
}

void ScopedSubscription::Reset() {
  if (_handle) MainLoop::Unsubscribe(Release());
}

SubscriptionHandle MainLoop::Subscribe(Phase phase, int order, std::function<void()> callback) {
  // Unique across resets, so that a handle kept from before a reset never matches a new one.
  static std::uint64_t nextId = 1;
  LoopState& s = State();
  auto sub = std::make_shared<LoopState::Subscriber>(
      LoopState::Subscriber{nextId++, phase, order, std::move(callback)});
  auto& list = s.phases[static_cast<int>(phase)];
  // upper_bound places a new subscriber after those of equal order, so ties run in subscription
  // order: adding order 0 to 0, 0, 5 inserts it third.
  auto at = std::upper_bound(list.begin(), list.end(), order,
                             [](int o, const auto& other) { return o < other->order; });
  list.insert(at, sub);
  s.byId.emplace(sub->id, sub);
  return SubscriptionHandle{sub->id};
}

bool MainLoop::Unsubscribe(SubscriptionHandle handle) {
  if (!handle) return false;
  LoopState& s = State();
  auto it = s.byId.find(handle.id);
  if (it == s.byId.end()) return false;
  // Holding a reference here keeps the callback alive until it has left both containers, so
  // whatever its destruction triggers sees them consistent.
  std::shared_ptr<LoopState::Subscriber> sub = std::move(it->second);
  s.byId.erase(it);
  sub->removed = true;
  auto& list = s.phases[static_cast<int>(sub->phase)];
  list.erase(std::find(list.begin(), list.end(), sub));
  return true;
}

void MainLoop::Post(std::function<void()> work) {
  LoopState& s = State();
  std::lock_guard<std::mutex> lock(s.postMutex);
  s.posted.push_back(std::move(work));
}

std::uint64_t MainLoop::Generation() {
  LoopState& s = State();
  std::lock_guard<std::mutex> lock(s.postMutex);
  return s.generation;
}

bool MainLoop::PostTo(std::uint64_t generation, std::function<void()> work) {
  LoopState& s = State();
  {
    std::lock_guard<std::mutex> lock(s.postMutex);
    // Compared under the same lock as the append, so a reset cannot slip in between and let stale
    // work into the new generation.
    if (s.generation == generation) {
      s.posted.push_back(std::move(work));
      return true;
    }
  }
  return false;  // `work` is destroyed outside the lock
}

// Real mode measures the step itself and ignores dt; otherwise dt is in seconds. With dt 0.016 and
// time scale 0.5, unscaled time advances 16,000,000 ns and game time 8,000,000 ns.
void MainLoop::Tick(double dt) {
  LoopState& s = State();
  if (s.inTick) throw std::logic_error("MainLoop::Tick called during a tick");
  auto& c = s.clock;
  std::int64_t unscaled;
  if (c.real) {
    auto now = std::chrono::steady_clock::now();
    unscaled = std::chrono::duration_cast<std::chrono::nanoseconds>(now - c.lastTick).count();
    c.lastTick = now;
  } else {
    // The negated comparison also rejects NaN. Throwing here leaves the clock and the frame count
    // untouched.
    if (!(dt >= 0) || !std::isfinite(dt)) throw std::invalid_argument("MainLoop::Tick: bad dt");
    unscaled = detail::ToNanos(dt * 1e9);
    c.virtualRealNanos = detail::AddNanos(c.virtualRealNanos, unscaled);
  }
  // Whichever thread ticks becomes the main thread for IsMainThread.
  s.mainThread.store(std::this_thread::get_id());
  c.frameCount++;
  c.unscaledDeltaNanos = unscaled;
  c.unscaledNanos = detail::AddNanos(c.unscaledNanos, unscaled);
  c.deltaNanos = detail::ToNanos(static_cast<double>(unscaled) * c.timeScale);
  c.gameNanos = detail::AddNanos(c.gameNanos, c.deltaNanos);

  s.inTick = true;
  // A destructor clears the flag because a step's exception can leave Tick; otherwise every later
  // Tick and Reset would throw.
  struct TickEnd {
    LoopState& s;
    ~TickEnd() { s.inTick = false; }
  } end{s};

  // The tree is swapped only here, before the walk, because replacing it during the loop below
  // would free the steps being run.
  if (s.hasPendingLoop) {
    s.loop = std::move(s.pendingLoop);
    s.pendingLoop.clear();
    s.hasPendingLoop = false;
  }
  if (s.loop.empty()) s.loop = FrameLoop::Default();
  for (const LoopSystem& phase : s.loop) {
    // Read once as the phase begins, so a change made in an earlier phase counts this frame and
    // one made by a fixed step counts from the next. Zero skips the phase's own run as well.
    const int times = phase.key == LoopKey::FixedUpdatePhase ? s.fixedSteps : 1;
    for (int i = 0; i < times; ++i) {
      if (phase.run) phase.run();
      for (const LoopSystem& step : phase.subSystems) {
        if (step.run) step.run();
      }
    }
  }
}

std::vector<LoopSystem> FrameLoop::Default() {
  using K = LoopKey;
  // Looks the state up at run time instead of capturing it, so a tree copied by a tool holds no
  // pointer into the loop.
  auto subscribers = [](Phase phase) { return [phase] { detail::RunSubscribers(State(), phase); }; };
  auto work = [](K key) {
    return [key] {
      // The slot is read on each run, so SetWork takes effect even after the tree was built or
      // rebuilt by a tool.
      const auto& w = State().work[static_cast<int>(key)];
      if (w) w();
    };
  };
  auto entry = [](K key, std::function<void()> run) { return LoopSystem{key, std::move(run), {}}; };
  std::vector<LoopSystem> loop;
  // Sets the phase itself because posted work runs before the Input subscribers, which would
  // otherwise be the first to set it.
  loop.push_back({K::InputPhase, [] { State().phase = Phase::Input; },
                  {entry(K::PostedWork, [] { detail::RunPosted(State()); }), entry(K::InputEvents, subscribers(Phase::Input))}});
  // Fixed steps have no subscribers to set the phase, so without this CurrentPhase would still
  // answer Input during them.
  loop.push_back({K::FixedUpdatePhase, [] { State().phase = Phase::Update; },
                  {entry(K::FixedBehaviourUpdate, work(K::FixedBehaviourUpdate)),
                   entry(K::PhysicsFixedStep, work(K::PhysicsFixedStep))}});
  loop.push_back({K::UpdatePhase, nullptr,
                  {entry(K::BehaviourUpdate, subscribers(Phase::Update)), entry(K::DirectorUpdate, work(K::DirectorUpdate)),
                   entry(K::AnimatorUpdate, work(K::AnimatorUpdate)),
                   entry(K::RoutineResumption, [] { detail::RunWaits(State(), State().updateWaits); })}});
  loop.push_back({K::LateUpdatePhase, nullptr,
                  {entry(K::BehaviourLateUpdate, subscribers(Phase::LateUpdate)),
                   entry(K::RendererUpdate, work(K::RendererUpdate)), entry(K::SkinnedMeshUpdate, work(K::SkinnedMeshUpdate))}});
  loop.push_back({K::EndOfFramePhase, nullptr,
                  {entry(K::EndOfFrameUpdate, subscribers(Phase::EndOfFrame)), entry(K::GraphicsFinish, work(K::GraphicsFinish)),
                   entry(K::EndOfFrameWaits, [] { detail::RunWaits(State(), State().endWaits); })}});
  loop.push_back({K::CleanupPhase, nullptr,
                  {entry(K::CleanupUpdate, subscribers(Phase::Cleanup)), entry(K::FreeRoutines, [] {
                     std::vector<std::coroutine_handle<>> dead;
                     // A frame's destructors may queue more frames; swapping keeps this walk valid
                     // and leaves those for the next cleanup.
                     dead.swap(State().graveyard);
                     for (auto h : dead) h.destroy();
                   })}});
  return loop;
}

const std::vector<LoopSystem>& FrameLoop::Current() {
  LoopState& s = State();
  // Builds the engine's tree on demand, so a tool can read it before the first tick.
  if (s.loop.empty()) s.loop = Default();
  return s.loop;
}

// An empty tree brings back the engine's own, since Tick and Current rebuild it when they find
// none. Of several installs during one tick, the last wins.
void FrameLoop::Install(std::vector<LoopSystem> loop) {
  LoopState& s = State();
  if (s.inTick) {
    s.pendingLoop = std::move(loop);
    s.hasPendingLoop = true;
    return;
  }
  s.loop = std::move(loop);
}

void FrameLoop::SetWork(LoopKey key, std::function<void()> work) { State().work[static_cast<int>(key)] = std::move(work); }

int FrameLoop::FixedSteps() { return State().fixedSteps; }
void FrameLoop::SetFixedSteps(int steps) { State().fixedSteps = steps < 0 ? 0 : steps; }

std::int64_t MainLoop::FrameCount() { return State().clock.frameCount; }
bool MainLoop::InTick() { return State().inTick; }
Phase MainLoop::CurrentPhase() { return State().phase; }
bool MainLoop::IsMainThread() { return State().mainThread.load() == std::this_thread::get_id(); }

void MainLoop::Reset() {
  LoopState& s = State();
  // Clearing during a tick would free the tree and the callbacks that are still running.
  if (s.inTick) throw std::logic_error("MainLoop::Reset called during a tick");
  s.Clear();
}

}  // namespace engine

// Static state this file owns, reset by the test environment after each test.
namespace {
// The constant exists for its initialiser, which registers both the reset and the report of what
// is left behind.
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EngineLoop, "MainLoop", [] { ::engine::MainLoop::Reset(); }, [] { return ::engine::detail::LoopLeftBehind(); });
}  // namespace
