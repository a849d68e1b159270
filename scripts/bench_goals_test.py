#!/usr/bin/env python3
"""Tests of scripts/bench-goals: the figures and verdicts of the goal table, and the project's goal file."""

import importlib.machinery
import importlib.util
import json
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
_loader = importlib.machinery.SourceFileLoader("bench_goals", os.path.join(HERE, "bench-goals"))
_spec = importlib.util.spec_from_loader("bench_goals", _loader)
goals_module = importlib.util.module_from_spec(_spec)
_loader.exec_module(goals_module)


def run(name, cpu, unit="ms", **extra):
    return {"name": name, "run_name": name, "run_type": "iteration", "cpu_time": cpu, "real_time": cpu,
            "time_unit": unit, **extra}


REPORTS = {
    "a_bench": {"benchmarks": [
        # Three repetitions and their aggregate: the median of the repetitions counts.
        run("BM_Pass", 4.0), run("BM_Pass", 9.0), run("BM_Pass", 4.5),
        {**run("BM_Pass_median", 1.0), "run_type": "aggregate", "run_name": "BM_Pass"},
        run("BM_Index/10", 800, "ns"), run("BM_Index/20", 1200, "ns"),
        run("BM_Ours", 11.0), run("BM_Theirs", 10.0),
        run("BM_Lines", 1.0, items_per_second=250000.0),
        # A manual-time run: its set time counts, not the CPU time of the whole iteration.
        {**run("BM_Point/iterations:20/manual_time", 9000, "ns"), "real_time": 600},
        {**run("BM_Broken", 0.1), "error_occurred": True},
    ]},
}

GOALS = """
# comment
a_bench  BM_Pass     time         <5ms      A pass
a_bench  BM_Index/*  time         <1us      An index read
a_bench  BM_Ours     ratio:BM_Theirs <=1    Ours over theirs
a_bench  BM_Lines    rate         >=200000/s Lines
a_bench  BM_Point/*manual_time time <1us   A timing point
a_bench  BM_Broken   time         <1ms      Broken
b_bench  BM_Gone     time         <1ms      Not built
"""


class BenchGoalsTest(unittest.TestCase):
    def test_table_verdicts(self):
        lines = goals_module.table(goals_module.parse_goals(GOALS), REPORTS).splitlines()
        rows = {line.split("  ")[0]: line.split() for line in lines[1:]}
        # The last column names the worst benchmark of a goal over several.
        cases = [
            ("A pass", "4.5", "held", None),      # median of 4.0, 9.0, 4.5; the aggregate is not a run
            ("An index read", "1.2", "short", "BM_Index/20"),
            ("Ours over theirs", "1.100", "short", None),
            ("Lines", "250,000/s", "held", None),
            ("A timing point", "0.6", "held", None),
            ("Broken", "-", "missing", None),     # a failed run does not count
            ("Not built", "-", "missing", None),
        ]
        for what, figure, status, worst in cases:
            with self.subTest(what):
                row = rows[what]
                self.assertIn(figure, row)
                if worst is None:
                    self.assertEqual(row[-1], status)
                else:
                    self.assertEqual(row[-2:], [status, worst])

    def test_bad_goal_lines(self):
        for line in ["p BM time 5ms what", "p BM time <5/s what", "p BM rate >=5ms what",
                     "p BM ratio:X <=1ms what", "p BM speed <1ms what", "p BM time <1ms"]:
            with self.subTest(line), self.assertRaises(goals_module.GoalError):
                goals_module.parse_goals(line)

    def test_reports_read_from_a_folder(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "a_bench.json"), "w") as f:
                json.dump(REPORTS["a_bench"], f)
            with open(os.path.join(folder, "c_bench.json"), "w") as f:
                f.write("Parse CPU time: not JSON\n")
            reports = goals_module.load_reports(folder)
        self.assertEqual(sorted(reports), ["a_bench"])

    def test_project_goals_name_existing_programs(self):
        with open(os.path.join(ROOT, "bench", "goals.txt")) as f:
            goals = goals_module.parse_goals(f.read())
        sources = set()
        for dirpath, dirnames, filenames in os.walk(ROOT):
            dirnames[:] = [d for d in dirnames if d not in ("build", ".git")]
            sources.update(n[:-4] for n in filenames if n.endswith("_bench.cpp"))
        for goal in goals:
            with self.subTest(goal["what"]):
                self.assertIn(goal["program"], sources)


if __name__ == "__main__":
    unittest.main()
