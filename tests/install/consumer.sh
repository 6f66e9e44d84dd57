#!/usr/bin/env bash
# Installs the built tree into a scratch prefix, then builds programs of
# one's own against it as a user would: the C++, C and Fortran examples with
# CMake's find_package and with pkg-config (the README's compile lines), and
# the languages test's probes, whose values must equal the C++ library's and
# the installed Python package's bit for bit. Checks what the shared library
# exports, or that the static library is one archive, and configures the
# project without its tests where GoogleTest cannot be found at all.
#   consumer.sh BUILD_DIR SOURCE_DIR SCRATCH [COMPILER_FLAGS]
set -eu
build=$1 src=$2 scratch=$3 flags=${4:-}
rm -rf "$scratch" && mkdir -p "$scratch"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"
# include/fluidsuite holds the public headers of the source tree, the
# generated version.h and the Fortran module's source, and nothing else (no
# folder of the library's internals, no test header), and each header
# compiles on its own from the installed tree.
{ ls "$src"/fluidsuite/*.hpp "$src"/fluidsuite/*.h 2>/dev/null | xargs -n1 basename | grep -v _test
  echo version.h; echo fluidsuite.f90; } | sort >"$scratch/public.list"
(cd "$prefix/include/fluidsuite" && find . -mindepth 1 | sed 's|^\./||' | sort) >"$scratch/installed.list"
if ! cmp -s "$scratch/public.list" "$scratch/installed.list"; then
  echo "include/fluidsuite is not the public headers:"; diff "$scratch/public.list" "$scratch/installed.list"; exit 1
fi
grep -qx fluid.hpp "$scratch/installed.list" || { echo "no public headers installed"; exit 1; }
test ! -e "$prefix/include/fluidcalc" || { echo "program headers installed"; exit 1; }
while read -r h; do
  case $h in
    *.f90) continue ;;
    *.h) lang=c; std=-std=c11 ;;
    *) lang=c++; std=-std=c++20 ;;
  esac
  echo "#include \"fluidsuite/$h\"" | ${CXX:-g++} -x $lang $std -fsyntax-only -I"$prefix/include" - ||
    { echo "installed header $h does not compile on its own"; exit 1; }
done <"$scratch/installed.list"
grep -q "^#define FLUIDSUITE_VERSION_STRING \"[0-9]*\.[0-9]*\.[0-9]*\"$" "$prefix/include/fluidsuite/version.h"
libdir=$(ls -d "$prefix"/lib*/pkgconfig | head -1)
libdir=${libdir%/pkgconfig}
test ! -e "$libdir/libfluidsuite_common.a" || { echo "libfluidsuite_common.a installed beside libfluidsuite"; exit 1; }

