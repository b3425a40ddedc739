#!/bin/sh
# Stands in for the user's browser during tests: a web address that a test run would open is
# written to MD_URL_LOG instead of reaching a browser on the host.
printf '%s\n' "$*" >>"${MD_URL_LOG:-/dev/null}"
