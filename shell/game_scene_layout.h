// The shell scene "Game", built in code: the shell behaviour and the persistent layout pieces
// it references (box templates and layers, loading panel, busy overlay, header bar, command
// panel, notice window, tap effect, letterbox bars), and its end-of-frame companion.
#pragma once

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::game {

class GameScene;

// A hidden dialog box under `parent`: backdrop, window, description, three text buttons and a
// close button; `titled` adds the title line (the dialog form), without it the message-box form.
controls::dialogbox::DialogBox* BuildDialogBoxTemplate(engine::Node* parent, bool titled);

// Builds the shell's layout into the scene being loaded; returns the shell.
GameScene* BuildGameSceneLayout();

// Registers "Game" with BuildGameSceneLayout, unless a scene of that name is registered.
void RegisterGameScene();

}  // namespace kavro::scenes::game
