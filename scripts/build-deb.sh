#!/usr/bin/env bash
# Builds KAVRO in Release into ./build-deb and makes the Debian package there:
#   build-deb/kavro_<version>_amd64.deb
# Extra arguments go to cmake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release \
  -DKAVRO_BUILD_TESTS=OFF -DKAVRO_BUILD_BENCHMARKS=OFF "$@" >/dev/null
cmake --build build-deb -j"$(nproc)"
# The help folder and the user guide are part of the package (target kavro_guide).
for file in build-deb/bin/kavro_help/index.html build-deb/bin/user_guide.pdf; do
  if [ ! -f "$file" ]; then
    echo "Missing $file: the help and the user guide were not built." >&2
    exit 1
  fi
done
(cd build-deb && cpack -G DEB)
package=$(ls build-deb/kavro_*_amd64.deb)
echo "$package ($(du -h "$package" | cut -f1))"
