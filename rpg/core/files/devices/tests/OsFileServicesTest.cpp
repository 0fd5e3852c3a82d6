/*
 * Checks the disk-level file services against real files: existence and attributes, folder
 * creation, file and DOS times, generated names, backups and log depth. Files are put down through
 * the TempFolderTest fixture, a service is called, often with the path in another case or with
 * backslashes, and the disk is then looked at again, in places directly through std::filesystem.
 * The time-zone and temporary-name tests also change the process-wide variables TZ and TMPDIR,
 * which must be set before the calls that depend on them.
 */
#include "rpg/core/files/devices/OsFileServices.h"
#include "rpg/core/text/Str.h"

#include "rpg/core/tests/TempFolder.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {

namespace fs = std::filesystem;

class OsFileServices : public TempFolderTest {
protected:
    // Sets a file's last-write time to `seconds` after an arbitrary fixed moment.
    static void SetWriteTime(const fs::path& path, int seconds)
    {
        // Explicit stamps fix the order of the files however quickly they were written; the checks
        // depend on the differences, not on the base.
        fs::last_write_time(path, fs::file_time_type(std::chrono::hours(24 * 365 * 40)) + std::chrono::seconds(seconds));
    }
};

// Runs a test body with the C library's local time zone set to `zone`.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        // The value is copied into a string because the setenv below may overwrite or free the
        // text that getenv points at.
        if (const char* old = std::getenv("TZ")) m_old = old, m_hadOld = true;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_hadOld) ::setenv("TZ", m_old.c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string m_old;
    // Tells an unset TZ from one set to an empty string, since the destructor must remove the
    // first and restore the second.
    bool        m_hadOld = false;
};

TEST_F(OsFileServices, ExistenceAndAttributes)
{
    Put("Data/Maps/Town.txt", "x");
    EXPECT_TRUE(FileExistsOnDisk("data\\maps\\TOWN.TXT"));
    EXPECT_TRUE(FileExistsOnDisk("Data/Maps"));
    EXPECT_TRUE(FileExistsOnDisk("Data/Maps/*.txt"));
    EXPECT_FALSE(FileExistsOnDisk("Data/Maps/*.kiv"));
    EXPECT_FALSE(FileExistsOnDisk("Data/Town.txt"));

    EXPECT_FALSE(IsReadOnly("Data/Maps/Town.txt"));
    EXPECT_TRUE(IsWritable("Data/Maps/Town.txt"));
    SetReadOnly("data/maps/town.txt", true);
    EXPECT_TRUE(IsReadOnly("Data/Maps/Town.txt"));
    EXPECT_FALSE(IsWritable("Data/Maps/Town.txt"));
    SetReadOnly("Data/Maps/Town.txt", false);
    EXPECT_FALSE(IsReadOnly("Data/Maps/Town.txt"));

    EXPECT_FALSE(IsReadOnly("Data/Missing.txt"));
    EXPECT_TRUE(IsWritable("Data/Maps/New.txt"));  // a missing file in a folder that has entries
    EXPECT_FALSE(IsWritable("Data/Nowhere/New.txt"));
}

TEST_F(OsFileServices, CreatesFolderChains)
{
    EXPECT_TRUE(CreateFolderPath("a/b/c"));
    EXPECT_TRUE(fs::is_directory("a/b/c"));
    EXPECT_FALSE(CreateFolderPath("a/b/c"));  // nothing left to create
    // True means that at least one folder was made: a exists, B is matched to b, and just d is
    // new. The trailing separator adds no further level.
    EXPECT_TRUE(CreateFolderPath("a\\B\\d\\"));
    EXPECT_TRUE(fs::is_directory("a/b/d"));
    Put("file", "x");
    EXPECT_FALSE(CreateFolderPath("file/sub"));
}

TEST_F(OsFileServices, ComparesAndReadsFileTimes)
{
    Put("old.dat", "x");
    Put("new.dat", "x");
    Put("mid.txt", "x");
    SetWriteTime("old.dat", 0);
    SetWriteTime("new.dat", 100);
    SetWriteTime("mid.txt", 50);

    EXPECT_TRUE(IsNewerOnDisk("NEW.DAT", "mid.txt"));
    EXPECT_FALSE(IsNewerOnDisk("old.dat", "mid.txt"));
    EXPECT_TRUE(IsNewerOnDisk("*.dat", "mid.txt"));  // a pattern is newer when any match is
    EXPECT_FALSE(IsNewerOnDisk("*.kiv", "mid.txt"));
    EXPECT_TRUE(IsNewerOnDisk("old.dat", "missing.txt"));

    const std::uint64_t written = GetDiskFileTime("New.dat", kFileTimeLastWrite);
    // File times count 100-nanosecond ticks, so 100 seconds are 100 * 10000000. Selector 0 must
    // read the last-write time too, or the difference would not come out exactly.
    EXPECT_EQ(written - GetDiskFileTime("old.dat", 0), 100u * 10000000u);
    EXPECT_NE(GetDiskFileTime("new.dat", kFileTimeCreation), 0u);
    EXPECT_NE(GetDiskFileTime("new.dat", kFileTimeLastAccess), 0u);
    EXPECT_EQ(GetDiskFileTime("missing.dat", 0), 0u);
    EXPECT_EQ(GetDiskFileTime("*.dat", 0), 0u);
    fs::create_directory("folder");
    EXPECT_EQ(GetDiskFileTime("folder", 0), 0u);
}

