/*
 * Plays moves put off until the next system start, with one temporary folder as the Windows
 * folder, which holds the list and WININIT.INI, and another for the files to be moved. Tests
 * record moves through MoveFileExA or the INI section, then call RunStartupRenames in place of a
 * restart and look at what the disk holds. The fixture sets the Windows folder before each test
 * and resets it, with the support switch, afterwards.
 */
#include "platform/win32/files/Files.h"
#include "platform/win32/files/writing/DelayedRename.h"
#include "platform/win32/registry/Profile.h"
#include "platform/win32/system/LastError.h"

#include "platform/win32/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class DelayedRenameTest : public ::testing::Test {
protected:
    void SetUp() override { SetWindowsFolder(m_windows.Path().c_str()); }
    void TearDown() override
    {
        // One test switches the service off; without this the setting would carry over to the
        // tests that run after it.
        SetDelayedRenameSupported(true);
        SetWindowsFolder(nullptr);
    }

    TempFolder m_windows;
    TempFolder m_files;
};

TEST_F(DelayedRenameTest, MovesAndDeletionsWaitForTheSystemStart)
{
    for (const char* name : {"a.old", "b.txt", "c.ini"})
        std::ofstream(m_files / name) << name;
    ASSERT_TRUE(MoveFileExA((m_files / "a.old").c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
    ASSERT_TRUE(MoveFileExA((m_files / "b.txt").c_str(), (m_files / "moved.txt").c_str(), MOVEFILE_DELAY_UNTIL_REBOOT));
    EXPECT_TRUE(Exists(m_files / "a.old"));

    // The older systems' way: WININIT.INI's [rename] section, kept beside other sections.
    const std::string wininit = m_windows / "WININIT.INI";
    WritePrivateProfileStringA("keep", "x", "1", wininit.c_str());
    // A section is passed as zero-terminated entries closed by an empty one: the appended zero
    // ends the entry, and the one from c_str() closes the list. NUL on the left, the target's
    // side, asks for a deletion.
    WritePrivateProfileSectionA("rename", ("NUL=" + (m_files / "c.ini")).append(1, '\0').c_str(), wininit.c_str());

    // Two moves from the list and one from WININIT.INI make 3.
    EXPECT_EQ(RunStartupRenames(), 3);
    EXPECT_FALSE(Exists(m_files / "a.old"));
    EXPECT_FALSE(Exists(m_files / "b.txt"));
    EXPECT_TRUE(Exists(m_files / "moved.txt"));
    EXPECT_FALSE(Exists(m_files / "c.ini"));
    char value[16];
    // The section must be emptied once it has run, or the second start below would find its move
    // again.
    EXPECT_EQ(GetPrivateProfileSectionA("rename", value, sizeof value, wininit.c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileIntA("keep", "x", 0, wininit.c_str()), 1u);
    EXPECT_EQ(RunStartupRenames(), 0);
}

TEST_F(DelayedRenameTest, AFileThatIsGoneCanBeTakenOffTheList)
{
    for (const char* name : {"copy.exe", "other.old"})
        std::ofstream(m_files / name) << name;
    ASSERT_TRUE(MoveFileExA((m_files / "copy.exe").c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
    ASSERT_TRUE(MoveFileExA((m_files / "other.old").c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
    ASSERT_TRUE(DeleteFileA((m_files / "copy.exe").c_str()));
    // The entry is withdrawn by name after its file is gone, so finding it must not depend on the
    // file existing.
    EXPECT_TRUE(ForgetDelayedRenames((m_files / "copy.exe").c_str()));
    // The other deletion still waits; the last one withdrawn takes the list away.
    EXPECT_TRUE(Exists(m_windows / "PendingFileRenames.txt"));
    EXPECT_TRUE(ForgetDelayedRenames((m_files / "other.old").c_str()));
    EXPECT_FALSE(Exists(m_windows / "PendingFileRenames.txt"));
    EXPECT_TRUE(Exists(m_files / "other.old"));
    // A path that was never listed counts as success, even with no list file left.
    EXPECT_TRUE(ForgetDelayedRenames((m_files / "never listed").c_str()));
    EXPECT_EQ(RunStartupRenames(), 0);
}

TEST_F(DelayedRenameTest, SystemsWithoutTheServiceSaySo)
{
    std::ofstream(m_files / "f") << "f";
    SetDelayedRenameSupported(false);
    EXPECT_FALSE(MoveFileExA((m_files / "f").c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
    EXPECT_EQ(GetLastError(), ERROR_CALL_NOT_IMPLEMENTED);

    // Moving now still works, and replaces only when asked.
    std::ofstream(m_files / "g") << "g";
    EXPECT_FALSE(MoveFileExA((m_files / "f").c_str(), (m_files / "g").c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileExA((m_files / "f").c_str(), (m_files / "g").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(Exists(m_files / "f"));
}

} // namespace
