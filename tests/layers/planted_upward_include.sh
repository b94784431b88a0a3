#!/usr/bin/env bash
# The layer check must fail, naming file and include, on an include that goes upward.
set -euo pipefail
source_dir="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir/CMakeLists.txt" "$work/"
mkdir -p "$work/src/terminal" "$work/src/shell"
printf '#include "terminal/screen.h"\n#include "shell/views.h"\n' >"$work/src/terminal/planted.h"
if output=$("$source_dir/scripts/check-layers" "$work" 2>&1); then
  echo "check-layers passed a planted upward include: $output"
  exit 1
fi
grep -q 'src/terminal/planted.h:2: layer terminal includes shell' <<<"$output" || { echo "unexpected: $output"; exit 1; }
echo "refused as expected: $output"
