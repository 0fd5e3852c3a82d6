/*
 * Checks the file layer that maps game paths onto a mounted data folder: searching, reading,
 * writing, deleting, timing, backing up and mounting zips. The fixture mounts Data before a test
 * and unmounts it afterwards, because the mounts are shared by the whole process. Tests lay out
 * files on the real disk, go through the layer with ReadAll, Scan or a stream of their own, and
 * compare the outcome with what the disk then holds. Many of them hold the layer to two rules:
 * case and separators in a path do not matter, and a path that leads out of the data folder is
 * refused.
 */
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/files/devices/OsFileServices.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/files/lists/FileListSink.h"
#include "rpg/core/files/lists/FileSearch.h"
#include "rpg/core/text/Str.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include "rpg/core/tests/TempFolder.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file list that keeps names in the order delivered.
class NameList : public CFileListSink {
public:
    int  GetCount() const override { return static_cast<int>(names.size()); }
    void Add(const char* name, const CFileListInfo& info) override
    {
        names.emplace_back(name);
        sizes.push_back(info.m_nSize);
    }
    bool Contains(const char* name) const override
    {
        return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return CStr(n.c_str()).CompareNoCase(name) == 0; });
    }
    // A set frees the comparisons from the order in which a folder is read. A name delivered twice
    // shows once here but still counts twice in GetCount.
    std::set<std::string> Sorted() const { return {names.begin(), names.end()}; }

    // Add extends both vectors together, so an index found in one is valid in the other.
    std::vector<std::string>   names;
    std::vector<std::uint32_t> sizes;
};

class VirtualFileSystem : public TempFolderTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the mount and torn down after the unmount, so the
        // mount lives only inside its lifetime.
        TempFolderTest::SetUp();
        MountArchives("Data", true, true);  // the data folder becomes the root; no archive
    }
    void TearDown() override
    {
        UnmountAll();  // the mounts are process-wide; the next test mounts afresh
        TempFolderTest::TearDown();
    }

    static std::string ReadAll(const char* path, UINT flags = kOpenRead)
    {
        CFileStream stream;
        // A marker instead of an empty string, so that a failed open cannot be mistaken for an
        // empty file.
        if (!stream.Open(path, flags)) return "<missing>";
        std::string text(static_cast<size_t>(stream.GetSize()), '\0');
        stream.Read(text.data(), static_cast<int>(text.size()));
        return text;
    }
    static std::set<std::string> Scan(CFileSearchSpec& spec, UINT flags = 0)
    {
        NameList list;
        const int count = ScanFolderForFiles(list, spec, flags);
        EXPECT_EQ(count, list.GetCount());
        return list.Sorted();
    }
};

TEST_F(VirtualFileSystem, SearchSpecKeepsFiveExtensionsWithoutDots)
{
    CFileSearchSpec spec;
    EXPECT_EQ(spec.GetMode(), CFileSearchSpec::kModeSkipDash);
    EXPECT_EQ(spec.GetExtensionCount(), 0);
    // Six are offered and five kept. The empty one takes a place of its own, which is why "A" is
    // found at index 3, and "sixth" is dropped because the list is full.
    for (const char* extension : {".txt", "kiv", "", ".A", "b", "sixth"}) spec.AddExtension(extension);
    EXPECT_EQ(spec.GetExtensionCount(), 5);
    EXPECT_STREQ(spec.GetExtension(0).GetCString(), "txt");
    EXPECT_STREQ(spec.GetExtension(3).GetCString(), "A");

    spec.SetFolder("Maps/", true);
    EXPECT_TRUE(spec.IsListingFolders());
    EXPECT_STREQ(spec.GetPrefix(), "-");
    EXPECT_EQ(spec.GetExtensionCount(), 1);
    spec.SetMode(CFileSearchSpec::kModeFolderOnly);
    // Replaces the extension and turns folder listing off, but must leave the mode set just above
    // alone.
    spec.SetFolderAndExtension("Maps/", ".kiv");
    EXPECT_FALSE(spec.IsListingFolders());
    EXPECT_EQ(spec.GetMode(), CFileSearchSpec::kModeFolderOnly);  // the mode stays
    EXPECT_STREQ(spec.GetExtension(0).GetCString(), "kiv");
}

