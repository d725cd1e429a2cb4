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
    "shared/syshelpers/BatchFiles.h", "shared/res/orvo_art.cmake",
    "setup/CMainDlg.h", "setup/InstallFolder.h", "setup/res/setup_art.cmake",
    "updater/Md5.h", "updater/CMainDlg.h",
    "tests/core/LifetimeCheck.h", "tests/controls/ControlHost.h", "tests/support/LeakCheck.h",
    "tests/shared/TestFiles.h", "tests/setup/ProgramDriver.h",
    "setup/res/values/string.xml", "shared/res/values/color.xml",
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
    ("the framework includes a program", "framework/core/A.cpp", '#include "InstallFolder.h"', True),
    ("the framework includes the shared folder", "framework/base/A.cpp", '#include "syshelpers/BatchFiles.h"',
     True),
    ("the shared folder includes the framework", "shared/syshelpers/A.cpp", '#include "base/TStringT.h"', False),
    ("the shared folder includes a program", "shared/syshelpers/A.cpp", '#include "../../setup/CMainDlg.h"',
     True),
    ("setup includes the framework", "setup/A.cpp", '#include "itemviews/SListView.h"', False),
    ("setup includes the shared helpers", "setup/A.cpp", '#include "syshelpers/BatchFiles.h"', False),
    ("setup includes the updater", "setup/A.cpp", '#include "../updater/Md5.h"', True),
    ("updater includes its own dialog", "updater/A.cpp", '#include "CMainDlg.h"', False),
    ("updater includes the shared helpers", "updater/A.cpp", '#include "syshelpers/BatchFiles.h"', False),
    ("updater includes a setup file by its name alone", "updater/A.cpp", '#include "InstallFolder.h"', True),
    ("updater includes another setup file", "updater/A.cpp", '#include "../setup/CMainDlg.h"', True),
    ("updater takes the shared art script", "updater/CMakeLists.txt", "include(../shared/res/orvo_art.cmake)",
     False),
    ("updater takes a script of setup's", "updater/CMakeLists.txt", "include(../setup/res/setup_art.cmake)", True),
    ("updater's resources name a file of setup's", "updater/res/updater.rc",
     'string VALUES "../../setup/res/values/string.xml"', True),
    ("updater's resources name the shared palette", "updater/res/updater.rc",
     'color VALUES "../../shared/res/values/color.xml"', False),
    ("setup's resources name a file of its own", "setup/res/setup.rc", 'string VALUES "values/string.xml"', False),
    ("the shared folder's resources name a file of setup's", "shared/res/a.rc",
     'string VALUES "../../setup/res/values/string.xml"', True),
    ("a render test includes core", "tests/render/A.cpp", '#include "core/SWindow.h"', True),
    ("a render skin test includes core", "tests/render/skins/A.cpp", '#include "core/SWindow.h"', False),
    ("a core test includes controls", "tests/core/A.cpp", '#include "controls/SPanel.h"', True),
    ("a controls test uses the core tests' pieces", "tests/controls/A.cpp", '#include "LifetimeCheck.h"', False),
    ("a core test uses the controls tests' pieces", "tests/core/A.cpp",
     '#include "../controls/ControlHost.h"', True),
    ("a base test uses the shared pieces", "tests/base/A.cpp", '#include "support/LeakCheck.h"', False),
    ("a setup test includes the updater", "tests/setup/A.cpp", '#include "../../updater/Md5.h"', True),
    ("a setup test uses the shared tests' pieces", "tests/setup/A.cpp", '#include "shared/TestFiles.h"', False),
    ("a shared test uses the setup tests' pieces", "tests/shared/A.cpp", '#include "../setup/ProgramDriver.h"',
     True),
    ("a shared test includes the shared helpers", "tests/shared/A.cpp", '#include "syshelpers/BatchFiles.h"',
     False),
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
    ("the shared folder links the updater's library", "shared/CMakeLists.txt",
     "add_library(shared_a STATIC a.cpp)\ntarget_link_libraries(shared_a PUBLIC updater_a)", True),
    ("the updater links the shared library", "updater/CMakeLists.txt",
     "target_link_libraries(updater_a PUBLIC shared_a)", False),
    ("the shared library links the updater's", "shared/CMakeLists.txt",
     "target_link_libraries(shared_a PUBLIC updater_a)", True),
]


class LayerCheckTest(unittest.TestCase):
    def run_check(self, planted, text):
        with tempfile.TemporaryDirectory() as root:
            for rel in HEADERS:
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                open(path, "w").close()
            for folder in ("updater", "shared"):
                with open(os.path.join(root, folder, "Lib.cmake"), "w") as f:
                    f.write("add_library(%s_a STATIC b.cpp)\n" % folder)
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

    def test_include_circles(self):
        # (what, {file: text}, refused)
        cases = [
            ("a writer and a client that include each other",
             {"updater/Writer.h": "", "updater/Writer.cpp": '#include "Client.h"',
              "updater/Client.h": '#include "Writer.h"', "updater/Client.cpp": '#include "Client.h"'}, True),
            ("three units round a loop",
             {"setup/A.h": '#include "B.h"', "setup/B.cpp": '#include "C.h"', "setup/C.cpp": '#include "A.h"',
              "setup/B.h": "", "setup/C.h": ""}, True),
            ("both on a helper beside them",
             {"updater/Writer.cpp": '#include "Files.h"', "updater/Client.cpp": '#include "Files.h"\n#include "Writer.h"',
              "updater/Writer.h": "", "updater/Files.h": "", "updater/Client.h": ""}, False),
            ("a source and its own header",
             {"shared/X.h": "", "shared/X.cpp": '#include "X.h"'}, False),
        ]
        for what, files, refused in cases:
            with self.subTest(what):
                with tempfile.TemporaryDirectory() as root:
                    for rel in HEADERS:
                        path = os.path.join(root, rel)
                        os.makedirs(os.path.dirname(path), exist_ok=True)
                        open(path, "w").close()
                    for rel, text in files.items():
                        with open(os.path.join(root, rel), "w") as f:
                            f.write(text + "\n")
                    out = io.StringIO()
                    with contextlib.redirect_stdout(out):
                        code = check_layers.main(["check_layers.py", root])
                    self.assertEqual(code, 1 if refused else 0, out.getvalue())
                    self.assertEqual("include circle" in out.getvalue(), refused, out.getvalue())

    def test_an_empty_tree_fails(self):
        with tempfile.TemporaryDirectory() as root:
            with contextlib.redirect_stdout(io.StringIO()):
                self.assertEqual(check_layers.main(["check_layers.py", root]), 1)


if __name__ == "__main__":
    unittest.main()
