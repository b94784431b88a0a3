#!/usr/bin/env bash
# The embedding of the help topic files: a source made from topics with awkward bytes compiles
# and gives back every byte of title, heading and text; a badly named or laid out topic file
# stops the build with a message naming the file.
# Usage: embed_help_texts.sh SOURCE_DIR CXX [CMAKE]
set -euo pipefail
source_dir="$1"
cxx="$2"
cmake="${3:-cmake}"
script="$source_dir/cmake/embed_help_texts.cmake"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# CMake wraps its messages: one line, single blanks.
embed() { "$cmake" -DHELP_DIR="$1" -DOUTPUT="$2" -P "$script" 2>&1 | tr -s " \n" "  "; return "${PIPESTATUS[0]}"; }

# Texts a CMake script can easily get wrong: list separators, variable references, escapes,
# quotes, a text that starts and ends with empty lines, a title-less topic with a heading.
mkdir "$work/good"
printf 'Title: A; B [x] "q"\n\nsemi;colon ${HOME} \\n back\\slash "quoted" {ref|2}\n  kept  as  written\n- item\n' \
  >"$work/good/01-first.txt"
printf 'Heading: Only a heading\n\n\nstarts empty, ends with one\n\n' >"$work/good/02-second-topic.txt"
printf 'Title: Third\n\n' >"$work/good/10-empty-text.txt"
embed "$work/good" "$work/good.cpp" >/dev/null
cat >"$work/main.cpp" <<'CPP'
#include <cstdio>
#include "ui/help_files.h"
int main() {
    for (const ui::HelpFileTopic& t : ui::embeddedHelpTopics())
        std::printf("%u|%.*s|%.*s|%.*s#\n", t.number, int(t.title.size()), t.title.data(), int(t.heading.size()),
                    t.heading.data(), int(t.text.size()), t.text.data());
}
CPP
"$cxx" -std=c++20 -I"$source_dir/src" "$work/main.cpp" "$work/good.cpp" -o "$work/show"
"$work/show" >"$work/shown"
printf '%s\n' \
  '1|A; B [x] "q"||semi;colon ${HOME} \n back\slash "quoted" {ref|2}' \
  '  kept  as  written' \
  '- item#' \
  '2||Only a heading|' \
  'starts empty, ends with one' \
  '#' \
  '10|Third||#' >"$work/expected"
if ! diff -u "$work/expected" "$work/shown"; then
  echo "the embedded topics differ from their files"
  exit 1
fi

# Each bad directory: the file it must name and words of the message.
bad() {  # NAME FILE CONTENT EXPECTED...
  local dir="$work/$1" file="$2" content="$3"
  shift 3
  mkdir "$dir"
  printf 'Title: Fine\n\nfine\n' >"$dir/01-fine.txt"
  printf '%b' "$content" >"$dir/$file"
  local output
  if output=$(embed "$dir" "$dir/out.cpp"); then
    echo "$file was embedded, should be refused"
    exit 1
  fi
  for words in "$file" "$@"; do
    grep -qF -- "$words" <<<"$output" || { echo "no \"$words\" in the message for $file: $output"; exit 1; }
  done
  [ ! -e "$dir/out.cpp" ] || { echo "a source was written for $file"; exit 1; }
}
bad name "3-short.txt" 'Title: X\n\ntext\n' "named NN-short-name.txt"
bad upper "02-Upper.txt" 'Title: X\n\ntext\n' "named NN-short-name.txt"
bad zero "00-zero.txt" 'Title: X\n\ntext\n' "start at 01"
bad twice "01-again.txt" 'Title: X\n\ntext\n' "topic 1 already has the file 01-again.txt"
bad header "02-header.txt" 'Titel: X\n\ntext\n' "02-header.txt:1:" "Title: ..."
bad open "02-open.txt" 'Title: X\ntext without an empty line' "no empty line after the header"
bad crlf "02-crlf.txt" 'Title: X\r\n\r\ntext\r\n' "02-crlf.txt:1:" "carriage return"
bad tab "02-tab.txt" 'Title: X\n\nfirst\nsecond\tline\n' "02-tab.txt:4:" "byte 0x09"
bad utf8 "02-utf8.txt" 'Title: X\n\ncaf\xc3\xa9\n' "02-utf8.txt:3:" "byte 0xc3"
echo "embedding keeps every byte and refuses bad topic files"
