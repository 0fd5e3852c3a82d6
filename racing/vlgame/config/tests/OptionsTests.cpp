// The machine options: defaults and dirty flag, the options file's order rule, its fallback
// and the text written; and the user-data folder's files.

#include "racing/vlgame/config/Options.h"
#include "racing/vlgame/tests/UserDataTestSupport.h"

#include <sys/stat.h>

#include <algorithm>
// Follows the machine options from their built-in defaults through setters, Save and Load, and
// then the user-data file functions. Save writes options.cfg in the user folder and clears the
// dirty flag; Load takes that file, or the shipped default.cfg when there is none. The dirty flag
// tells whether the values differ from what was last stored, so several tests clear it first and
// watch which step raises it again. The last tests check which file names, links and folder
// permissions are refused.
TEST_F(UserDataTest, FreshOptionsHoldTheDefaultsAndAreDirty)
{
    const vlOptions options;
    EXPECT_STREQ(options.GetAudioDriver(), "Miles Fast 2D Positional Audio");
    EXPECT_EQ(options.GetScreenWidth(), 640);
    EXPECT_EQ(options.GetScreenHeight(), 480);
    EXPECT_EQ(options.GetScreenDepth(), 32);
    EXPECT_EQ(options.GetDrawDistance(), 500);
    EXPECT_EQ(options.GetShadows(), 1);
    EXPECT_EQ(options.GetLanguage(), 0);
    EXPECT_TRUE(options.IsDirty());
    EXPECT_TRUE(options.IsAudioDriverChanged());
}

TEST_F(UserDataTest, SettersMarkTheOptionsDirtyOnlyOnChangeButTheDriverAlways)
{
    vlOptions options;
    // A fresh object is already dirty, so the flag is cleared first; otherwise the setter's effect
    // could not be seen. Setting 640, the default width, then leaves it clear.
    options.SetDirty(false);
    options.SetScreenWidth(640);
    EXPECT_FALSE(options.IsDirty());
    options.SetScreenWidth(800);
    EXPECT_TRUE(options.IsDirty());
    options.SetDirty(false);
    options.SetAudioDriver(options.GetAudioDriver());
    EXPECT_TRUE(options.IsDirty());
    // A driver name of 70 characters is cut to 63 rather than refused.
    options.SetAudioDriver(std::string(70, 'd').c_str());
    EXPECT_EQ(std::string(options.GetAudioDriver()), std::string(63, 'd'));
}

TEST_F(UserDataTest, OptionsFileRoundTrips)
{
    vlOptions written;
    written.SetAudioDriver("Some Driver 3D");
    written.SetScreenWidth(1024);
    written.SetScreenHeight(768);
    written.SetDrawDistance(300);
    written.SetReflections(0);
    written.SetInputDevice(2, 5);
    written.SetLanguage(1);
    ASSERT_TRUE(written.Save());
    EXPECT_FALSE(written.IsDirty());

    vlOptions read;
    ASSERT_TRUE(read.Load());
    EXPECT_FALSE(read.IsDirty());
    EXPECT_STREQ(read.GetAudioDriver(), "Some Driver 3D");
    EXPECT_EQ(read.GetScreenWidth(), 1024);
    EXPECT_EQ(read.GetScreenHeight(), 768);
    EXPECT_EQ(read.GetDrawDistance(), 300);
    EXPECT_EQ(read.GetReflections(), 0);
    EXPECT_EQ(read.GetInputDeviceA(), 2);
    EXPECT_EQ(read.GetInputDeviceB(), 5);
    EXPECT_EQ(read.GetLanguage(), 1);
    // The language also ends up in the shared configuration, so this round trip changes state
    // outside the two option objects.
    EXPECT_EQ(VLCONFIG.mLanguage, 1);
}

