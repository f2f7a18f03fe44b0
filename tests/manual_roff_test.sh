#!/bin/bash
# The manual as groff and man set it at 80 columns, every warning enabled:
# any warning (an unknown escape or request, a line that cannot be broken)
# fails.
# Usage: manual_roff_test.sh MANUAL_PAGE
set -u
page=$1
warnings=$(groff -man -ww -z -rLL=80n "$page" 2>&1)
if [[ -n $warnings ]]; then
  echo "FAIL: groff warns:"
  echo "$warnings"
  exit 1
fi
echo "ok    groff -man -ww -z: no warning"
if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  if [[ -n $warnings ]]; then
    echo "FAIL: man warns:"
    echo "$warnings"
    exit 1
  fi
  echo "ok    man --warnings: no warning"
fi
