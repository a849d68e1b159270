// Test stand-in of the persistent shell: counts the busy overlay and records every dialog,
// pressing scripted answers as each dialog starts to wait. While it exists the framework's
// services give it as the shell.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "engine/task/task.h"
#include "framework/framework_services.h"
#include "framework/game_shell.h"
#include "framework/scene_behaviour.h"

namespace kavro::api::testing {

class FakeShell : public core::GameShell {
 public:
  struct Dialog : core::ShellDialog {
    core::MessageBoxSpec spec;
    bool titled = false;
    bool opened = false;
    bool answered = false;
    FakeShell* shell = nullptr;
    engine::TaskCompletionSource<core::ButtonActionPtr> answer;
    // What each button and the close button do, taken when the dialog is made, as the shell's
    // dialogs wire their buttons then: an action set on a button afterwards does nothing.
    std::vector<std::function<void()>> actions;
    std::function<void()> closeAction;

    void Open() override { opened = true; }
    std::string Description() const override { return spec.message; }
    void SetDescription(const std::string& text) override { spec.message = text; }
    bool IsOpen() const override { return opened && !answered; }
    engine::Task<core::ButtonActionPtr> Wait() override {
      answer = {};
      auto task = answer.GetTask();
      if (!shell->answers.empty()) {
        std::string name = shell->answers.front();
        shell->answers.pop_front();
        Press(name);
      }
      return task;
    }
    std::vector<std::string> ButtonNames() const {
      std::vector<std::string> names;
      for (const auto& b : spec.buttons) names.push_back(b->Name);
      return names;
    }
    // The close button: its action, then the dialog closes with it.
    void Close() override {
      if (closeAction) closeAction();
      answered = true;
      answer.TrySetResult(spec.closeButton);
    }
    // Presses the button of that name; false when there is none.
    bool Press(const std::string& name) {
      for (size_t i = 0; i < spec.buttons.size(); ++i) {
        const auto& b = spec.buttons[i];
        if (b->Name != name) continue;
        if (actions[i]) actions[i]();
        if (b->AutoClose) {
          answered = true;
          answer.TrySetResult(b);
        }
        return true;
      }
      return false;
    }
  };

  FakeShell() = default;
  FakeShell(const FakeShell&) = delete;
  FakeShell& operator=(const FakeShell&) = delete;

  void StartSimpleLoading() override {
    ++loadingStarts;
    loading = true;
  }
  void EndSimpleLoading() override {
    ++loadingEnds;
    loading = false;
  }
  core::ShellDialogPtr CreateMessageBox(const core::MessageBoxSpec& spec) override { return Make(spec, false); }
  core::ShellDialogPtr CreateDialogBox(const core::MessageBoxSpec& spec) override { return Make(spec, true); }

  // Button names pressed, in order, as dialogs start to wait.
  std::deque<std::string> answers;
  std::vector<std::shared_ptr<Dialog>> dialogs;
  int loadingStarts = 0;
  int loadingEnds = 0;
  bool loading = false;

  // The services that give this shell; a test that needs more derives from them.
  struct Services : core::FrameworkServices {
    explicit Services(FakeShell* s) : shell(s) {}
    core::GameShell* Shell() override { return shell; }
    FakeShell* shell;
  };
  // The same for a logged-in player whose screens bind to the binding store, as the client
  // connects them.
  struct BindingServices : Services {
    using Services::Services;
    bool IsLogin() override { return true; }
    void SuspendRebuild() override { core::binding::DataBinding::SuspendRebuild(); }
    void ResumeRebuild() override { core::binding::DataBinding::ResumeRebuild(); }
    engine::Task<void> Rebuild(bool force) override { return core::binding::DataBinding::RebuildAsync(force); }
    void ReleaseBindings() override { core::binding::DataBinding::Release(); }
    void ClearLateRebuild() override { core::binding::DataBinding::ClearLateRebuild(nullptr); }
    void BindScene(core::SceneBehaviour* scene) override {
      core::binding::DataBinding::Set("Scene", scene ? engine::reflect::Ref(*scene) : engine::reflect::Value(), false);
    }
  };

 private:
  core::ShellDialogPtr Make(const core::MessageBoxSpec& spec, bool titled) {
    auto d = std::make_shared<Dialog>();
    d->spec = spec;
    d->titled = titled;
    d->shell = this;
    for (const auto& b : spec.buttons) d->actions.push_back(b ? b->Action : nullptr);
    if (spec.closeButton) d->closeAction = spec.closeButton->Action;
    dialogs.push_back(d);
    return d;
  }

  Services _services{this};
  core::ScopedFrameworkServices _installed{&_services};
};

}  // namespace kavro::api::testing
