#!/usr/bin/env bash
# scripts/package --sign with a throw-away self-signed certificate (its password in a file):
# the plug-in's DLL, tovrin-host.exe, the uninstall launcher and the installer carry a valid
# signature by it. Packages into SCRATCH, from the build trees scripts/package uses.
#   signing_test.sh SCRATCH
set -euo pipefail
SCRATCH=$1
. "$(dirname "$0")/package_common.sh"

for f in "$repository/build/linux/CMakeCache.txt" "$repository/build/win/host/tovrin-host.exe"; do
  [ -f "$f" ] || { echo "$f missing: run scripts/build linux win first; skipped" >&2; exit 77; }
done
rm -rf "$SCRATCH"
mkdir -p "$SCRATCH/cert" "$SCRATCH/unpacked"
cd "$SCRATCH/cert"
openssl req -x509 -newkey rsa:2048 -keyout key.pem -out cert.pem -days 2 -nodes \
  -subj "/CN=Tovrin signing test" -addext extendedKeyUsage=codeSigning 2>/dev/null
echo "throw-away $$" > password
openssl pkcs12 -export -inkey key.pem -in cert.pem -out cert.pfx -passout file:password

TOVRIN_SIGN_PASSWORD_FILE=$SCRATCH/cert/password \
  "$repository/scripts/package" --no-build --sign cert.pfx --out "$SCRATCH/out" >/dev/null ||
  fail "scripts/package --sign failed"
dist=$SCRATCH/out/dist
unzip -q "$dist"/Tovrin-*-windows-x64.zip -d "$SCRATCH/unpacked"
for f in "$SCRATCH/unpacked/tovrin.vst3/Contents/x86_64-win/tovrin.vst3" \
         "$SCRATCH/unpacked/tovrin-host.exe" \
         "$SCRATCH/out/package/uninstall.exe" \
         "$dist"/Tovrin-*-windows-x64-setup.exe; do
  report=$(osslsigncode verify -CAfile cert.pem -in "$f" 2>&1) ||
    fail "no valid signature on $f: $report"
  grep -q "Subject: /CN=Tovrin signing test" <<<"$report" || fail "$f: not signed by the test's certificate"
done
# Unsigned stays the default: the packages of the tests' own run carry no signature.
if [ -f "$repository/dist/SHA256SUMS" ]; then
  for f in "$repository"/dist/Tovrin-*-windows-x64-setup.exe; do
    osslsigncode verify -in "$f" >/dev/null 2>&1 && fail "$f is signed though --sign was not given"
  done
fi
rm -rf "$SCRATCH"
echo "scripts/package --sign signs every Windows binary it ships"
