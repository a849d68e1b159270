// The screens' message boxes: created by the shell under a screen's dialog container,
// destroyed when closed and opened at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "framework/game_shell.h"

namespace kavro::scenes {

// A box under `parent` (the shell's dialog layer when unset). Without buttons it has one
// "閉じる" that only closes it. Null without a shell.
core::ShellDialogPtr OpenMessageBox(const engine::Ref<engine::Node>& parent, const std::string& message,
                                    std::vector<core::ButtonActionPtr> buttons = {});
// A button of such a box; `muteCloseSE` closes it without the close sound.
core::ButtonActionPtr MessageButton(std::string name, std::function<void()> action = nullptr, bool muteCloseSE = false);

}  // namespace kavro::scenes
