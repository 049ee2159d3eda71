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

# The documents each download carries, and the repository file each one is (a name ending in
# .gz holds the file compressed):  download|path in the download|repository file
document_table() {
  cat <<'TABLE'
zip|README.md|doc/MANUAL.md
zip|LICENSE|LICENSE
zip|THIRD-PARTY-NOTICES|THIRD-PARTY-NOTICES
tarball|README.md|doc/MANUAL.md
tarball|LICENSE|LICENSE
tarball|THIRD-PARTY-NOTICES|THIRD-PARTY-NOTICES
deb|usr/share/doc/tovrin/README.md.gz|doc/MANUAL.md
deb|usr/share/doc/tovrin/LICENSE.gz|LICENSE
deb|usr/share/doc/tovrin/THIRD-PARTY-NOTICES.gz|THIRD-PARTY-NOTICES
deb|usr/share/doc/tovrin/copyright|packaging/debian/copyright
installer|README.md|doc/MANUAL.md
installer|LICENSE|LICENSE
installer|THIRD-PARTY-NOTICES|THIRD-PARTY-NOTICES
TABLE
}

repository=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# The paths of DOWNLOAD's documents, one a line.
documents() { # DOWNLOAD
  document_table | awk -F'|' -v d="$1" '$1 == d { print $2 }'
}

# Fails unless every document of DOWNLOAD, unpacked under ROOT, is its repository file.
check_documents() { # DOWNLOAD ROOT
  local download path source
  while IFS='|' read -r download path source; do
    [ "$download" = "$1" ] || continue
    case $path in
      *.gz) cmp -s <(gzip -dc "$2/$path") "$repository/$source" ;;
      *) cmp -s "$2/$path" "$repository/$source" ;;
    esac || fail "$1: $path is not $source"
  done < <(document_table)
}
