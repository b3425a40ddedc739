#!/usr/bin/env bash
# Runs a command with the update tests' CA trusted for that command and its children only.
# Wine takes its trusted roots from the system's certificate bundle, so the command gets a
# private mount namespace in which the bundle is the host's plus the test CA. The host's own
# trust is never changed, and nothing outside the command sees the test CA.
# Usage: with-test-ca.sh <ca.pem> <command> [arguments...]
set -euo pipefail
ca=$1
shift
bundle=/etc/ssl/certs/ca-certificates.crt

if [ -f "$ca" ] && [ -f "$bundle" ] && [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
  exec unshare -m --propagation private env MD_TEST_CA_TRUSTED=1 bash -c '
    set -e
    combined=$(mktemp)
    cat "$1" "$2" >"$combined"
    mount --bind "$combined" "$1"
    rm -f "$combined"
    shift 2
    exec "$@"' with-test-ca "$bundle" "$ca" "$@"
fi
echo "Note: the test CA cannot be trusted here (needs root and a private mount namespace);" \
  "the update tests over HTTPS are skipped." >&2
exec "$@"
