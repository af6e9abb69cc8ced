#!/usr/bin/env python3
"""scripts/check-layers on a small tree that breaks each rule once (tests/fixtures/layers)."""
import os
import subprocess
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check-layers")
FIXTURE = os.path.join(ROOT, "tests", "fixtures", "layers", "src")


def run(src):
    done = subprocess.run([sys.executable, SCRIPT, src], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()


class CheckLayers(unittest.TestCase):
    def test_each_broken_rule_is_one_line_and_the_check_fails(self):
        code, lines = run(FIXTURE)
        self.assertEqual(code, 1)
        self.assertEqual(
            sorted(lines[:-1]),
            sorted([
                "src/widgets: a library missing from the layers in scripts/check-layers",
                "src/presentation/p.cpp:2: presentation includes ads, its sibling",
                "src/core/a.cpp:2: core includes hud, a layer above it",
                "src/core/CMakeLists.txt: core links vh_hud of hud, a layer above it",
                "cycle: core -> hud -> core (first at src/hud/b.h:2)",
            ]))
        # A subfolder belongs to its library: level/prompts using level and presentation is fine.
        self.assertFalse([l for l in lines if "level" in l])

    def test_the_game_keeps_its_layers(self):
        code, lines = run(os.path.join(ROOT, "src"))
        self.assertEqual(code, 0, "\n".join(lines))


if __name__ == "__main__":
    unittest.main()
