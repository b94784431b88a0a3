// A fixture for the store without a screen: a temporary directory that is the current,
// start-up and data directory, and the platform's and the files layer's state at their
// start-up values. The store's failures go to the policy a test gives it: policy keeps each
// failure and gives up at once, as the command line does.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/business_file.h"
#include "files/data_directories.h"
#include "files/run_state.h"
#include "platform/run_state.h"
#include "support/file_bytes.h"
#include "support/recording_policy.h"

namespace storetest {

using test_support::readBytes;
using test_support::writeBytes;

template <typename Bytes>
std::vector<uint8_t> asVector(const Bytes& bytes) {
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

inline void makeReadOnly(const std::filesystem::path& path) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                           std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
}

class StoreFixture : public ::testing::Test {
protected:
    platform::RunStateScope platformState;
    files::RunStateScope filesState;
    std::filesystem::path dir;
    std::filesystem::path previousDir;
    test_support::RecordingPolicy policy;

    void SetUp() override {
        char pattern[] = "/tmp/terva-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        previousDir = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        files::directories() = {dir.string() + "/", dir.string() + "/"};
        files::business().datePicture = "mm/dd/yy";
        files::business().versionTag = {'2', '0', '0'};
    }

    void TearDown() override {
        std::filesystem::current_path(previousDir);
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(dir, ignored);
    }

    std::filesystem::path file(const std::string& name) const { return dir / name; }
};

}  // namespace storetest
