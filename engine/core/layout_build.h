// Marks the code that builds a layout. A scene's builder runs inside a LayoutBuildScope; a
// component's own callbacks (awake, enable, start, update, ...) run outside one even when a
// build sets them off, as they run again for each copy of the layout. A listener added inside
// one belongs to the layout, where only a persistent call is copied with its control
// (engine::ui::UIEvent marks such a listener and the layout audit reports it).
#pragma once

namespace engine {

class LayoutBuildScope {
 public:
  LayoutBuildScope() : _saved(Depth()) { Depth() = _saved + 1; }
  ~LayoutBuildScope() { Depth() = _saved; }
  LayoutBuildScope(const LayoutBuildScope&) = delete;
  LayoutBuildScope& operator=(const LayoutBuildScope&) = delete;

  // True while a layout is being built and no component callback runs.
  static bool Active() { return Depth() > 0; }

 private:
  friend class ComponentCallScope;
  static int& Depth() {
    thread_local int depth = 0;
    return depth;
  }
  int _saved;
};

// The code of a component's callback: outside any layout build around it.
class ComponentCallScope {
 public:
  ComponentCallScope() : _saved(LayoutBuildScope::Depth()) { LayoutBuildScope::Depth() = 0; }
  ~ComponentCallScope() { LayoutBuildScope::Depth() = _saved; }
  ComponentCallScope(const ComponentCallScope&) = delete;
  ComponentCallScope& operator=(const ComponentCallScope&) = delete;

 private:
  int _saved;
};

}  // namespace engine
