# Shared by the package tests (sourced): what every package must hold, and how a test fails.
#   DIST, VERSION set by the caller (the test's arguments).
# A package test skips (exit 77) when dist/ holds no packages of this version: scripts/package
# writes them, and scripts/test runs it before the tests.

processor_cid=E17D4779550E4A5B9B35DC45D320595F

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The package file; skips the test when scripts/package has not made it.
package_file() {
  local file=$DIST/$1
  if [ ! -f "$file" ]; then
    echo "$file missing: run scripts/package first (scripts/test does); skipped" >&2
    exit 77
  fi
  echo "$file"
}

# The files of the bundle for "win" or "linux", relative to the bundle's parent folder.
bundle_files() {
  if [ "$1" = win ]; then
    echo tovrin.vst3/Contents/x86_64-win/tovrin.vst3
  else
    echo tovrin.vst3/Contents/x86_64-linux/tovrin.so
  fi
  echo tovrin.vst3/Contents/Resources/moduleinfo.json
  echo "tovrin.vst3/Contents/Resources/Snapshots/${processor_cid}_snapshot.png"
  echo "tovrin.vst3/Contents/Resources/Snapshots/${processor_cid}_snapshot_2.0x.png"
}

# Fails unless the two sorted lists (one path a line) are equal, showing the difference.
same_list() { # WHAT EXPECTED ACTUAL
  local diff
  if ! diff=$(diff <(printf '%s\n' "$2" | LC_ALL=C sort) <(printf '%s\n' "$3" | LC_ALL=C sort)); then
    fail "$1 (< expected, > found):
$diff"
  fi
}
