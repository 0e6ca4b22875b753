#!/usr/bin/env bash
# Makes the RTF fixtures of the reader's tests with programs that are not
# ours: LibreOffice converts a flat ODT document, pandoc a Markdown one.
# The sources are in tests/richtext/data/sources; the RTF files land beside
# them in tests/richtext/data and are committed. Run again after changing a
# source; LibreOffice and pandoc are installed from Debian when missing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
data="$root/tests/richtext/data"
sources="$data/sources"

need=()
command -v soffice >/dev/null || need+=(libreoffice-writer-nogui)
command -v pandoc >/dev/null || need+=(pandoc)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# LibreOffice: a profile of its own so that no user settings take part.
soffice --headless -env:UserInstallation="file://$work/profile" \
  --convert-to rtf --outdir "$work" "$sources/libreoffice.fodt" >/dev/null
cp "$work/libreoffice.rtf" "$data/libreoffice.rtf"
# LibreOffice's own rendering of that RTF, which the reader's layout is compared with.
soffice --headless -env:UserInstallation="file://$work/profile" \
  --convert-to pdf --outdir "$work" "$data/libreoffice.rtf" >/dev/null
cp "$work/libreoffice.pdf" "$data/libreoffice.pdf"

# pandoc: a standalone RTF document.
pandoc --standalone --from markdown --to rtf --output "$data/pandoc.rtf" "$sources/pandoc.md"

# Headers, footers, sections and notes: LibreOffice converts its flat ODT
# sources, pandoc its Markdown with notes; the word-*.rtf files beside them
# are written by hand the way Word writes title pages and odd-page sections.
# LibreOffice's PDF of each RTF is kept for comparing page layouts.
bands="$data/bands"
mkdir -p "$bands"
for name in letter sections notes; do
  cp "$sources/bands-$name.fodt" "$work/$name.fodt"
  soffice --headless -env:UserInstallation="file://$work/profile" \
    --convert-to rtf --outdir "$work" "$work/$name.fodt" >/dev/null
  cp "$work/$name.rtf" "$bands/$name.rtf"
done
pandoc --standalone --from markdown --to rtf --output "$bands/pandoc-notes.rtf" "$sources/bands-pandoc.md"
for rtf in "$bands"/*.rtf; do
  soffice --headless -env:UserInstallation="file://$work/profile" \
    --convert-to pdf --outdir "$work" "$rtf" >/dev/null
  cp "$work/$(basename "$rtf" .rtf).pdf" "$bands/"
done

echo "Made:"
ls -l "$data"/*.rtf "$data"/bands/*.rtf
soffice --version | head -1
pandoc --version | head -1
