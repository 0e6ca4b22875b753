#!/usr/bin/env bash
# Fuzzes a reader of the rich-text layer with libFuzzer and AddressSanitizer:
# "rtf" the RTF tokenizer and reader, "native" the native document reader.
# Not part of the build or CI: run by hand, e.g.
#   scripts/fuzz.sh rtf 600                # ten minutes
#   scripts/fuzz.sh native 3600 /tmp/fz    # an hour, working folder /tmp/fz
# Prints how long it ran and whether a crash was found; a crashing input is
# left as crash-* in the working folder.
set -euo pipefail

target=${1:-}
seconds=${2:-600}
work=${3:-/tmp/kavro-$target-fuzz}
root=$(cd "$(dirname "$0")/.." && pwd)

# Only the reader's units, and where its seeds are.
case "$target" in
  rtf)
    sources=(richlistbullet richlistnumber richpagebands rtfcodepage rtfcontrolwords rtfdocumentbuilder rtffield
             rtfformatwords rtfheaderreader rtfinterpreter rtfinterpreterflows rtflisttable rtfpagebands rtfpicture
             rtfreader rtftable rtftokenizer
             nativeformat nativekeys nativereader nativestream nativewriter
             pictureimage metafilecheck metafilerender)
    seeds=("$root"/tests/richtext/data/*.rtf "$root"/fuzz/rtf-seeds/*)
    ;;
  native)
    sources=(nativeformat nativekeys nativereader nativestream nativewriter pictureimage metafilecheck metafilerender
             richlistbullet richlistnumber)
    seeds=("$root"/tests/richtext/data/native-v1.bin "$root"/fuzz/native-seeds/*)
    ;;
  *)
    echo "usage: scripts/fuzz.sh rtf|native [seconds] [working folder]" >&2
    exit 2
    ;;
esac

# clang with the libFuzzer and sanitizer runtimes.
need=()
command -v clang++ >/dev/null || need+=(clang)
dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "install ok installed" || need+=(libclang-rt-14-dev)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

mkdir -p "$work/corpus"
files=("$root/fuzz/${target}_fuzzer.cpp")
for s in "${sources[@]}"; do files+=("$root/platform/richtext/$s.cpp"); done

binary="$work/${target}_fuzzer"
echo "Building $binary"
# shellcheck disable=SC2046
clang++ -std=c++20 -g -O1 -fPIC -DQT_NO_KEYWORDS \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/platform/richtext" $(pkg-config --cflags Qt6Gui Qt6Svg libwmf) \
  "${files[@]}" $(pkg-config --libs Qt6Gui Qt6Svg libwmf) -lemf2svg -o "$binary"

cp -n "${seeds[@]}" "$work/corpus/" 2>/dev/null || true

echo "Fuzzing for $seconds seconds"
start=$(date +%s)
set +e
(cd "$work" && ASAN_OPTIONS=detect_leaks=0 "$binary" -max_total_time="$seconds" -max_len=65536 \
   -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 corpus) 2>&1 | tee "$work/fuzz.log" | grep -E "^#[0-9]+.*(pulse|DONE)|ERROR|SUMMARY|stat::"
status=${PIPESTATUS[0]}
set -e
end=$(date +%s)
echo "Ran $((end - start)) seconds; exit status $status"
findings=$(find "$work" -maxdepth 1 \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'slow-unit-*' \) -newer "$binary")
if [ -n "$findings" ]; then
  echo "Findings:"; echo "$findings"
else
  echo "No crash, timeout or out-of-memory input found."
fi
exit "$status"
