#!/usr/bin/env bash
# kavelin-selfplay as a user runs it: repeatable with a seed, a summary whose
# counts add up, and a one-line complaint with status 2 for a bad option.
set -uo pipefail
tool=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

field() { sed -E "s/.*\"$1\": ([0-9.]+).*/\1/" <<<"$2"; }

for level in 1 2; do
  for first in human computer; do
    for human in random level2; do
      args=(--games 200 --level "$level" --first "$first" --human "$human" --seed 17 --json)
      one=$("$tool" "${args[@]}") || fail "exit status for ${args[*]}"
      two=$("$tool" "${args[@]}")
      [[ "${one%\"seconds*}" == "${two%\"seconds*}" ]] || fail "not repeatable: ${args[*]}"
      [[ $(wc -l <<<"$one") -eq 1 ]] || fail "--json printed more than the summary"
      games=$(field games "$one")
      wins=$(( $(field computer_wins "$one") + $(field human_wins "$one") ))
      plies=$(field plies "$one")
      moves=$(( $(field human_moves "$one") + $(field computer_moves "$one") ))
      [[ $games -eq 200 && $wins -eq 200 ]] || fail "games and wins: $one"
      [[ $plies -eq $moves ]] || fail "plies are not the moves of both sides: $one"
      if [[ $level -eq 2 ]]; then
        # The level-2 pick can always move, so each move takes one pass.
        [[ $(field choice_passes "$one") -eq $(field computer_moves "$one") ]] ||
          fail "level 2 needed more than one pass a move: $one"
      fi
    done
  done
done

# Another seed plays other games.
a=$("$tool" --games 50 --seed 1 --json)
b=$("$tool" --games 50 --seed 2 --json)
[[ "${a%\"seconds*}" != "${b%\"seconds*}" ]] || fail "seeds 1 and 2 played the same games"

# --moves shows every move and the board after it.
moves=$("$tool" --seed 4 --moves)
[[ $(grep -cE '^ +[0-9]+\. (human|computer) ' <<<"$moves") -eq \
   $(field plies "$(tail -n 1 <<<"$moves")") ]] || fail "--moves does not list every ply"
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
CASES

if [[ $failures -eq 0 ]]; then echo "selfplay: all checks passed"; fi
exit $((failures > 0))
