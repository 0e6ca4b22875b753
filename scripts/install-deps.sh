#!/usr/bin/env bash
# Installs every Debian package that building, testing and running KAVRO needs.
# Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  # cpack computes the Debian package's library dependencies with dpkg-shlibdeps.
  dpkg-dev
  qt6-base-dev qt6-base-dev-tools libqt6svg6
  # Pictures kept as Windows metafiles (WMF, EMF) are drawn through these.
  qt6-svg-dev libwmf-dev libemf2svg-dev
  qt6-webengine-dev qt6-webengine-dev-tools
  qt6-pdf-dev
  libgl-dev
  libsqlcipher-dev sqlcipher sqlite3
  # The login password is kept as a salted Argon2id hash.
  libsodium-dev
  libqpdf-dev
  # Character names and Unicode blocks of the Symbol window.
  libicu-dev
  libbenchmark-dev
  fonts-liberation2
  # Chinese and Japanese text in letters needs a font that has them.
  fonts-wqy-microhei
  # Toolbar icons where the desktop brings no icon theme of its own.
  adwaita-icon-theme
  xvfb xauth
  cups printer-driver-cups-pdf poppler-utils
  # The office-format converter opens and writes .docx, .doc and .odt through it.
  libreoffice-writer-nogui
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "All packages are installed."
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
