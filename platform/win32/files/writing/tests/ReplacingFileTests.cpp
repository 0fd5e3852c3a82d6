// The files the platform layers write for the games, against links planted at their names and
// against writes that fail part-way: nothing outside the folder changes, and an old file is
// either kept whole or replaced whole; what a write killed before its commit left is cleared by
// the next write of the same file.
#include "platform/win32/files/Files.h"
#include "platform/win32/files/confined/CrtFiles.h"
#include "platform/win32/files/private/PrivateFiles.h"
#include "platform/win32/files/writing/DelayedRename.h"
#include "platform/win32/files/writing/ReplacingFile.h"
#include "platform/win32/registry/Profile.h"
#include "platform/win32/registry/Registry.h"
#include "platform/win32/system/memory/SymbolMap.h"

#include "platform/win32/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A missing file reads as empty text, so comparing with non-empty text also proves that the file
// is there.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The entries of a folder, for checking that no temporary is left behind.
std::size_t EntryCount(const std::string& folder)
{
    // The iterator skips "." and ".." and does not descend, so an empty folder gives 0 and a
    // subfolder counts as one entry.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Fixture with a work folder that the platform layer writes in and an outside folder that holds
// what the links point to. The Windows folder and the registry folder both lie inside the work
// folder, so the settings, the rename list and the registry store land at names where a test can
// plant a link first.
class PlantedLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_Work / "windows");
        fs::create_directories(m_Work / "registry");
        SetWindowsFolder((m_Work / "windows").c_str());
        SetRegistryFolder(m_Work / "registry");
    }
    void TearDown() override
    {
        // Both settings are undone here, while the fixture's folders still exist, so that no later
        // test is left pointing into them.
        SetWindowsFolder(nullptr);
        SetRegistryFolder({});
    }

    // Plants at `name` a link to a fresh file outside; answers the outside file's path.
    std::string Plant(const std::string& name)
    {
        // The counter gives each call a file of its own (victim0, victim1 and so on), so a change
        // can be traced to one link.
        const std::string victim = m_Outside / ("victim" + std::to_string(m_nVictims++));
        Write(victim, "outside");
        // Creating a link throws when the name is taken, so `name` must still be free and its
        // folder must exist.
        fs::create_symlink(victim, name);
        return victim;
    }

    TempFolder m_Work, m_Outside;
    int        m_nVictims = 0;
};

