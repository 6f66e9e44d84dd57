#!/usr/bin/env bash
# Installs the built tree into a scratch prefix, then builds the C++ example
# against it twice, with CMake's find_package and with pkg-config, runs both,
# and configures the project without its tests where GoogleTest cannot be
# found at all. Where the build made the Python package, the installed copy
# must import from the prefix alone and give the C++ example's first row.
#   consumer.sh BUILD_DIR SOURCE_DIR SCRATCH [CXX_FLAGS]
set -eu
build=$1 src=$2 scratch=$3 flags=${4:-}
rm -rf "$scratch" && mkdir -p "$scratch"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"
# include/fluidsuite holds the public headers of the source tree and nothing
# else (no folder of the library's internals, no test header), and each one
# compiles on its own from the installed tree.
ls "$src"/fluidsuite/*.hpp "$src"/fluidsuite/*.h 2>/dev/null | xargs -n1 basename | grep -v _test | sort >"$scratch/public.list"
(cd "$prefix/include/fluidsuite" && find . -mindepth 1 | sed 's|^\./||' | sort) >"$scratch/installed.list"
if ! cmp -s "$scratch/public.list" "$scratch/installed.list"; then
  echo "include/fluidsuite is not the public headers:"; diff "$scratch/public.list" "$scratch/installed.list"; exit 1
fi
grep -qx fluid.hpp "$scratch/installed.list" || { echo "no public headers installed"; exit 1; }
test ! -e "$prefix/include/fluidcalc" || { echo "program headers installed"; exit 1; }
while read -r h; do
  case $h in
    *.h) lang=c; std=-std=c11 ;;
    *) lang=c++; std=-std=c++20 ;;
  esac
  echo "#include \"fluidsuite/$h\"" | ${CXX:-g++} -x $lang $std -fsyntax-only -I"$prefix/include" - ||
    { echo "installed header $h does not compile on its own"; exit 1; }
done <"$scratch/installed.list"

# CMake package
cmake -S "$src/examples/cpp" -B "$scratch/cmake" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="$flags" >"$scratch/cmake.log"
cmake --build "$scratch/cmake" >>"$scratch/cmake.log"
"$scratch/cmake/fugacities" >"$scratch/cmake.out"

# pkg-config
if command -v pkg-config >/dev/null; then
  libdir=$(ls -d "$prefix"/lib*/pkgconfig | head -1)
  # shellcheck disable=SC2046
  g++ -std=c++20 $flags $(PKG_CONFIG_PATH=$libdir pkg-config --cflags fluidsuite) \
    "$src/examples/cpp/fugacities.cpp" $(PKG_CONFIG_PATH=$libdir pkg-config --libs fluidsuite) \
    -o "$scratch/pc-fugacities"
  "$scratch/pc-fugacities" >"$scratch/pc.out"
  cmp "$scratch/cmake.out" "$scratch/pc.out"
else
  echo "pkg-config not found: the pkg-config consumer is not built"
fi
grep -q "^CORK, X(CO2) = 0.3" "$scratch/cmake.out"
grep -q "y(CH4)" "$scratch/cmake.out"

# Without its tests the project needs no GoogleTest.
cmake -S "$src" -B "$scratch/notests" -DFLUIDSUITE_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON --no-warn-unused-cli \
  >"$scratch/notests.log"

# The Python package, installed into site-packages below the prefix.
if ls "$build"/python/fluidsuite/_fluidsuite*.so >/dev/null 2>&1; then
  pydir=$(sed -n 's/^FLUIDSUITE_PYTHON_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
  case $pydir in /*) ;; *) pydir=$prefix/$pydir ;; esac
  test -f "$pydir/fluidsuite/__init__.py" || { echo "Python package not installed in $pydir"; exit 1; }
  # CORK at 2000 bar, 800 K, X(CO2) 0.3, printed as the C++ example prints it.
  script='
import math, sys
import fluidsuite
assert fluidsuite.__file__.startswith(sys.argv[1] + "/"), "imported " + fluidsuite.__file__
r = fluidsuite.Fluid(5).evaluate(2000, 800, 0.3)
assert list(r["status"]) == ["ok"], r.iloc[0].to_dict()
print("%9.0f %8.0f %13.6g %13.6g %12.6g" % (r["p_bar"][0], r["t_kelvin"][0], math.exp(r["lnf_H2O"][0]),
                                             math.exp(r["lnf_CO2"][0]), r["v_cm3_per_mol"][0]))'
  (cd "$scratch" && PYTHONPATH=$pydir PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c "$script" "$pydir") \
    >"$scratch/python.out"
  grep -qxF -- "$(cat "$scratch/python.out")" "$scratch/cmake.out" ||
    { echo "installed Python package: $(cat "$scratch/python.out"), not the C++ row"; exit 1; }
  echo "Python package in $pydir:"
  cat "$scratch/python.out"
else
  echo "no Python package in this build: the installed Python package is not checked"
fi
cat "$scratch/cmake.out"
rm -rf "$scratch"
