#!/usr/bin/env bash
# The Windows zip, the Linux tarball and the source tarball: exactly these entries, the
# documents as they are in the repository, and SHA256SUMS listing every download.
#   archives_test.sh DIST VERSION SCRATCH
set -euo pipefail
DIST=$1 VERSION=$2 SCRATCH=$3
. "$(dirname "$0")/package_common.sh"

zip=$(package_file "Tovrin-$VERSION-windows-x64.zip")
tarball=$(package_file "Tovrin-$VERSION-linux-x86_64.tar.gz")
source_tarball=$(package_file "Tovrin-$VERSION-source.tar.gz")
rm -rf "$SCRATCH"
mkdir -p "$SCRATCH/zip" "$SCRATCH/tar"

same_list "$zip" "$(bundle_files win; echo tovrin-host.exe; documents zip)" "$(zipinfo -1 "$zip")"
unzip -q "$zip" -d "$SCRATCH/zip"
check_documents zip "$SCRATCH/zip"

top=Tovrin-$VERSION-linux-x86_64
expected="$(
  for d in "" tovrin.vst3 tovrin.vst3/Contents tovrin.vst3/Contents/Resources \
           tovrin.vst3/Contents/Resources/Snapshots tovrin.vst3/Contents/x86_64-linux; do
    echo "$top/$d${d:+/}"
  done
  bundle_files linux | sed "s|^|$top/|"
  echo "$top/tovrin-host"
  documents tarball | sed "s|^|$top/|")"
same_list "$tarball" "$expected" "$(tar -tzf "$tarball")"
# The tool is executable, the rest is not; every entry belongs to root.
tar -tvzf "$tarball" | awk -v top="$top" '
  $2 != "0/0" { print "owner " $2 ": " $6; bad = 1 }
  $6 == top "/tovrin-host" && $1 != "-rwxr-xr-x" { print "mode " $1 ": " $6; bad = 1 }
  $6 ~ /\.(json|png|md)$|LICENSE$|NOTICES$/ && $1 != "-rw-r--r--" { print "mode " $1 ": " $6; bad = 1 }
  END { exit bad }' || fail "$tarball: owners or modes"
tar -xzf "$tarball" -C "$SCRATCH/tar"
check_documents tarball "$SCRATCH/tar/$top"

# The source: the files of the commit under one folder (when this is a git checkout).
source_files=$(tar -tzf "$source_tarball")
if git -C "$repository" rev-parse --verify -q HEAD >/dev/null 2>&1; then
  same_list "$source_tarball" "$(git -C "$repository" ls-tree -r --name-only HEAD)" \
    "$(sed -n "s|^Tovrin-$VERSION-source/\(.*[^/]\)$|\1|p" <<<"$source_files")"
fi
grep -qvx "Tovrin-$VERSION-source/.*" <<<"$source_files" &&
  fail "$source_tarball: entries outside Tovrin-$VERSION-source/"

# SHA256SUMS: every other file of dist/, and they match.
same_list SHA256SUMS "$(cd "$DIST" && ls | grep -vx SHA256SUMS)" \
  "$(awk '{ sub(/^\*/, "", $2); print $2 }' "$DIST/SHA256SUMS")"
(cd "$DIST" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match dist/"
rm -rf "$SCRATCH"
echo "zip, tarball and source hold what they should"
