#!/usr/bin/env python3
"""Tests of scripts/check-includes over a small tree with one file per rule."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-includes")

TREE = {
    "engine/CMakeLists.txt": "kavro_engine_module(reflect)\nkavro_engine_module(loop)\n"
                             "kavro_engine_module(task USES loop)\n",
    "messages/CMakeLists.txt": "kavro_library(kavro_messages DIRS messages DEPS kavro_base kavro_engine_reflect)\n",
    "base/text.h": '#include "base/other.h"\n#include "engine/loop/time.h"\n',
    "engine/task/task.h": '#include "engine/loop/time.h"\n#include "engine/reflect/value.h"\nh.resume();\n',
    "engine/loop/time.h": '#include "base/text.h"\n',
    "messages/message.h": '#include "engine/reflect/value.h"\n#include "engine/task/task.h"\n',
    "messages/partials/row.h": '#include "data/row.h"\n',
    "story/engine/parser.h": '#include "base/text.h"\n#include "kavro/types/master.msg.h"\n',
    "battle/engine/fleet.h": '#include "kavro/types/master.msg.h"\n#include "engine/core/node.h"\n',
    "battle/engine/fleet_test.cpp": '#include "testing/fixture.h"\n',
    "data/row.cpp": '#include "messages/message.h"\n#include "api/client.h"\n',
    "data/unit.cpp": '#include "battle/engine/battle_unit_status.h"\n#include "battle/engine/fleet.h"\n',
    "tools/msg/main.cpp": '#include "local.h"\n#include "messages/message.h"\n#include "screens/home/home.h"\n',
    "tools/msg/local.h": "",
    "framework/game.cpp": '#include "battle/engine/fleet.h"\n#include "tools/msg/local.h"\n'
                          "handle.resume();  // a stand-in\n",
    "tests/all.cpp": '#include "tools/msg/local.h"\n',
    "build/gen/kavro/types/master.msg.h": '#include "messages/message.h"\n#include "data/row.h"\n',
}


class CheckIncludesTest(unittest.TestCase):
    def run_check(self, *extra):
        with tempfile.TemporaryDirectory() as root:
            for rel, text in TREE.items():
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
            "story/engine/parser.h:2",    # a pure library without message classes
            "battle/engine/fleet.h:2",    # the battle engine has no engine types
            "data/row.cpp:2",             # data is below the game
            "data/unit.cpp:2",            # of the battle engine only the unit status
            "tools/msg/main.cpp:3",       # tools are below the game
            "framework/game.cpp:2",       # the game does not use tools
            "<generated>/kavro/types/master.msg.h:2",
        ]))

    def test_resume_outside_the_task_runtime(self):
        code, found = self.run_check("--resume")
        self.assertEqual(code, 1)
        self.assertIn("framework/game.cpp:3: resumes a coroutine handle; only engine/task resumes coroutines", found)
        self.assertFalse([f for f in found if f.startswith("engine/task/task.h:3")])


if __name__ == "__main__":
    unittest.main()
