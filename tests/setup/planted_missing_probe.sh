#!/usr/bin/env bash
# scripts/setup --check names each dependency without a probe: one whose probe line is taken
# out of a copy of the step, and one that a copy of the tree starts to use.
set -euo pipefail
source_dir="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# probe line taken out | what --check must say
while IFS='|' read -r line expected; do
  grep -v -- "$line" "$source_dir/scripts/setup" >"$work/setup"
  if output=$(bash "$work/setup" --check "$source_dir" 2>&1); then
    echo "passed without the probe '$line': $output"; status=1
  elif ! grep -qxF -- "$expected" <<<"$output"; then
    echo "without the probe '$line' expected '$expected', got: $output"; status=1
  fi
done <<'CASES'
^probe demo     pkgconfig libical |no probe for pkg-config module libical
^probe demo     header    ncursesw/curses.h |no probe for find_package(Curses)
^probe tests    header    gtest/gtest.h |no probe for find_package(GTest)
^probe demo     pkgconfig cbc |no probe for pkg-config module cbc
^probe tests    terminfo  vte-256color |no probe for terminfo entry vte-256color
^probe tests    program   tmux |no probe for program tmux
^probe tests    program   python3 |no probe for program python3
^probe optional program   lpadmin |no probe for program lpadmin
CASES

# A tree that starts to use solver libraries (by pkg-config, find_path and find_library), a new
# CMake package, a required program, a new terminal and a new program in a test: each is named.
mkdir -p "$work/tree"
cp "$source_dir/CMakeLists.txt" "$work/tree/"
cp -r "$source_dir/tests" "$work/tree/tests"
printf '%s\n' 'pkg_check_modules(HIGHS REQUIRED IMPORTED_TARGET highs>=1.5 coinutils)' 'find_package(Boost REQUIRED)' \
  'find_path(CLP_INCLUDE_DIR NAMES coin/ClpSimplex.hpp REQUIRED)' 'find_library(CLP_LIBRARY Clp REQUIRED)' \
  'find_program(TERVA_DOT dot REQUIRED)' 'find_program(TERVA_OPTIONAL_TOOL optional-tool)' >>"$work/tree/CMakeLists.txt"
printf '%s\n' 'void planted() { std::system("strace -f -o trace true"); setenv("TERM", "alacritty", 1); }' \
  'const char* kTerm = "TERM=wezterm";' >"$work/tree/tests/planted.cpp"
if output=$("$source_dir/scripts/setup" --check "$work/tree" 2>&1); then
  echo "passed a tree with new dependencies: $output"; status=1
fi
for expected in "no probe for pkg-config module highs" "no probe for pkg-config module coinutils" \
                "no probe for find_package(Boost)" "no probe for header coin/ClpSimplex.hpp (find_path)" \
                "no probe for library Clp (find_library)" "no probe for program dot (find_program)" \
                "no probe for program strace" \
                "no probe for terminfo entry alacritty" "no probe for terminfo entry wezterm"; do
  grep -qxF -- "$expected" <<<"$output" || { echo "expected '$expected', got: $output"; status=1; }
done
grep -q "optional-tool" <<<"$output" && { echo "an optional find_program was asked for: $output"; status=1; }
[ $status = 0 ] && echo "each dependency without a probe is named"
exit $status
