#!/usr/bin/env bash
# The package as a user installs it from the clone, without a network: into
# a virtual environment over Debian's numpy and pandas with pip install
# --no-build-isolation, imported from outside the source tree, its pytest
# suite run against that copy; then pip wheel, and the wheel installed into
# a second environment.
#   venv_test.sh SOURCE_DIR SCRATCH FLUIDCALC_BIN_DIR
set -eu
src=$1 scratch=$2 bin=$3
mkdir -p "$scratch"
rm -rf "$scratch/venv" "$scratch/venv2" "$scratch/wheel" "$scratch/run"
export PIP_NO_INDEX=1 PIP_DISABLE_PIP_VERSION_CHECK=1 PIP_NO_INPUT=1 PYTHONDONTWRITEBYTECODE=1
export FLUIDSUITE_PIP_BUILD=$scratch/pip  # kept between runs: a rebuild is incremental
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
unset PYTHONPATH
/usr/bin/python3 -m venv --system-site-packages "$scratch/venv"
(cd "$src" && "$scratch/venv/bin/python" -m pip install --no-build-isolation .) >"$scratch/install.log" 2>&1 ||
  { tail -30 "$scratch/install.log"; exit 1; }
mkdir -p "$scratch/run"
cd "$scratch/run"
where='import fluidsuite, sys; assert fluidsuite.__file__.startswith(sys.prefix + "/lib/"), fluidsuite.__file__; print(fluidsuite.__file__, fluidsuite.__version__)'
"$scratch/venv/bin/python" -c "$where"
FLUIDSUITE_BIN=$bin "$scratch/venv/bin/python" -m pytest -q -p no:cacheprovider "$src/python/tests"

(cd "$src" && "$scratch/venv/bin/python" -m pip wheel --no-build-isolation --no-deps -w "$scratch/wheel" .) \
  >"$scratch/wheel.log" 2>&1 || { tail -30 "$scratch/wheel.log"; exit 1; }
wheel=$(ls "$scratch"/wheel/fluidsuite-*.whl)
/usr/bin/python3 -m venv --system-site-packages "$scratch/venv2"
"$scratch/venv2/bin/python" -m pip install "$wheel" >"$scratch/wheel-install.log" 2>&1 ||
  { tail -30 "$scratch/wheel-install.log"; exit 1; }
"$scratch/venv2/bin/python" -c "$where"
"$scratch/venv2/bin/python" -c 'import fluidsuite; r = fluidsuite.Fluid(5).evaluate(2000, 800, 0.3); assert list(r["status"]) == ["ok"]'
echo "$(basename "$wheel")"
rm -rf "$scratch/venv" "$scratch/venv2" "$scratch/run"