if [ -e "$libdir/libfluidsuite.so" ]; then
  kind=shared
  soname=$(readelf -d "$libdir/libfluidsuite.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [ -n "$soname" ] && [ -e "$libdir/$soname" ] || { echo "no SONAME, or no $soname"; exit 1; }
  test ! -e "$libdir/libfluidsuite.a" || { echo "both libraries installed"; exit 1; }
  # The public API alone: the C interface and namespace fluidsuite, none of
  # its internals, the free-form I/O of common/ or the standard library's.
  nm -DC --defined-only "$libdir/libfluidsuite.so" | awk '$2 != "A" { $1 = ""; $2 = ""; print }' |
    sed 's/^ *//' >"$scratch/exports.txt"
  if grep -v -e '^fluidsuite_[a-z_]*@@' -e '^fluidsuite::' -e '^typeinfo for fluidsuite::' \
       -e '^typeinfo name for fluidsuite::' -e '^vtable for fluidsuite::' "$scratch/exports.txt" |
       grep . || grep 'fluidsuite::detail' "$scratch/exports.txt"; then
    echo "libfluidsuite.so exports more than the public API (above)"
    exit 1
  fi
  echo "$soname exports $(wc -l <"$scratch/exports.txt") symbols," \
       "$(grep -c '^fluidsuite_' "$scratch/exports.txt") of them the C interface"
else
  kind=static
  test -f "$libdir/libfluidsuite.a" || { echo "no libfluidsuite"; exit 1; }
fi
have_fortran=0
command -v gfortran >/dev/null && have_fortran=1

# CMake package: each example, and the C one prints what the C++ one does.
for lang in cpp c fortran; do
  [ $lang = fortran ] && [ $have_fortran = 0 ] && { echo "gfortran not found: the Fortran example is not built"; continue; }
  cmake -S "$src/examples/$lang" -B "$scratch/cmake-$lang" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" -DCMAKE_Fortran_FLAGS="$flags" --no-warn-unused-cli \
    >"$scratch/cmake-$lang.log"
  cmake --build "$scratch/cmake-$lang" >>"$scratch/cmake-$lang.log"
  "$scratch/cmake-$lang/fugacities" >"$scratch/cmake-$lang.out"
done
grep -q "^CORK, X(CO2) = 0.3" "$scratch/cmake-cpp.out"
"$scratch/cmake-cpp/caloric" >"$scratch/caloric.out"
grep -q "^CORK, 10 kbar, 1000 K" "$scratch/caloric.out"
grep -q "y(CH4)" "$scratch/cmake-cpp.out"
grep -q "^partial volumes at 10000 bar, 1000 K: H2O 19\.585, CO2 36\.0659 cm3/mol$" "$scratch/cmake-cpp.out"
grep -q "^isochore of 40 cm3/mol at 873\.15 K: 2186\.62 bar$" "$scratch/cmake-cpp.out"
cmp "$scratch/cmake-cpp.out" "$scratch/cmake-c.out"
if [ $have_fortran = 1 ]; then
  grep -q "^    2000\.     800\.  6\.289011E+02  1\.545938E+03      38\.1725$" "$scratch/cmake-fortran.out"
  grep -q "^  y(CH4) =  7\.507205E-03$" "$scratch/cmake-fortran.out"
  grep -q "^partial volumes at 10000 bar, 1000 K: H2O 19\.5850, CO2 36\.0659 cm3/mol$" "$scratch/cmake-fortran.out"
  grep -q "^isochore of 40 cm3/mol at 873\.15 K: 2186\.625 bar$" "$scratch/cmake-fortran.out"
fi

# pkg-config, with the README's lines.
if command -v pkg-config >/dev/null; then
  pc() { PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config "$@"; }
  rpath=-Wl,-rpath,$libdir
  # shellcheck disable=SC2046,SC2086
  g++ $flags "$src/examples/cpp/fugacities.cpp" $(pc --cflags --libs fluidsuite) $rpath -o "$scratch/pc-cpp"
  # shellcheck disable=SC2046,SC2086
  gcc $flags "$src/examples/c/fugacities.c" $(pc --cflags --libs fluidsuite-c) -lm $rpath -o "$scratch/pc-c"
  "$scratch/pc-cpp" >"$scratch/pc-cpp.out"
  "$scratch/pc-c" >"$scratch/pc-c.out"
  cmp "$scratch/cmake-cpp.out" "$scratch/pc-cpp.out"
  cmp "$scratch/cmake-cpp.out" "$scratch/pc-c.out"
  [ $kind = shared ] || pc --libs --static fluidsuite | grep -q -- "-lstdc++"
  if [ $have_fortran = 1 ]; then
    mkdir -p "$scratch/pc-fortran"
    # shellcheck disable=SC2046,SC2086
    (cd "$scratch/pc-fortran" && gfortran $flags "$(pc --variable=fortran_module fluidsuite-c)" \
       "$src/examples/fortran/fugacities.f90" $(pc --libs fluidsuite-c) $rpath -o fugacities)
    "$scratch/pc-fortran/fugacities" | cmp - "$scratch/cmake-fortran.out"
  fi
else
  echo "pkg-config not found: the pkg-config consumers are not built"
fi

# The probes against the installed package, and the installed Python package.
cmake -S "$src/tests/languages/installed" -B "$scratch/probes" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" -DCMAKE_Fortran_FLAGS="$flags" --no-warn-unused-cli \
  >"$scratch/probes.log"
cmake --build "$scratch/probes" >>"$scratch/probes.log"
probes=("C=$scratch/probes/probe_c" "C++-$kind=$scratch/probes/probe_cpp")
[ -x "$scratch/probes/probe_fortran" ] && probes+=("Fortran=$scratch/probes/probe_fortran")
python=()
pypath=
if ls "$build"/python/fluidsuite/_fluidsuite*.so >/dev/null 2>&1; then
  pypath=$(sed -n 's/^FLUIDSUITE_PYTHON_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
  case $pypath in /*) ;; *) pypath=$prefix/$pypath ;; esac
  test -f "$pypath/fluidsuite/__init__.py" || { echo "Python package not installed in $pypath"; exit 1; }
  (cd "$scratch" && PYTHONPATH=$pypath PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c \
    'import sys, fluidsuite; assert fluidsuite.__file__.startswith(sys.argv[1] + "/"), fluidsuite.__file__' "$pypath")
  python=(--python)
else
  echo "no Python package in this build: the installed Python package is not compared"
fi
(cd "$scratch" && PYTHONPATH=$pypath PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$src/tests/languages/compare.py" \
  "$scratch/compare" "${probes[@]}" "${python[@]}")

# Without its tests the project needs no GoogleTest.
cmake -S "$src" -B "$scratch/notests" -DFLUIDSUITE_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON --no-warn-unused-cli \
  >"$scratch/notests.log"
cat "$scratch/cmake-cpp.out"
rm -rf "$scratch"
