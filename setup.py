"""The extension module of the Python package, built by this tree's CMake
project (the target _fluidsuite) with the interpreter that runs pip; the
version is the CMake project's. What the build leaves (CMake's build folder,
kept between builds, and setuptools' own) goes to build/pip of the clone, or
to FLUIDSUITE_PIP_BUILD; CMAKE_BUILD_PARALLEL_LEVEL sets CMake's jobs."""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent
BUILD = pathlib.Path(os.environ.get("FLUIDSUITE_PIP_BUILD") or ROOT / "build" / "pip").resolve()


def version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(fluidsuite VERSION ([0-9]+\.[0-9]+\.[0-9]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = BUILD / "cmake"
        configure = ["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                     "-DFLUIDSUITE_TESTS=OFF", "-DFLUIDSUITE_PYTHON=ON", "-DPython3_EXECUTABLE=" + sys.executable]
        try:
            import pybind11

            configure.append("-Dpybind11_DIR=" + pybind11.get_cmake_dir())
        except ImportError:
            pass  # CMake looks for it itself
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        subprocess.run(["cmake", "--build", str(build), "--target", "_fluidsuite", "-j", jobs], check=True)
        built = sorted((build / "python" / "fluidsuite").glob("_fluidsuite*.so"))
        if not built:
            raise RuntimeError("CMake did not build the extension module _fluidsuite in %s (are Debian's numpy "
                               "and pybind11 installed? scripts/install-python.sh)" % build)
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(built[0], target)


BUILD.mkdir(parents=True, exist_ok=True)
setup(
    version=version(),
    ext_modules=[Extension("fluidsuite._fluidsuite", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    # Out of the source folders: setuptools' own build and egg-info folders.
    options={"build": {"build_base": str(BUILD)}, "egg_info": {"egg_base": str(BUILD)}},
)
