#!/usr/bin/env bash
# The Debian package: its files, its control fields, lintian, and the tool from the package's
# tree describing the bundle from the same tree.
#   deb_test.sh DIST VERSION SCRATCH
set -euo pipefail
DIST=$1 VERSION=$2 SCRATCH=$3
. "$(dirname "$0")/package_common.sh"

deb=$(package_file "tovrin_${VERSION}-1_amd64.deb")

expected="$(
  bundle_files linux | sed 's|^|./usr/lib/vst3/|'
  echo ./usr/bin/tovrin-host
  echo ./usr/share/man/man1/tovrin-host.1.gz
  echo ./usr/share/doc/tovrin/copyright
  echo ./usr/share/doc/tovrin/changelog.Debian.gz)"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }')
same_list "$deb" "$expected" "$files"

# Control fields: exact values, or (~) a pattern for what dpkg-shlibdeps computes.
while IFS='|' read -r field want; do
  got=$(dpkg-deb -f "$deb" "$field")
  case $want in
    "~"*) [[ $got =~ ${want#\~} ]] || fail "$field is \"$got\", expected to match ${want#\~}" ;;
    *) [ "$got" = "$want" ] || fail "$field is \"$got\", expected \"$want\"" ;;
  esac
done <<TABLE
Package|tovrin
Version|$VERSION-1
Architecture|amd64
Maintainer|Quorbel <support@quorbel.example>
Section|sound
Priority|optional
Depends|~^libc6 \(>= [0-9.]+\),.*libcairo2 \(>= [0-9.]+\).*libsndfile1 \(>= [0-9.]+\).*libxcb1
Installed-Size|~^[0-9]+$
TABLE

lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors for $deb"

rm -rf "$SCRATCH"
mkdir -p "$SCRATCH"
dpkg-deb -x "$deb" "$SCRATCH"
info=$("$SCRATCH/usr/bin/tovrin-host" info "$SCRATCH/usr/lib/vst3/tovrin.vst3") ||
  fail "tovrin-host from the package cannot describe the packaged bundle"
grep -q 'audio effect: "Tovrin"' <<<"$info" || fail "unexpected info: $info"
echo "the Debian package holds what it should"
