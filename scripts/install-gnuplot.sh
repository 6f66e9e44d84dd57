#!/usr/bin/env bash
# Installs Debian's gnuplot-nox when no gnuplot is on the PATH; fluidplot
# draws its pictures with it. Quiet and idempotent: does nothing when gnuplot
# is already there. Needs root (or sudo) and the Debian package lists.
set -euo pipefail
command -v gnuplot >/dev/null 2>&1 && exit 0
. "$(dirname "$0")/debian.sh"
debian_install install-gnuplot.sh "gnuplot is missing" gnuplot-nox || exit 1
command -v gnuplot >/dev/null 2>&1 || { echo "install-gnuplot.sh: gnuplot-nox installed but gnuplot is not on the PATH" >&2; exit 1; }
