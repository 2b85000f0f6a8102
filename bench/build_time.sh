#!/usr/bin/env bash
# Times what a developer waits for: a clean build without ccache on a given number of cores, and the rebuild of the
# program and of the reports' tests after one form has changed. The build goes into a folder of its own, which is
# removed afterwards; the source tree is left as it was.
# usage: bench/build_time.sh [CORES]        (default 8)
set -euo pipefail
cd "$(dirname "$0")/.."
cores=${1:-8}
form=src/reports/budget/f127/expenses.cpp
scratch=$(mktemp -d)
trap 'git checkout -q -- "$form"; rm -rf "$scratch"' EXIT

cpus=$(seq -s, 0 $((cores - 1)))
export CCACHE_DISABLE=1

seconds() { local start=$SECONDS; "$@" >"$scratch/log" 2>&1 || { tail -20 "$scratch/log"; exit 1; }; echo $((SECONDS - start)); }

cmake -S . -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 >/dev/null
year=$(sed -n 's/^ZELMINA_YEAR:STRING=//p' "$scratch/build/CMakeCache.txt")
program_name=zelm${year:2}
clean=$(seconds taskset -c "$cpus" cmake --build "$scratch/build" -j "$cores")

# A change that no cache can have seen: a new function at the end of a form's source.
echo "[[maybe_unused]] static int probe_${RANDOM}() { return ${RANDOM}; }" >>"$form"
program=$(seconds taskset -c "$cpus" cmake --build "$scratch/build" -j "$cores" --target "$program_name")
echo "[[maybe_unused]] static int probe_${RANDOM}() { return ${RANDOM}; }" >>"$form"
tests=$(seconds taskset -c "$cpus" cmake --build "$scratch/build" -j "$cores")

sources=$(git ls-files 'src/*.cpp' 'tests/*.cpp' 'tools/*.cpp' 'bench/*.cpp' | wc -l)
lines=$(git ls-files 'src/*' 'tests/*' 'tools/*' 'bench/*' | xargs cat | wc -l)
printf 'sources: %s files, %s lines\n' "$sources" "$lines"
printf 'clean build on %s cores, without ccache: %d min %02d s (target: 15 min)\n' "$cores" $((clean / 60)) $((clean % 60))
printf 'a changed form, the program: %d s (target: 15 s)\n' "$program"
printf 'a changed form, everything that links it: %d s\n' "$tests"
