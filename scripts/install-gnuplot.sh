#!/usr/bin/env bash
# Installs Debian's gnuplot-nox when no gnuplot is on the PATH; fluidplot
# draws its pictures with it. Quiet and idempotent: does nothing when gnuplot
# is already there. Needs root (or sudo) and the Debian package lists.
set -euo pipefail
command -v gnuplot >/dev/null 2>&1 && exit 0
sudo=
if [ "$(id -u)" != 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo=sudo
  else
    echo "install-gnuplot.sh: gnuplot is missing and this user cannot run apt-get; install gnuplot-nox" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
# An install on a fresh machine fails until the package lists are there.
if ! $sudo apt-get install -y -qq --no-install-recommends gnuplot-nox >/dev/null 2>&1; then
  $sudo apt-get update -qq >/dev/null
  $sudo apt-get install -y -qq --no-install-recommends gnuplot-nox >/dev/null
fi
command -v gnuplot >/dev/null 2>&1 || { echo "install-gnuplot.sh: gnuplot-nox installed but gnuplot is not on the PATH" >&2; exit 1; }
