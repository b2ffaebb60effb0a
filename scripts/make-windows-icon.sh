#!/usr/bin/env bash
# Renders data/scrivlet.svg with headless Chromium at the sizes Windows picks from, 16 to 256
# pixels (the small icon and the large one at each scale, the Explorer views), and packs the
# PNGs into src/win32/scrivlet.ico, the icon of scrivlet.exe. Run it after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes=(16 20 24 32 40 48 64 96 128 256)
for s in "${sizes[@]}"; do
  printf '<html><body style="margin:0;background:transparent"><img src="file://%s" width=%s height=%s></body></html>' \
    "$PWD/data/scrivlet.svg" "$s" "$s" >"$work/i$s.html"
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars \
    --default-background-color=00000000 --window-size="$s,$s" \
    --screenshot="$work/i$s.png" "file://$work/i$s.html" >/dev/null 2>&1
done
python3 - "$work" src/win32/scrivlet.ico "${sizes[@]}" <<'PY'
import struct, sys
work, out, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]
images = [open(f"{work}/i{s}.png", "rb").read() for s in sizes]
header = struct.pack("<HHH", 0, 1, len(images))
offset = 6 + 16 * len(images)
entries = b""
for size, data in zip(sizes, images):
    entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
open(out, "wb").write(header + entries + b"".join(images))
PY
echo "wrote src/win32/scrivlet.ico"
