#!/usr/bin/env bash
# The test programs of the core folders link no terminal library, as their ELF dependencies
# (readelf) say: cli_tests so shows the command line's library, which it links alone. A core
# folder with tests but no test program fails, so that a program left unbuilt is not taken
# for a clean one; the control folder's test program must name a terminal library, so that a
# check that sees none anywhere fails.
# Usage: core_links_no_curses.sh BUILD_DIR SOURCE_DIR CONTROL_LAYER CORE_LAYER...
set -euo pipefail
build_dir=$1 source_dir=$2 control=$3
shift 3
curses='lib(n?curses|tinfo)'
needed() { readelf -d "$build_dir/$1_tests" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
[ -x "$build_dir/${control}_tests" ] || { echo "no test program ${control}_tests"; exit 1; }
needed "$control" | grep -qE "^$curses" ||
  { echo "${control}_tests names no terminal library, so the check would see nothing: $(needed "$control" | tr '\n' ' ')"; exit 1; }
status=0
checked=0
for layer in "$@"; do
  compgen -G "$source_dir/tests/$layer/*.cpp" >/dev/null || continue
  if [ ! -x "$build_dir/${layer}_tests" ]; then
    echo "tests/$layer has tests but no test program ${layer}_tests was built"
    status=1
    continue
  fi
  checked=$((checked + 1))
  if libraries=$(needed "$layer" | grep -E "^$curses"); then
    echo "${layer}_tests links a terminal library: $libraries"
    status=1
  fi
done
[ $checked -gt 0 ] || { echo "no test program of the core ($*) was built"; exit 1; }
[ $status -eq 0 ] && echo "the core's $checked test programs link no terminal library ($*)"
exit $status
