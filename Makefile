# Set-up-and-go commands. Everything builds with CMake under build/.
#   make run    build the programs (not the tests), then run fluidcalc on the
#               bundled example dialogue and draw the result with fluidplot
#   make test   build and run the whole test suite, also under ASan/UBSan,
#               and the multi-threaded tests under ThreadSanitizer
#   make atlas  the accuracy atlas (docs/accuracy.md, docs/atlas/) and the
#               models' recommended ranges, from the code of this tree
#   make bench  build and run the benchmarks
#   make fuzz   build and run each fuzz target for FUZZ_SECONDS (default 60)
JOBS ?= $(shell nproc)
BUILD ?= build
SAN_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan
EXAMPLE ?= examples/code10_graphite.in
SCRATCH ?= scratch/run

# The programs make run builds; the tests and the Python package are not among them.
PROGRAMS ?= fluidcalc fluidplot ubcconv transconv

.PHONY: all build programs configure gnuplot python-deps fortran-deps run test test-release test-sanitize test-tsan atlas bench fuzz clean

all: build

gnuplot:
	@bash scripts/install-gnuplot.sh || echo "warning: gnuplot is missing; fluidplot will write zizeriza.gp but cannot draw it"

python-deps:
	@bash scripts/install-python.sh || echo "warning: the Python package cannot be built without Debian's pybind11, numpy and pandas"

fortran-deps:
	@bash scripts/install-fortran.sh || echo "warning: gfortran is missing; the Fortran module is not tested"

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: gnuplot python-deps fortran-deps
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS)

programs: gnuplot
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

run: programs
	rm -rf $(SCRATCH) && mkdir -p $(SCRATCH)
	cd $(SCRATCH) && $(CURDIR)/$(BUILD)/bin/fluidcalc < $(CURDIR)/$(EXAMPLE)
	cd $(SCRATCH) && $(CURDIR)/$(BUILD)/bin/fluidplot < $(CURDIR)/examples/plot_isobars.in
	@echo
	@echo "zizeriza.out, zizeriza.gp, zizeriza.svg and zizeriza.png are in $(SCRATCH)/"

test: test-release test-sanitize test-tsan

test-release: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The sanitizer build installs the shared library (the release build the
# static one), so the consumer tests see both kinds.
test-sanitize:
	@$(MAKE) --no-print-directory gnuplot fortran-deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DFLUIDSUITE_SANITIZE=ON -DBUILD_SHARED_LIBS=ON >/dev/null
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The tests that run models on several threads, under ThreadSanitizer.
TSAN_TARGETS ?= fluidsuite_test
TSAN_TESTS ?= Threads|RunGrid
test-tsan:
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLUIDSUITE_TSAN=ON >/dev/null
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TARGETS)
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

atlas: build
	PYTHONPATH=$(BUILD)/python /usr/bin/python3 validation/atlas.py
	cmake --build $(BUILD) -j $(JOBS)

# BENCH_BASE: a fluidcalc to pair the targets against (a build of the release before).
BENCH_BASE ?=
bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DFLUIDSUITE_BENCH=ON >/dev/null
	cmake --build build-bench -j $(JOBS) --target fluidsuite_bench fluidcalc
	build-bench/bin/fluidsuite_bench
	build-bench/bin/fluidsuite_bench --benchmark_filter='^isochore' --benchmark_format=json \
	  | /usr/bin/python3 bench/isochore_table.py
	taskset -c 0,1 build-bench/bin/fluidsuite_bench --benchmark_filter='^(node|evaluate|floor)/' \
	  --benchmark_repetitions=3 --benchmark_format=json | /usr/bin/python3 bench/evaluate_table.py
	bench/grid.sh build-bench/bin/fluidcalc build-bench/bin/fluidsuite_bench
	bench/targets.sh build-bench/bin/fluidcalc $(BENCH_BASE)
	-cmake --build build-bench -j $(JOBS) --target _fluidsuite && /usr/bin/python3 bench/python_bench.py --build build-bench \
	  && taskset -c 0,1 /usr/bin/python3 bench/python_bench.py --build build-bench --threads 2 --points 2000

FUZZ_SECONDS ?= 60
FUZZERS ?= freeform fixed formula bank transconv dialogue writer result_file cli
fuzz:
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLUIDSUITE_FUZZ=ON >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZERS))
	for t in $(FUZZERS); do \
	  mkdir -p build-fuzz/corpus/$$t && cp -n fuzz/corpus/$$t/* build-fuzz/corpus/$$t/ 2>/dev/null; \
	  build-fuzz/bin/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=16384 -timeout=10 \
	    -artifact_prefix=build-fuzz/crash-$$t- build-fuzz/corpus/$$t || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD) build-bench build-fuzz scratch
