// The whole program on the demo data set with one of its files replaced by the input: it
// starts headless, a few keys are played, and whatever the file holds it ends through its own
// endings, never a sanitizer's. The first byte chooses the file (its low three bits) and the
// keys (the rest), the other bytes are the file's content.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "demo_data_set.h"
#include "fuzz_check.h"
#include "shell/program.h"
#include "terminal/headless_backend.h"
#include "terminal/keys.h"

namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {"TERVA.BUS", "TERVA.EMP", "TERVA.KEY", "TERVA.HOL", "TERVA.MAC", "STORE.LOC", "STORE.BAK"};

// The demo data set, made once and kept in memory.
const DemoDataSet& dataSet() {
    static const DemoDataSet set = [] {
        DemoDataSet made = makeDemoDataSet("terva-fuzz-program");
        unsetenv("TERVA");
        unsetenv("PROMPT");
        return made;
    }();
    return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const DemoDataSet& set = dataSet();
    std::error_code ignored;
    fs::remove_all(set.work, ignored);
    fs::create_directories(set.work);
    for (const auto& [name, bytes] : set.files) writeFile(set.work / name, bytes.data(), bytes.size());
    const std::string chosen = kFiles[(data[0] & 7) % (sizeof kFiles / sizeof kFiles[0])];
    writeFile(set.work / chosen, reinterpret_cast<const char*>(data + 1), size - 1);
    const fs::path previous = fs::current_path();
    fs::current_path(set.work);

    kit::HeadlessBackend backend(25);
    backend.setIdleLimitMs(0);       // the keys run out: the run ends there
    backend.setKeepTypeAhead(true);  // every key is typed ahead of the questions
    namespace key = kit::key;
    using kit::charKey;
    // What the keys do before the program exit with a save: look round the views; the next week
    // and back; verify the schedule; the employee list and its first employee; the business form.
    const std::vector<kit::KeyWord> scripts[] = {
        {key::Tab, key::Down, key::Down, key::Right, key::Esc, key::Alt('E'), key::Esc},
        {key::Tab, key::Alt('N'), charKey('Y'), key::Enter, key::Alt('P'), charKey('N'), key::Esc},
        {charKey('O'), charKey('V'), charKey('Y'), key::Esc, key::Esc, key::Esc},
        {key::Alt('E'), key::Tab, key::Down, key::Enter, key::Esc, key::Esc, key::Esc},
        {charKey('O'), charKey('B'), key::Tab, key::Tab, key::F(10), key::Esc},
        {key::Alt('J'), key::Tab, key::Down, key::Enter, key::Esc, key::Esc},
    };
    const std::vector<kit::KeyWord>& played = scripts[(data[0] >> 3) % (sizeof scripts / sizeof scripts[0])];
    for (kit::KeyWord k : played) backend.type(k);
    backend.type({key::Esc, charKey('Y'), charKey('Y'), key::Esc, key::Esc});
    shell::ProgramArgs args;
    args.programPath = "tervalonplan";
    args.location = "STORE";
    try {
        (void)shell::runProgram(args, backend);
    } catch (const kit::NoMoreKeys&) {
        // The program asked for more keys than were played: a question the file led to.
    }
    fs::current_path(previous);
    return 0;
}