TEST_F(VirtualFileSystem, MixedCaseTreeIsScannedAndOpenedByAnyCaseAndSeparator)
{
    Put("Data/Resources/Items/Sword.TXT", "sword");
    Put("Data/Resources/Items/shield.txt", "shield!");
    Put("Data/Resources/Items/notes.doc", "not listed");
    Put("Data/Resources/Items/.hidden.txt", "hidden");
    Put("Data/Resources/Items/Sub/Bow.Txt", "bow");
    Put("Data/Resources/Items/-Old/Axe.txt", "axe");
    Put("Data/Resources/Items/v1.2/Dagger.txt", "a folder with an extension is not entered");

    CFileSearchSpec spec;
    spec.SetFolderAndExtension("resources/ITEMS/", "txt");
    // Results carry the folder as the caller spelled it, followed by the spelling on disk. The
    // default mode enters Sub but skips -Old, and v1.2 is not entered; notes.doc has the wrong
    // extension, and the dot file is left out although its extension fits.
    EXPECT_EQ(Scan(spec), (std::set<std::string>{"resources/ITEMS/Sword.TXT", "resources/ITEMS/shield.txt",
                                                 "resources/ITEMS/Sub/Bow.Txt"}));
    spec.SetMode(CFileSearchSpec::kModeAllFolders);
    EXPECT_EQ(Scan(spec).count("resources/ITEMS/-Old/Axe.txt"), 1u);
    // This mode stays in the folder itself, so Bow.Txt in Sub drops out, and names-only strips the
    // folder from what is delivered.
    spec.SetMode(CFileSearchSpec::kModeFolderOnly);
    spec.SetNamesOnly(true);
    EXPECT_EQ(Scan(spec), (std::set<std::string>{"Sword.TXT", "shield.txt"}));

    CFileSearchSpec folders;
    folders.SetFolder("Resources\\Items/", false);
    folders.SetMode(CFileSearchSpec::kModeFolderOnly);
    // With false, subfolders of any name are listed, v1.2 and -Old included; with true, below,
    // just those starting with the "-" prefix. The backslash the caller wrote comes back
    // unchanged.
    EXPECT_EQ(Scan(folders), (std::set<std::string>{"Resources\\Items/Sub", "Resources\\Items/-Old", "Resources\\Items/v1.2"}));
    folders.SetFolder("Resources/Items/", true);
    EXPECT_EQ(Scan(folders), (std::set<std::string>{"Resources/Items/-Old"}));

    for (const char* name : {"Resources/Items/Sword.TXT", "RESOURCES\\ITEMS\\sword.txt", "resources/items\\SUB/bow.TXT"})
        EXPECT_NE(ReadAll(name), "<missing>") << name;
    EXPECT_EQ(ReadAll("resources\\items\\SWORD.txt"), "sword");
    EXPECT_TRUE(FileExists("Resources/items/Shield.TXT", 0));
    EXPECT_FALSE(FileExists("Resources/items/Spear.txt", 0));

    NameList sized;
    CFileSearchSpec top;
    top.SetFolderAndExtension("Resources/Items/", "txt");
    ScanFolderForFiles(sized, top, 0);
    const auto shield = std::find(sized.names.begin(), sized.names.end(), "Resources/Items/shield.txt");
    // Stops the test here if the name is absent, since the next line turns the iterator into an
    // index.
    ASSERT_NE(shield, sized.names.end());
    EXPECT_EQ(sized.sizes[static_cast<size_t>(shield - sized.names.begin())], 7u);
}

TEST_F(VirtualFileSystem, ReadsTryTheRootThenThePathItself)
{
    Put("Local.txt", "game folder");
    // Data holds no such file yet, so the read falls back to the path as given, relative to the
    // working folder. Once Data/Local.txt exists, it wins.
    EXPECT_EQ(ReadAll("Local.txt"), "game folder");
    Put("Data/Local.txt", "data folder");
    EXPECT_EQ(ReadAll("local.TXT"), "data folder");
    CFileStream literal;
    ASSERT_TRUE(literal.OpenLiteral("Local.txt", kOpenRead));
    EXPECT_EQ(literal.GetSize(), 11);
    EXPECT_EQ(ReadAll("Local.txt", kOpenRead | kOpenLiteralPath), "data folder");  // Open never takes it
    EXPECT_EQ(ReadAll("Local.txt", kOpenRead | kOpenNoDisk), "<missing>");  // no archive holds it
}

