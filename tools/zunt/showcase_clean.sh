#!/bin/sh
# Runs "zunt showcase" as a new user would after the README's first command: a clean
# environment with only a system PATH (no build directory on it), HOME and a private runtime
# directory. Fails when the showcase exits non-zero (a section reported an error) or a
# section heading is missing. With "--broken" it checks the other way round: with a runtime
# directory that does not exist, the transport section fails and so must the showcase.
# usage: showcase_clean.sh ZUNT [--broken]
set -u
zunt=$1
mode=${2:-}
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
mkdir -m 0700 "$dir/run" "$dir/home" || exit 1
if [ "$mode" = --broken ]; then
  env -i PATH=/usr/bin:/bin HOME="$dir/home" ZUNT_RUNTIME_DIR="$dir/missing" \
    "$zunt" showcase >"$dir/out" 2>"$dir/err"
  status=$?
  cat "$dir/out" "$dir/err"
  [ $status -eq 1 ] || { echo "FAIL: exit status $status, expected 1"; exit 1; }
  grep -q 'section "Two-task transport" failed' "$dir/err" || { echo "FAIL: the failed section is not named"; exit 1; }
  exit 0
fi
env -i PATH=/usr/bin:/bin HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" \
  "$zunt" showcase >"$dir/out" 2>"$dir/err"
status=$?
cat "$dir/out" "$dir/err"
[ $status -eq 0 ] || { echo "FAIL: zunt showcase exited with $status"; exit 1; }
[ -s "$dir/err" ] && { echo "FAIL: zunt showcase wrote to stderr"; exit 1; }
# A section that printed a failure without reporting it still fails the test.
if grep -En '^(connect|round trip): |not found|could not|cannot|failed' "$dir/out"; then
  echo "FAIL: a section printed a failure"
  exit 1
fi
for heading in Numbers "Character cursor" "Two-task transport" "Win32s thunk"; do
  grep -q "^== $heading" "$dir/out" || { echo "FAIL: no section \"$heading\""; exit 1; }
done
exit 0
