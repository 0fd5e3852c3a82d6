/*
 * Runs the log readers on lists that each test writes: copying files from the package, deleting
 * what was installed, and undoing shortcuts and groups. Log() stores the list, the function under
 * test works on the temporary tree, and the assertions compare what is left there. Lines that lead
 * outside the permitted folders must also be reported, and Refusals() counts those reports in the
 * debug output captured by the fixture. That output grows through a whole test, so an expected
 * count covers all the calls before it.
 */
#include "SetupFixture.h"

#include "setup/InstallLog.h"

namespace setup_test {
namespace {

class InstallLogTest : public SetupFixture {
protected:
    void SetUp() override
    {
        // The base goes first: it makes the root folder and resets SetupState, which would wipe
        // the two folders set below.
        SetupFixture::SetUp();
        SetupState::setupFolder = Package().string();
        SetupState::installFolder = (root / "Inst").string();
        fs::create_directories(root / "Inst");
    }
    // Each call overwrites the same test.log, so a returned path stands for the latest list only.
    std::string Log(const std::string& text)
    {
        const fs::path log = root / "test.log";
        WriteText(log, text);
        return log.string();
    }
    int Refusals() const
    {
        int count = 0;
        // Counts occurrences of the word, not lines; a report is expected to hold it once.
        for (size_t at = debugOutput.find("refused"); at != std::string::npos; at = debugOutput.find("refused", at + 1))
            ++count;
        return count;
    }
};

TEST_F(InstallLogTest, CopiesWhatTheListNamesAndNothingOutsideTheFolder)
{
    for (const char* name : {"one.dll", "two.DLL", "a.txt", "ignored.txt", "escape.txt"})
        WriteText(Package() / name, name);
    // The pattern ignores case and takes "two.DLL", but the prefix does not: "file copy:" is
    // passed over without a report. Blanks around ">" are dropped, and a.txt arrives only under
    // its target name b.txt. The last three lines, with ".." in the source, ".." in the target and
    // a drive, make the three refusals.
    CopyFilesFromList(Log("File Copy: *.dll\r\n"
                          "File Copy: a.txt  >  b.txt\r\n"
                          "file copy: ignored.txt\r\n"
                          "File Copy: ..\\escape.txt\r\n"
                          "File Copy: a.txt > ..\\out.txt\r\n"
                          "File Copy: C:/a.txt\r\n"));
    EXPECT_EQ(Tree(root / "Inst"), (std::vector<std::string>{"b.txt", "one.dll", "two.DLL"}));
    EXPECT_EQ(ReadText(root / "Inst" / "b.txt"), "a.txt");
    EXPECT_FALSE(fs::exists(root / "out.txt"));
    EXPECT_EQ(Refusals(), 3);
}

TEST_F(InstallLogTest, DeletesLoggedFilesByPrefixAndRefusesOtherFolders)
{
    for (const char* name : {"one.dll", "a.txt", "b.txt", "old.hlp", "x.ini", "keep.me"})
        WriteText(root / "Inst" / name, name);
    WriteText(root / "outside.txt", "not ours");
    const std::string log = Log("File Copy: *.dll\r\n"
                                "File Copy: a.txt > b.txt\r\n"
                                "File Del: old.hlp | no longer shipped\r\n"
                                "File Overwrite: x.ini\r\n"
                                "File Del: ..\\outside.txt\r\n"
                                "File Overwrite: " + (root / "outside.txt").string() + "\r\n");

    // The prefix limits this pass to "File Del: " lines, so x.ini, named by an overwrite line,
    // survives it.
    DeleteLoggedFiles(log, SetupState::installFolder, "File Del: ");
    EXPECT_FALSE(fs::exists(root / "Inst" / "old.hlp"));
    EXPECT_TRUE(fs::exists(root / "Inst" / "x.ini"));

    // Without a prefix all three kinds of line count. A renamed copy is deleted under its target
    // name: b.txt goes, while a.txt, only a source name, stays.
    DeleteLoggedFiles(log, SetupState::installFolder, {});
    EXPECT_EQ(Tree(root / "Inst"), (std::vector<std::string>{"a.txt", "keep.me"}));
    EXPECT_TRUE(fs::exists(root / "outside.txt"));
    EXPECT_EQ(Refusals(), 3);  // the "File Del: " line on each pass, the full path once
}

TEST_F(InstallLogTest, LinesWhoseCommentCutsIntoThePrefixAreReportedAndSkipped)
{
    for (const char* name : {"gone.txt", "| x", "|"})
        WriteText(root / "Inst" / name, name);
    // Cutting at " | " also takes the blank that ends the prefix: "File Del: | comment" shrinks to
    // "File Del:", which is no longer a whole prefix. The bare "File Del:" at the end adds no
    // refusal.
    const std::string log = Log("File Del: | comment\r\n"
                                "File Copy: | x\r\n"
                                "File Overwrite: | x\r\n"
                                "File Del: gone.txt | why\r\n"
                                "File Del: |\r\n"
                                "File Del:\r\n");
    DeleteLoggedFiles(log, SetupState::installFolder, {});
    // "File Del: |" has no " | " and names the file "|"; the three lines whose comment starts
    // inside the prefix name nothing.
    EXPECT_EQ(Tree(root / "Inst"), std::vector<std::string>{"| x"});
    EXPECT_EQ(Refusals(), 3);
}

TEST_F(InstallLogTest, ReadsLongLinesInPieces)
{
    WriteText(root / "Inst" / "victim.txt", "x");
    // 511 characters, then the rest of the line: the rest is read as a line of its own.
    const std::string first = "File Del: " + std::string(501, 'x');
    // The prefix has 10 characters, so 501 more fill the first piece exactly. The second piece
    // loses its trailing blanks and tab, or victim.txt would not be found.
    DeleteLoggedFiles(Log(first + "File Del: victim.txt   \t\r\n"), SetupState::installFolder, {});
    EXPECT_FALSE(fs::exists(root / "Inst" / "victim.txt"));

    std::vector<std::string> pieces;
    // 600 characters come as 511 and 89, and the line end adds no empty piece. The blank and the
    // control character after "last" are trimmed.
    ForEachLogLine(Log(std::string(600, 'y') + "\r\nlast \x01"), [&](const std::string& piece) { pieces.push_back(piece); });
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].size(), 511u);
    EXPECT_EQ(pieces[1].size(), 89u);
    EXPECT_EQ(pieces[2], "last");
    EXPECT_FALSE(ForEachLogLine((root / "missing.log").string(), [](const std::string&) {}));
}

