#!/usr/bin/env bash
# Makes the metafile fixtures of the picture tests with a program that is not
# ours. The drawing (a red left half, a blue right half) is in
# tests/richtext/data/pictures/sources:
#  - LibreOffice writes a document showing drawing.svg as RTF; the Windows
#    metafile it gives the picture becomes drawing.wmf, and the enhanced
#    metafile that metafile carries in its comment records becomes drawing.emf;
#  - LibreOffice writes a document showing drawing.emf as RTF:
#    libreoffice-emf.rtf (an \emfblip picture with a \wmetafile8 stand-in);
#  - emf-only.rtf and wmf-only.rtf hold one of the metafiles each, as hex.
# The results land in tests/richtext/data/pictures and are committed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
data="$root/tests/richtext/data/pictures"
sources="$data/sources"

command -v soffice >/dev/null || {
  SUDO=; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends libreoffice-writer-nogui
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A profile of its own so that no user settings take part.
convert_rtf() {
  soffice --headless -env:UserInstallation="file://$work/profile" --infilter="HTML (StarWriter)" \
    --convert-to rtf --outdir "$work" "$1" >/dev/null
}

cp "$sources/drawing.svg" "$sources/drawing.html" "$work/"
convert_rtf "$work/drawing.html"

python3 - "$work/drawing.rtf" "$data" <<'PY'
import re, struct, sys

rtf, data = open(sys.argv[1], encoding="latin-1").read(), sys.argv[2]

# The first \wmetafile8 picture's hex digits, up to the end of its group.
start = rtf.index("\\wmetafile8") + len("\\wmetafile8")
wmf = bytes.fromhex(re.sub(r"[^0-9a-fA-F]", "", rtf[start:rtf.index("}", start)]))

# The enhanced metafile in the "WMFC" comment records (META_ESCAPE, MFCOMMENT).
emf, at = b"", 18 + (22 if wmf[:4] == b"\xd7\xcd\xc6\x9a" else 0)
while at < len(wmf):
    words, function = struct.unpack_from("<IH", wmf, at)
    if function == 0:
        break
    if function == 0x0626 and struct.unpack_from("<H", wmf, at + 6)[0] == 0x000F and wmf[at + 10:at + 14] == b"WMFC":
        chunk = struct.unpack_from("<I", wmf, at + 10 + 22)[0]
        emf += wmf[at + 10 + 34:at + 10 + 34 + chunk]
    at += words * 2
if emf[40:44] != b" EMF":
    sys.exit("no enhanced metafile in LibreOffice's metafile")

def wrap(kind, blob):
    hexed = blob.hex()
    lines = "\n".join(hexed[i:i + 128] for i in range(0, len(hexed), 128))
    return ("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\n\\pard Before "
            "{\\pict\\%s\\picw2540\\pich1270\\picwgoal1440\\pichgoal720\n%s\n} after\\par\n}\n" % (kind, lines))

open(data + "/drawing.wmf", "wb").write(wmf)
open(data + "/drawing.emf", "wb").write(emf)
open(data + "/wmf-only.rtf", "w").write(wrap("wmetafile8", wmf))
open(data + "/emf-only.rtf", "w").write(wrap("emfblip", emf))
PY

cp "$sources/emf.html" "$data/drawing.emf" "$work/"
convert_rtf "$work/emf.html"
cp "$work/emf.rtf" "$data/libreoffice-emf.rtf"

echo "Made:"
ls -l "$data"
soffice --version | head -1
