#!/usr/bin/env python3
"""Tests of scripts/clang-syntax over a small compile database."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "clang-syntax")

FILES = {
    "pch.h": "#include <string>\n",
    # Builds only with the precompiled header, which brings <string>.
    "needs_pch.cpp": "std::string Name() { return \"a\"; }\n",
    # GCC accepts a lambda capturing a structured binding; clang 14 does not.
    "gcc_only.cpp": "#include <utility>\nint F() {\n  auto [a, b] = std::pair{1, 2};\n"
                    "  return [a] { return a; }() + b;\n}\n",
    "warns.cpp": "int F() { int unused; return 0; }\n",
    "clean.cpp": "#include <string>\nstd::string Name() { return \"a\"; }\n",
    # Two files of one folder that keep the same names to themselves.
    "own_a.cpp": "namespace { constexpr int kLimit = 1; }\nstatic int Own() { return kLimit; }\nint A() { return Own(); }\n",
    "own_b.cpp": "namespace { constexpr int kLimit = 2; }\nstatic int Own() { return kLimit; }\nint B() { return Own(); }\n",
    "messages/gen/schema.msg.cpp": "#include <utility>\nint G() {\n  auto [a, b] = std::pair{1, 2};\n"
                                   "  return [a] { return a; }() + b;\n}\n",
}


class ClangSyntaxTest(unittest.TestCase):
    def run_on(self, *names, pch=True, extra=""):
        """The script over the files `names` of a build, each built with the precompiled header
        or (pch=False) each without one."""
        with tempfile.TemporaryDirectory() as build:
            os.makedirs(os.path.join(build, "messages", "gen"))
            for rel, text in FILES.items():
                with open(os.path.join(build, rel), "w") as f:
                    f.write(text)
            forced = f"-Winvalid-pch -fpch-preprocess -include {build}/pch.h " if pch else ""
            entries = [{"directory": build, "file": os.path.join(build, n),
                        "command": f"ccache /usr/bin/c++ -std=c++20 -Wall {extra} {forced}"
                                   f"-MD -MT {n}.o -MF {n}.o.d -o {n}.o -c {build}/{n}"}
                       for n in names]
            with open(os.path.join(build, "compile_commands.json"), "w") as f:
                json.dump(entries, f)
            out = subprocess.run([sys.executable, SCRIPT, build, "2"], capture_output=True, text=True)
            return out.returncode, out.stdout

    def test_refuses_what_only_the_precompiled_header_or_gcc_accepts(self):
        code, out = self.run_on("needs_pch.cpp", "gcc_only.cpp", "clean.cpp")
        self.assertEqual(code, 1)
        self.assertIn("/needs_pch.cpp\n", out)
        self.assertIn("/gcc_only.cpp\n", out)
        self.assertNotIn("/clean.cpp\n", out)
        self.assertIn("3 sources, 2 failed", out)

    def test_a_warning_is_printed_and_fails(self):
        code, out = self.run_on("warns.cpp", "clean.cpp")
        self.assertEqual(code, 1, out)
        self.assertIn("/warns.cpp (warnings)\n", out)
        self.assertIn("-Wunused-variable", out)
        self.assertIn("2 sources, 0 failed, 1 with clang warnings", out)

    def test_gccs_own_warning_options_are_left_out(self):
        code, out = self.run_on("clean.cpp", extra="-Wno-maybe-uninitialized -Wno-stringop-overflow")
        self.assertEqual(code, 0, out)
        self.assertNotIn("unknown warning option", out)

    def test_batches_report_only_what_fails_alone(self):
        code, out = self.run_on("own_a.cpp", "clean.cpp", "own_b.cpp", "gcc_only.cpp", pch=False)
        self.assertEqual(code, 1)
        self.assertIn("/gcc_only.cpp\n", out)
        self.assertIn("4 sources, 1 failed", out)
        self.assertIn("4 in 1 batches, 4 compiled again alone", out)
        code, out = self.run_on("own_a.cpp", "own_b.cpp", pch=False)
        self.assertEqual(code, 0, out)
        self.assertIn("2 compiled again alone", out)

    def test_leaves_out_the_schemas_generated_classes(self):
        code, out = self.run_on("messages/gen/schema.msg.cpp", "clean.cpp")
        self.assertEqual(code, 0, out)
        self.assertIn("1 sources, 0 failed", out)

    def test_passes_a_clean_tree(self):
        code, out = self.run_on("clean.cpp")
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