TEST_F(VirtualFileSystem, WritesGoUnderTheRoot)
{
    CFileStream stream;
    EXPECT_FALSE(stream.Open("Saves/a.sav", kOpenCreate | kOpenWrite));  // no folder, none made
    ASSERT_TRUE(stream.Open("Saves/a.sav", kOpenCreate | kOpenWrite | kOpenMakeFolders));
    stream.WriteText("saved");
    EXPECT_TRUE(stream.Close());
    EXPECT_EQ(Get("Data/Saves/a.sav"), "saved");
    // Writes do not share the fallback that reads have: nothing may appear beside the data folder.
    EXPECT_FALSE(fs::exists("Saves"));

    // The other spelling must reach the existing a.sav; a second file named A.SAV would leave the
    // first at "saved".
    ASSERT_TRUE(stream.Open("saves\\A.SAV", kOpenWrite | kOpenAppend));
    stream.WriteText(" more");
    EXPECT_TRUE(stream.Close());
    EXPECT_EQ(Get("Data/Saves/a.sav"), "saved more");

    SetReadOnly("Data/Saves/a.sav", true);
    EXPECT_FALSE(CanWrite("Saves/a.sav", 0));
    ASSERT_TRUE(stream.Open("Saves/a.sav", kOpenCreate | kOpenWrite | kOpenClearReadOnly));
    EXPECT_TRUE(stream.Close());
    // Opening with kOpenClearReadOnly removes the attribute for good, so the file is still
    // writable after the stream has closed.
    EXPECT_TRUE(CanWrite("Saves/a.sav", 0));
    EXPECT_TRUE(CanWrite("Saves/b.sav", 0));

    EXPECT_TRUE(DeletePath("SAVES/a.sav", 0));
    EXPECT_FALSE(fs::exists("Data/Saves/a.sav"));
    EXPECT_FALSE(DeletePath("Saves/a.sav", 0));

    // Whole-file writes: under the root, folders made only when asked, a read-only file
    // replaced only when its attribute may be cleared.
    EXPECT_FALSE(ReplaceWholeFile("New/c.sav", "c", 1, 0));
    EXPECT_TRUE(ReplaceWholeFile("New/c.sav", "c", 1, kOpenMakeFolders));
    EXPECT_EQ(Get("Data/New/c.sav"), "c");
    SetReadOnly("Data/New/c.sav", true);
    EXPECT_FALSE(ReplaceWholeFile("New/c.sav", "d", 1, 0));
    EXPECT_EQ(Get("Data/New/c.sav"), "c");
    EXPECT_TRUE(ReplaceWholeFile("new\\C.sav", "d", 1, kOpenClearReadOnly));
    EXPECT_EQ(Get("Data/New/c.sav"), "d");
    // Permission to make folders does not widen the reach: joined to the root, this path would
    // name c.sav in the working folder.
    EXPECT_FALSE(ReplaceWholeFile("../c.sav", "e", 1, kOpenMakeFolders));
    EXPECT_FALSE(fs::exists("c.sav"));
}

TEST_F(VirtualFileSystem, PathsFromDataNeverLeaveTheRoot)
{
    Put("Outside.txt", "secret");
    Put("Data/Inside.txt", "fine");
    const char* escapes[] = {"../Outside.txt", "Maps/../../Outside.txt", "..\\Outside.txt", "C:Outside.txt",
                             "/etc/passwd", "\\Outside.txt"};
    for (const char* path : escapes) {
        EXPECT_EQ(OpenDevice(path, kOpenRead), nullptr) << path;
        EXPECT_EQ(OpenDevice(path, kOpenCreate | kOpenWrite), nullptr) << path;
        EXPECT_FALSE(DeletePath(path, 0)) << path;
        EXPECT_FALSE(CanWrite(path, 0)) << path;
        EXPECT_EQ(GetPathFileTime(path, 0, kFileTimeLastWrite), 0u) << path;
        EXPECT_FALSE(IsNewerThan(path, "Inside.txt")) << path;
        EXPECT_FALSE(MakeBackupInDataFolder(path)) << path;
    }
    EXPECT_EQ(ReadAll("../Outside.txt"), "<missing>");
    EXPECT_EQ(Get("Outside.txt"), "secret");
    // Refused although, read purely as text, it comes back to Inside.txt in the data folder. A "."
    // part alone, as in the next check, does no harm.
    EXPECT_EQ(ReadAll("Maps/./../Inside.txt"), "<missing>");
    EXPECT_EQ(ReadAll("./Inside.txt"), "fine");
}

