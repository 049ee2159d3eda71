#!/usr/bin/env bash
# The Debian package: its files and documents, its control fields, its machine-readable
# copyright against the notices, lintian, and the tool from the package's tree describing the
# bundle from the same tree.
#   deb_test.sh DIST VERSION SCRATCH
set -euo pipefail
DIST=$1 VERSION=$2 SCRATCH=$3
. "$(dirname "$0")/package_common.sh"

deb=$(package_file "tovrin_${VERSION}-1_amd64.deb")

expected="$(
  bundle_files linux | sed 's|^|./usr/lib/vst3/|'
  echo ./usr/bin/tovrin-host
  echo ./usr/share/man/man1/tovrin-host.1.gz
  documents deb | sed 's|^|./|'
  echo ./usr/share/doc/tovrin/changelog.Debian.gz)"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }')
same_list "$deb" "$expected" "$files"
rm -rf "$SCRATCH"
mkdir -p "$SCRATCH"
dpkg-deb -x "$deb" "$SCRATCH"
check_documents deb "$SCRATCH"
# The licence of the other downloads is the one Debian's copyright file points to.
cmp -s "$repository/LICENSE" /usr/share/common-licenses/GPL-3 ||
  fail "LICENSE is not the GPL-3 text of /usr/share/common-licenses/GPL-3"

# The copyright file: every licence named in a Files paragraph has its own License paragraph,
# and every component of the notices is named, with its licence.
copyright=$SCRATCH/usr/share/doc/tovrin/copyright
awk '
  /^Files:/ { files = 1 } /^$/ { files = 0 }
  files && /^License:/ { n = split(substr($0, 10), w, / and | or /); for (i = 1; i <= n; i++) { gsub(/ /, "", w[i]); used[w[i]] = 1 } }
  !files && /^License:/ { name = substr($0, 10); gsub(/ /, "", name); defined[name] = 1 }
  END { for (l in used) if (!(l in defined)) { print "no License paragraph for " l; bad = 1 }; exit bad }
' "$copyright" || fail "$copyright names licences it does not give"
notices=$repository/THIRD-PARTY-NOTICES
while IFS='|' read -r component licence; do
  grep -qF "$component" "$notices" || fail "THIRD-PARTY-NOTICES does not name $component"
  grep -qF "$component" "$copyright" || fail "the copyright file does not name $component"
  grep -q "^License:.* $licence\( \|\$\)" "$copyright" ||
    fail "the copyright file gives no $licence, the licence of $component"
done <<TABLE
Steinberg Media Technologies GmbH|BSD-3-clause
Steinberg Media Technologies GmbH|GPL-3
Eigen|MPL-2.0
Quorbel|GPL-3+
TABLE
grep -q "GPL-3.0-or-later" "$notices" || fail "THIRD-PARTY-NOTICES does not give Tovrin's licence"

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

info=$("$SCRATCH/usr/bin/tovrin-host" info "$SCRATCH/usr/lib/vst3/tovrin.vst3") ||
  fail "tovrin-host from the package cannot describe the packaged bundle"
grep -q 'audio effect: "Tovrin"' <<<"$info" || fail "unexpected info: $info"
echo "the Debian package holds what it should"
