#!/usr/bin/env bash
# The command line: --help, a bad option, and an empty headless run.
set -u
bin="$1"
fail() { echo "FAIL: $*"; exit 1; }

"$bin" --help | grep -q -- "--headless" || fail "--help does not list --headless"
err=$(mktemp)
"$bin" --no-such-option >/dev/null 2>"$err"; rc=$?
[ $rc -eq 2 ] || fail "unknown option exited $rc, not 2"
grep -qi "usage" "$err" || fail "unknown option printed no usage"
rm -f "$err"
data=$(mktemp -d)
"$bin" --headless --frames 120 --data-dir "$data" || fail "headless run exited $?"
rm -rf "$data"
echo "cli: ok"
