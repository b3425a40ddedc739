#!/usr/bin/env bash
# Test certificates and installers for the local version service, made fresh in the build tree:
# a test root CA (trusted only inside the test run, see scripts/with-test-ca.sh), the service's
# certificate for 127.0.0.1, and the installer signed by the publisher, by another signer, by a
# self-made certificate with the publisher's name, unsigned and tampered after signing, and a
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

# One byte of the payload changed after signing: the signature stays, the hash no longer fits.
cp files/installer-signed.exe files/installer-tampered.exe
offset=$(grep -obUaF "UPDATE-TEST-INSTALLER-PAYLOAD" files/installer-tampered.exe | head -1 | cut -d: -f1)
printf 'X' | dd of=files/installer-tampered.exe bs=1 seek="$offset" conv=notrunc status=none
