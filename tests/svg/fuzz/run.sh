#!/usr/bin/env bash
# Builds the SVG parser's libFuzzer target with clang (AddressSanitizer and UndefinedBehavior-
# Sanitizer) and runs it for RUNS executions (default 10 million) on one core.
#   tests/svg/fuzz/run.sh                 build and fuzz
#   RUNS=100000 tests/svg/fuzz/run.sh     a shorter run
#   tests/svg/fuzz/run.sh crash-file      replay one input
# New corpus entries and crashing inputs go to $FUZZ_OUT (default /tmp/svg_fuzz). A crashing input
# belongs in tests/svg/svg_parser_test.cpp (BadInputGivesNullOrPartialImages) once fixed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
out=${FUZZ_OUT:-/tmp/svg_fuzz}
mkdir -p "$out/corpus"
clang++ -std=c++17 -O1 -g -ffp-contract=off \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$root/source" -I "$root/tests/svg" \
  "$here/svg_fuzz.cpp" "$root/tests/svg/svg_test_util.cpp" "$root"/source/svg/*.cpp \
  -o "$out/svg_fuzz"
if [ $# -gt 0 ] && [ -f "$1" ]; then
  exec "$out/svg_fuzz" "$@"
fi
exec "$out/svg_fuzz" -dict="$here/svg.dict" -runs="${RUNS:-10000000}" -max_len=4096 \
  -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$out/" -print_final_stats=1 \
  "$out/corpus" "$here/corpus" "$@"
