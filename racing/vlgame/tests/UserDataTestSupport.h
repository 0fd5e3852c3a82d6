/*
 * Points XDG_CONFIG_HOME into the scratch folder for each test, restores it afterwards, and reads
 * and writes whole files as raw bytes in the resulting folder.
 */
#pragma once
// The shell's tests with the user's configuration folder, and so the user-data folder, inside
// the scratch folder.

#include "racing/vlgame/career/UserData.h"
#include "racing/vlgame/tests/ShellTestSupport.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

class UserDataTest : public ShellTest {
protected:
    void SetUp() override
    {
        // Runs first because it sets `folder`, which the new value is built from.
        ShellTest::SetUp();
        const char* config = std::getenv("XDG_CONFIG_HOME");
        // Copied before setenv can invalidate getenv's pointer; nullopt keeps unset apart from
        // empty.
        savedConfig = config ? std::optional<std::string>(config) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        userData = vlUserDataFolder(true);
        ASSERT_FALSE(userData.empty());
    }
    void TearDown() override
    {
        if (savedConfig)
            ::setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        ShellTest::TearDown();
    }
    std::string UserFile(const std::string& name) const { return userData + "/" + name; }
    std::string ReadUserFile(const std::string& name) const
    {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(UserFile(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void WriteUserFile(const std::string& name, const std::string& bytes) const
    {
        // Replaces earlier contents; the temporary stream closes with this statement, so a
        // following read sees the bytes.
        std::ofstream(UserFile(name), std::ios::binary) << bytes;
    }

    std::string                userData;
    std::optional<std::string> savedConfig;
};
