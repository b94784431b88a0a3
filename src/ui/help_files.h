// The help topics as the build embeds them from src/ui/help/NN-short-name.txt, one file per
// topic (cmake/embed_help_texts.cmake says how a file is laid out). The program reads no file
// for its help: the texts are part of the binary.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace ui {

struct HelpFileTopic {
    uint16_t number;           // NN of the file name
    std::string_view title;    // "Title: ..." of the header; empty for a topic the index does not list
    std::string_view heading;  // "Heading: ..." of the header: the window's header of an untitled topic
    std::string_view text;     // the rest of the file, in the help markup of widgets/help_window.h
};

// In the order of the file names, so by topic number; defined in the source the build makes.
std::span<const HelpFileTopic> embeddedHelpTopics();

}  // namespace ui
