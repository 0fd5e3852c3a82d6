/*
 * Runs the setup's file helpers on real files and compares what they leave behind. The two path
 * tests are plain tables; the others lay out small folders under the fixture's root, call a
 * helper, and check its answer together with the result on disk. Work put off to the next system
 * start is carried out on demand by RunStartupRenames, so a test can look at the state before and
 * after it.
 */
#include "SetupFixture.h"

#include "platform/win32/files/FileAttributes.h"
#include "platform/win32/files/FileLocks.h"
#include "platform/win32/files/Files.h"
#include "platform/win32/files/writing/DelayedRename.h"
#include "platform/win32/registry/Profile.h"
#include "platform/win32/system/handles/KernelObject.h"
#include "setup/FileOperations.h"

#include <cstring>

namespace setup_test {
namespace {

// A trailing separator does not count as a level: "C:\A\B\" and "C:\A\B" have the same parent,
// "C:\A". Both kinds of separator are recognized.
TEST(SetupPaths, ParentFolders)
{
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\A\\B\\", "C:\\A"}, {"C:\\A\\B", "C:\\A"}, {"C:\\", ""}, {"name", ""}, {"", ""},
        {"\\top", ""},           {"/tmp/x/y", "/tmp/x"}, {"Tools\\Group\\a.lnk", "Tools\\Group"},
    };
    for (const auto& [path, parent] : cases)
        EXPECT_EQ(GetParentFolder(path), parent) << path;
}

// A backslash already in the folder decides for a backslash, so "/mixed\already" gets one though
// it starts with a slash. A folder that ends in a separator gets no second.
TEST(SetupPaths, NamesJoinWithTheFoldersOwnSeparator)
{
    const std::tuple<const char*, const char*> cases[] = {
        {"/home/me/.local/share", "/home/me/.local/share/P 5"},
        {"/opt/", "/opt/P 5"},
        {"C:\\Program Files", "C:\\Program Files\\P 5"},
        {"/mixed\\already", "/mixed\\already\\P 5"},
        {"", "\\P 5"},
    };
    for (const auto& [folder, joined] : cases)
        EXPECT_EQ(FolderPlusName(folder, "P 5"), joined) << folder;
}

using FileOperationsTest = SetupFixture;

TEST_F(FileOperationsTest, CopiesIntoPlaceAndOntoItself)
{
    const fs::path from = root / "From", to = root / "To";
    WriteText(from / "a.txt", "new");
    WriteText(to / "a.txt", "old");
    // A read-only target must not stop the copy.
    SetFileAttributesA((to / "a.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(CopyFileWithBackup("a.txt", from.string(), to.string() + "\\"));
    EXPECT_EQ(ReadText(to / "a.txt"), "new");
    EXPECT_FALSE(fs::exists(to / "a.txt.old"));

    // The same folder in other letter case: already in place.
    EXPECT_TRUE(CopyFileWithBackup("a.txt", to.string(), (root / "TO").string()));
    // The lone entry shows that the file was neither moved to ".old" nor lost.
    EXPECT_EQ(Tree(to), std::vector<std::string>{"a.txt"});
    // Under another name within one folder; a missing source succeeds only if the target exists.
    EXPECT_TRUE(CopyFileWithBackup("a.txt", to.string(), to.string(), "b.txt"));
    EXPECT_EQ(ReadText(to / "b.txt"), "new");
    // Succeeds only because b.txt was made just above; the order of these calls matters.
    EXPECT_TRUE(CopyFileWithBackup("gone.txt", to.string(), to.string(), "b.txt"));
    EXPECT_FALSE(CopyFileWithBackup("gone.txt", to.string(), to.string(), "c.txt"));
    EXPECT_FALSE(CopyFileWithBackup("gone.txt", from.string(), to.string()));
}

TEST_F(FileOperationsTest, ReplacesAFileInUseThroughAnOldCopy)
{
    const fs::path from = root / "From", to = root / "To";
    WriteText(from / "Pctrx5.exe", "new");
    WriteText(to / "Pctrx5.exe", "running");
    // Stands for a leftover of an earlier replacement; it has to give way to the file now in use.
    WriteText(to / "Pctrx5.exe.old", "older");
    const HANDLE running = LockFileInUse((to / "Pctrx5.exe").c_str());
    ASSERT_NE(running, INVALID_HANDLE_VALUE);
    // Proves that the lock holds, as otherwise the copy below would not be tested against a file
    // in use.
    EXPECT_FALSE(DeleteFileA((to / "Pctrx5.exe").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_TRUE(CopyFileWithBackup("Pctrx5.exe", from.string(), to.string()));
    EXPECT_EQ(ReadText(to / "Pctrx5.exe"), "new");
    EXPECT_EQ(ReadText(to / "Pctrx5.exe.old"), "running");
    // Released first, so that the startup step can delete the old copy.
    CloseHandle(running);
    RunStartupRenames();
    EXPECT_EQ(Tree(to), std::vector<std::string>{"Pctrx5.exe"});
}

TEST_F(FileOperationsTest, CopiesDeletesAndCountsByPattern)
{
    const fs::path from = root / "From", to = root / "New";
    for (const char* name : {"a.dll", "b.DLL", "c.txt"})
        WriteText(from / name, name);
    // A folder whose name fits the pattern: it is left out of the two copies, yet makes the fourth
    // entry counted below.
    fs::create_directories(from / "sub.dll");
    EXPECT_EQ(CopyMatchingFiles("*.dll", from.string(), to.string()), 2);
    EXPECT_EQ(Tree(to), (std::vector<std::string>{"a.dll", "b.DLL"}));
    EXPECT_EQ(CopyMatchingFiles("*.none", from.string(), (root / "Never").string()), 0);
    EXPECT_FALSE(fs::exists(root / "Never"));

    fs::create_directories(root / "Empty");
    EXPECT_EQ(CountFolderEntries("*", (root / "Empty").string()), 0);
    EXPECT_EQ(CountFolderEntries("*", from.string()), 4);
    EXPECT_EQ(DeleteMatchingFiles(from.string(), "*.*"), 3);
    EXPECT_EQ(Tree(from), std::vector<std::string>{"sub.dll/"});
}

TEST_F(FileOperationsTest, ReadsProgramVersions)
{
    fs::copy_file(SETUP_TEST_PRODUCT, root / "Pctrx5.exe");
    const FileVersion version = ReadFileVersion((root / "Pctrx5.exe").string());
    EXPECT_EQ(version.major, 5);
    EXPECT_EQ(version.minor, 1);
    EXPECT_EQ(version.release, 2);
    EXPECT_EQ(version.build, 0);
    // 5 × 1000000 + 1 × 10000 + 2 × 100 + 0 = 5010200.
    EXPECT_EQ(version.Packed(), 5010200u);
    WriteText(root / "plain.exe", "MZ no resources");
    // A file without version data and a missing one both read as 0, so 0 cannot tell them apart.
    EXPECT_EQ(ReadFileVersion((root / "plain.exe").string()).Packed(), 0u);
    EXPECT_EQ(ReadFileVersion((root / "missing.exe").string()).Packed(), 0u);
}

TEST_F(FileOperationsTest, DeletesOnTheNextSystemStart)
{
    WriteText(root / "a.old", "a");
    DeleteOnReboot((root / "a.old").string());
    EXPECT_TRUE(fs::exists(root / "a.old"));

    // Without the service, WININIT.INI's section takes it, however long the section grows.
    SetDelayedRenameSupported(false);
    const std::string wininit = (Windows() / "WININIT.INI").string();
    std::string section;
    for (int i = 0; i < 600; ++i)
        section += "NUL=" + (root / ("gone" + std::to_string(i) + ".old")).string() + '\0';
    // Each entry ends in a zero, and this second one ends the list.
    section += '\0';
    WritePrivateProfileSectionA("rename", section.c_str(), wininit.c_str());
    WriteText(root / "b.old", "b");
    DeleteOnReboot((root / "b.old").string());
    // Restored before the assertion that can leave the test early, so the setting does not reach
    // other tests.
    SetDelayedRenameSupported(true);
    std::vector<char> text(65536);
    const DWORD length = GetPrivateProfileSectionA("rename", text.data(), static_cast<DWORD>(text.size()), wininit.c_str());
    std::vector<std::string> entries;
    for (const char* entry = text.data(); entry < text.data() + length && *entry; entry += std::strlen(entry) + 1)
        entries.emplace_back(entry);
    EXPECT_GT(length, 16384u);
    // The 600 earlier entries and the new one, which is appended last.
    ASSERT_EQ(entries.size(), 601u);
    EXPECT_EQ(entries.back(), "NUL=" + (root / "b.old").string());

    // One start serves both queues: a.old from the service, b.old from WININIT.INI.
    RunStartupRenames();
    EXPECT_FALSE(fs::exists(root / "a.old"));
    EXPECT_FALSE(fs::exists(root / "b.old"));
}

TEST_F(FileOperationsTest, FindsProgramFiles)
{
    WriteRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                        "D:\\Apps\\");
    // The trailing separator of the registry value is dropped.
    EXPECT_EQ(GetProgramFilesDir(), "D:\\Apps");
    // Without the value: Program Files at the root of the Windows folder's drive.
    WriteRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", "");
    EXPECT_EQ(GetProgramFilesDir(), "/Program Files");
}

} // namespace
} // namespace setup_test
