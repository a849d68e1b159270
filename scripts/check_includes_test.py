#!/usr/bin/env python3
"""Tests of scripts/check-includes over a small tree with one file per rule."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-includes")

GAME_LAYERS = ("kavro_game_layer(framework DIRS framework)\n"
               "kavro_game_layer(binding DIRS binding USES framework)\n"
               "kavro_game_layer(ui DIRS ui USES binding)\n"
               "kavro_game_layer(api DIRS api USES ui)\n"
               "kavro_game_layer(shell DIRS shell USES api)\n"
               "# kavro_game_layer(ignored DIRS screens)\n"
               "kavro_game_layer(scenes DIRS scenes USES shell)\n"
               "kavro_game_layer(screens DIRS screens USES scenes)\n"
               "kavro_game_layer(debug DIRS debug USES screens EXCLUDE ${EXCLUDED})\n")

PURE_LIBRARIES = ("kavro_library(kavro_story_engine DIRS story DEPS kavro_base PkgConfig::RE2)\n"
                  "kavro_library(kavro_data DIRS data DEPS kavro_base ${KAVRO_MESSAGES_TARGET})\n"
                  "kavro_library(kavro_battle_engine DIRS battle DEPS kavro_base kavro_data ${KAVRO_MESSAGES_TARGET})\n"
                  "kavro_include_exception(data engine/core/color.h)\n"
                  "set(KAVRO_GAME_BASE kavro_engine kavro_data kavro_story_engine kavro_battle_engine)\n")

TREE = {
    "cmake/game.cmake": PURE_LIBRARIES + GAME_LAYERS,
    "engine/CMakeLists.txt": "kavro_engine_module(reflect)\nkavro_engine_module(loop)\n"
                             "kavro_engine_module(task USES loop)\n",
    "messages/CMakeLists.txt": "kavro_library(kavro_messages DIRS messages DEPS kavro_base kavro_engine_reflect)\n",
    "base/text.h": '#include "base/other.h"\n#include "engine/loop/time.h"\n',
    "engine/task/task.h": '#include "engine/loop/time.h"\n#include "engine/reflect/value.h"\nh.resume();\n',
    "engine/loop/time.h": '#include "base/text.h"\n',
    "messages/message.h": '#include "engine/reflect/value.h"\n#include "engine/task/task.h"\n',
    "messages/partials/row.h": '#include "data/row.h"\n',
    "story/parser.h": '#include "base/text.h"\n#include "kavro/types/master.msg.h"\n',
    "battle/fleet.h": '#include "kavro/types/master.msg.h"\n#include "engine/core/node.h"\n',
    "battle/fleet_test.cpp": '#include "testing/fixture.h"\n',
    "data/row.cpp": '#include "messages/message.h"\n#include "api/client.h"\n',
    "data/unit.cpp": '#include "data/battle_unit_status.h"\n#include "battle/fleet.h"\n',
    "data/color.cpp": '#include "engine/core/color.h"\n#include "engine/core/node.h"\n',
    "battle/unit.cpp": '#include "data/battle_unit_status.h"\n#include "kavro/types/master.msg.h"\n',
    "tools/msg/main.cpp": '#include "local.h"\n#include "messages/message.h"\n#include "screens/home/home.h"\n',
    "tools/msg/local.h": "",
    "framework/game.cpp": '#include "battle/fleet.h"\n#include "tools/msg/local.h"\n'
                          "handle.resume();  // a stand-in\n",
    "tests/all.cpp": '#include "tools/msg/local.h"\n',
    "build/gen/kavro/types/master.msg.h": '#include "messages/message.h"\n#include "data/row.h"\n',
}

# The game's inner order: every include that once reached upward, beside what stays allowed
# (its own level, a lower one, the pure engines).
GAME_TREE = {
    "cmake/game.cmake": PURE_LIBRARIES + GAME_LAYERS,
    "engine/CMakeLists.txt": "",
    "messages/CMakeLists.txt": "",
    "framework/sound_controller.cpp": '#include "scenes/story/presentation/transition.h"\n#include "story/parser.h"\n',
    "framework/bgm_controller.cpp": '#include "scenes/story/presentation/observable_extension.h"\n#include "framework/transition.h"\n',
    "framework/save_manager.cpp": '#include "story/save_format.h"\n#include "data/row.h"\n',
    "binding/asset_source.cpp": '#include "scenes/story/resource_manager.h"\n#include "framework/debug.h"\n',
    "ui/widgets/dialog_box.cpp": '#include "scenes/story/presentation/transition.h"\n#include "binding/repeater.h"\n',
    "ui/widgets/check_box.cpp": '#include "screens/home/friend_scene.h"\n',
    "ui/widgets/message_window.cpp": '#include "api/data_manager.h"\n',
    "ui/widgets/video_image.cpp": '#include "shell/menu.h"\n',
    "ui/widgets/buttons.cpp": '#include "shell/input_ex.h"\n',
    "ui/widgets/scroll_view.cpp": '#include "shell/tap_effector.h"\n#include "ui/effects/tap_effector.h"\n',
    "ui/widgets/check_box_test.cpp": '#include "screens/home/friend_scene.h"\n',
    "ui/timeline/director_extensions.h": '#include "scenes/battle/battle_timeline_behaviours.h"\n',
    "shell/home/home_scene.cpp": '#include "scenes/story/save_manager.h"\n#include "api/data_manager.h"\n',
    "shell/title/title_login.cpp": '#include "scenes/story/save_manager.h"\n#include "framework/save_manager.h"\n',
    "scenes/battle/battle_scene.cpp": '#include "scenes/story/adv_scene.h"\n#include "screens/home/home.h"\n',
    "scenes/story/adv_scene.cpp": '#include "scenes/battle/hud/hud.h"\n#include "debug/panel.h"\n',
    "screens/home/friend_scene.h": '#include "scenes/battle/battle_scene.h"\n#include "debug/panel.h"\n',
    "debug/panel.cpp": '#include "app/boot.h"\n#include "screens/home/friend_scene.h"\n',
    "app/boot.cpp": '#include "debug/panel.h"\n#include "shell/menu.h"\n',
}


class CheckIncludesTest(unittest.TestCase):
    def run_check(self, *extra, tree=TREE):
        with tempfile.TemporaryDirectory() as root:
            for rel, text in tree.items():
                os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
                with open(os.path.join(root, rel), "w") as f:
                    f.write(text)
            out = subprocess.run([sys.executable, SCRIPT, "--root", root, "--generated", os.path.join(root, "build", "gen"), *extra],
                                 capture_output=True, text=True)
            return out.returncode, [line.split(": includes ")[0] if ": includes " in line else line
                                    for line in out.stdout.splitlines()[:-1]]

    def test_each_layer_refuses_what_is_above_or_beside_it(self):
        code, found = self.run_check()
        self.assertEqual(code, 1)
        self.assertEqual(sorted(found), sorted([
            "base/text.h:2",              # base includes nothing above it
            "engine/task/task.h:2",       # a module includes only the modules its line names
            "messages/message.h:2",       # the message layer links engine/reflect only
            "messages/partials/row.h:1",  # hand-written declarations are message layer
            "story/parser.h:2",            # a pure library without message classes
            "battle/fleet.h:2",            # the battle engine has no engine types
            "data/row.cpp:2",             # data is below the game
            "data/unit.cpp:2",             # data lies below the battle engine
            "data/color.cpp:2",            # only the one header its exception line names
            "tools/msg/main.cpp:3",       # tools are below the game
            "framework/game.cpp:2",       # the game does not use tools
            "<generated>/kavro/types/master.msg.h:2",
        ]))

    def test_a_lower_folder_of_the_game_never_includes_a_higher_one(self):
        code, found = self.run_check(tree=GAME_TREE)
        self.assertEqual(code, 1)
        self.assertEqual(sorted(found), sorted([
            "framework/sound_controller.cpp:1",    # the tween helpers live in framework/
            "framework/bgm_controller.cpp:1",
            "binding/asset_source.cpp:1",
            "ui/widgets/dialog_box.cpp:1",
            "ui/widgets/check_box.cpp:1",          # widgets know no screen
            "ui/widgets/message_window.cpp:1",
            "ui/widgets/video_image.cpp:1",
            "ui/widgets/buttons.cpp:1",
            "ui/widgets/scroll_view.cpp:1",
            "ui/widgets/check_box_test.cpp:1",     # a layer's tests link that layer only
            "ui/timeline/director_extensions.h:1",
            "shell/home/home_scene.cpp:1",         # the shell knows no scene
            "shell/title/title_login.cpp:1",
            "scenes/battle/battle_scene.cpp:2",     # the scenes know no screen
            "scenes/story/adv_scene.cpp:2",
            "screens/home/friend_scene.h:2",
            "debug/panel.cpp:1",                   # nor the debug tools the client
        ]))

    def test_the_pure_libraries_rules_come_from_their_lines(self):
        # Without its exception line data/ may not include the colour header; a library that
        # links the message classes may include them.
        tree = dict(TREE)
        tree["cmake/game.cmake"] = (PURE_LIBRARIES.replace("kavro_include_exception(data engine/core/color.h)\n", "")
                                    .replace("DIRS story DEPS kavro_base", "DIRS story DEPS kavro_base kavro_messages")
                                    + GAME_LAYERS)
        code, found = self.run_check(tree=tree)
        self.assertEqual(code, 1)
        self.assertIn("data/color.cpp:1", found)
        self.assertNotIn("story/parser.h:2", found)

    def test_resume_outside_the_task_runtime(self):
        code, found = self.run_check("--resume")
        self.assertEqual(code, 1)
        self.assertIn("framework/game.cpp:3: resumes a coroutine handle; only engine/task resumes coroutines", found)
        self.assertFalse([f for f in found if f.startswith("engine/task/task.h:3")])


if __name__ == "__main__":
    unittest.main()
