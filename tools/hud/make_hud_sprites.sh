#!/bin/sh
# Draws the HUD's sprites: white shapes on transparent ground, tinted by each Image's colour in
# the templates. Run from the repository root: tools/hud/make_hud_sprites.sh
set -eu
out=assets/Resources/Sprites/HUD
mkdir -p "$out"
W='fill white stroke none'

icon() {  # name size draw-commands...
  name=$1; size=$2; shift 2
  convert -size "$size" xc:none -fill white -stroke none "$@" "PNG32:$out/$name.png"
}

# Backgrounds.
icon round 128x128 -draw 'circle 64,64 64,2'
icon panel 256x96 -draw 'roundrectangle 2,2 253,93 28,28'
icon ring 128x128 -fill none -stroke white -strokewidth 10 -draw 'circle 64,64 64,8'

# Pedals: a tall throttle and a wide brake, both with grooves cut out.
convert -size 128x256 xc:none -fill white -draw 'roundrectangle 8,4 119,251 22,22' \
  -fill none -stroke black -strokewidth 10 \
  -draw 'line 30,60 98,60' -draw 'line 30,100 98,100' -draw 'line 30,140 98,140' \
  -draw 'line 30,180 98,180' -alpha set -channel A -fx 'r>0.5 ? a : 0' +channel \
  "PNG32:$out/pedal_accel.png"
convert -size 192x192 xc:none -fill white -draw 'roundrectangle 6,6 185,185 26,26' \
  -fill none -stroke black -strokewidth 10 \
  -draw 'line 40,62 152,62' -draw 'line 40,96 152,96' -draw 'line 40,130 152,130' \
  -alpha set -channel A -fx 'r>0.5 ? a : 0' +channel "PNG32:$out/pedal_brake.png"

# Steering wheel: rim, hub and three spokes.
icon wheel 256x256 -fill none -stroke white -strokewidth 26 -draw 'circle 128,128 128,18' \
  -fill white -stroke none -draw 'circle 128,128 128,100' \
  -stroke white -strokewidth 22 -draw 'line 30,128 226,128' -draw 'line 128,128 128,232'

# Arrows.
icon arrow_left 128x128 -draw 'polygon 14,64 88,10 88,118'
icon arrow_right 128x128 -draw 'polygon 114,64 40,10 40,118'

# Buttons and switches.
icon pause 128x128 -draw 'rectangle 34,24 56,104' -draw 'rectangle 72,24 94,104'
icon settings 128x128 -fill none -stroke white -strokewidth 18 -draw 'circle 64,64 64,30' \
  -stroke white -strokewidth 16 -draw 'line 64,6 64,24' -draw 'line 64,104 64,122' \
  -draw 'line 6,64 24,64' -draw 'line 104,64 122,64' -draw 'line 23,23 36,36' \
  -draw 'line 92,92 105,105' -draw 'line 23,105 36,92' -draw 'line 92,36 105,23'
icon camera 128x128 -draw 'roundrectangle 10,34 118,106 12,12' -draw 'rectangle 40,22 76,36' \
  -fill black -draw 'circle 64,70 64,50' -fill white -draw 'circle 64,70 64,60'
icon respawn 128x128 -fill none -stroke white -strokewidth 14 -draw 'arc 18,18 110,110 40,320' \
  -fill white -stroke none -draw 'polygon 96,10 118,46 80,46'
icon repair 128x128 -stroke white -strokewidth 22 -draw 'line 30,98 90,38' \
  -stroke none -draw 'circle 94,34 94,10' -fill black -draw 'rectangle 88,8 100,34'
icon horn 128x128 -draw 'polygon 10,50 44,50 104,14 104,114 44,78 10,78'
icon headlights 128x128 -draw 'arc 40,20 120,108 90,270' \
  -stroke white -strokewidth 10 -draw 'line 8,30 56,30' -draw 'line 8,52 56,52' \
  -draw 'line 8,74 56,74' -draw 'line 8,96 56,96'
icon seatbelt 128x128 -draw 'circle 64,26 64,8' -draw 'roundrectangle 34,46 94,122 16,16' \
  -stroke black -strokewidth 12 -draw 'line 36,48 94,118'
icon dipper 128x128 -draw 'arc 56,20 124,108 90,270' \
  -stroke white -strokewidth 10 -draw 'line 6,22 56,36' -draw 'line 6,50 56,56' \
  -draw 'line 6,78 56,76' -draw 'line 6,106 56,96'
icon radio 128x128 -draw 'roundrectangle 8,36 120,116 12,12' \
  -stroke white -strokewidth 6 -draw 'line 30,36 92,8' \
  -fill black -stroke none -draw 'circle 44,76 44,56' -draw 'rectangle 78,56 106,64' \
  -draw 'rectangle 78,72 106,80' -draw 'rectangle 78,88 106,96'
icon gear 128x128 -stroke white -strokewidth 12 -draw 'line 24,20 24,108' \
  -draw 'line 64,20 64,108' -draw 'line 104,20 104,64' -draw 'line 24,64 104,64' \
  -stroke none -draw 'circle 24,20 24,8' -draw 'circle 64,20 64,8' -draw 'circle 104,20 104,8' \
  -draw 'circle 24,108 24,96' -draw 'circle 64,108 64,96'
icon cruise 128x128 -fill none -stroke white -strokewidth 12 -draw 'arc 10,16 118,124 180,360' \
  -stroke white -strokewidth 10 -draw 'line 64,70 96,38' -fill white -stroke none \
  -draw 'circle 64,70 64,58'
icon sports 128x128 -draw 'polygon 74,4 22,72 58,72 46,124 106,48 68,48'
icon layout 128x128 -fill none -stroke white -strokewidth 12 -draw 'circle 40,64 40,30' \
  -fill white -stroke none -draw 'polygon 76,64 120,30 120,98'
echo "sprites written to $out"
