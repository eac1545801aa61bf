#!/usr/bin/env bash
# Starts the game in a real window under a virtual display and checks its screenshot.
# smoke.sh GAME PNG_CHECK WORKDIR MODE   (MODE: demo, game, train, spar, slap, or start:NAME for a --start situation)
set -euo pipefail
game="$1"; check="$2"; work="$3"; mode="$4"
# The software renderer makes each drawn frame cost a tenth of a second of processor: the long runs draw
# one frame in ten (the loading screen, the welcome advert and the way into the view are still all drawn)
# and the last two in full.
sparse="--draw-every 10"
rm -rf "$work"; mkdir -p "$work"
if [ "$mode" = demo ]; then
  xvfb-run -a -s "-screen 0 600x1000x24" "$game" --demo --frames 20 --screenshot "$work/shot.png" --data-dir "$work/save"
  "$check" "$work/shot.png" --min-colours 60 --capsule 0.9 0.25 0.2 --text-band 0.15 0.35
elif [ "$mode" = train ]; then
  # The hero at an Arms station with the training panel up: the red bag beside the hero in the middle,
  # the weight rows and the lesson row filling the board at the bottom.
  xvfb-run -a -s "-screen 0 600x1000x24" "$game" --start train:Arms --frames 700 $sparse --screenshot "$work/shot.png" --data-dir "$work/save"
  "$check" "$work/shot.png" --min-colours 60 --capsule 0.72 0.14 0.12 --text-band 0.64 0.97
elif [ "$mode" = spar ]; then
  # The sparring ground mid-fight: the hero punching the dummy, whose red bar and damage numbers float
  # over it in the middle; the arena display's buttons at the bottom right.
  xvfb-run -a -s "-screen 0 600x1000x24" "$game" --start spar --frames 700 $sparse --screenshot "$work/shot.png" --data-dir "$work/save"
  "$check" "$work/shot.png" --min-colours 60 --capsule 0.93 0.22 0.2 --text-band 0.33 0.40
elif [ "$mode" = slap ]; then
  # The slap duel at the hero's turn: both hit point bars with their "cur / max" texts across the top, the
  # fighters on the stage, the power bar's dial and the tap button at the bottom.
  xvfb-run -a -s "-screen 0 600x1000x24" "$game" --start slap --frames 560 $sparse --screenshot "$work/shot.png" --data-dir "$work/save"
  "$check" "$work/shot.png" --min-colours 60 --text-band 0.11 0.15
elif [[ "$mode" == start:* ]]; then
  # A named situation (--start), pictured once the welcome advert has gone.
  xvfb-run -a -s "-screen 0 600x1000x24" "$game" --frames 760 $sparse --start "${mode#start:}" --screenshot "$work/shot.png" \
    --data-dir "$work/save"
  # The overview hides the top bar and its texts.
  if [ "$mode" = start:overview ]; then
    "$check" "$work/shot.png" --min-colours 40
  else
    "$check" "$work/shot.png" --min-colours 40 --text-band 0.02 0.07
  fi
else
  # A first run past the 5 s loading screen and the welcome advert: the tutorial's first fight, its first
  # instruction page (a picture and a line of text across the middle) over the boss arena.
  xvfb-run -a -s "-screen 0 600x1000x24" "$game" --frames 600 $sparse --screenshot "$work/shot.png" --data-dir "$work/save"
  "$check" "$work/shot.png" --min-colours 40 --text-band 0.57 0.62
fi
