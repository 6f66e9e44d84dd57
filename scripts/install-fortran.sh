#!/usr/bin/env bash
# Installs Debian's gfortran when no gfortran is on the PATH: the tests build
# the Fortran module and example with it. Quiet and idempotent. Needs root
# (or sudo) and the Debian package lists.
set -euo pipefail
command -v gfortran >/dev/null 2>&1 && command -v pkg-config >/dev/null 2>&1 && exit 0
. "$(dirname "$0")/debian.sh"
debian_install install-fortran.sh "gfortran or pkg-config is missing" gfortran pkg-config || exit 1
command -v gfortran >/dev/null 2>&1 || { echo "install-fortran.sh: gfortran installed but not on the PATH" >&2; exit 1; }