TEST_F(VirtualFileSystem, StreamsReadAndWriteNothingOutsideTheDataFolder)
{
    // The game runs two folders down, so that every escape lands inside the test's own folder.
    fs::create_directories("a/Game/Data/Real");
    // The root was mounted under the relative name Data, so from here on it means a/Game/Data. A
    // climb of two levels from the working folder then ends in the test's own folder, where
    // Secret.txt lies.
    fs::current_path("a/Game");
    Put(m_root / "Secret.txt", "secret");
    Put("Data/Inside.txt", "fine");
    Put("Data/Real/Deep.txt", "deep");
    fs::create_symlink(m_root / "Secret.txt", "Data/Link.txt");
    // A relative link target counts from the folder holding the link: from a/Game/Data, three
    // steps up lead through a/Game and a to the test's folder.
    fs::create_symlink("../../..", "Data/Up");  // the test's own folder
    // The target does not exist, so a create that followed the link would make Planted.txt outside
    // the data folder.
    fs::create_symlink(m_root / "Planted.txt", "Data/Dangling.txt");
    fs::create_symlink("Inside.txt", "Data/Alias.txt");  // links that stay inside are followed
    fs::create_symlink("Real", "Data/Sub");

    // Never written, whatever the open: only reads may be tried on the system's own files.
    for (const char* path : {"/etc/hostname", "\\etc\\hostname"})
        EXPECT_EQ(ReadAll(path), "<missing>") << path;
    const char* escapes[] = {"c:..\\..\\Secret.txt", "C:\\..\\newdir\\deep\\file", "../../Secret.txt",
                             "Link.txt", "Up/Secret.txt", "Up/newdir/file", "Dangling.txt"};
    for (const char* path : escapes) {
        EXPECT_EQ(ReadAll(path), "<missing>") << path;
        EXPECT_EQ(ReadAll(path, kOpenRead | kOpenIntoMemory), "<missing>") << path;
        CFileStream stream;
        EXPECT_FALSE(stream.Open(path, kOpenCreate | kOpenWrite | kOpenMakeFolders)) << path;
        EXPECT_FALSE(stream.Open(path, kOpenWrite | kOpenAppend | kOpenMakeFolders)) << path;
        EXPECT_FALSE(stream.Open(path, kOpenWrite | kOpenClearReadOnly)) << path;
        // A compressed stream writes its file whole at Close: a link at the name is replaced by
        // the new file, never written through.
        const bool linkAtName = fs::is_symlink(fs::path("Data") / path);
        EXPECT_EQ(stream.Open(path, kOpenCreate | kOpenWrite | kOpenCompressed) && stream.Close(), linkAtName) << path;
        EXPECT_FALSE(fs::is_symlink(fs::path("Data") / path)) << path;
    }
    for (const char* path : {"c:..\\..\\Secret.txt", "../../Secret.txt", "Up/Secret.txt"}) {
        EXPECT_FALSE(DeletePath(path, 0)) << path;
        EXPECT_FALSE(MakeBackupInDataFolder(path)) << path;
    }
    EXPECT_TRUE(DeletePath("Link.txt", 0));  // the link inside goes, never its target
    EXPECT_EQ(Get(m_root / "Secret.txt"), "secret");
    EXPECT_FALSE(fs::exists(m_root / "Planted.txt"));
    // The two places show different ways out: newdir in the test's folder would come from
    // following Up, and a/newdir from resolving "..\newdir" against the working folder a/Game.
    EXPECT_FALSE(fs::exists(m_root / "newdir"));
    EXPECT_FALSE(fs::exists(m_root / "a/newdir"));

    EXPECT_EQ(ReadAll("Alias.txt"), "fine");
    EXPECT_EQ(ReadAll("sub/DEEP.txt"), "deep");
    CFileStream stream;
    ASSERT_TRUE(stream.Open("Sub/New/Made.txt", kOpenCreate | kOpenWrite | kOpenMakeFolders));
    EXPECT_TRUE(stream.Close());
    // Sub is a link to Real, so the new folder and file end up in the link's target, still inside
    // the data folder.
    EXPECT_TRUE(fs::exists("Data/Real/New/Made.txt"));

    // A file the program itself names is taken as it stands.
    ASSERT_TRUE(stream.OpenLiteral((m_root / "Secret.txt").c_str(), kOpenRead));
    EXPECT_EQ(stream.GetSize(), 6);
}

