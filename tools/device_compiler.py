"""The Windows cross compiler the device checks use: MinGW-w64 for 32-bit x86
(Debian's g++-mingw-w64-i686), which has the device's 32-bit pointers and
16-bit wchar_t. MORVIK_DEVICE_CXX names another one.
"""

import os
import shutil
import sys

# CTest reports a test that exits with this code as skipped.
SKIPPED = 77

PLATFORM_INCLUDE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform", "include"))


def find_or_skip(check_name):
    """The compiler's path; exits as skipped, saying why, when there is none."""
    name = os.environ.get("MORVIK_DEVICE_CXX", "i686-w64-mingw32-g++")
    path = shutil.which(name)
    if path is None:
        print("%s: SKIPPED: the Windows cross compiler %s is not installed "
              "(Debian package g++-mingw-w64-i686; tools/setup.sh installs it)" % (check_name, name))
        sys.exit(SKIPPED)
    return path
