// doc/getting-started.md followed as a reader would: its shell blocks run in bash (the program
// on PATH, HOME a fresh directory), the interactive start runs the real binary in tmux, and
// its key blocks are typed there, each "=>" line waited for on the screen. A step the program
// no longer takes as the page says fails here.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tmux_session.h"

namespace {

struct Block {
    std::string kind;  // the fence's info word: sh or keys
    std::vector<std::string> lines;
    int firstLine = 0;  // in the page, for failure messages
};

std::vector<Block> blocksOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<Block> blocks;
    bool inside = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.rfind("```", 0) == 0) {
            if (!inside) blocks.push_back({line.substr(3), {}, number + 1});
            inside = !inside;
        } else if (inside) {
            blocks.back().lines.push_back(line);
        }
    }
    return blocks;
}

// One key line: quoted text, single characters, key names, NAME*N.
std::vector<std::string> tokensOf(const std::string& line) {
    std::vector<std::string> tokens;
    for (std::size_t at = 0; at < line.size();) {
        if (line[at] == ' ') {
            ++at;
        } else if (line[at] == '"') {
            std::size_t end = line.find('"', at + 1);
            tokens.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at + 1));
            at = end == std::string::npos ? line.size() : end + 1;
        } else {
            std::size_t end = line.find(' ', at);
            std::string word = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
            std::size_t star = word.find('*');
            int times = star == std::string::npos ? 1 : std::stoi(word.substr(star + 1));
            for (int i = 0; i < times; ++i) tokens.push_back(word.substr(0, star));
            at = end == std::string::npos ? line.size() : end;
        }
    }
    return tokens;
}

// The page's key names as tmux names them; "" for a word the page should not use.
std::string tmuxKey(const std::string& name) {
    static const std::regex modified("(Ctrl|Alt)-([A-Za-z0-9])");
    std::smatch m;
    if (std::regex_match(name, m, modified))
        return (m[1] == "Ctrl" ? "C-" : "M-") + std::string(1, static_cast<char>(std::tolower(m[2].str()[0])));
    if (name == "Esc") return "Escape";
    if (name == "Shift-Tab") return "BTab";
    for (const char* plain : {"Enter", "Tab", "Up", "Down", "Left", "Right", "Home", "End", "PageUp", "PageDown"})
        if (name == plain) return name;
    if (std::regex_match(name, std::regex("F[0-9]+"))) return name;
    return "";
}

std::string shellQuote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class GettingStarted : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        char pattern[] = "/tmp/terva-start-XXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directory(root / "home");
        std::ofstream(root / "state.sh") << "cd \"$HOME\"\n";
        path = std::string(TERVA_BINARY_DIR) + ":" + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
    }
    void TearDown() override {
        session.reset();
        // A program the test left running may still be writing its crash file there.
        std::error_code ignored;
        if (!root.empty()) std::filesystem::remove_all(root, ignored);
    }

    // Runs lines in bash from where the page's shell was left, and keeps where it is left.
    e2e::CommandResult runShell(const std::vector<std::string>& lines) {
        std::string script = "set -e\n. " + shellQuote((root / "state.sh").string()) + "\n";
        for (const std::string& line : lines) script += line + "\n";
        script += "{ export -p; echo \"cd $(printf %q \"$PWD\")\"; } > " + shellQuote((root / "state.sh").string()) + "\n";
        return e2e::runCommand({"env", "-i", "HOME=" + (root / "home").string(), "PATH=" + path, "LANG=C.UTF-8", "bash", "-c",
                                script});
    }

    void startProgram(const std::string& line) {
        e2e::TmuxSession::Options options;
        options.environment = {{"HOME", (root / "home").string()}, {"PATH", path}};
        session = std::make_unique<e2e::TmuxSession>(
            std::vector<std::string>{"bash", "-c", ". " + shellQuote((root / "state.sh").string()) + " && exec " + line},
            options);
    }

    std::filesystem::path root;
    std::string path;
    std::unique_ptr<e2e::TmuxSession> session;
};

TEST_F(GettingStarted, ThePageLeadsToAPrintedWeekAndTheNext) {
    const std::vector<Block> blocks = blocksOf(std::string(TERVA_SOURCE_DIR) + "/doc/getting-started.md");
    ASSERT_FALSE(blocks.empty());
    int keyBlocks = 0;
    for (const Block& block : blocks) {
        const std::string where = "doc/getting-started.md line " + std::to_string(block.firstLine);
        if (block.kind == "sh") {
            if (block.lines.size() == 1 && std::regex_match(block.lines[0], std::regex("tervalonplan [A-Z][A-Z0-9]*"))) {
                startProgram(block.lines[0]);
                ASSERT_TRUE(session->started()) << where << ": " << session->error();
                continue;
            }
            if (session) {
                // The program the page ended before this block.
                EXPECT_EQ(session->waitForExit(8000), 0) << where << "\n" << session->dump();
                session.reset();
            }
            e2e::CommandResult result = runShell(block.lines);
            ASSERT_EQ(result.status, 0) << where << "\n" << result.output;
        } else if (block.kind == "keys") {
            ASSERT_TRUE(session) << where << ": keys with no program started";
            ++keyBlocks;
            for (std::size_t i = 0; i < block.lines.size(); ++i) {
                const std::string& line = block.lines[i];
                const std::string at = where.substr(0, where.rfind(' ') + 1) + std::to_string(block.firstLine + int(i));
                if (line.rfind("=> ", 0) == 0) {
                    ASSERT_TRUE(session->waitForText(line.substr(3), 8000)) << at << ": " << line << "\n" << session->dump();
                    continue;
                }
                for (const std::string& token : tokensOf(line)) {
                    if (token.front() == '"') {
                        session->sendText(token.substr(1, token.size() - 2));
                    } else if (token.size() == 1) {
                        session->sendText(token);
                    } else {
                        const std::string key = tmuxKey(token);
                        ASSERT_FALSE(key.empty()) << at << ": no such key " << token;
                        session->sendKeys({key});
                    }
                    // Esc alone is told from an Alt key by the pause after it; a question
                    // empties the keys typed before it showed.
                    std::this_thread::sleep_for(std::chrono::milliseconds(120));
                }
            }
        } else {
            ADD_FAILURE() << where << ": a block of unknown kind " << block.kind;
        }
    }
    EXPECT_GT(keyBlocks, 0);
    EXPECT_FALSE(session) << "the page leaves the program running";
}

}  // namespace
