#!/usr/bin/env bash
# Installs what KAVRO needs, builds it and starts it on the database beside the executable
# (created from blank.kdb on first start).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DKAVRO_BUILD_TESTS=OFF
exec build/bin/kavro
