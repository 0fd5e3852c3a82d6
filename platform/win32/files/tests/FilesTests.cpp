/*
 * Exercises the path and wildcard functions through tables of cases, and the Win32 file calls
 * through real files in a temporary folder. Names are mostly made on disk in one case and asked
 * for in another, since Linux alone would treat them as different files. Checks of GetLastError
 * follow directly after the call they belong to, as a later call may change the value.
 */
#include "platform/win32/files/Files.h"
#include "platform/win32/files/paths/WindowsPath.h"
#include "platform/win32/files/paths/WindowsWildcard.h"
#include "platform/win32/system/LastError.h"

#include "platform/win32/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

// Makes the file, or replaces its contents when it exists.
void Touch(const std::string& path, const std::string& text = "")
{
    std::ofstream(path, std::ios::binary) << text;
}

// Runs a test inside a folder, and goes back where it was afterwards.
class InsideFolder {
public:
    // The old folder is stored before the body runs, so the destructor has a path to return to.
    // The current folder belongs to the whole process, not to one thread.
    explicit InsideFolder(const std::string& path) : m_before(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~InsideFolder() { std::filesystem::current_path(m_before); }

private:
    std::filesystem::path m_before;
};

TEST(WindowsPath, ResolvesRelativeAbsoluteAndCaselessPaths)
{
    TempFolder folder;
    std::filesystem::create_directories(folder / "Data/Tune");
    Touch(folder / "Data/Tune/Car.VEH");
    Touch(folder / "Varnhold.CFG");
    const std::string base = folder.Path();
    // The folder's own name lets a case go up with ".." and come back in.
    const std::string leaf = std::filesystem::path(base).filename().string();
    // Declared after `folder`, so it is destroyed first and the process has left the folder by the
    // time the TempFolder goes.
    InsideFolder inside(base);
    // The expected text shows the case on disk for parts that exist and the case as written for
    // the rest, as in "Data/new/File.txt".
    struct Case {
        std::string windows, linux;
    } cases[] = {
        {"varnhold.cfg", "Varnhold.CFG"},
        {".\\Varnhold.CFG", "Varnhold.CFG"},
        {".\\\\Varnhold.CFG", "Varnhold.CFG"},          // ".\\" and "\\%s": still this folder
        {"././/varnhold.cfg", "Varnhold.CFG"},
        {"data\\\\tune\\car.veh", "Data/Tune/Car.VEH"},  // repeated separators count as one
        {"DATA//TUNE\\\\CAR.VEH", "Data/Tune/Car.VEH"},
        {"data\\new\\File.txt", "Data/new/File.txt"},    // the rest kept as written
        {"data\\", "Data/"},
        {"data\\..", "Data/.."},
        {"..\\" + leaf + "\\DATA", "../" + leaf + "/Data"},
        {".hidden", ".hidden"},
        {"c:\\data\\tune\\car.veh", "Data/Tune/Car.VEH"},  // a drive is the current folder
        {"C:\\\\varnhold.cfg", "Varnhold.CFG"},
        {"c:summary.txt", "summary.txt"},
        {base + "\\data\\tune\\car.veh", base + "/Data/Tune/Car.VEH"},
        {"/" + base + "//DATA", base + "/Data"},
        {".", "."},
        {".\\", "."},
        {"", "."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveWindowsPath(c.windows.c_str()), c.linux) << c.windows;
}

TEST(Files, PlainFileNamesStayInTheirFolder)
{
    // Dots are refused only when the whole name is "." or "..", so "v1..2" and "..." are plain
    // names.
    const struct {
        const char* name;
        bool        plain;
    } cases[] = {
        {"race1.rac", true},   {"v1..2", true},      {".hidden", true},   {"...", true},
        {nullptr, false},      {"", false},          {".", false},        {"..", false},
        {"a/b", false},        {"a\\b", false},      {"..\\x", false},    {"c:x", false},
        {"/etc", false},
    };
    // A null name is replaced for the message, because streaming a null char pointer is undefined.
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << (c.name ? c.name : "(null)");
}

TEST(Files, CreateWriteSeekReadAndSize)
{
    TempFolder folder;
    const std::string name = folder / "File.bin";
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "0123456789", 10, &written, nullptr));
    EXPECT_EQ(written, 10u);
    EXPECT_EQ(GetFileSize(file, nullptr), 10u);
    // 4 back from the end of 10 bytes is position 6, and the call answers the new position.
    EXPECT_EQ(SetFilePointer(file, -4, nullptr, FILE_END), 6u);
    char text[8] = {};
    DWORD read = 0;
    // Asks for 8 bytes where 4 are left: a short read succeeds and the count tells. The buffer was
    // zeroed, so the text ends after "6789".
    ASSERT_TRUE(ReadFile(file, text, 8, &read, nullptr));
    EXPECT_EQ(read, 4u);
    EXPECT_STREQ(text, "6789");
    // A position before the start of the file is refused.
    EXPECT_EQ(SetFilePointer(file, -100, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(ReadFile(file, text, 1, &read, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    const std::string upper = folder / "FILE.BIN";
    HANDLE again = CreateFileA(upper.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);
    // "FILE.BIN" must count as existing because "File.bin" does; an exact-case check would make a
    // second file beside it.
    EXPECT_EQ(CreateFileA(upper.c_str(), GENERIC_READ, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(CreateFileA((folder / "none").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Linux lets a folder be opened for reading, so this refusal cannot be left to open alone.
    EXPECT_EQ(CreateFileA(folder.Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);   // a folder is not a file
}

TEST(Files, OverlappedReadsCompleteThroughTheResult)
{
    TempFolder folder;
    Touch(folder / "paged.bin", std::string(4096, 'a') + std::string(100, 'b'));
    HANDLE file = CreateFileA((folder / "paged.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    OVERLAPPED overlapped{};
    // An overlapped read takes its position from here: the 4096 bytes of 'a' are passed over.
    overlapped.Offset = 4096;
    char buffer[2048];
    // FALSE with ERROR_IO_PENDING means the read has started, not failed. The count comes from
    // GetOverlappedResult, so none is asked for here, and `buffer` and `overlapped` must live
    // until then.
    EXPECT_FALSE(ReadFile(file, buffer, sizeof buffer, nullptr, &overlapped));
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    DWORD transferred = 0;
    ASSERT_TRUE(GetOverlappedResult(file, &overlapped, &transferred, FALSE));
    // 2048 bytes were asked for, but the file ends 100 bytes after the offset.
    EXPECT_EQ(transferred, 100u);
    EXPECT_EQ(buffer[0], 'b');
    CloseHandle(file);
}

TEST(WindowsWildcard, MatchesAsFolderSearchesDo)
{
    // A '.' before an ordinary character needs a real dot, so "*.txt" does not match "txt"; before
    // a wildcard or at the pattern's end it may also match the name's end, so "*.*" matches
    // "readme".
    struct Case {
        const char* pattern;
        const char* name;
        bool        matches;
    } cases[] = {
        {"*", "readme", true},
        {"*", "a.b.c", true},
        {"*.*", "readme", true},            // with or without a dot
        {"*.*", "car.veh", true},
        {"*.*", "a.b.c", true},
        {"*.", "readme", true},             // only names without an extension
        {"*.", "car.veh", false},
        {"readme.*", "README", true},
        {"*.txt", "One.TXT", true},
        {"*.txt", "a.txt.bak", false},
        {"*.txt", "txt", false},
        {"*.veh", "a.b.veh", true},
        {"car?.veh", "car1.veh", true},
        {"car?.veh", "car.veh", false},     // '?' is one character
        {"car?.veh", "car12.veh", false},
        {"[ab].dat", "[ab].dat", true},     // brackets and backslashes are plain characters
        {"[ab].dat", "a.dat", false},
        {"a\\b", "a\\b", true},
        {"a*b*c", "AxxBxxC", true},
        {"a*b*c", "abcb", false},
        {"", "", true},
        {"", "a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesWindowsWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(Files, FindFoldersAndNames)
{
    TempFolder folder;
    Touch(folder / "One.TXT");
    Touch(folder / "two.txt");
    Touch(folder / "three.dat");
    // Mixes the folder's Linux path with a backslash, as programs that join paths themselves do.
    const std::string pattern = folder.Path() + "\\*.txt";
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern.c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    std::set<std::string> names;
    // FindFirstFileA has already filled `data` with the first match, so the name is taken before
    // the next one is asked for.
    do
        names.insert(data.cFileName);
    while (FindNextFileA(find, &data));
    // Tells the normal end of the list from a failed search, and is read before FindClose can
    // change it.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(find));
    // A set, because the order of entries is not fixed. The names come back in their case on disk.
    EXPECT_EQ(names, (std::set<std::string>{"One.TXT", "two.txt"}));

    find = FindFirstFileA((folder.Path() + "\\*").c_str(), &data);
    int entries = 0, folders = 0;
    do {
        ++entries;
        // Counts the entries that are folders; here these are "." and "..".
        folders += (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    EXPECT_EQ(entries, 5);   // ".", ".." and the three files
    EXPECT_EQ(folders, 2);

    // A name without an extension, which "*.*" and "*." must both find.
    Touch(folder / "README");
    // Uses the `data` of the enclosing test as its buffer, so each call overwrites it. A search
    // that finds nothing gives an empty set.
    const auto namesOf = [&](const char* wildcard) {
        std::set<std::string> found;
        HANDLE search = FindFirstFileA((folder.Path() + "\\" + wildcard).c_str(), &data);
        if (search == INVALID_HANDLE_VALUE)
            return found;
        do
            found.insert(data.cFileName);
        while (FindNextFileA(search, &data));
        FindClose(search);
        return found;
    };
    EXPECT_EQ(namesOf("*.*"), (std::set<std::string>{".", "..", "One.TXT", "two.txt", "three.dat", "README"}));
    // ".." matches "*." as well: the star takes the first dot and the pattern's '.' the last one.
    EXPECT_EQ(namesOf("*."), (std::set<std::string>{".", "..", "README"}));
    EXPECT_EQ(FindFirstFileA((folder.Path() + "\\none\\*").c_str(), &data), INVALID_HANDLE_VALUE);
}

TEST(Files, FoldersMovesAndAttributes)
{
    TempFolder folder;
    EXPECT_TRUE(CreateDirectoryA((folder / "Sub").c_str(), nullptr));
    // "SUB" names the existing "Sub"; plain mkdir would have made a second folder.
    EXPECT_FALSE(CreateDirectoryA((folder / "SUB").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_NE(GetFileAttributesA((folder / "sub").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    Touch(folder / "Sub/a.txt", "x");
    EXPECT_TRUE(MoveFileA((folder / "sub\\A.TXT").c_str(), (folder / "sub\\b.txt").c_str()));
    Touch(folder / "Sub/c.txt");
    // "C.txt" names the existing c.txt, so the move is refused. A plain rename on Linux would
    // replace a file of that exact name without a word.
    EXPECT_FALSE(MoveFileA((folder / "sub\\b.txt").c_str(), (folder / "sub\\C.txt").c_str()));
    // The refused move left b.txt in place, so there is still a file to delete.
    EXPECT_TRUE(DeleteFileA((folder / "SUB\\B.TXT").c_str()));
    EXPECT_EQ(GetFileAttributesA((folder / "sub\\b.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    // The folder must be empty before RemoveDirectoryA can remove it.
    EXPECT_TRUE(DeleteFileA((folder / "sub\\c.txt").c_str()));
    EXPECT_TRUE(RemoveDirectoryA((folder / "SUB").c_str()));
    EXPECT_EQ(GetDriveTypeA("C:\\"), DRIVE_FIXED);
    // Bit 0 stands for drive A, so bit 2 alone means that C is the one drive.
    EXPECT_EQ(GetLogicalDrives(), 1u << 2);
}

} // namespace
