#!/usr/bin/env bash
# Writes a long runner script to standard output: a new player's first run, then ROUNDS rounds
# (default 60, some fifty minutes of play) of earning at four taps a second, a territory page
# with purchases on every tab, and either a battle or the way back home. The performance run
# plays it with turf-script to take the runner's peak memory over a long session.
# Usage: bench/measure/long_session.sh [ROUNDS] > long.txt
set -euo pipefail
rounds=${1:-60}
continents=(NorthAmerica SouthAmerica Europe)
tabs=(productbtn:producttab:Seeds:Water:Plant deliverybtn:deliverytab:Package:Cooks:Vans
      securitybtn:securitytab:Arms:Gangsta:Cars)

cat <<'EOF'
# A long session for the runner's peak memory (written by bench/measure/long_session.sh).
wait 2.1
wait 4.8
type nametxt Tony
press confirmBtn
wait 2.1
press continueBtn
wait 4.9
EOF

for ((r = 0; r < rounds; r++)); do
  c=${continents[r % 3]}
  n=$(( (r / 3) % 2 + 1 ))
  page="Gameplay/Panels/Territory/$c$n"
  echo "# round $r: $c $n"
  for ((i = 0; i < 100; i++)); do
    echo "press earnBtn"
    echo "frames 14"
  done
  echo "press Gameplay/Panels/World/$c/openBtn"
  echo "wait 4.9"
  echo "press Gameplay/Panels/Continent/${c}Map/Territory$n/enterBtn"
  echo "wait 4.9"
  for tab in "${tabs[@]}"; do
    IFS=: read -r button view s1 s2 s3 <<<"$tab"
    echo "press $page/$button"
    for stat in "$s1" "$s2" "$s3"; do
      echo "press $page/$view/$stat/buyBtn"
      echo "press $page/$view/$stat/buyBtn"
    done
  done
  if (( r % 2 == 0 )); then
    echo "press $page/battleBtn"
    # The briefing's card comes first; its start button opens the preparation.
    echo "wait 0.5"
    echo "press Gameplay/Overlays/Briefing/Card/startBtn"
    echo "wait 0.5"
    prep="Gameplay/Overlays/Preparation/Env$((r % 3))"
    for kind in Arms Arms Gangsta Gangsta Gangsta Cars; do echo "press $prep/$kind/Buy"; done
    # A full preparation (52 strength) ends at once, a short one after its ten-second
    # countdown; either way taps on the fight button's place for 25 s cover the whole battle
    # (a tap elsewhere lands on a panel that ignores it). Then the victory's "Back to
    # territory" and the way home from there; the taps win every battle of this session (the
    # performance run fails on any error the runner reports, a lost battle's missing back
    # button among them).
    for ((i = 0; i < 215; i++)); do
      echo "tap 436 870"
      echo "frames 6"
    done
    echo "wait 6.5"
    echo "tap 360 990"
    echo "wait 4.9"
  fi
  # From the territory page home: the continent map, then the world.
  echo "press backBtn"
  echo "wait 4.9"
  echo "press backBtn"
  echo "wait 4.9"
done
echo "state"
