#!/usr/bin/env bash
# Installs what the Python package needs from Debian when any of it is
# missing: pybind11 to build it, numpy and pandas to run it, pytest for its
# tests, dask and distributed for big sweeps, matplotlib for the examples,
# and venv, pip, setuptools and wheel for `pip install .` into a virtual
# environment.
# Quiet and idempotent. Needs root (or sudo) and the Debian package lists.
set -euo pipefail
python=/usr/bin/python3
packages=(pybind11-dev python3-pybind11 python3-numpy python3-pandas python3-pytest python3-dask
          python3-distributed python3-matplotlib python3-venv python3-pip python3-setuptools python3-wheel)
have() {
  [ -f /usr/share/cmake/pybind11/pybind11Config.cmake ] || [ -f /usr/lib/cmake/pybind11/pybind11Config.cmake ] || return 1
  [ -x "$python" ] || return 1
  "$python" -c 'import numpy, pandas, pytest, dask.dataframe, distributed, matplotlib, pybind11' 2>/dev/null || return 1
  # By itself: setuptools must come before anything that imports distutils.
  "$python" -c 'import setuptools, wheel, pip, ensurepip' 2>/dev/null
}
have && exit 0
. "$(dirname "$0")/debian.sh"
debian_install install-python.sh "the Python packages are missing" "${packages[@]}" || exit 1
have || { echo "install-python.sh: the packages are installed but $python cannot import them" >&2; exit 1; }
