# Turns the help topics in HELP_DIR (one file per topic, NN-short-name.txt) into OUTPUT, a C++
# source that defines ui::embeddedHelpTopics(), so that the program carries its help and reads
# no file for it. Run by the build (cmake -DHELP_DIR=... -DOUTPUT=... -P embed_help_texts.cmake)
# whenever a topic file changes.
#
# A topic file: header lines "Title: ..." (the title in the index and the window; none for a
# topic the index does not list) and "Heading: ..." (the window's header of an untitled topic),
# then an empty line, then the text in the help markup (see widgets/help_window.h), each line of the
# file one line of the text. The file's last line break is not part of the text.

cmake_policy(VERSION 3.20)

if(NOT HELP_DIR OR NOT OUTPUT)
  message(FATAL_ERROR "embed_help_texts.cmake needs -DHELP_DIR=... -DOUTPUT=...")
endif()
get_filename_component(HELP_DIR "${HELP_DIR}" ABSOLUTE)

# The bytes of text as a C++ string literal of \x escapes, 32 bytes to a source line (an escape
# ends at the next backslash, so every byte can be one).
function(help_literal text out)
  string(HEX "${text}" hex)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  string(REPEAT "\\\\x.." 32 chunk)
  string(REGEX REPLACE "(${chunk})" "\\1\"\n        \"" escaped "${escaped}")
  string(LENGTH "${text}" length)
  set(${out} "std::string_view{\"${escaped}\", ${length}}" PARENT_SCOPE)
endfunction()

file(GLOB files RELATIVE "${HELP_DIR}" "${HELP_DIR}/*.txt")
list(SORT files)
set(entries "")
foreach(name IN LISTS files)
  set(path "${HELP_DIR}/${name}")
  if(NOT name MATCHES "^([0-9][0-9])-[a-z0-9-]+\\.txt$")
    message(FATAL_ERROR "${path}: a help topic file is named NN-short-name.txt (NN its topic number)")
  endif()
  math(EXPR number "${CMAKE_MATCH_1}")
  if(number EQUAL 0)
    message(FATAL_ERROR "${path}: topic numbers start at 01")
  endif()
  if(DEFINED file_of_topic_${number})
    message(FATAL_ERROR "${path}: topic ${number} already has the file ${file_of_topic_${number}}")
  endif()
  set(file_of_topic_${number} "${name}")

  # Only line ends and printable ASCII, which the help window shows as they are. Checked on
  # the raw bytes: reading the file as text would drop carriage returns unseen.
  file(READ "${path}" hex HEX)
  string(REGEX REPLACE "(..)" " \\1" spaced "${hex}")
  string(REGEX MATCH " (0[0-9b-f]|1.|7f|[89a-f].)" bad "${spaced}")
  if(bad)
    string(FIND "${spaced}" "${bad}" at)
    string(SUBSTRING "${spaced}" 0 ${at} before)
    string(REGEX MATCHALL " 0a" breaks "${before}")
    list(LENGTH breaks line_number)
    math(EXPR line_number "${line_number} + 1")
    string(STRIP "${bad}" bad)
    if(bad STREQUAL "0d")
      message(FATAL_ERROR "${path}:${line_number}: carriage return in a help text (save it with Unix line ends)")
    endif()
    message(FATAL_ERROR "${path}:${line_number}: byte 0x${bad} in a help text, which holds only printable ASCII and line ends")
  endif()
  file(READ "${path}" content)
  # The header: lines up to the first empty one.
  set(title "")
  set(heading "")
  set(line_number 0)
  while(TRUE)
    math(EXPR line_number "${line_number} + 1")
    string(FIND "${content}" "\n" end)
    if(end EQUAL -1)
      message(FATAL_ERROR "${path}: no empty line after the header (Title: ..., Heading: ...)")
    endif()
    string(SUBSTRING "${content}" 0 ${end} line)
    math(EXPR after "${end} + 1")
    string(SUBSTRING "${content}" ${after} -1 content)
    if(line STREQUAL "")
      break()
    elseif(line MATCHES "^Title: (.+)$")
      set(title "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^Heading: (.+)$")
      set(heading "${CMAKE_MATCH_1}")
    else()
      message(FATAL_ERROR "${path}:${line_number}: a header line is \"Title: ...\" or \"Heading: ...\", and an empty line ends the header")
    endif()
  endwhile()
  string(LENGTH "${content}" length)
  if(length GREATER 0)
    math(EXPR last "${length} - 1")
    string(SUBSTRING "${content}" ${last} 1 final)
    if(final STREQUAL "\n")
      string(SUBSTRING "${content}" 0 ${last} content)
    endif()
  endif()

  help_literal("${title}" title_literal)
  help_literal("${heading}" heading_literal)
  help_literal("${content}" text_literal)
  string(APPEND entries "    // ${name}\n    {${number},\n     ${title_literal},\n     ${heading_literal},\n     ${text_literal}},\n")
endforeach()

if(entries STREQUAL "")
  message(FATAL_ERROR "${HELP_DIR}: no help topic files")
endif()

set(source "// Made by the build from src/ui/help/*.txt (cmake/embed_help_texts.cmake): edit those files.
#include \"ui/help_files.h\"

namespace ui {

namespace {
constexpr HelpFileTopic kTopics[] = {
${entries}};
}  // namespace

std::span<const HelpFileTopic> embeddedHelpTopics() { return kTopics; }

}  // namespace ui
")
file(WRITE "${OUTPUT}" "${source}")
