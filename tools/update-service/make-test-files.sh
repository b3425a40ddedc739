#!/usr/bin/env bash
# Test certificates and installers for the local version service, made fresh in the build tree:
# a test root CA (trusted only inside the test run, see scripts/with-test-ca.sh), the service's
# certificate for 127.0.0.1, and the installer signed by the publisher, by another signer, by a
# self-made certificate with the publisher's name, unsigned and tampered after signing, signed by
# the publisher but stating an older, the same or no version of its own (a rollback), and a
# server certificate of nobody's for the attacker's side.
# Usage: make-test-files.sh <installer.exe> <out-folder>
set -euo pipefail
installer=$1
out=$2
publisher=${MD_TEST_PUBLISHER:-Vantrel Software}
mkdir -p "$out/files"
cd "$out"

key() { openssl genrsa -out "$1.key" 2048 2>/dev/null; }
# Certificate issued by the test CA: name, extensions file.
issue() {
  key "$1"
  openssl req -new -key "$1.key" -subj "/CN=$2" -out "$1.csr"
  openssl x509 -req -in "$1.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days 825 -sha256 \
    -extfile "$1.ext" -out "$1.pem" 2>/dev/null
}

key ca
openssl req -x509 -new -key ca.key -subj "/CN=Vantrel Software Test Root" -days 3650 -sha256 \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" -out ca.pem

printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=critical,digitalSignature,keyEncipherment" \
  "extendedKeyUsage=serverAuth" "subjectAltName=IP:127.0.0.1,DNS:127.0.0.1" > server.ext
issue server 127.0.0.1

printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=critical,digitalSignature" \
  "extendedKeyUsage=codeSigning" > signer.ext
cp signer.ext publisher.ext
cp signer.ext other.ext
issue publisher "$publisher"
issue other "Another Software Maker"
rm -f ./*.csr ./*.ext ca.srl

# Same name as the publisher, but vouched for by nobody.
key impostor
openssl req -x509 -new -key impostor.key -subj "/CN=$publisher" -days 825 -sha256 \
  -addext "basicConstraints=CA:FALSE" -addext "extendedKeyUsage=codeSigning" -out impostor.pem

# A server certificate for 127.0.0.1 that no trusted CA vouches for: a stand-in for an attacker.
key untrusted
openssl req -x509 -new -key untrusted.key -subj "/CN=127.0.0.1" -days 825 -sha256 \
  -addext "basicConstraints=CA:FALSE" -addext "extendedKeyUsage=serverAuth" \
  -addext "subjectAltName=IP:127.0.0.1,DNS:127.0.0.1" -out untrusted.pem

sign() {
  osslsigncode sign -certs "$1.pem" -key "$1.key" -h sha256 -n "Melodeck" \
    -in "$installer" -out "files/$2" >/dev/null
}
cp "$installer" files/installer-unsigned.exe
sign publisher installer-signed.exe
sign other installer-other-signer.exe
sign impostor installer-impostor.exe

# A copy whose fixed version information states another product (and file) version, or none
# (its signature word spoiled), signed afterwards like a genuine older release.
versioned() {
  python3 - "$installer" "files/$2.unsigned" "$1" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.find(struct.pack("<I", 0xFEEF04BD))
assert at > 0, "no version resource in the stand-in installer"
if sys.argv[3] == "none":
    data[at:at + 4] = b"\0\0\0\0"
else:
    a, b, c, d = (int(x) for x in sys.argv[3].split("."))
    for field in (8, 16):  # file version, product version
        struct.pack_into("<II", data, at + field, (a << 16) | b, (c << 16) | d)
open(sys.argv[2], "wb").write(data)
PY
  osslsigncode sign -certs publisher.pem -key publisher.key -h sha256 -n "Melodeck" \
    -in "files/$2.unsigned" -out "files/$2" >/dev/null
  rm -f "files/$2.unsigned"
}
versioned 1.1.0.0 installer-signed-older.exe
versioned 1.2.1.0 installer-signed-same.exe
versioned none installer-signed-no-version.exe

# One byte of the payload changed after signing: the signature stays, the hash no longer fits.
cp files/installer-signed.exe files/installer-tampered.exe
offset=$(grep -obUaF "UPDATE-TEST-INSTALLER-PAYLOAD" files/installer-tampered.exe | head -1 | cut -d: -f1)
printf 'X' | dd of=files/installer-tampered.exe bs=1 seek="$offset" conv=notrunc status=none
