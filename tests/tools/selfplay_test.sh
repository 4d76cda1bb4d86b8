#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kavelin developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# kavelin-selfplay as a user runs it: repeatable with a seed, a summary whose
# counts add up, and a one-line complaint with status 2 for a bad option.
set -uo pipefail
tool=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

here=$(dirname "$0")
# Sets a shell variable for each field of the JSON summary $1, and facts to
# the summary without its time.
read_summary() {
  local assignments
  assignments=$(python3 "$here/json_field.py" --shell "$1") || { fail "not a JSON summary: $1"; return 1; }
  eval "$assignments"
}

for level in 1 2; do
  for first in human computer; do
    for human in random level2; do
      args=(--games 200 --level "$level" --first "$first" --human "$human" --seed 17 --json)
      one=$("$tool" "${args[@]}") || fail "exit status for ${args[*]}"
      two=$("$tool" "${args[@]}")
      [[ $(wc -l <<<"$one") -eq 1 ]] || fail "--json printed more than the summary"
      read_summary "$two"
      again=$facts
      read_summary "$one"
      [[ "$facts" == "$again" ]] || fail "not repeatable: ${args[*]}"
      [[ $games -eq 200 && $((computer_wins + human_wins)) -eq 200 ]] || fail "games and wins: $one"
      [[ $plies -eq $((human_moves + computer_moves)) ]] || fail "plies are not the moves of both sides: $one"
      if [[ $level -eq 2 ]]; then
        # The level-2 pick can always move, so each move takes one pass.
        [[ $choice_passes -eq $computer_moves ]] || fail "level 2 needed more than one pass a move: $one"
      fi
    done
  done
done

# Another seed plays other games.
read_summary "$("$tool" --games 50 --seed 1 --json)"
a=$facts
read_summary "$("$tool" --games 50 --seed 2 --json)"
[[ "$facts" != "$a" ]] || fail "seeds 1 and 2 played the same games"

# --moves shows every move and the board after it.
moves=$("$tool" --seed 4 --moves)
read_summary "$(tail -n 1 <<<"$moves")"
[[ $(grep -cE '^ +[0-9]+\. (human|computer) ' <<<"$moves") -eq $plies ]] || fail "--moves does not list every ply"
grep -q '      3 2 1' <<<"$moves" || fail "--moves shows no board"

while IFS='|' read -r expected args; do
  # shellcheck disable=SC2086
  err=$("$tool" $args 2>&1 >/dev/null)
  status=$?
  [[ $status -eq 2 ]] || fail "status $status for '$args'"
  [[ $(wc -l <<<"$err") -eq 1 && "$err" == *"$expected"* ]] || fail "message for '$args': $err"
done <<'CASES'
--level|--level 3
--first|--first left
--human|--human smart
--games|--games 0
--games|--games -4
--games|--games 10x
--seed|--seed -1
--seed|--seed
unknown option '--fast'|--fast
unknown option '--fast'|--fast=1
unknown option '-x'|-x
--json: takes no value|--json=yes
unexpected argument 'games'|games
--level|--level=3
--table|--table=
CASES

# Every option's value after '=' as well as as the next word; -h, --help
# and --version print and do nothing else.
read_summary "$("$tool" --games=30 --level=2 --first=computer --seed=5 --json)"
a=$facts
read_summary "$("$tool" --games 30 --level 2 --first computer --seed 5 --json)"
[[ "$facts" == "$a" ]] || fail "--option=value"
for asked in -h --help; do
  [[ "$("$tool" "$asked")" == usage:*--games* ]] || fail "$asked"
done
[[ "$("$tool" --version)" =~ ^kavelin-selfplay\ [0-9]+\.[0-9]+ ]] || fail "--version: $("$tool" --version)"

if [[ $failures -eq 0 ]]; then echo "selfplay: all checks passed"; fi
exit $((failures > 0))
