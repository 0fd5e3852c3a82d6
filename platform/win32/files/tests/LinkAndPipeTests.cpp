// Files of the stand-in meeting symbolic links and named pipes: nothing is followed out of the
// folder worked on, and no call waits for a pipe's other end.
#include "platform/win32/files/FileAttributes.h"
#include "platform/win32/files/FileLocks.h"
#include "platform/win32/files/Files.h"
#include "platform/win32/files/confined/ConfinedFiles.h"
#include "platform/win32/files/writing/FileCopy.h"
#include "platform/win32/system/LastError.h"
#include "platform/win32/system/handles/KernelObject.h"

#include "platform/win32/tests/CallReturns.h"
#include "platform/win32/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t ModeOf(const fs::path& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// A folder to work on, and beside it an "outside" one that links inside point to:
//   work/plain.txt, work/sub/file.txt, work/pipe (a named pipe),
//   work/out -> outside (a linked folder), work/victim -> outside/victim.txt,
//   work/dangling -> outside/new.txt (points nowhere yet)
class LinkTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(Work() / "sub");
        fs::create_directories(Outside());
        Write(Work() / "plain.txt", "plain");
        Write(Work() / "sub" / "file.txt", "sub");
        Write(Outside() / "victim.txt", "outside");
        ::chmod((Outside() / "victim.txt").c_str(), 0444);
        ASSERT_EQ(::mkfifo((Work() / "pipe").c_str(), 0600), 0);
        fs::create_directory_symlink(Outside(), Work() / "out");
        fs::create_symlink(Outside() / "victim.txt", Work() / "victim");
        fs::create_symlink(Outside() / "new.txt", Work() / "dangling");
    }

    // Nothing outside was deleted, written, created or changed.
    void ExpectOutsideUntouched() const
    {
        EXPECT_EQ(Read(Outside() / "victim.txt"), "outside");
        EXPECT_EQ(ModeOf(Outside() / "victim.txt"), 0444u);
        EXPECT_FALSE(fs::exists(Outside() / "new.txt"));
        EXPECT_EQ(std::distance(fs::directory_iterator(Outside()), fs::directory_iterator()), 1);
    }

    fs::path Work() const { return fs::path(m_root.Path()) / "work"; }
    fs::path Outside() const { return fs::path(m_root.Path()) / "outside"; }

private:
    TempFolder m_root;
};

TEST_F(LinkTree, DeletingInAFolderDeletesLinksAndPipesAndNeverEntersALinkedFolder)
{
    int deleted = -1;
    ASSERT_TRUE(Returns([&] { deleted = DeleteMatchingFilesInFolder(Work().c_str(), "", "*.*"); }));
    EXPECT_EQ(deleted, 5);  // plain.txt, pipe, out, victim, dangling; the folder "sub" stays
    EXPECT_TRUE(fs::exists(Work() / "sub" / "file.txt"));
    ExpectOutsideUntouched();
}

TEST_F(LinkTree, PathsBelowTheFolderAreWalkedWithoutLinks)
{
    struct Case {
        const char* relative;
        BOOL        deleted;
        DWORD       error;
    };
    const Case cases[] = {
        {"out\\victim.txt", FALSE, ERROR_PATH_NOT_FOUND},  // through the linked folder
        {"..\\outside\\victim.txt", FALSE, ERROR_ACCESS_DENIED},
        {"\\sub\\file.txt", FALSE, ERROR_ACCESS_DENIED},    // absolute
        {"c:sub\\file.txt", FALSE, ERROR_ACCESS_DENIED},    // a drive prefix
        {"sub", FALSE, ERROR_ACCESS_DENIED},                // a folder is no file
        {"SUB\\File.TXT", TRUE, ERROR_SUCCESS},              // case does not matter
        {"victim", TRUE, ERROR_SUCCESS},                     // the link goes, not its file
    };
    for (const Case& test : cases) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(DeleteFileInFolder(Work().c_str(), test.relative), test.deleted) << test.relative;
        if (!test.deleted) {
            EXPECT_EQ(GetLastError(), test.error) << test.relative;
        }
    }
    EXPECT_EQ(DeleteMatchingFilesInFolder(Work().c_str(), "out", "*"), 0);
    EXPECT_FALSE(RemoveDirectoryInFolder(Work().c_str(), "out"));
    EXPECT_TRUE(fs::is_symlink(Work() / "out"));
    EXPECT_TRUE(RemoveDirectoryInFolder(Work().c_str(), "Sub"));
    ExpectOutsideUntouched();
}

TEST_F(LinkTree, AttributesCopiesAndDeletionsActOnTheLinkItself)
{
    // A link reports what it points to plus the reparse-point bit; one that points nowhere exists.
    EXPECT_EQ(GetFileAttributesA((Work() / "out").c_str()), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(GetFileAttributesA((Work() / "dangling").c_str()), FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_TRUE(SetFileAttributesA((Work() / "victim").c_str(), FILE_ATTRIBUTE_NORMAL));

    // Copying onto a link replaces the link.
    ASSERT_TRUE(CopyFileA((Work() / "plain.txt").c_str(), (Work() / "dangling").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA((Work() / "plain.txt").c_str(), (Work() / "victim").c_str(), FALSE));
    for (const char* name : {"dangling", "victim"}) {
        EXPECT_FALSE(fs::is_symlink(Work() / name)) << name;
        EXPECT_EQ(Read(Work() / name), "plain") << name;
    }
    EXPECT_FALSE(CopyFileA((Work() / "plain.txt").c_str(), (Work() / "out").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);

    EXPECT_TRUE(DeleteFileA((Work() / "out").c_str()));
    EXPECT_FALSE(fs::exists(Work() / "out"));
    ExpectOutsideUntouched();
}

TEST_F(LinkTree, APipeIsNeverOpenedToBeWaitedOn)
{
    const std::string pipe = (Work() / "pipe").string();
    BOOL inUse = TRUE, copied = TRUE;
    HANDLE opened = nullptr;
    ASSERT_TRUE(Returns([&] {
        inUse = IsFileInUse(pipe.c_str());
        copied = CopyFileA((Work() / "plain.txt").c_str(), pipe.c_str(), FALSE);
        opened = CreateFileA(pipe.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }));
    EXPECT_FALSE(inUse);
    EXPECT_FALSE(copied);
    EXPECT_EQ(opened, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(fs::is_fifo(Work() / "pipe"));
    ASSERT_TRUE(Returns([&] { inUse = DeleteFileA(pipe.c_str()); }));
    EXPECT_TRUE(inUse);
    EXPECT_FALSE(fs::exists(Work() / "pipe"));
}

TEST_F(LinkTree, OpeningWithoutFollowingRefusesALink)
{
    HANDLE file = CreateFileA((Work() / "victim").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE);
    file = CreateFileA((Work() / "plain.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
}

} // namespace
