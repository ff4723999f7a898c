#!/usr/bin/env bash
# The save on a small disk, by hand (needs root for the mount): a 256 KiB tmpfs holds the save,
# 3,000 earnings are pressed through the headless runner, the game is closed, and the balance
# the screen showed is compared with the one the file holds.
#   scripts/reliability/small-disk.sh BUILD_DIR [PRESSES]
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [PRESSES]" >&2
  exit 2
fi
build="$(cd "$1" && pwd)"
presses="${2:-3000}"
disk="$(mktemp -d)"
out="$(mktemp -d)"  # the runner's answers stay off the small disk
trap 'umount "$disk" 2>/dev/null || true; rmdir "$disk"; rm -rf "$out"' EXIT
mount -t tmpfs -o size=256k tmpfs "$disk"

{
  printf 'wait 2.1\nwait 4.8\ntype nametxt Tony\npress AskForName.checkname\nwait 2.1\n'
  printf 'press continueBtn\nwait 4.8\n'
  for ((i = 0; i < presses; i++)); do printf 'press GameManager.EarnMoney\n'; done
  printf 'get TopBar.totalMoney\n'
} | "$build/turf-script" --store "$disk/save.db" >"$out/answers" 2>"$out/errors" || true
shown=$(grep 'TopBar.totalMoney' "$out/answers" | grep -o '"text":"[0-9]*"' | tail -1 || true)
kept=$(printf 'store\n' | "$build/turf-script" --store "$disk/save.db" | grep -o '"CurrentMoney":{"int":[0-9]*}' || true)
echo "presses: $presses; the screen showed ${shown:-?}; the file holds ${kept:-?}"
echo "\"could not save\" lines: $(grep -c 'could not save' "$out/errors" || true)"
echo "WAL at the end: $(stat -c %s "$disk/save.db-wal" 2>/dev/null || echo 0) bytes"
