#!/usr/bin/env bash
# Builds the Windows programs and runs them under Wine. Until the shell program exists this
# runs a smoke check of the common library on the project's own Wine prefix.
set -euo pipefail
. "$(dirname "$0")/build-env.sh"
md_build_windows
. "$md_root/scripts/session.sh"
md_session_start
cd "$MD_BUILD_DIR/win"
"$md_root/cmake/wine-run.sh" ./test_child.exe params /Tray "C:\\Program Files\\Melodeck" -Debug
"$md_root/cmake/wine-run.sh" ./common_tests.exe --gtest_brief=1 --gtest_filter='Registry*:ShellFolders*'
echo "Smoke check passed."