TEST_F(UserDataTest, OptionsFileKeysAreReadOnlyInTheirOrder)
{
    // Keys are matched in one forward pass. A missing key is skipped and keeps its default, but a
    // key that comes too late blocks what follows: in the second row the height is taken as 600,
    // then the late ScreenWidth stops the reading, so depth stays 32 and shadows 1. An empty file
    // still loads and leaves the defaults.
    struct Case {
        const char* text;
        int         width, height, shadows, depth;
    } const cases[] = {
        {"Shadows: 0\n", 640, 480, 0, 32},
        {"ScreenHeight: 600\nScreenWidth: 800\nScreenDepth: 16\nShadows: 0\n", 640, 600, 1, 32},
        {"; a comment\nScreenWidth: 800\nScreenDepth: 16\n", 800, 480, 1, 16},
        {"", 640, 480, 1, 32},
    };
    for (const Case& c : cases) {
        WriteUserFile("options.cfg", c.text);
        vlOptions options;
        ASSERT_TRUE(options.Load()) << c.text;
        EXPECT_EQ(options.GetScreenWidth(), c.width) << c.text;
        EXPECT_EQ(options.GetScreenHeight(), c.height) << c.text;
        EXPECT_EQ(options.GetShadows(), c.shadows) << c.text;
        EXPECT_EQ(options.GetScreenDepth(), c.depth) << c.text;
        EXPECT_STREQ(options.GetAudioDriver(), "Miles Fast 2D Positional Audio");
    }
}

TEST_F(UserDataTest, OptionsFallBackToTheShippedDefaultsThenKeepTheirValues)
{
    vlOptions options;
    // With neither options.cfg nor default.cfg present, Load reports failure and the object stays
    // dirty.
    EXPECT_FALSE(options.Load());
    EXPECT_TRUE(options.IsDirty());
    // The driver name stands on the line after its key and is trimmed at both ends, while its
    // inner space stays. The unknown language code "zz" leaves the language at 0.
    Write("userdata/default.cfg", "AudioDriver:\n  Shipped Driver  \nDrawDistance: 250\nLanguage: zz\n");
    ASSERT_TRUE(options.Load());
    EXPECT_STREQ(options.GetAudioDriver(), "Shipped Driver");
    EXPECT_EQ(options.GetDrawDistance(), 250);
    EXPECT_EQ(options.GetLanguage(), 0);
}

TEST_F(UserDataTest, OptionsWithoutALanguageCodeWriteTenLines)
{
    vlOptions options;
    // 99 has no language code, so Save leaves out the whole Language line rather than writing an
    // empty one. The text then ends with the InputDevice line, which is 17 characters long
    // including its newline.
    options.SetLanguage(99);
    ASSERT_TRUE(options.Save());
    const std::string text = ReadUserFile("options.cfg");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
    EXPECT_EQ(text.find("Language:"), std::string::npos);
    EXPECT_EQ(text.rfind("InputDevice: 0 0\n"), text.size() - 17);
}

TEST_F(UserDataTest, FailedOptionsWriteKeepsWhatWasThereAndTheDirtyFlag)
{
    // A folder in the file's place cannot be replaced: the write fails at its last step.
    std::filesystem::create_directories(UserFile("options.cfg"));
    WriteUserFile("options.cfg/kept", "kept");
    vlOptions options;
    EXPECT_FALSE(options.Save());
    EXPECT_TRUE(options.IsDirty());
    EXPECT_EQ(ReadUserFile("options.cfg/kept"), "kept");
    // The iterator counts direct entries only: the options.cfg folder is the one, and the file
    // inside it is not counted.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(userData), {}), 1);   // no temporary left
}

TEST_F(UserDataTest, UserFilesRefuseNamesOutsideTheFolderAndLinks)
{
    // Only a bare file name is accepted. Backslashes and colons are refused too, although POSIX
    // file systems allow them in names.
    for (const char* name : {"", "..", "../x", "..\\..\\x", "a/b", "c:x"})
        EXPECT_FALSE(vlWriteUserFile(name, "x", 1)) << name;
    Write("outside.txt", "secret");
    std::filesystem::create_symlink(folder / "outside.txt", UserFile("link.sav"));
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(vlReadUserFile("link.sav", bytes, 100));
    // Writing replaces the link itself, never what it points to.
    EXPECT_TRUE(vlWriteUserFile("link.sav", "new", 3));
    EXPECT_EQ(ReadUserFile("link.sav"), "new");
    std::ifstream outside(folder / "outside.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), "secret");
}

TEST_F(UserDataTest, UserDataFolderThatOthersMayWriteIsRefused)
{
    ::chmod(userData.c_str(), 0777);
    // Mode 0777 lets other users write to the folder. The refusal shows as an empty path, and
    // writing a file then fails as well.
    EXPECT_TRUE(vlUserDataFolder(true).empty());
    EXPECT_FALSE(vlWriteUserFile("x.sav", "x", 1));
    ::chmod(userData.c_str(), 0700);
}
