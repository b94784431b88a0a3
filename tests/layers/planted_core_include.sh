#!/usr/bin/env bash
# The layer check must refuse a core folder that includes a screen folder: for every core folder
# and screen folder of CMakeLists.txt an include planted in a copy, and, in a made-up tree, a
# core header that reaches the screen through a folder between them, whose chain is named.
set -euo pipefail
source_dir="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check() { "$source_dir/scripts/check-layers" "$1" 2>&1; }
declared() { sed -n "s/^set($1 \(.*\))\$/\1/p" "$source_dir/CMakeLists.txt"; }

for core in $(declared TERVA_CORE); do
  for screen in $(declared TERVA_SCREEN); do
    rm -rf "$work/tree"
    mkdir -p "$work/tree/src/$core" "$work/tree/src/$screen"
    cp "$source_dir/CMakeLists.txt" "$work/tree/"
    printf '#include "%s/first.h"\n#include "%s/planted.h"\n' "$core" "$screen" >"$work/tree/src/$core/planted.h"
    if output=$(check "$work/tree"); then
      echo "check-layers passed core $core including $screen: $output"
      exit 1
    fi
    grep -q "src/$core/planted.h:2: core layer $core includes $screen\$" <<<"$output" ||
      { echo "unexpected for $core including $screen: $output"; exit 1; }
  done
done

# Through a folder between: the core's top folder is above the one that includes the screen.
rm -rf "$work/tree"
mkdir -p "$work/tree/src/low" "$work/tree/src/face" "$work/tree/src/middle" "$work/tree/src/top"
cat >"$work/tree/CMakeLists.txt" <<'LISTS'
set(TERVA_LAYERS low face middle top)
set(TERVA_CORE low top)
set(TERVA_SCREEN face)
LISTS
printf '#include "face/window.h"\n' >"$work/tree/src/middle/bridge.h"
printf '#include "middle/bridge.h"\n' >"$work/tree/src/middle/clean.h"
printf '#include "low/base.h"\n#include "middle/bridge.h"\n' >"$work/tree/src/top/rules.h"
printf '#include "top/rules.h"\n' >"$work/tree/src/top/rules.cpp"
if output=$(check "$work/tree"); then
  echo "check-layers passed a core header that reaches the screen: $output"
  exit 1
fi
expected='src/top/rules.h:2: core layer top reaches face through middle/bridge.h -> face/window.h'
grep -qxF "$expected" <<<"$output" || { echo "unexpected: $output"; exit 1; }
# The core's own header is named where it is included, not again for each includer.
[ "$(wc -l <<<"$output")" -eq 1 ] || { echo "more than the one refusal: $output"; exit 1; }
# Without the bridge the same tree passes.
printf '#include "low/base.h"\n' >"$work/tree/src/top/rules.h"
output=$(check "$work/tree") || { echo "refused a clean core: $output"; exit 1; }
echo "refused as expected"
