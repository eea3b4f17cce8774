#!/usr/bin/env bash
# Builds an optimised tree (-O2 as in CI) and runs tessaril_bench: every benchmark, then the
# target ratios.
# The JSON results go to build-bench/bench.json. Extra arguments go to the benchmark, e.g.
#   scripts/bench.sh --benchmark_filter='BM_Paint|BM_CanvasFill' --benchmark_repetitions=5
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIL_BENCH=ON
cmake --build build-bench -j"$(nproc)" --target tessaril_bench
build-bench/bench/tessaril_bench --benchmark_out=build-bench/bench.json --benchmark_out_format=json "$@"