TEST_F(InstallLogTest, UndoesShortcutsAndGroupsOfThisProductOnly)
{
    const fs::path group = UserPrograms() / "Tools" / "Pictorex-QL 5";
    for (const fs::path& file : {group / "Pictorex-QL 5.lnk", group / "Pictorex-QL 5.desktop", UserPrograms() / "Top.lnk",
                                 UserDesktop() / "Pictorex-QL 5.lnk", root / "Other" / "x.lnk", root / "Other" / "keep.txt"})
        WriteText(file, "link");
    fs::create_directories(UserPrograms() / "Tools" / "Other Group");
    fs::create_directories(root / "Other" / "Empty");
    const std::string groupText = UserPrograms().string() + "\\Tools\\Pictorex-QL 5";
    // Three of these eight lines lead outside the shell folders: the link and the folder below
    // "Other", and the path that climbs out of Programs with "..".
    UndoLoggedLinksAndDirs(Log("Shell Link: " + groupText + "\\Pictorex-QL 5.lnk\r\n"
                               "Shell Link: " + UserPrograms().string() + "\\Top.lnk\r\n"
                               "Shell Link: " + UserDesktop().string() + "\\Pictorex-QL 5.lnk\r\n"
                               "Shell Link: " + (root / "Other" / "x.lnk").string() + "\r\n"
                               "Made Dir: " + groupText + "\r\n"
                               "Made Dir: " + UserPrograms().string() + "\\\r\n"
                               "Made Dir: " + (root / "Other" / "Empty").string() + "\r\n"
                               "Made Dir: " + UserPrograms().string() + "\\..\\..\r\n"));
    // The group went with its links and desktop entries; "Tools" still holds another group.
    EXPECT_FALSE(fs::exists(group));
    EXPECT_TRUE(fs::exists(UserPrograms() / "Tools" / "Other Group"));
    EXPECT_FALSE(fs::exists(UserPrograms() / "Top.lnk"));  // the Programs folder itself was logged
    EXPECT_TRUE(fs::exists(UserPrograms()));
    EXPECT_FALSE(fs::exists(UserDesktop() / "Pictorex-QL 5.lnk"));
    EXPECT_TRUE(fs::exists(root / "Other" / "x.lnk"));
    EXPECT_TRUE(fs::exists(root / "Other" / "Empty"));
    EXPECT_EQ(Refusals(), 3);

    // Once "Tools" is empty too, the walk removes it, and stops at the Programs folder.
    fs::remove(UserPrograms() / "Tools" / "Other Group");
    // The first pass deleted the group, so it is made again, empty, as the start of the walk
    // upwards.
    fs::create_directories(group);
    UndoLoggedLinksAndDirs(Log("Made Dir: " + groupText + "\r\n"));
    EXPECT_FALSE(fs::exists(UserPrograms() / "Tools"));
    EXPECT_TRUE(fs::exists(UserPrograms() / "Startup"));
}

} // namespace
} // namespace setup_test
