// The shell's header bar: the screen's title and subtitle, which parts it shows (a bit mask),
// shown or hidden through its animator with an input-blocking mask, and the back button.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/action_gate.h"
#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/task/task.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace kavro::scenes::game {

class Menu : public engine::CloneableComponent<Menu> {
 public:
  Menu();
  Menu(const Menu&);
  ~Menu() override;
  static constexpr int BACK = 1;
  static constexpr int CRYSTAL = 2;
  static constexpr int ADP = 4;
  static constexpr int AKP = 8;
  static constexpr int BOXEX = 16;
  static constexpr int ABOXVAL = 32;
  static constexpr int BBOXVAL = 64;
  static constexpr int ALLCLEAR = 128;
  static constexpr int DECKCOST = 256;
  static constexpr int FRIEND = 512;
  // The parts inside the parameter panel.
  static constexpr int kParameterParts = CRYSTAL | ADP | AKP | ABOXVAL | BBOXVAL | DECKCOST | FRIEND;

  using ButtonEvent = std::function<void()>;

  // The shell's menu bar, or null while there is none.
  static inline Menu* Instance = nullptr;

  engine::Ref<engine::ui::Text> Title;
  engine::Ref<engine::ui::Text> SubTitle;
  // The row of header buttons.
  engine::Ref<engine::Node> Buttons;
  engine::Ref<engine::Node> MenuBack;
  engine::Ref<engine::Node> MenuCrystal;
  engine::Ref<engine::Node> MenuParameters;
  std::vector<engine::Ref<engine::Node>> MenuAdp;
  std::vector<engine::Ref<engine::Node>> MenuAkp;
  std::vector<engine::Ref<engine::Node>> MenuBoxExtension;
  std::vector<engine::Ref<engine::Node>> MenuAdmiralBoxValue;
  std::vector<engine::Ref<engine::Node>> MenuBattlearkBoxValue;
  std::vector<engine::Ref<engine::Node>> MenuFormationClear;
  std::vector<engine::Ref<engine::Node>> MenuDeckCost;
  std::vector<engine::Ref<engine::Node>> MenuFriend;
  // The input-blocking mask image.
  engine::Ref<engine::Node> Mask;
  // Title fonts: Japanese titles, Latin titles.
  engine::ui::FontPtr FotNewRodinProB;
  engine::ui::FontPtr MorrisSansProM;

  // A title of characters "0" to "z" only (or empty) is set at size 23 in the Latin font,
  // any other at size 27 in the Japanese one; the subtitle as it is.
  using engine::Component::SetName;  // the component's own name
  void SetName(const std::string& title, const std::string& subTitle);
  static bool IsAlphabet(char16_t c) { return c >= u'0' && c <= u'z'; }
  // Shows each part exactly when its bit is set; the parameter panel when any of its parts is.
  void SetMenu(int menu);
  // Sets the animator's "WithAnimation" and "IsShow", switches the mask, rebuilds the button
  // row's layout at once and, when shown, schedules a binding rebuild of the bar. Completed.
  engine::Task<void> SetEnable(bool enable, bool withAnimation = false, bool mask = false);
  // The same on the shell's bar; nothing without one.
  static engine::Task<void> SetEnableOnShell(bool enable, bool withAnimation, bool mask);
  // The back button: one back navigation at a time, none while input is locked.
  void BackScene();
  // The click of the button at `path` below the bar, as it stands now; none without one.
  std::optional<ButtonEvent> GetButtonEvent(const std::string& path) const;
  // Gives the button at `path` a fresh click whose only handler runs `event`.
  void SetButtonEvent(const std::string& path, ButtonEvent event);
  // One of its own handlers holds a pass of its gate (the game's input lock aside).
  bool Busy() const { return _gate.Held(); }

  void Awake() override { Instance = this; }
  void OnDestroy() override;

 private:
  engine::media::Animator* Animator();
  engine::Task<void> BackSceneAsync();

  engine::Ref<engine::media::Animator> _animator;
  core::ActionGate _gate;
 public:
  using RefFields = engine::RefFields<&Menu::Title,
                                      &Menu::SubTitle,
                                      &Menu::Buttons,
                                      &Menu::MenuBack,
                                      &Menu::MenuCrystal,
                                      &Menu::MenuParameters,
                                      &Menu::MenuAdp,
                                      &Menu::MenuAkp,
                                      &Menu::MenuBoxExtension,
                                      &Menu::MenuAdmiralBoxValue,
                                      &Menu::MenuBattlearkBoxValue,
                                      &Menu::MenuFormationClear,
                                      &Menu::MenuDeckCost,
                                      &Menu::MenuFriend,
                                      &Menu::Mask,
                                      &Menu::_animator>;
};

}  // namespace kavro::scenes::game
