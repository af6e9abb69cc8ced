#!/bin/sh
# Screenshots of every dialog at 16:9, 4:3 and 21:9, for looking at them: each dialog is nested
# into a copy of the start scene (in a scratch copy of assets/ made of links) and shot in a real
# window under Xvfb. "Settings@TabSound" clicks TabSound before the shot; "_" stands for a space.
# Run from the repository root after a dev build:
#   tools/menus/shoot_dialogs.sh OUTDIR [Dialog[@Button] ...]
set -eu
out=$(realpath -m "${1:?usage: shoot_dialogs.sh OUTDIR [Dialog ...]}")
shift
game=build/dev/src/app/vornhallow
dialogs=${*:-"Settings Settings@TabDisplay Settings@TabSound Settings@TabControls Settings@TabPrivacy Shop QuitMenu Review SureMenu SetName DailyReward LowCoins TryAgain Leaderboard Tutorial Coins_Effect RewardEffect Options"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
cp -rs "$(realpath assets)" "$work/assets"
# A record past its first launch, so no consent popup covers the dialog.
"$game" --headless --data-dir "$work/data" --frames 2 >/dev/null
printf 'click Agree\nwait 0.5\nquit\n' > "$work/agree.txt"
"$game" --headless --data-dir "$work/data" --script "$work/agree.txt" >/dev/null || true
for d in $dialogs; do
  name=$(echo "${d%%@*}" | tr _ ' ')
  click=""
  case "$d" in *@*) click="click ${d#*@}" ;; esac
  case "$name" in Tutorial|RewardEffect) path=$name ;; *) path="Menues/$name" ;; esac
  rm "$work/assets/Scenes/Start.json"
  python3 - "$path" "$work/assets/Scenes/Start.json" <<'PY'
import json, sys
scene = json.load(open("assets/Scenes/Start.json"))
scene["objects"].append({"name": "Shown", "template": sys.argv[1]})
json.dump(scene, open(sys.argv[2], "w"))
PY
  for size in 1280x720 1024x768 1680x720; do
    printf 'wait %s\n%s\nwait 0.2\nscreenshot %s\nquit\n' "${WAIT:-0.6}" "$click" \
      "$out/$(echo "$d" | tr @ -)-$size.png" > "$work/shot.txt"
    xvfb-run -a -s "-screen 0 1920x1080x24" "$game" --assets "$work/assets" \
      --data-dir "$work/data" --size "$size" --script "$work/shot.txt" >/dev/null 2>&1 ||
      echo "failed: $d at $size"
  done
done
ls "$out"
