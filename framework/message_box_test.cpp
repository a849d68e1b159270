/*
 * Checks the box and button helpers against a recording shell instead of real UI. ShellServices
 * hands that shell out, the fixture installs it, and each box made is kept with its spec, form and
 * open flag for the expectations. The last test runs without the fixture and so without a shell.
 */
#include "framework/message_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "framework/framework_services.h"

namespace core {
namespace {

// A shell that keeps what it is asked to make.
class RecordingShell : public GameShell {
 public:
  // Only Open changes the flag; Close does nothing, so IsOpen stays true once a box was opened.
  struct Box : ShellDialog {
    MessageBoxSpec spec;
    bool titled = false;
    bool opened = false;
    void Open() override { opened = true; }
    void Close() override {}
    // Finishes with null, the answer for a close without a button.
    engine::Task<ButtonActionPtr> Wait() override { co_return nullptr; }
    std::string Description() const override { return spec.message; }
    void SetDescription(const std::string& text) override { spec.message = text; }
    bool IsOpen() const override { return opened; }
  };
  void StartSimpleLoading() override {}
  void EndSimpleLoading() override {}
  ShellDialogPtr CreateMessageBox(const MessageBoxSpec& spec) override { return Make(spec, false); }
  ShellDialogPtr CreateDialogBox(const MessageBoxSpec& spec) override { return Make(spec, true); }

  // In order of creation; shared ownership keeps a box inspectable even if the caller drops its
  // pointer.
  std::vector<std::shared_ptr<Box>> boxes;

 private:
  ShellDialogPtr Make(const MessageBoxSpec& spec, bool titled) {
    auto box = std::make_shared<Box>();
    // Copied because the caller's spec is a local of MakeMessageBox and is gone once the box is
    // returned.
    box->spec = spec;
    box->titled = titled;
    boxes.push_back(box);
    return box;
  }
};

struct ShellServices : FrameworkServices {
  GameShell* Shell() override { return &shell; }
  RecordingShell shell;
};

class MessageBoxTest : public ::testing::Test {
 protected:
  // Tests create nodes in the shared world, so it is emptied before and after each one.
  void SetUp() override { engine::World::Reset(); }
  void TearDown() override { engine::World::Reset(); }
  ShellServices services;
  // Declared after services so that it is destroyed first, while the object it points to still
  // exists.
  ScopedFrameworkServices installed{&services};
};

TEST(MakeButtonTest, ClosesWithItsSoundUnlessTold) {
  int runs = 0;
  struct Case {
    ButtonActionPtr button;
    bool autoClose, muted, acts;
  };
  // Each row changes at most one option, so a mix-up of the two flags would show.
  const Case cases[] = {
      {MakeButton("閉じる"), true, false, false},
      {MakeButton("はい", [&] { ++runs; }, {.muteCloseSE = true}), true, true, true},
      {MakeButton("コピー", [&] { ++runs; }, {.autoClose = false}), false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button->Name);
    EXPECT_EQ(c.button->AutoClose, c.autoClose);
    EXPECT_EQ(c.button->IsMuteCloseSE, c.muted);
    // Fatal on a mismatch, since calling an empty std::function below would throw.
    ASSERT_EQ(static_cast<bool>(c.button->Action), c.acts);
    if (c.acts) c.button->Action();
  }
  EXPECT_EQ(runs, 2);
}

TEST_F(MessageBoxTest, ABoxWithoutButtonsGetsOneCloseThatOnlyClosesItAndOpensUnderTheNormalLayer) {
  ShellDialogPtr box = OpenMessageBox("保存しました");
  ASSERT_EQ(services.shell.boxes.size(), 1u);
  const auto& made = *services.shell.boxes.back();
  // The caller gets the very object the shell made, not a wrapper.
  EXPECT_EQ(box.get(), &made);
  EXPECT_TRUE(made.opened);
  EXPECT_FALSE(made.titled);
  EXPECT_EQ(made.spec.message, "保存しました");
  ASSERT_EQ(made.spec.buttons.size(), 1u);
  EXPECT_EQ(made.spec.buttons[0]->Name, "閉じる");
  EXPECT_TRUE(made.spec.buttons[0]->AutoClose);
  EXPECT_FALSE(made.spec.buttons[0]->Action);
  EXPECT_FALSE(made.spec.closeButton);
  EXPECT_TRUE(made.spec.destroyOnClose);
  EXPECT_EQ(made.spec.layer, DialogLayer::Normal);
  EXPECT_FALSE(made.spec.parent);
  EXPECT_FALSE(made.spec.isHideCloseButton);
  EXPECT_FALSE(made.spec.isMuteCloseButtonSE);
}

TEST_F(MessageBoxTest, TheOptionsReachTheShellAndATitleMakesTheDialogForm) {
  engine::Node* dialogs = engine::Node::Create("Dialogs");
  engine::Node* prefab = engine::Node::Create("Prefab");
  ButtonActionPtr yes = MakeButton("はい");
  ButtonActionPtr stay = MakeButton("", nullptr, {.autoClose = false});
  // Every option is set to something other than its default, so a field left out of the spec would
  // fail an expectation below.
  ShellDialogPtr box = MakeMessageBox("続けますか？", {yes},
                                      {.title = "確認",
                                       .closeButton = stay,
                                       .parent = dialogs,
                                       .layer = DialogLayer::Error,
                                       .prefab = prefab,
                                       .destroyOnClose = false,
                                       .muteCloseSE = true,
                                       .hideCloseButton = true});
  ASSERT_EQ(services.shell.boxes.size(), 1u);
  const auto& made = *services.shell.boxes.back();
  EXPECT_FALSE(made.opened) << "a made box waits for its Open";
  EXPECT_TRUE(made.titled);
  EXPECT_EQ(made.spec.title, "確認");
  EXPECT_EQ(made.spec.buttons, std::vector<ButtonActionPtr>{yes});
  EXPECT_EQ(made.spec.closeButton, stay);
  EXPECT_EQ(made.spec.parent.Get(), dialogs);
  EXPECT_EQ(made.spec.layer, DialogLayer::Error);
  EXPECT_EQ(made.spec.prefab.Get(), prefab);
  EXPECT_FALSE(made.spec.destroyOnClose);
  EXPECT_TRUE(made.spec.isMuteCloseButtonSE);
  EXPECT_TRUE(made.spec.isHideCloseButton);
  box->Open();
  EXPECT_TRUE(made.opened);
}

// No services are installed here, so there is no shell; both helpers must give null, and
// OpenMessageBox must not call Open on it.
TEST(MessageBoxWithoutShellTest, NothingOpensAndTheCallerGetsNull) {
  EXPECT_EQ(OpenMessageBox("x"), nullptr);
  EXPECT_EQ(MakeMessageBox("x", {MakeButton("OK")}), nullptr);
}

}  // namespace
}  // namespace core
