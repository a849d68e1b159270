#!/usr/bin/env python3
"""Tests of scripts/check-layout-listeners over a small tree."""

import importlib.machinery
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-layout-listeners")


def load():
    loader = importlib.machinery.SourceFileLoader("check_layout_listeners", SCRIPT)
    spec = importlib.util.spec_from_loader(loader.name, loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


class FaultsTest(unittest.TestCase):
    def test_refuses_run_time_listeners_and_closures_handed_to_button_builders(self):
        m = load()
        cases = [
            ("button->onClick.AddListener([] {});", 1),
            ('layout::Button("A", p, {0, 0}, {1, 1}, engine::WhileAlive(s, &S::Go));', 1),
            ('ButtonNode("A", p, {0, 0}, [s] { s->Go(); });', 1),
            ('Button("A", p, {0, 0}, {1, 1}, [](S* s) { s->Go(); });', 1),
            ('Button("A", p, Place({0, 0}), {1, 1}, std::function<void()>(go));', 1),
            # The persistent forms, and closures outside button builders.
            ('layout::Button("A", p, {0, 0}, {1, 1}, item, &Row::OnPlus);', 0),
            ("b->onClick.AddPersistentListener(item, &Row::OnPlus);", 0),
            ("animator->AddState(0, {\"Idle\", 1, false, {}, [](float) {}});", 0),
            ("Target(\"A\", p, {0, 0}, {1, 1});", 0),
        ]
        for text, count in cases:
            with self.subTest(text=text):
                self.assertEqual(len(m.faults(m.strip_comments(text))), count)

    def test_comments_and_strings_do_not_count(self):
        m = load()
        self.assertEqual(m.faults(m.strip_comments("// b->onClick.AddListener(f);\n/* AddListener( */\n")), [])
        # A "//" or a parenthesis inside a string ends nothing.
        text = 'Button("Box", p, {0, 0}, {1, 1}, screen, &S::Go, std::string("scene://Box?(")); auto f = [] {};\n'
        self.assertEqual(m.faults(m.strip_comments(text)), [])
        self.assertEqual(m.strip_comments('x("a\\"b") // c'), 'x("    ") ')


class TreeTest(unittest.TestCase):
    def run_on(self, files):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "scripts"))
            script = os.path.join(root, "scripts", "check-layout-listeners")
            shutil.copy(SCRIPT, script)
            for rel, body in files.items():
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as out:
                    out.write(body)
            r = subprocess.run([sys.executable, script, "--root", root], capture_output=True, text=True)
            return r.returncode, r.stderr

    def test_only_layout_files_are_checked(self):
        files = {
            "screens/a/a_layout.cpp": "b->onClick.AddListener(f);\n",
            "screens/a/a_scene.cpp": "b->onClick.AddListener(f);\n",  # a component wiring itself
            "debug/d/panel.cpp": 'void R() { SceneManager::RegisterScene("D", Build); b->AddListener(f); }\n',
            "screens/a/a_layout_test.cpp": "b->onClick.AddListener(f);\n",
            "shell/clean_layout.cpp": "layout::Button(\"A\", p, {0, 0}, {1, 1}, item, &Row::OnPlus);\n",
        }
        rc, err = self.run_on(files)
        self.assertEqual(rc, 1)
        self.assertIn("screens/a/a_layout.cpp:1: adds a run-time listener", err)
        self.assertIn("debug/d/panel.cpp:1:", err)
        self.assertNotIn("a_scene.cpp", err)
        self.assertNotIn("a_layout_test.cpp", err)
        self.assertNotIn("clean_layout.cpp", err)
        clean = {rel: body for rel, body in files.items() if rel != "screens/a/a_layout.cpp" and not rel.startswith("debug/")}
        self.assertEqual(self.run_on(clean), (0, ""))


if __name__ == "__main__":
    unittest.main()
