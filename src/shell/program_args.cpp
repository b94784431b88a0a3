/*
 * Turns the command line into a ProgramArgs and builds the help and version texts. The argc/argv
 * form copies its words into a vector and hands them to the other form, which walks them once from
 * left to right. Help, version and a usage error end the walk at once; --init and --make-demo let
 * it go on, so a later option can still change the action. Nothing is printed here: an unknown
 * option or a lacking directory comes back as the Usage action with its problem text.
 */
#include "shell/program_args.h"

#include "shell/version.h"

namespace shell {

ProgramArgs parseArgs(const std::vector<std::string>& argv) {
    ProgramArgs args;
    if (!argv.empty()) args.programPath = argv[0];
    bool optionsEnded = false;
    for (size_t i = 1; i < argv.size(); ++i) {
        const std::string& word = argv[i];
        // From the first -- on the option tests are skipped, so in "-- -x" the word -x names the
        // location.
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (word == "--help" || word == "-h")) {
            args.action = ProgramAction::Help;
            return args;
        } else if (!optionsEnded && word == "--version") {
            args.action = ProgramAction::Version;
            return args;
        } else if (!optionsEnded && word == "--init") {
            args.action = ProgramAction::Init;
        } else if (!optionsEnded && word == "--make-demo") {
            if (i + 1 >= argv.size()) {
                args.action = ProgramAction::Usage;
                args.problem = "--make-demo needs a directory";
                return args;
            }
            args.action = ProgramAction::MakeDemo;
            // Takes the next word whatever it begins with, and moves i past it so that it is not
            // read again as the location.
            args.demoDirectory = argv[++i];
        } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
            // A lone - does not get here, its size being 1: it is taken as the location.
            args.action = ProgramAction::Usage;
            args.problem = "unknown option " + word;
            return args;
        } else if (args.location.empty()) {
            // Only the first argument names the location; later ones are ignored as before.
            args.location = word;
        }
    }
    return args;
}

ProgramArgs parseArgs(int argc, char** argv) {
    std::vector<std::string> words;
    // A null entry becomes an empty word, since a std::string cannot be built from a null pointer.
    for (int i = 0; i < argc; ++i) words.emplace_back(argv[i] ? argv[i] : "");
    return parseArgs(words);
}

std::string helpText(const std::string& programName) {
    return "Usage: " + programName +
           " [LOCATION]\n"
           "Plans the weekly work schedule of a business's employees, location by location.\n"
           "\n"
           "  LOCATION     the location file to load (default TEST; .LOC is added, a bare name\n"
           "               is looked for in the current directory)\n"
           "  --init       write a default TERVA.BUS into the data directory when none is there\n"
           "  --help       show this text\n"
           "  --version    show the program's version\n"
           "\n"
           "Environment:\n"
           "  TERVA        the data directory holding TERVA.BUS, TERVA.EMP, TERVA.KEY and the\n"
           "               other TERVA files (default: the current directory)\n"
           "  TERVA_PRN, TERVA_LPT1..TERVA_LPT3, TERVA_COM1..TERVA_COM3\n"
           "               where each output device prints: a file path, or |command\n"
           "\n"
           "The program always ends with status 0; after a fatal error it writes a report\n"
           "and saves the location in memory to TERVA.CRS in the current directory.\n";
}

std::string versionText() {
    return std::string(kProgramName) + " " + kVersion + " (released " + kReleaseDate + ")\n";
}

}  // namespace shell
