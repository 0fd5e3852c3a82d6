/*
 * Checks copies, in-use holds, the read-only attribute and temporary names on real files, with a
 * fresh temporary folder for each test. Several calls spell a name in another letter case than the
 * disk does, so the lookup that ignores case is exercised along the way. Refusals are mostly
 * checked by their error code, and the copy test ends by reading the target again to see that no
 * refused call changed it.
 */
#include "platform/win32/files/FileAttributes.h"
#include "platform/win32/files/FileLocks.h"
#include "platform/win32/files/Files.h"
#include "platform/win32/files/writing/FileCopy.h"
#include "platform/win32/files/writing/TempFiles.h"
#include "platform/win32/system/LastError.h"
#include "platform/win32/system/handles/KernelObject.h"

#include "platform/win32/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace {

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FileCopy, CopiesBytesAndPermissionsAndRefusesWhatWindowsRefuses)
{
    TempFolder folder;
    Write(folder / "prog", "#!/bin/sh\n");
    ::chmod((folder / "prog").c_str(), 0755);
    ASSERT_TRUE(CopyFileA((folder / "PROG").c_str(), (folder / "copy").c_str(), FALSE));
    EXPECT_EQ(Read(folder / "copy"), "#!/bin/sh\n");
    struct stat info {};
    ::stat((folder / "copy").c_str(), &info);
    // The mask keeps the permission bits and drops the file type that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0755u);

    Write(folder / "other", "x");
    // TRUE asks the copy to fail when the target exists.
    EXPECT_FALSE(CopyFileA((folder / "other").c_str(), (folder / "copy").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    // With case ignored both names mean one file, so this is a copy onto itself; going ahead could
    // empty the source before it is read.
    EXPECT_FALSE(CopyFileA((folder / "copy").c_str(), (folder / "Copy").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(CopyFileA((folder / "missing").c_str(), (folder / "x").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(CopyFileA((folder / "other").c_str(), (folder / "no/such/folder").c_str(), FALSE));
    EXPECT_EQ(Read(folder / "copy"), "#!/bin/sh\n");
}

TEST(FileLocks, HoldFollowsTheFileThroughRenamesAndEndsWithTheHandle)
{
    TempFolder folder;
    Write(folder / "running.exe", "old");
    Write(folder / "new.exe", "new");
    EXPECT_FALSE(IsFileInUse((folder / "running.exe").c_str()));
    HANDLE hold = LockFileInUse((folder / "Running.EXE").c_str());
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(IsFileInUse((folder / "running.exe").c_str()));

    // Overwriting is refused; renaming is allowed, and the file stays in use.
    EXPECT_FALSE(CopyFileA((folder / "new.exe").c_str(), (folder / "running.exe").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    // The hold belongs to the file and not to its name. After the rename the old name is free, so
    // a new program can be copied there while the renamed one is still in use.
    ASSERT_TRUE(MoveFileA((folder / "running.exe").c_str(), (folder / "running.exe.old").c_str()));
    EXPECT_TRUE(IsFileInUse((folder / "running.exe.old").c_str()));
    EXPECT_TRUE(CopyFileA((folder / "new.exe").c_str(), (folder / "running.exe").c_str(), FALSE));

    CloseHandle(hold);
    EXPECT_FALSE(IsFileInUse((folder / "running.exe.old").c_str()));
    EXPECT_EQ(LockFileInUse((folder / "missing").c_str()), INVALID_HANDLE_VALUE);
}

TEST(FileAttributes, ReadOnlyFollowsTheWritePermissions)
{
    TempFolder folder;
    Write(folder / "file", "x");
    ASSERT_TRUE(SetFileAttributesA((folder / "FILE").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(GetFileAttributesA((folder / "file").c_str()) & FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(SetFileAttributesA((folder / "file").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_FALSE(GetFileAttributesA((folder / "file").c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(SetFileAttributesA((folder / "missing").c_str(), FILE_ATTRIBUTE_NORMAL));
}

TEST(TempFiles, MakesUniqueNamesAndTakesThem)
{
    TempFolder folder;
    char first[MAX_PATH], second[MAX_PATH];
    // Both prefixes shorten to "uni", so the two calls draw from the same names, and the second
    // must step past the file that the first one created.
    const UINT a = GetTempFileNameA(folder.Path().c_str(), "uninst", 0, first);
    const UINT b = GetTempFileNameA((folder.Path() + "/").c_str(), "uni", 0, second);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_STRNE(first, second);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(std::string(first).rfind(folder.Path() + "\\uni", 0), 0u) << first;
    // The folder already ends in a slash, so no backslash is added.
    EXPECT_EQ(std::string(second).rfind(folder.Path() + "/uni", 0), 0u) << second;
    EXPECT_EQ(std::string(first).substr(std::string(first).size() - 4), ".tmp");
    EXPECT_NE(GetFileAttributesA(first), INVALID_FILE_ATTRIBUTES);

    char named[MAX_PATH];
    // A number other than 0 only forms the name, so the folder need not exist.
    EXPECT_EQ(GetTempFileNameA("C:\\T", "ab", 0x1A2B, named), 0x1A2Bu);
    EXPECT_STREQ(named, "C:\\T\\ab1A2B.tmp");
    // 300 characters exceed MAX_PATH (260) before the prefix is even added.
    const std::string deep(300, 'd');
    EXPECT_EQ(GetTempFileNameA(deep.c_str(), "uni", 0, named), 0u);
}

} // namespace
