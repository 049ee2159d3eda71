#!/usr/bin/env bash
# The Windows zip and the Linux tarball: exactly these entries.
#   archives_test.sh DIST VERSION
set -euo pipefail
DIST=$1 VERSION=$2
. "$(dirname "$0")/package_common.sh"

zip=$(package_file "Tovrin-$VERSION-windows-x64.zip")
tarball=$(package_file "Tovrin-$VERSION-linux-x86_64.tar.gz")

same_list "$zip" "$(bundle_files win; echo tovrin-host.exe; echo README.md)" "$(zipinfo -1 "$zip")"

top=Tovrin-$VERSION-linux-x86_64
expected="$(
  for d in "" tovrin.vst3 tovrin.vst3/Contents tovrin.vst3/Contents/Resources \
           tovrin.vst3/Contents/Resources/Snapshots tovrin.vst3/Contents/x86_64-linux; do
    echo "$top/$d${d:+/}"
  done
  bundle_files linux | sed "s|^|$top/|"
  echo "$top/tovrin-host"
  echo "$top/README.md")"
same_list "$tarball" "$expected" "$(tar -tzf "$tarball")"
# The tool is executable, the rest is not; every entry belongs to root.
tar -tvzf "$tarball" | awk -v top="$top" '
  $2 != "0/0" { print "owner " $2 ": " $6; bad = 1 }
  $6 == top "/tovrin-host" && $1 != "-rwxr-xr-x" { print "mode " $1 ": " $6; bad = 1 }
  $6 ~ /\.(json|png|md)$/ && $1 != "-rw-r--r--" { print "mode " $1 ": " $6; bad = 1 }
  END { exit bad }' || fail "$tarball: owners or modes"
echo "zip and tarball hold what they should"
