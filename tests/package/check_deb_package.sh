#!/usr/bin/env bash
# Builds the Debian package from a build tree into a scratch folder, unpacks
# it and checks what an administrator's `apt install` would put on the disk.
#
#   check_deb_package.sh CPACK BUILD_DIR VERSION
#
# Exits 77 (skipped) when cpack or dpkg-deb is not installed.
set -uo pipefail

cpack=$1 build=$2 version=$3

for tool in "$cpack" dpkg-deb; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root control=$scratch/control

problems=0
problem() {
  echo "FAIL: $*"
  problems=$((problems + 1))
}

if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL: cpack could not build the package"
  exit 1
fi
deb=$scratch/out/kavro_${version}_amd64.deb
if [ ! -f "$deb" ]; then
  ls "$scratch/out"
  echo "FAIL: no package named $(basename "$deb")"
  exit 1
fi
dpkg-deb -x "$deb" "$root"
dpkg-deb -e "$deb" "$control"

# The control fields apt shows and resolves.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kavro ] || problem "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || problem "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = amd64 ] || problem "Architecture is '$(field Architecture)'"
[ "$(field Section)" = misc ] || problem "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || problem "no Maintainer"
depends=$(field Depends)
for library in 'libsqlcipher[0-9]' 'libqt6widgets6' 'libqt6webenginewidgets6' 'libsodium[0-9]'; do
  grep -Eq "(^|, )$library" <<<"$depends" || problem "Depends does not name $library: $depends"
done
grep -q 'fonts-liberation2' <<<"$depends" || problem "Depends does not name the printouts' fonts"
# LibreOffice is an optional converter: suggested, never pulled in.
grep -qi 'libreoffice' <<<"$depends $(field Recommends)" && problem "LibreOffice is more than suggested"
grep -qi 'libreoffice' <<<"$(field Suggests)" || problem "LibreOffice is not suggested"

# The program and everything it expects beside it.
lib=$root/usr/lib/kavro
[ -x "$lib/kavro" ] && [ "$(head -c 4 "$lib/kavro" | tail -c 3)" = ELF ] ||
  problem "usr/lib/kavro/kavro is not an executable program"
for file in blank.kdb reports.rav kavro_help/index.html user_guide.pdf; do
  [ -s "$lib/$file" ] || problem "usr/lib/kavro/$file is missing or empty"
done
[ "$(head -c 4 "$lib/user_guide.pdf" 2>/dev/null)" = "%PDF" ] || problem "user_guide.pdf is not a PDF"

# The command on the path is a relative link that stays inside the package.
command=$root/usr/bin/kavro
if [ ! -L "$command" ]; then
  problem "usr/bin/kavro is not a symbolic link"
else
  target=$(readlink "$command")
  [ "${target#/}" = "$target" ] || problem "usr/bin/kavro points to the absolute path $target"
  [ "$(realpath -m "$root/usr/bin/$target")" = "$(realpath -m "$lib/kavro")" ] ||
    problem "usr/bin/kavro points to $target, not to the program"
fi

# The desktop entry starts that command and names the installed icon.
desktop=$root/usr/share/applications/kavro.desktop
icon=$root/usr/share/icons/hicolor/256x256/apps/kavro.png
if [ -f "$desktop" ]; then
  exec_line=$(sed -n 's/^Exec=//p' "$desktop")
  command_name=${exec_line%% *}
  [ -L "$root/usr/bin/$command_name" ] || [ -e "$root/usr/bin/$command_name" ] || problem "the desktop entry starts '$exec_line', not a command of the package"
  grep -qx 'Icon=kavro' "$desktop" || problem "the desktop entry does not name the icon kavro"
else
  problem "no desktop entry usr/share/applications/kavro.desktop"
fi
[ "$(head -c 4 "$icon" 2>/dev/null | tail -c 3)" = PNG ] || problem "no PNG icon in the hicolor 256x256 theme"

# Nothing else: no tests or benchmarks, nothing in a user's folder, under /var or /etc.
while IFS= read -r path; do
  case "$path" in
    ./usr/lib/kavro/* | ./usr/bin/kavro | ./usr/share/applications/kavro.desktop | \
      ./usr/share/icons/hicolor/256x256/apps/kavro.png) ;;
    *) problem "unexpected file $path" ;;
  esac
  case "$path" in
    */tst_* | */tests/* | */bench*) problem "test or benchmark file $path" ;;
  esac
done < <(cd "$root" && find . \( -type f -o -type l \))
for folder in home root var etc tmp srv opt; do
  [ -e "$root/$folder" ] && problem "the package writes under /$folder"
done

# Removing or upgrading the package never deletes anything a user made.
for script in preinst postinst prerm postrm; do
  if [ -f "$control/$script" ] &&
    grep -Eqw 'rm|rmdir|unlink|shred|truncate|-delete' "$control/$script"; then
    problem "the $script script removes files"
  fi
done

echo "$(basename "$deb"): $(du -h "$deb" | cut -f1), $(cd "$root" && find . -type f | wc -l) files"
[ "$problems" -eq 0 ]
