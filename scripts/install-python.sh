#!/usr/bin/env bash
# Installs what the Python package needs from Debian when any of it is
# missing: pybind11 to build it, numpy and pandas to run it, pytest for its
# tests, dask and distributed for big sweeps, matplotlib for the examples.
# Quiet and idempotent. Needs root (or sudo) and the Debian package lists.
set -euo pipefail
python=/usr/bin/python3
packages=(pybind11-dev python3-pybind11 python3-numpy python3-pandas python3-pytest python3-dask
          python3-distributed python3-matplotlib)
have() {
  [ -f /usr/share/cmake/pybind11/pybind11Config.cmake ] || [ -f /usr/lib/cmake/pybind11/pybind11Config.cmake ] || return 1
  [ -x "$python" ] || return 1
  "$python" -c 'import numpy, pandas, pytest, dask.dataframe, distributed, matplotlib, pybind11' 2>/dev/null
}
have && exit 0
sudo=
if [ "$(id -u)" != 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo=sudo
  else
    echo "install-python.sh: the Python packages are missing and this user cannot run apt-get; install ${packages[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
# An install on a fresh machine fails until the package lists are there.
if ! $sudo apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null 2>&1; then
  $sudo apt-get update -qq >/dev/null
  $sudo apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
fi
have || { echo "install-python.sh: the packages are installed but $python cannot import them" >&2; exit 1; }
