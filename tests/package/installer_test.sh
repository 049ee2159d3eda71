#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh prefix: an older build is installed first and
# the installer replaces it; the files land where they belong (the documents as they are in the
# repository), the installed tool loads the installed bundle, the Uninstall entry holds its
# values and is the only one; the silent uninstall (the entry's QuietUninstallString, the
# manual's command) has removed all of it and nothing else by the moment it returns.
#   installer_test.sh DIST VERSION STAGE SCRATCH NSI
# STAGE: scripts/package's staging folder (build/package), from which the older build is made.
# NSI: packaging/windows/tovrin.nsi.
set -euo pipefail
DIST=$1 VERSION=$2 STAGE=$3 SCRATCH=$4 NSI=$5
. "$(dirname "$0")/package_common.sh"

setup=$(package_file "Tovrin-$VERSION-windows-x64-setup.exe")

# A fresh prefix of the test's own, which scripts/wine-run creates on first use.
export TOVRIN_WINE_BUILD_DIR=$SCRATCH WINEPREFIX=$SCRATCH/wineprefix
wine_run=$(cd "$(dirname "$0")/../../scripts" && pwd)/wine-run
rm -rf "$SCRATCH"
mkdir -p "$SCRATCH"
trap 'wineserver -k 2>/dev/null || true' EXIT

# Runs a Windows program and waits for every process it started (the uninstaller runs from a
# copy of itself).
win() {
  local status=0
  "$wine_run" "$@" || status=$?
  wineserver -w
  return $status
}

# The older build: version 0.9.0.0 with one more file, which the update must remove.
mkdir -p "$SCRATCH/old"
cp -r "$STAGE/install.nsh" "$STAGE/uninstall.nsh" "$STAGE/tovrin.ico" "$STAGE/welcome.bmp" \
  "$STAGE/uninstall.exe" "$STAGE/windows" "$SCRATCH/old/"
echo "File \"/oname=old-only.txt\" \"$STAGE/windows/README.md\"" >> "$SCRATCH/old/install.nsh"
echo 'Delete "$INSTDIR\old-only.txt"' >> "$SCRATCH/old/uninstall.nsh"
makensis -V1 -DVERSION=0.9.0.0 -DSTAGE="$SCRATCH/old" -DSIZE_KB=1 -DURL=https://example.org/ \
  -DOUTFILE="$SCRATCH/old-setup.exe" "$NSI" >/dev/null

win cmd /c ver >/dev/null # boots the prefix
c=$WINEPREFIX/drive_c
vst3="$c/Program Files/Common Files/VST3"
tool_dir="$c/Program Files/Quorbel/Tovrin"
# Another plug-in, which nothing of Tovrin's may touch.
mkdir -p "$vst3/Other.vst3"
echo other > "$vst3/Other.vst3/keep.txt"

win "$SCRATCH/old-setup.exe" /S
[ -f "$tool_dir/old-only.txt" ] || fail "the older build did not install"
win "$setup" /S

installed="$(
  bundle_files win | sed "s|^|$vst3/|"
  { echo tovrin-host.exe; echo tovrin.ico; echo uninstall.exe; echo uninstall-core.exe
    documents installer; } | sed "s|^|$tool_dir/|")"
same_list "installed files" "$installed" "$(find "$vst3/tovrin.vst3" "$tool_dir" -type f)"
check_documents installer "$tool_dir"

info=$(win 'C:\Program Files\Quorbel\Tovrin\tovrin-host.exe' info \
  'C:\Program Files\Common Files\VST3\tovrin.vst3' | tr -d '\r') ||
  fail "the installed tool cannot load the installed bundle"
grep -q 'audio effect: "Tovrin"' <<<"$info" || fail "unexpected info: $info"

uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
entry=$(win reg query "$uninstall\\Tovrin" | tr -d '\r')
exe='"C:\Program Files\Quorbel\Tovrin\uninstall.exe"'
while IFS='|' read -r name type value; do
  line=$(awk -v n="$name" '$1 == n' <<<"$entry")
  [ -n "$line" ] || fail "the Uninstall entry has no $name"
  got_type=$(awk '{ print $2 }' <<<"$line")
  got=$(sed -E 's/^ *[^ ]+ +[^ ]+ +//' <<<"$line")
  [ "$got_type" = "$type" ] || fail "$name is a $got_type, expected $type"
  case $value in
    "~"*) [[ $got =~ ${value#\~} ]] || fail "$name is \"$got\", expected to match ${value#\~}" ;;
    *) [ "$got" = "$value" ] || fail "$name is \"$got\", expected \"$value\"" ;;
  esac
done <<TABLE
DisplayName|REG_SZ|Tovrin
DisplayVersion|REG_SZ|$VERSION
Publisher|REG_SZ|Quorbel
UninstallString|REG_SZ|$exe
QuietUninstallString|REG_SZ|$exe /S
DisplayIcon|REG_SZ|"C:\Program Files\Quorbel\Tovrin\tovrin.ico"
URLInfoAbout|REG_SZ|$(sed -n 's/.*maker_url = "\(.*\)";.*/\1/p' "$repository/source/controller/maker.h")
EstimatedSize|REG_DWORD|~^0x[0-9a-f]*[1-9a-f][0-9a-f]*$
NoModify|REG_DWORD|0x1
NoRepair|REG_DWORD|0x1
TABLE
entries=$(win reg query "$uninstall" /s | tr -d '\r' | grep -cE '^ +DisplayName +REG_SZ +Tovrin$' || true)
[ "$entries" = 1 ] || fail "$entries Uninstall entries for Tovrin after the update"

# The silent uninstall, as the entry gives it, is the manual's command; it has finished when it
# returns: no waiting for Wine's other processes before looking.
quiet=$(awk '$1 == "QuietUninstallString" { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print }' <<<"$entry")
grep -qF "\`$quiet\`" "$repository/doc/MANUAL.md" ||
  fail "the manual does not give the silent uninstall as the entry does: $quiet"
[[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "unexpected QuietUninstallString: $quiet"
"$wine_run" "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]} || fail "the silent uninstall failed"
left=$(find "$vst3/tovrin.vst3" "$c/Program Files/Quorbel" 2>/dev/null || true)
[ -z "$left" ] || fail "left the moment the silent uninstall returned: $left"
if "$wine_run" reg query "$uninstall\\Tovrin" >/dev/null 2>&1; then
  fail "the Uninstall entry is left the moment the silent uninstall returned"
fi
if "$wine_run" reg query 'HKLM\Software\Quorbel' >/dev/null 2>&1; then
  fail "a Quorbel key is left in the registry"
fi
wineserver -w
# Left until a reboot: only the uninstall launcher, moved to the temporary folder.
pending=$("$wine_run" reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
  /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_MULTI_SZ *//p' || true)
for f in ${pending//\\0/ }; do
  [[ $f == *'\Temp\'* ]] || fail "marked for deletion at reboot outside the temporary folder: $f"
done
temp_left=$(find "$c/users" -path '*/Temp/*' -name 'tvu*' 2>/dev/null || true)
[ -z "$temp_left" ] || fail "the uninstaller's temporary copy is left: $temp_left"
[ -f "$vst3/Other.vst3/keep.txt" ] || fail "the uninstaller removed another plug-in's file"
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX" # kept only when the test fails
echo "the installer installs, updates and uninstalls as it should"
