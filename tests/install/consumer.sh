#!/usr/bin/env bash
# Installs the built tree into a scratch prefix, then builds the C++ example
# against it twice, with CMake's find_package and with pkg-config, runs both,
# and configures the project without its tests where GoogleTest cannot be
# found at all.
#   consumer.sh BUILD_DIR SOURCE_DIR SCRATCH [CXX_FLAGS]
set -eu
build=$1 src=$2 scratch=$3 flags=${4:-}
rm -rf "$scratch" && mkdir -p "$scratch"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"
for h in fluidsuite.hpp fluid.hpp setup.hpp result.hpp models.hpp grid.hpp species.hpp error.hpp; do
  test -f "$prefix/include/fluidsuite/$h" || { echo "missing header $h"; exit 1; }
done
if ls "$prefix/include/fluidsuite" | grep -q _test; then echo "test header installed"; exit 1; fi
test ! -e "$prefix/include/fluidcalc" || { echo "internal headers installed"; exit 1; }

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
cat "$scratch/cmake.out"
rm -rf "$scratch"
