#!/usr/bin/env python3
"""The layer check on small made-up trees: each case plants one include or
link line and says whether the check must refuse it."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

# Headers every case's tree has, so that includes resolve.
HEADERS = [
    "framework/base/TStringT.h", "framework/render/IRenderTarget.h", "framework/core/SWindow.h",
    "framework/controls/SPanel.h", "framework/itemviews/SListView.h",
    "setup/syshelpers/WinHandles.h", "setup/CMainDlg.h", "setup/res/orvo_art.cmake",
    "updater/Md5.h", "updater/CMainDlg.h",
    "tests/core/LifetimeCheck.h", "tests/controls/ControlHost.h", "tests/support/LeakCheck.h",
]

# (what, file planted, its text, refused)
CASES = [
    ("render includes base", "framework/render/A.cpp", '#include "base/TStringT.h"', False),
    ("render includes core", "framework/render/A.cpp", '#include "core/SWindow.h"', True),
    ("base includes render", "framework/base/A.h", '#include "render/IRenderTarget.h"', True),
    ("core includes render", "framework/core/A.cpp", '#include "render/IRenderTarget.h"', False),
    ("controls include item views", "framework/controls/A.h", '#include "itemviews/SListView.h"', True),
    ("item views include controls", "framework/itemviews/A.h", '#include "controls/SPanel.h"', False),
    ("a relative path upward", "framework/base/A.cpp", '#include "../core/SWindow.h"', True),
    ("the framework includes a program", "framework/core/A.cpp", '#include "syshelpers/WinHandles.h"', True),
    ("setup includes the framework", "setup/A.cpp", '#include "itemviews/SListView.h"', False),
    ("setup includes the updater", "setup/A.cpp", '#include "../updater/Md5.h"', True),
    ("updater includes its own dialog", "updater/A.cpp", '#include "CMainDlg.h"', False),
    ("updater includes setup's helpers (allowed for now)", "updater/A.cpp",
     '#include "syshelpers/WinHandles.h"', False),
    ("updater includes another setup file", "updater/A.cpp", '#include "../setup/CMainDlg.h"', True),
    ("updater takes setup's art script (allowed for now)", "updater/CMakeLists.txt",
     "include(../setup/res/orvo_art.cmake)", False),
    ("a render test includes core", "tests/render/A.cpp", '#include "core/SWindow.h"', True),
    ("a render skin test includes core", "tests/render/skins/A.cpp", '#include "core/SWindow.h"', False),
    ("a core test includes controls", "tests/core/A.cpp", '#include "controls/SPanel.h"', True),
    ("a controls test uses the core tests' pieces", "tests/controls/A.cpp", '#include "LifetimeCheck.h"', False),
    ("a core test uses the controls tests' pieces", "tests/core/A.cpp",
     '#include "../controls/ControlHost.h"', True),
    ("a base test uses the shared pieces", "tests/base/A.cpp", '#include "support/LeakCheck.h"', False),
    ("a setup test includes the updater", "tests/setup/A.cpp", '#include "../../updater/Md5.h"', True),
    ("render links base", "framework/render/CMakeLists.txt",
     "orvo_library(wui_render SOURCES a.cpp DEPS wui_base gdi32)", False),
    ("render links core", "framework/render/CMakeLists.txt",
     "orvo_library(wui_render SOURCES a.cpp DEPS wui_base wui_core)", True),
    ("core links render after the fact", "framework/core/CMakeLists.txt",
     "target_link_libraries(wui_core PUBLIC wui_render)", False),
    ("render linked to core after the fact", "framework/core/CMakeLists.txt",
     "target_link_libraries(wui_render PUBLIC wui_core)", True),
    ("a render test links core", "tests/render/CMakeLists.txt",
     "orvo_test(render_test a.cpp LIBS wui_core)", True),
    ("setup links the updater's library", "setup/CMakeLists.txt",
     "add_library(setup_a STATIC a.cpp)\ntarget_link_libraries(setup_a PUBLIC updater_a)", True),
]


class LayerCheckTest(unittest.TestCase):
    def run_check(self, planted, text):
        with tempfile.TemporaryDirectory() as root:
            for rel in HEADERS:
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                open(path, "w").close()
            with open(os.path.join(root, "updater", "Lib.cmake"), "w") as f:
                f.write("add_library(updater_a STATIC b.cpp)\n")
            path = os.path.join(root, planted)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text + "\n")
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                code = check_layers.main(["check_layers.py", root])
            return code, out.getvalue()

    def test_cases(self):
        for what, planted, text, refused in CASES:
            with self.subTest(what):
                code, out = self.run_check(planted, text)
                self.assertEqual(code, 1 if refused else 0, out)
                if refused:
                    self.assertIn(planted + ":", out)

    def test_an_empty_tree_fails(self):
        with tempfile.TemporaryDirectory() as root:
            with contextlib.redirect_stdout(io.StringIO()):
                self.assertEqual(check_layers.main(["check_layers.py", root]), 1)


if __name__ == "__main__":
    unittest.main()
