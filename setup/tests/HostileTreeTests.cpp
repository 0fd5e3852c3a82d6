// The setup and the uninstaller in folders that hold symbolic links to elsewhere and named
// pipes: nothing outside the folders they work on is read, written, deleted or changed, and
// nothing waits on a pipe.

#include "SetupFixture.h"

#include "setup/FileOperations.h"
#include "setup/InstallLog.h"
#include "setup/Uninstall.h"

#include "platform/win32/tests/CallReturns.h"

#include <sys/stat.h>

#include <map>

namespace setup_test {
namespace {

class HostileTreeTest : public SetupFixture {
protected:
    void SetUp() override
    {
        SetupFixture::SetUp();
        for (const char* name : {"victim.dll", "Group/Pictorex-QL 5.lnk", "Group/Pictorex-QL 5.desktop",
                                 "Shared/Pictorex-QL 5.lnk", "Shared/notes.txt", "Profile/Pictorex-QL 5.lnk",
                                 "desk.lnk"})
            WriteText(Outside() / name, name);
        ::chmod((Outside() / "victim.dll").c_str(), 0444);
        m_outside = Snapshot();
    }

    fs::path Outside() const { return root / "Outside"; }

    // Every entry below Outside() with its kind, mode and bytes.
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(Outside())) {
            struct stat info {};
            ::lstat(entry.path().c_str(), &info);
            entries[fs::relative(entry.path(), Outside()).string()] =
                std::to_string(info.st_mode) + ":" + (entry.is_regular_file() ? ReadText(entry.path()) : "");
        }
        return entries;
    }

    void ExpectOutsideUntouched() const { EXPECT_EQ(Snapshot(), m_outside); }

    static void Pipe(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }

private:
    std::map<std::string, std::string> m_outside;
};

TEST_F(HostileTreeTest, UninstallDeletesLinksAsLinksAndNeverEntersALinkedGroup)
{
    const fs::path install = root / "Inst";
    WriteText(install / "lib.dll", "ours");
    fs::create_symlink(Outside() / "victim.dll", install / "link.dll");
    Pipe(install / "trap.dll");
    Pipe(install / "install.log");  // a log that is a pipe is not read
    // The log's group is a link to a folder elsewhere.
    fs::create_directory_symlink(Outside() / "Group", UserPrograms() / "Linked");
    const std::string linked = UserPrograms().string() + "\\Linked";
    WriteText(install / "PcqUnInst.log", "File Copy: *.dll\r\n"
                                         "File Del: | comment\r\n"
                                         "Made Dir: " + linked + "\r\n"
                                         "Shell Link: " + linked + "\\Pictorex-QL 5.lnk\r\n");
    // The fixed group of all users and of another profile are links too; the desktop
    // shortcut is a link to a file elsewhere.
    fs::create_directory_symlink(Outside() / "Shared", CommonPrograms() / "Pictorex-QL 5");
    fs::create_symlink(Outside() / "desk.lnk", CommonDesktop() / "Pictorex-QL 5.lnk");
    const fs::path profile = root / "Users/other";
    fs::create_directories(profile / "Programs");
    fs::create_directory_symlink(Outside() / "Profile", profile / "Programs" / "Pictorex-QL 5");
    WriteShellFolders(HKEY_USERS, "S-1-5-21-1002\\" + std::string(kShellFoldersKey), {{"Programs", profile / "Programs"}});

    ASSERT_TRUE(Returns([&] { Uninstall(install.string() + "/"); }));
    ExpectOutsideUntouched();
    EXPECT_EQ(Tree(install), std::vector<std::string>{"install.log"});
    EXPECT_TRUE(fs::is_symlink(UserPrograms() / "Linked"));
    EXPECT_TRUE(fs::is_symlink(CommonPrograms() / "Pictorex-QL 5"));
    EXPECT_TRUE(fs::is_symlink(profile / "Programs" / "Pictorex-QL 5"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(CommonDesktop() / "Pictorex-QL 5.lnk")));
}

TEST_F(HostileTreeTest, CopyingIntoTheInstallFolderReplacesLinksInsteadOfWritingThroughThem)
{
    PrepareFreshInstall();
    fs::create_directories(InstallPath());
    fs::create_symlink(Outside() / "new.exe", InstallPath() / "Pctrx5.exe");      // points nowhere
    fs::create_symlink(Outside() / "victim.dll", InstallPath() / "capture.dll");  // read-only, elsewhere
    fs::create_symlink(Outside() / "Group", InstallPath() / "readme.txt");        // a folder elsewhere
    Pipe(InstallPath() / "Pctrx5Man.chm");
    ASSERT_TRUE(Returns([&] { CopyFilesFromList((Package() / "PcqUnInst.log").string()); }));

    ExpectOutsideUntouched();
    EXPECT_FALSE(fs::exists(Outside() / "new.exe"));
    for (const char* name : {"Pctrx5.exe", "capture.dll", "readme.txt"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(InstallPath() / name))) << name;
        EXPECT_EQ(ReadText(InstallPath() / name), ReadText(Package() / name)) << name;
    }
    // A pipe in a file's place is deleted unopened, and the copy takes its place.
    EXPECT_EQ(ReadText(InstallPath() / "Pctrx5Man.chm"), "help");
}

} // namespace
} // namespace setup_test
