// Runs the whole program on the headless back-end in a thread of its own, in a temporary
// directory that is also the current directory, while the test types and reads the screen.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "shell/program.h"
#include "support/file_bytes.h"
#include "terminal/headless_backend.h"

namespace shell_test {

using test_support::readBytes;
using test_support::writeBytes;

// A temporary directory made current for the test's lifetime.
class TempDirectory {
public:
    TempDirectory() {
        char pattern[] = "/tmp/terva-shell-XXXXXX";
        path_ = mkdtemp(pattern);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
        unsetenv("TERVA");
        unsetenv("PROMPT");
    }
    ~TempDirectory() {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The headless back-end that also counts the presented frames holding a watched text, for
// screens that come and go without waiting for a key (the title window on the test's clock).
class WatchingBackend : public kit::HeadlessBackend {
public:
    explicit WatchingBackend(int rows) : kit::HeadlessBackend(rows) {}
    void watch(std::string text) {
        std::lock_guard lock(watchMutex_);
        watched_ = std::move(text);
        seen_ = 0;
    }
    int framesWithWatchedText() {
        std::lock_guard lock(watchMutex_);
        return seen_;
    }
    void present(const kit::Screen& screen) override {
        {
            std::lock_guard lock(watchMutex_);
            if (!watched_.empty())
                for (int r = 1; r <= screen.rows(); ++r)
                    if (screen.rowText(r).find(watched_) != std::string::npos) {
                        ++seen_;
                        break;
                    }
        }
        kit::HeadlessBackend::present(screen);
    }

private:
    std::mutex watchMutex_;
    std::string watched_;
    int seen_ = 0;
};

// The program runs in a thread of its own. A test that fails half-way leaves it waiting for
// keys; then the thread is left behind (with the back-end it uses, which is never freed) so
// that the failure is reported instead of a hang.
class ProgramRun {
public:
    explicit ProgramRun(int rows = 25) : backend_(std::make_shared<WatchingBackend>(rows)) { backend_->setIdleLimitMs(4000); }
    ~ProgramRun() {
        if (!thread_.joinable()) return;
        backend_->setIdleLimitMs(1);
        if (result_.wait_for(std::chrono::seconds(6)) == std::future_status::ready) thread_.join();
        else thread_.detach();
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    void start(shell::ProgramArgs args = {}) {
        if (args.programPath.empty()) args.programPath = "/usr/local/bin/tervalonplan";
        std::promise<shell::ProgramOutcome> promise;
        result_ = promise.get_future();
        thread_ = std::thread([backend = backend_, args, promise = std::move(promise)]() mutable {
            try {
                promise.set_value(shell::runProgram(args, *backend));
            } catch (...) {
                promise.set_exception(std::current_exception());
            }
        });
    }
    WatchingBackend& screen() { return *backend_; }
    void type(std::initializer_list<kit::KeyWord> keys) { backend_->type(keys); }
    void type(kit::KeyWord key) { backend_->type(key); }
    bool waitFor(std::string_view text, int timeoutMs = 5000) { return backend_->waitForText(text, timeoutMs); }
    // Waits until the program reads a key with nothing typed ahead.
    bool idle(int timeoutMs = 5000) { return backend_->waitUntilIdle(timeoutMs); }
    std::string row(int number) { return backend_->lastFrame().rowText(number); }

    // The outcome; fails the test when the program has not ended within timeoutMs.
    shell::ProgramOutcome finish(int timeoutMs = 8000) {
        if (result_.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready) {
            ADD_FAILURE() << "the program did not end; screen:\n" << dump();
            return {};
        }
        thread_.join();
        return result_.get();
    }

    std::string dump() {
        kit::Screen frame = backend_->lastFrame();
        std::string text;
        for (int r = 1; r <= frame.rows(); ++r) text += frame.rowText(r) + "\n";
        return text;
    }

private:
    std::shared_ptr<WatchingBackend> backend_;
    std::future<shell::ProgramOutcome> result_;
    std::thread thread_;
};

// Types key once the program waits for a key, until text appears (a key typed while the
// program is still on its way to the question is emptied out of the buffer by it).
inline bool typeUntil(ProgramRun& run, kit::KeyWord key, std::string_view text, int attempts = 5) {
    for (int i = 0; i < attempts; ++i) {
        run.idle();
        run.type(key);
        if (run.waitFor(text, 1000)) return true;
    }
    return false;
}

// Esc on the menu bar, then N at "Save (Y/N)....<Esc> to return to program".
inline void quitWithoutSaving(ProgramRun& run) {
    ASSERT_TRUE(typeUntil(run, kit::key::Esc, "Save (Y/N)....<Esc> to return to program")) << run.dump();
    ASSERT_TRUE(run.idle());
    run.type(kit::charKey('N'));
}

// A data directory with a default business file and nothing else.
void writeDefaultBusinessFile(const std::filesystem::path& directory);
// NAME.LOC as a new location with that name and a week start date, so that loading it asks
// nothing.
void writeLocationFile(const std::filesystem::path& directory, const std::string& name, const std::string& locationName);

}  // namespace shell_test
