# Sourced by the install scripts. debian_install WHO WHAT PACKAGE...: installs
# the Debian packages quietly, as root or through sudo; WHO names the calling
# script and WHAT says what is missing ("gnuplot is missing"), in the message
# when neither is possible.
debian_install() {
  local who=$1 what=$2
  shift 2
  local sudo=
  if [ "$(id -u)" != 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=sudo
    else
      echo "$who: $what and this user cannot run apt-get; install $*" >&2
      return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  # An install on a fresh machine fails until the package lists are there.
  if ! $sudo apt-get install -y -qq --no-install-recommends "$@" >/dev/null 2>&1; then
    $sudo apt-get update -qq >/dev/null
    $sudo apt-get install -y -qq --no-install-recommends "$@" >/dev/null
  fi
}