TEST_F(OsFileServices, DosTimesAreLocalBothWays)
{
    {
        ScopedTimeZone utc("UTC0");
        // The date word packs (2001 - 1980) * 512 + 2 * 32 + 3 = 10819, and the time word 4 * 2048
        // + 5 * 32 + 6 / 2 = 8355.
        EXPECT_EQ(DosDateTimeToFileTime(10819, 8355), 126256467060000000u);  // 2001-02-03 04:05:06
        EXPECT_EQ(DosDateTimeToFileTime(0, 0), 0u);                          // month 0 is no date
    }
    // POSIX counts zone offsets westward, hence the minus sign; the same clock reading here falls
    // nine hours earlier in UTC.
    ScopedTimeZone away("XYZ-9");  // nine hours east of Greenwich
    EXPECT_EQ(DosDateTimeToFileTime(10819, 8355), 126256467060000000u - 9ull * 3600 * 10000000);

    WORD date = 0, time = 0;
    GetCurrentDosDateTime(&date, &time);
    // Adding the 11644473600 seconds from 1601 to 1970 moves Unix time onto the file-time scale.
    // It is read after the DOS time, so the stored value cannot be later.
    const std::uint64_t now =
        (static_cast<std::uint64_t>(std::time(nullptr)) + 11644473600ull) * 10000000ull;
    const std::uint64_t stored = DosDateTimeToFileTime(date, time);
    EXPECT_LE(stored, now);
    EXPECT_LT(now - stored, 60ull * 10000000);  // two-second steps, and a slow machine
}

TEST_F(OsFileServices, MakesUniqueAndTemporaryNames)
{
    Put("Screen Shot 00.TGA", "x");
    Put("screen shot 01.tga", "x");
    CStr name;
    MakeUniqueFileNameOnDisk(name, "Screen Shot %02d.TGA");
    EXPECT_STREQ(name.GetCString(), "Screen Shot 02.TGA");

    fs::create_directory("tmp");
    ::setenv("TMPDIR", (m_root / "tmp").c_str(), 1);
    CStr first, second;
    // The checks below want each call to create its file, and to use just three characters of the
    // prefix, so QURN gives a name starting with QUR.
    ASSERT_TRUE(GetTempFileNameIn(first, "QURN"));
    ASSERT_TRUE(GetTempFileNameIn(second, "QURN"));
    ::unsetenv("TMPDIR");
    EXPECT_NE(first.Compare(second), 0);
    for (const CStr* path : {&first, &second}) {
        EXPECT_TRUE(fs::is_regular_file(path->GetCString()));
        EXPECT_EQ(fs::path(path->GetCString()).parent_path(), m_root / "tmp");
        EXPECT_EQ(fs::path(path->GetCString()).filename().string().rfind("QUR", 0), 0u);
    }
}

TEST_F(OsFileServices, BackupMovesTheFileAndSaysWhetherItMoved)
{
    Put("Levels/Town.kiv", "new");
    Put("Backup/Levels/Town.kiv.BAK", "older");
    EXPECT_TRUE(MakeBackup("Levels/Town.kiv"));
    EXPECT_FALSE(fs::exists("Levels/Town.kiv"));
    EXPECT_EQ(Get("Backup/Levels/Town.kiv.BAK"), "new");

    EXPECT_FALSE(MakeBackup("Levels/Town.kiv"));  // nothing to back up

    Put("Levels/Locked.kiv", "x");
    SetReadOnly("Levels/Locked.kiv", true);
    EXPECT_FALSE(MakeBackup("Levels/Locked.kiv"));
    EXPECT_TRUE(fs::exists("Levels/Locked.kiv"));

    // The backup folder cannot be made (a file stands in its way), so the rename fails.
    Put("Saves/a.sav", "x");
    Put("Backup/Saves", "in the way");
    EXPECT_FALSE(MakeBackup("Saves/a.sav"));
    EXPECT_EQ(Get("Saves/a.sav"), "x");
}

TEST_F(OsFileServices, LogSectionsCountTheirDepth)
{
    // Depth is compared with its value on entry, so sections already open in the process do not
    // matter.
    const int depth = GetLogSectionDepth();
    LogBeginSection("Game Startup");
    LogBeginSection("Load Game Data");
    EXPECT_EQ(GetLogSectionDepth(), depth + 2);
    LogEndSection();
    LogEndSection();
    EXPECT_EQ(GetLogSectionDepth(), depth);
}

}  // namespace
