// A macro file (TERVA.MAC or any NAME.MAC) of any bytes: reading it never reads outside the
// file nor defines a macro beyond the table's limits; a table that read is written and read
// back as the same macros, and a file that did not read leaves the table as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_check.h"
#include "support/scratch_directory.h"
#include "terminal/macros.h"

namespace {

const std::string& workDirectory() {
    static const ScratchDirectory scratch("terva-fuzz-macro");
    static const std::string directory = scratch.path().string() + "/";
    return directory;
}

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = workDirectory() + "IN.MAC", output = workDirectory() + "OUT.MAC";
    if (!writeFile(input, data, size)) return 0;
    kit::MacroEngine engine;
    if (engine.readFile(input, false) == 0) {
        FUZZ_EXPECT(engine.writeFile(output) == 0);
        kit::MacroEngine again;
        FUZZ_EXPECT(again.readFile(output, false) == 0);
        FUZZ_EXPECT(again.writeFile(input) == 0);
        // The second writing is the first one byte for byte.
        FILE* a = std::fopen(input.c_str(), "rb");
        FILE* b = std::fopen(output.c_str(), "rb");
        FUZZ_EXPECT(a && b);
        int ca = 0, cb = 0;
        do {
            ca = std::fgetc(a);
            cb = std::fgetc(b);
            FUZZ_EXPECT(ca == cb);
        } while (ca != EOF);
        std::fclose(a);
        std::fclose(b);
    }
    ::unlink(input.c_str());
    ::unlink(output.c_str());
    return 0;
}
