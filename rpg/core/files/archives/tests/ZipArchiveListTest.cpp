/*
 * Checks mounted archives at two levels, with archives made by Python's zipfile in the test's data
 * folder. The first two tests mount a whole data folder with MountArchives and go through the
 * virtual file system, where loose files, base archives and data zips compete for a name. The last
 * one builds a CZipArchiveList by hand and asks it directly, so that the order of roots and nodes
 * shows without loose files.
 */
#include "rpg/core/files/archives/ZipArchive.h"
#include "rpg/core/files/archives/ZipArchiveList.h"
#include "rpg/core/files/devices/FileDevice.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/files/lists/FileListSink.h"
#include "rpg/core/files/lists/FileSearch.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ZipNameSink.h"
#include "rpg/core/tests/ZipTestArchives.h"

#include <algorithm>
#include <memory>
#include <set>

namespace {

namespace fs = std::filesystem;

// Returns the whole content, or "<missing>" when the path cannot be opened, so that a missing file
// and an empty one compare differently.
std::string ReadFile(const char* path, UINT flags = kOpenRead)
{
    CFileStream stream;
    if (!stream.Open(path, flags)) return "<missing>";
    std::string bytes(static_cast<size_t>(stream.GetSize()), '\0');
    stream.Read(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

// Collects the names that a virtual file system scan reports. With `folders` set the scan asks for
// folder names and the extension is not used.
std::set<std::string> Scan(const char* folder, const char* extension, std::int32_t mode, bool folders = false)
{
    CFileSearchSpec spec;
    if (folders)
        spec.SetFolder(folder, false);
    else
        spec.SetFolderAndExtension(folder, extension);
    spec.SetMode(mode);
    ZipNameSink list;
    ScanFolderForFiles(list, spec, 0);
    return list.names;
}

// Each test mounts what it needs itself.
class ZipArchiveListTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // A skip in SetUp keeps the test body from running; the base class is set up before it.
        if (!HavePython()) GTEST_SKIP() << "python3 with zipfile is needed to make the test archives";
    }
};

TEST_F(ZipArchiveListTest, MountedArchivesAnswerInTheFileSystemsOrder)
{
    // Town.kiv exists here and as a loose file, Only.kiv here and in Patch.QVD, and Rules.txt only
    // here, so each name tests one step of the order.
    ASSERT_TRUE(MakeZipWithPython("Data.ZIP", {{"Maps/Town.kiv", "zip town"}, {"Maps/Only.kiv", "base only"},
                                               {"Rules.txt", "base rules"}}));
    ASSERT_TRUE(MakeZipWithPython("Patch.QVD", {{"Maps/Only.kiv", "patched"}}));
    ASSERT_TRUE(MakeZipWithPython("Data/Music/Songs.zip", {{"Theme.ogg", "theme"}, {"Sub/Loop.ogg", "loop"},
                                                           {"-Old/Gone.ogg", "gone"}}));
    ASSERT_TRUE(MakeZipWithPython("Data/Cache/Skip.zip", {{"Never.txt", "never"}}));
    Put("Data/Maps/Town.kiv", "loose town");

    // CatchProcessExit gives a value only when the process would have ended, so no value means
    // that mounting went through.
    ASSERT_FALSE(CatchProcessExit([] { MountArchives("Data", false, false); }).has_value());
    ASSERT_TRUE(AreArchivesMounted());

    // The override asked before the base archive; a loose file before a member never scanned.
    EXPECT_EQ(ReadFile("Maps/Only.kiv"), "patched");
    EXPECT_EQ(ReadFile("maps\\ONLY.kiv"), "patched");
    // Patch.QVD has no such member, so the question passes on to Data.ZIP.
    EXPECT_EQ(ReadFile("Rules.txt"), "base rules");
    EXPECT_EQ(ReadFile("Maps/Town.kiv"), "loose town");
    EXPECT_EQ(ReadFile("Cache/Never.txt"), "<missing>");

    // A scan lists a name once; the loose file keeps hiding the member.
    EXPECT_EQ(Scan("Maps/", "kiv", 1), (std::set<std::string>{"Maps/Town.kiv", "Maps/Only.kiv"}));
    EXPECT_EQ(ReadFile("Maps/Town.kiv"), "loose town");

    // A data zip shows its members under its own name as a folder.
    EXPECT_EQ(ReadFile("Music/Songs/Theme.ogg"), "theme");
    // Mode 1 goes down into subfolders, so Sub/Loop.ogg is listed. Gone.ogg is not, although its
    // folder "-Old" appears in the folder scan below.
    EXPECT_EQ(Scan("Music/", "ogg", 1), (std::set<std::string>{"Music/Songs/Theme.ogg", "Music/Songs/Sub/Loop.ogg"}));
    // Mode 2 lists the folders directly inside the one asked for: Music/Songs, but not
    // Music/Songs/Sub.
    EXPECT_EQ(Scan("Music/", "", 2, true), (std::set<std::string>{"Music/Songs"}));
    EXPECT_EQ(Scan("Music/Songs/", "", 2, true), (std::set<std::string>{"Music/Songs/Sub", "Music/Songs/-Old"}));
    EXPECT_NE(GetPathFileTime("Music/Songs/Theme.ogg", 0, 3), 0u);

    // Data zips are writable: a write with create rewrites the member in place.
    {
        CFileStream stream;
        ASSERT_TRUE(stream.Open("Music/Songs/Theme.ogg", kOpenWrite | kOpenCreate));
        stream.Write("new theme", 9);
        // Closing is checked because it stores the checksum and headers that Python's reading
        // below depends on.
        EXPECT_TRUE(stream.Close());
    }
    EXPECT_EQ(ReadFile("Music/Songs/Theme.ogg"), "new theme");
    // Theme.ogg grew from 5 to 9 bytes, and its neighbour must still read as before.
    EXPECT_EQ(ReadFile("Music/Songs/Sub/Loop.ogg"), "loop");
    EXPECT_TRUE(CanWrite("Music/Songs/Sub/Loop.ogg", 0));
    EXPECT_FALSE(CanWrite("Maps/Only.kiv", 0));  // base archives are read-only
    EXPECT_TRUE(PythonReadsMember("Data/Music/Songs.zip", "Theme.ogg", "new theme"));
    // A whole-file write goes the same way: into the member, with no loose file beside the zip.
    EXPECT_TRUE(ReplaceWholeFile("Music/Songs/Sub/Loop.ogg", "new loop", 8, 0));
    EXPECT_EQ(ReadFile("Music/Songs/Sub/Loop.ogg"), "new loop");
    EXPECT_FALSE(fs::exists("Data/Music/Songs"));
    EXPECT_TRUE(PythonReadsMember("Data/Music/Songs.zip", "Sub/Loop.ogg", "new loop"));
}

TEST_F(ZipArchiveListTest, DamagedDataZipEndsTheGameOnFirstUse)
{
    // The text is longer than an end record, so the file is refused for its content and not for
    // being too short.
    Put("Data/Bad.zip", "not a zip, but long enough to hold the twenty-two bytes of an end record");
    // Mounting succeeds although the archive is damaged; the failure comes with the first read
    // below it.
    ASSERT_FALSE(CatchProcessExit([] { MountArchives("Data", true, false); }).has_value());
    // Cleared so that the message box checked below can only come from the read.
    ResetMessageBoxRecord();
    EXPECT_EQ(CatchProcessExit([] { ReadFile("Bad/Anything.txt"); }), static_cast<UINT>(-1));
    EXPECT_EQ(LastMessageBox().caption, "\"RuvaZuzur Explanation\" - FATAL ERROR IN ZIP");
    EXPECT_EQ(LastMessageBox().text, "There is something wrong with Bad.zip.  It may be an empty or damaged archive.");
}

TEST_F(ZipArchiveListTest, MountTreesAnswerFromTheNewestRootAndTheDeepestArchive)
{
    ASSERT_TRUE(MakeZipWithPython("A.zip", {{"Same.txt", "a"}, {"Music/Outer.txt", "outer"}}));
    ASSERT_TRUE(MakeZipWithPython("B.zip", {{"Same.txt", "b"}}));
    ASSERT_TRUE(MakeZipWithPython("Music.zip", {{"Tune.txt", "tune"}}));
    ASSERT_TRUE(MakeZipWithPython("Songs.zip", {{"Song.txt", "song"}}));
    ASSERT_TRUE(MakeZipWithPython("Other.zip", {{"X.txt", "x"}}));

    CZipArchiveList list;
    // This archive is not deferred, so it is read at once and fails; the root made for it is
    // dropped, and the count stays 0.
    EXPECT_FALSE(list.Mount("Missing.zip", true, false, "/", false, kOpenLiteralPath));
    EXPECT_EQ(list.GetRootCount(), 0u);
    ASSERT_TRUE(list.Mount("A.zip", true, false, "/", false, kOpenLiteralPath));
    ASSERT_TRUE(list.Mount("B.zip", true, false, "/", false, kOpenLiteralPath));
    // Music.zip starts the third root. The next two pass false for a new root and hang in the same
    // tree, which leaves three roots for five archives.
    ASSERT_TRUE(list.Mount("Music.zip", true, false, "Music/", true, kOpenLiteralPath));
    ASSERT_TRUE(list.Mount("Songs.zip", false, false, "Music/Songs/", true, kOpenLiteralPath));
    ASSERT_TRUE(list.Mount("Other.zip", false, false, "Other/", true, kOpenLiteralPath));
    EXPECT_EQ(list.GetRootCount(), 3u);

    const auto read = [&](const char* path) {
        CFileStream stream;
        if (!stream.Attach(list.OpenMember(path, kOpenRead), kOpenRead)) return std::string("<none>");
        std::string bytes(static_cast<size_t>(stream.GetSize()), '\0');
        stream.Read(bytes.data(), static_cast<int>(bytes.size()));
        return bytes;
    };
    // The third root has no archive at its top, so B.zip answers before the older A.zip.
    EXPECT_EQ(read("Same.txt"), "b");
    EXPECT_EQ(read("MUSIC/tune.txt"), "tune");
    EXPECT_EQ(read("Music/Songs/Song.txt"), "song");
    // Music.zip is asked first and has no Outer.txt, B.zip has none either, and A.zip holds it as
    // a plain member in its own Music folder.
    EXPECT_EQ(read("Music/Outer.txt"), "outer");  // the newer root's archive lacks it
    // Within the third root only the deepest archive on the way is asked. That is Songs.zip, so
    // Tune.txt in Music.zip above it is not found under this path.
    EXPECT_EQ(read("Music/Songs/Tune.txt"), "<none>");

    // Folders of a scan come from the mounts inside the folder only.
    const auto folders = [&](const char* folder, std::int32_t mode) {
        CFileSearchSpec spec;
        spec.SetFolder(folder, false);
        spec.SetMode(mode);
        ZipNameSink names;
        list.Search(names, spec);
        return names.names;
    };
    // Songs hangs one level further down and is missing here; it appears when Music/ itself is
    // scanned.
    EXPECT_EQ(folders("", 2), (std::set<std::string>{"Music", "Other"}));
    EXPECT_EQ(folders("Music/", 2), (std::set<std::string>{"Music/Songs"}));
    EXPECT_EQ(folders("Music/Songs/", 0), (std::set<std::string>{}));

    // Starts as true, so that the false below proves that the call wrote it. The return value says
    // that an archive answered, and `answer` says that it is read-only.
    bool answer = true;
    EXPECT_TRUE(list.CanWrite("Music/Tune.txt", &answer));
    EXPECT_FALSE(answer);
    EXPECT_NE(list.GetFileTime("Music/Songs/Song.txt", 3), 0u);
    EXPECT_TRUE(list.UnmountAll());
    EXPECT_EQ(list.GetRootCount(), 0u);
    // The same path gave "b" before; with no roots left, nothing answers.
    EXPECT_EQ(read("Same.txt"), "<none>");
}

} // namespace
