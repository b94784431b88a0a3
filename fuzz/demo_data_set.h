// The demo data set the whole-program targets lay out for each input: made once in a fresh
// directory, its files kept in memory.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "cli/demo_data.h"
#include "support/scratch_directory.h"

struct DemoDataSet {
    ScratchDirectory directory;  // holds both, removed at exit
    std::filesystem::path demo;  // the demo as made
    std::filesystem::path work;  // where a target lays out the files for each input
    std::map<std::string, std::vector<char>> files;
};

// prefix names the directory ("terva-fuzz-program").
inline DemoDataSet makeDemoDataSet(const std::string& prefix) {
    namespace fs = std::filesystem;
    DemoDataSet made{ScratchDirectory(prefix), {}, {}, {}};
    made.demo = made.directory.path() / "demo";
    if (!shell::makeDemoData(made.demo.string()).empty()) std::abort();
    for (const fs::directory_entry& entry : fs::directory_iterator(made.demo)) {
        std::ifstream in(entry.path(), std::ios::binary);
        made.files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    made.work = made.directory.path() / "work";
    return made;
}

inline void writeFile(const std::filesystem::path& path, const char* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}
