// The lock of one owner's awaiting handlers (a screen, a dialog, a row): a handler takes a pass
// before its first wait and does nothing without one. There is no pass while the game's input
// lock or an earlier pass of the same gate is held, so a second tap is refused until the first
// handler is done, on every way out of it.
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "framework/game_manager.h"

namespace core {

class ActionGate {
 public:
  // A handler's pass may outlive its owner (a screen left while the handler waits): it shares
  // the flag instead of pointing into the owner.
  class Pass {
   public:
    Pass(std::shared_ptr<bool> held, bool holdInput) : _held(std::move(held)) {
      *_held = true;
      if (holdInput) _input.emplace();
    }
    ~Pass() { *_held = false; }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

   private:
    std::shared_ptr<bool> _held;
    std::optional<ActionLock> _input;
  };

  ActionGate() = default;
  // A copied owner (an instantiated row) gets a gate of its own, free.
  ActionGate(const ActionGate&) {}
  ActionGate& operator=(const ActionGate&) { return *this; }

  // For a handler that may wait for the player (a question, a scene change): the pass holds
  // this gate only.
  std::optional<Pass> Take() { return Open(false); }
  // For a handler that sends a batch: the pass also holds the game's input lock from the
  // handler's first line, so every other control is refused while the request runs, whatever
  // the overlay shows.
  std::optional<Pass> TakeForRequest() { return Open(true); }
  // For a control that must answer while another handler holds the game's input lock (a
  // dialog opened by that handler, the hand-over its answer starts): the pass asks and holds
  // this gate only.
  std::optional<Pass> TakeOwn() {
    if (*_held) return std::nullopt;
    return std::optional<Pass>(std::in_place, _held, false);
  }

  // A pass of this gate is out.
  bool Held() const { return *_held; }
  // Neither the game's input lock nor this gate is held: a handler would get its pass.
  bool IsFree() const { return !GameManager::ActionLocked() && !*_held; }

 private:
  std::optional<Pass> Open(bool holdInput) {
    if (!IsFree()) return std::nullopt;
    return std::optional<Pass>(std::in_place, _held, holdInput);
  }

  std::shared_ptr<bool> _held = std::make_shared<bool>(false);
};

}  // namespace core
