#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kavelin developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The whole solve, timed as a user runs it: kavelin-solve under
# /usr/bin/time -v, once with plies and once with only the winners, each
# figure beside its target. Extra arguments go to kavelin-solve (make test
# passes --columns 2, a game small enough to prove the script works).
set -euo pipefail
solve=$1
shift

run() {
  local label=$1 target_seconds=$2 target_gib=$3
  shift 3
  local err json
  err=$(mktemp)
  json=$(/usr/bin/time -v "$solve" --json "$@" 2>"$err")
  awk -v label="$label" -v json="$json" -v seconds="$target_seconds" -v gib="$target_gib" '
    /Elapsed \(wall clock\)/ {
      n = split($NF, t, ":"); wall = 0
      for (i = 1; i <= n; i++) wall = wall * 60 + t[i]
    }
    /Maximum resident set size/ { rss = $NF / 1024 / 1024 }
    END {
      match(json, /"positions": [0-9]+/)
      positions = substr(json, RSTART + 13, RLENGTH - 13)
      met = (wall < seconds && rss < gib) ? "met" : "NOT met"
      printf "%-13s %8.1f %12.1f M %10.2f     under %d s and %.1f GiB: %s\n",
             label, wall, positions / wall / 1e6, rss, seconds, gib, met
    }' "$err"
  rm -f "$err"
}

echo "kavelin-solve $* on $(nproc) cores (wall time and peak resident memory from /usr/bin/time -v)"
printf "%-13s %8s %14s %10s     %s\n" "solve" "wall s" "positions/s" "peak GiB" "target"
run "with plies" 300 3.0 "$@"
run "winners only" 120 1.5 --no-plies "$@"
