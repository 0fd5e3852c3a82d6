#include "rpg/core/files/devices/OsFileServices.h"
#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/text/Str.h"

#include "rpg/core/tests/TempFolder.h"

#include <string>

namespace {

using ConfigFile = TempFolderTest;

TEST_F(ConfigFile, NamesFollowTheWritableProbe)
{
    EXPECT_STREQ(GetDefaultConfigFileName(), ".\\Config.INI");
    EXPECT_STREQ(GetConfigFileName("Varnhold", true).GetCString(), ".\\\\Varnhold.CFG");
    EXPECT_STREQ(GetConfigFileName("Varnhold", false).GetCString(), "VarnholdCD.INI");

    EXPECT_STREQ(ConfigFileName, ".\\Config.INI");
    EXPECT_STREQ(ConfigSection, "Options");
    SetConfigFileName(std::string(300, 'x').c_str());
    EXPECT_EQ(std::string(ConfigFileName), std::string(255, 'x'));
    SetConfigFileName(GetDefaultConfigFileName());
}

TEST_F(ConfigFile, TypedValuesRoundTrip)
{
    const char* file = ".\\t.ini";
    EXPECT_EQ(IniGetInt(file, "Options", "Music Volume", -800), -800);
    EXPECT_EQ(IniGetFloat(file, "Options", "SFx Voume", 1.0f), 1.0f);  // read back from the text "1"

    IniWriteInt(file, "Options", "Music Volume", -1200);
    IniWriteFloat(file, "Options", "SFx Voume", 0.75f);
    IniWriteFloat(file, "Options", "Screen Brightness", 1.0f);
    IniWriteString(file, "Net Game", "Player Name", "Ayla");
    EXPECT_EQ(Get("t.ini"), "[Options]\r\nMusic Volume=-1200\r\nSFx Voume=0.75\r\nScreen Brightness=1\r\n"
                            "\r\n[Net Game]\r\nPlayer Name=Ayla\r\n");

    EXPECT_EQ(IniGetInt(file, "  Options", "music volume", 0), -1200);  // leading blanks of the section go
    EXPECT_EQ(IniGetFloat(file, "Options", "SFx Voume", 1.0f), 0.75f);

    char name[8] = "Nobody";
    IniGetString(file, "Net Game", "Missing", name, sizeof name);
    EXPECT_STREQ(name, "Nobody");
    IniGetString(file, "Net Game", "Player Name", name, 3);
    EXPECT_STREQ(name, "Ay");
}

TEST_F(ConfigFile, WritesClearTheReadOnlyAttribute)
{
    for (const char* file : {".\\Local.CFG", "GameCD.INI"}) {  // the second lives in the Windows folder
        const std::filesystem::path path = std::string(file) == "GameCD.INI" ? "Windows/GameCD.INI" : "Local.CFG";
        Put(path, "[Options]\r\nStereo Sounds=1\r\n");
        SetReadOnly(path.c_str(), true);
        ASSERT_TRUE(IsReadOnly(path.c_str()));
        IniWriteInt(file, "Options", "Stereo Sounds", 0);
        EXPECT_FALSE(IsReadOnly(path.c_str())) << file;
        EXPECT_EQ(IniGetInt(file, "Options", "Stereo Sounds", 1), 0) << file;
    }
}

}  // namespace
