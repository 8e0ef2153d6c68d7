#!/bin/sh
# smoke.sh FUZZER RUNS WORKDIR SEEDS [OPTIONS...]: the seeds and RUNS mutations from a fixed
# random seed, in a fresh work folder, so the test runs the same every time.
set -e
fuzzer=$1 runs=$2 work=$3 seeds=$4
shift 4
rm -rf "$work"
mkdir -p "$work"
exec "$fuzzer" -runs="$runs" -seed=1 "$@" "$work" "$seeds"