// Each case plants a link at the exact name its writer uses, runs the writer and reads the file
// behind the link. Writers that replace a whole file are expected to succeed, since the new file
// takes the link's place; those that open a file in place are expected to fail.
TEST_F(PlantedLinks, EveryFileWrittenForTheGamesReplacesOrRefusesALinkAndLeavesItsTargetAlone)
{
    const struct {
        const char*                                     what;
        std::string                                     name;  // where the link is planted
        // Gets the planted name. Cases that ignore it write to a name the layer derives itself
        // from the Windows or registry folder, so `name` above must match that place.
        std::function<void(const std::string& name)>    write;
    } cases[] = {
        {"a whole file replaced", m_Work / "data.bin",
         [](const std::string& name) { EXPECT_TRUE(ReplaceFileContents(name, "new", 3)); }},
        {"a file created or emptied", m_Work / "save.dat",
         [](const std::string& name) {
             const HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
             // The handle would write in place, so a link at the name has to be refused.
             EXPECT_EQ(file, INVALID_HANDLE_VALUE);
             if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
         }},
        {"a file opened to append", m_Work / "log.txt",
         [](const std::string& name) {
             std::FILE* file = OpenFileWithoutLinks(name.c_str(), "ab");
             EXPECT_EQ(file, nullptr);
             if (file) std::fclose(file);
         }},
        {"the settings file", m_Work / "windows/Varnhold.CFG",
         [](const std::string&) { EXPECT_TRUE(WritePrivateProfileStringA("Video", "Width", "640", "Varnhold.CFG")); }},
        {"the registry store", m_Work / "registry/HKEY_CURRENT_USER.reg",
         [](const std::string&) {
             HKEY key = nullptr;
             // A failed ASSERT leaves only this lambda; the loop still goes on to check the files
             // outside.
             ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr), ERROR_SUCCESS);
             const DWORD value = 7;
             EXPECT_EQ(RegSetValueExA(key, "Seven", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);
             RegCloseKey(key);
         }},
        {"the delayed-rename list", m_Work / "windows/PendingFileRenames.txt",
         [this](const std::string&) {
             Write(m_Work / "old.txt", "old");
             EXPECT_TRUE(MoveFileExA((m_Work / "old.txt").c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
         }},
        {"the symbol map", m_Work / "program.MAP", [](const std::string& name) { EXPECT_TRUE(WriteSymbolMap(name.c_str())); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string victim = Plant(c.name);
        // The registry's lock is a file of its own beside the store.
        const std::string lockVictim = Plant(c.name + ".lock");
        c.write(c.name);
        EXPECT_EQ(Read(victim), "outside");
        EXPECT_EQ(Read(lockVictim), "outside");
    }
    // Each case planted two files, one behind its own name and one behind the ".lock" name, so
    // seven cases make 14. A higher count would mean that a writer created something outside.
    EXPECT_EQ(EntryCount(m_Outside.Path()), 2 * std::size(cases)) << "nothing new outside";
}

// A dangling link is the harder case: nothing exists behind it, so a creating open that followed
// it would make the file outside the folder.
TEST_F(PlantedLinks, AFileMissingAtTheNameIsCreatedThereAndNeverThroughADanglingLink)
{
    const std::string dangling = m_Work / "dangling";
    fs::create_symlink(m_Outside / "new.txt", dangling);
    EXPECT_EQ(OpenForWritingNoFollow(dangling, O_WRONLY | O_CREAT), -1);
    // OPEN_ALWAYS creates a missing file, so the Win32 call meets the same dangling link as the
    // direct one above.
    const HANDLE file = CreateFileA(dangling.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(fs::exists(m_Outside / "new.txt"));

    const int fd = OpenForWritingNoFollow(m_Work / "fresh.txt", O_WRONLY | O_CREAT);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(fs::is_regular_file(m_Work / "fresh.txt"));
}

// Writes that pass this many bytes fail (as on a full disk) while the object lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
        // the write fail with an error instead, so it has to be set before the limit is lowered.
        m_Handler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit limit = m_Old;
        // Only the soft limit is lowered. The hard limit stays, which lets the destructor raise
        // the soft one again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back first and the signal handler second, so the signal stays ignored for as
    // long as the low limit is in force. The limit covers the whole process, so an object should
    // live only around the write under test.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_Handler);
    }

private:
    rlimit m_Old{};
    void (*m_Handler)(int) = nullptr;
};

TEST_F(PlantedLinks, ARewriteThatFailsPartWayLeavesThePreviousSettingsWhole)
{
    std::string settings = "[Game]\r\n";
    // Gives 3753 bytes of settings with distinct values, such as Setting3=23757, so a lost or cut
    // line would show in the comparison.
    for (int i = 0; i < 200; ++i)
        settings += "Setting" + std::to_string(i) + "=" + std::to_string(i * 7919) + "\r\n";
    const std::string path = m_Work / "windows/Varnhold.CFG";
    Write(path, settings);
    {
        // Half of 3753 bytes is 1876. The rewrite carries all the old text and one line more, so
        // it is cut off in the middle, after some bytes have already been written.
        const FileSizeLimit limit(settings.size() / 2);
        EXPECT_FALSE(WritePrivateProfileStringA("Game", "Missing", "1", "Varnhold.CFG"));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    }
    EXPECT_EQ(Read(path), settings);
    EXPECT_EQ(EntryCount(m_Work / "windows"), 1u) << "no temporary left behind";

    // The limit ended with the block above, so the same call now goes through. The new key lands
    // at the end of its section, here the end of the file, and the other lines stay byte for byte.
    EXPECT_TRUE(WritePrivateProfileStringA("Game", "Missing", "1", "Varnhold.CFG"));
    EXPECT_EQ(Read(path), settings + "Missing=1\r\n");
}

// Tries the clean-up on names that differ from a real temporary in one respect each: letter case,
// seven or nine digits, a letter that is no hex digit, text after the ending, another file's name,
// and a longer name that ends in the target's. Only exact matches may go.
TEST_F(PlantedLinks, TemporariesOfARewriteKilledBeforeItsCommitAreRemovedAndNothingElse)
{
    const std::string folder = m_Work / "windows";
    Write(folder + "/Varnhold.CFG", "[Game]\r\n");
    const struct {
        const char* name;
        bool        removed;
    } entries[] = {
        {"Varnhold.CFG.0123abcd.tmp", true},
        {"Varnhold.CFG.ffffffff.tmp", true},
        {"Varnhold.CFG.0123ABCD.tmp", false},  // the writer names them in lower case
        {"Varnhold.CFG.0123abc.tmp", false},
        {"Varnhold.CFG.0123abcde.tmp", false},
        {"Varnhold.CFG.0123abcg.tmp", false},
        {"Varnhold.CFG.0123abcd.tmp.keep", false},
        {"Other.CFG.0123abcd.tmp", false},
        {"XVarnhold.CFG.0123abcd.tmp", false},
    };
    // Each stream closes at the end of its statement and takes no lock, so these files look like
    // those of a process that has ended.
    for (const auto& e : entries)
        Write(folder + "/" + e.name, "cut off");
    fs::create_directory(folder + "/Varnhold.CFG.00000000.tmp");  // not a file: not a temporary
    // This name matches the pattern exactly and leads to a plain file, so the entry itself has to
    // be judged and not what it points to.
    const std::string victim = Plant(folder + "/Varnhold.CFG.11111111.tmp");

    RemoveAbandonedReplacements(folder + "/Varnhold.CFG");
    for (const auto& e : entries)
        EXPECT_EQ(fs::exists(folder + "/" + e.name), !e.removed) << e.name;
    EXPECT_TRUE(fs::is_directory(folder + "/Varnhold.CFG.00000000.tmp"));
    EXPECT_TRUE(fs::is_symlink(folder + "/Varnhold.CFG.11111111.tmp"));
    EXPECT_EQ(Read(victim), "outside");
    EXPECT_EQ(Read(folder + "/Varnhold.CFG"), "[Game]\r\n");
}

// Runs each writer while a second, uncommitted write of the same file is open. The abandoned
// temporary and the live one have names of the same form, so only the lock that the live writer
// holds tells them apart.
TEST_F(PlantedLinks, EachReplacingWriteClearsWhatAKilledWriteOfItsFileLeftButNotAWriteUnderWay)
{
    const std::string windows = m_Work / "windows";
    const struct {
        const char*                 what;
        std::string                 target;
        std::function<bool()>       write;
    } cases[] = {
        {"a whole file replaced", m_Work / "save.dat", [this] { return ReplaceFileContents(m_Work / "save.dat", "new", 3); }},
        {"a private file", m_Work / "options.bin",
         [this] { return ReplacePrivateFile(m_Work.Path(), "options.bin", "new", 3); }},
        {"a file inside a folder", m_Work / "saves/slot1.sav",
         [this] { return ReplaceFileInside(m_Work.Path().c_str(), "saves/slot1.sav", "new", 3, true); }},
        {"the settings file", windows + "/Varnhold.CFG",
         [] { return WritePrivateProfileStringA("Video", "Width", "640", "Varnhold.CFG") != FALSE; }},
        {"the registry store", m_Work / "registry/HKEY_CURRENT_USER.reg",
         [] {
             HKEY key = nullptr;
             if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                                 nullptr) != ERROR_SUCCESS)
                 return false;
             const DWORD value = 7;
             const LONG  set = RegSetValueExA(key, "Seven", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
             RegCloseKey(key);
             return set == ERROR_SUCCESS;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The "saves" folder does not exist yet; for parents that do, the call changes nothing.
        fs::create_directories(fs::path(c.target).parent_path());
        const std::string killed = c.target + ".0123abcd.tmp";
        Write(killed, "cut off");
        // Declared inside the loop, so its lock and temporary last for one case only.
        ReplacingFile underWay(c.target);   // another writer of the same file, not yet committed
        ASSERT_TRUE(underWay.IsOpen());
        ASSERT_TRUE(underWay.Write("other", 5));
        EXPECT_TRUE(c.write());
        EXPECT_FALSE(fs::exists(killed));
        // Counts entries that start with the target's name and a dot and end in ".tmp". The target
        // itself and a ".lock" file beside it do not match, so the 1 expected below is the
        // temporary of `underWay`.
        int temporaries = 0;
        for (const auto& entry : fs::directory_iterator(fs::path(c.target).parent_path()))
            temporaries += entry.path().filename().string().starts_with(fs::path(c.target).filename().string() + ".") &&
                           entry.path().extension() == ".tmp";
        EXPECT_EQ(temporaries, 1) << "the write under way keeps its temporary";
        // The commit renames the temporary, so it can succeed only if the other write left that
        // file in place. Coming last, it also replaces what that write had stored.
        EXPECT_TRUE(underWay.Commit());
    }
}

}  // namespace
