// A fresh directory per test, and small file helpers.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/file_bytes.h"

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "terva-platform-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable buffer, and the pattern then
        // holds the real name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // The trailing slash lets path() join a name by plain concatenation.
        dir_ = pattern + "/";
    }
    void TearDown() override {
        std::error_code ignored;
        // With the error code, a failed removal does not throw out of the teardown.
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string path(const std::string& name) const { return dir_ + name; }

    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        test_support::writeBytes(path(name), bytes);
    }
    std::vector<uint8_t> readBytes(const std::string& name) const { return test_support::readBytes(path(name)); }
    mode_t permissions(const std::string& name) const {
        struct stat status {};
        EXPECT_EQ(stat(path(name).c_str(), &status), 0);
        // The mask keeps the permission bits and drops the file type.
        return status.st_mode & 07777;
    }

    std::string dir_;
};