TEST_F(VirtualFileSystem, TimesNamesAndBackupsUnderTheRoot)
{
    Put("Data/Levels/Town.kiv", "town");
    Put("Data/Levels/Town.cache", "derived");
    // The stamp is set relative to the other file, so the order does not depend on how fast the
    // two were written.
    fs::last_write_time("Data/Levels/Town.cache", fs::last_write_time("Data/Levels/Town.kiv") + std::chrono::seconds(10));
    EXPECT_TRUE(IsNewerThan("levels/town.CACHE", "Levels/Town.kiv"));
    EXPECT_FALSE(IsNewerThan("Levels/Town.kiv", "Levels/Town.cache"));
    EXPECT_NE(GetPathFileTime("Levels/Town.kiv", 0, kFileTimeLastWrite), 0u);
    EXPECT_EQ(GetPathFileTime("Levels/Missing.kiv", 0, kFileTimeLastWrite), 0u);

    Put("Data/Screen Shot 00.TGA", "");
    Put("Data/screen shot 01.tga", "");
    CStr name;
    MakeUniqueFileName(name, "Screen Shot %02d.TGA", 0);
    // Names already taken are matched without regard to case, which rules out 01, and the result
    // stays relative to the root, with no Data/ in front.
    EXPECT_STREQ(name.GetCString(), "Screen Shot 02.TGA");

    EXPECT_TRUE(MakeBackupInDataFolder("Levels/Town.kiv"));
    // The backup tree stands beside the data folder, not in it, and repeats the whole path from
    // the working folder, Data included.
    EXPECT_EQ(Get("Backup/Data/Levels/Town.kiv.BAK"), "town");
}

TEST_F(VirtualFileSystem, MountingFindsZipsOutsideCacheFolders)
{
    EXPECT_STREQ(GetRootFolder(), "Data");
    EXPECT_STREQ(GetCacheFolderName(), "Cache");
    EXPECT_FALSE(AreArchivesMounted());
    EXPECT_FALSE(UnmountAll());

    // A zip in a cache folder is never opened. Data zips are mounted unread: a damaged one ends
    // the game on the first use of its folder.
    Put("Data/Music/CACHE/Old.zip", "not a zip");
    // CatchProcessExit gives an empty optional when the call returns normally, so this asserts
    // that mounting did not end the game.
    EXPECT_FALSE(CatchProcessExit([] { MountArchives("Data", false, false); }).has_value());
    EXPECT_STREQ(GetRootFolder(), "Data");

    Put("Data/-Old/Songs.zip", "not a zip either");
    ResetMessageBoxRecord();
    EXPECT_FALSE(CatchProcessExit([] { MountArchives("Data", true, false); }).has_value());
    EXPECT_TRUE(AreArchivesMounted());
    EXPECT_EQ(LastMessageBox().count, 0u);
    // The zip stands for a folder of its own name, so a path under -Old/Songs is what first makes
    // it be read. The exit code is -1 seen as an unsigned value.
    EXPECT_EQ(CatchProcessExit([] { ReadAll("-Old/Songs/Track.ogg"); }), static_cast<UINT>(-1));
    EXPECT_EQ(LastMessageBox().caption, "\"RuvaZuzur Explanation\" - FATAL ERROR IN ZIP");
    EXPECT_EQ(LastMessageBox().text, "There is something wrong with -Old/Songs.zip.  It may be an empty or damaged archive.");
    EXPECT_TRUE(UnmountAll());
    EXPECT_FALSE(AreArchivesMounted());
}

}  // namespace
