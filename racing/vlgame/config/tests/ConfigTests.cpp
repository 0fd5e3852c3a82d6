// The configuration record: the switches of the command line in force, commits, presets,
// product codes, display modes and full-screen effects.

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/tests/ShellTestSupport.h"
#include "racing/zel/src/gfx/draw2d/RenderTarget.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/TextureFile.h"

namespace {

// Reads both switch passes from the given options.
void ReadAll(const std::string& options)
{
    // Options from an earlier call are dropped first, so only the given ones are in force. The
    // configuration record is not reset here; tests that need a fresh one call vlConfig::Reset
    // before this.
    argFreeAll();
    // The program name goes in front because the parser is given a whole command line, as in the
    // other tests here.
    argParseString(("vl2.exe " + options).c_str());
    vlConfig::ReadSwitches();
    vlConfig::ReadRaceSwitches();
}

} // namespace

TEST_F(ShellTest, NoSwitchesLeaveTheDefaults)
{
    ReadAll("");
    const vlConfig& c = VLCONFIG;
    EXPECT_EQ(c.mSku, 0);
    EXPECT_EQ(c.mLanguage, 0);
    EXPECT_EQ(c.mGameMode, kModeCruise);
    for (std::uint8_t unlock : {c.mUnlockRaces, c.mUnlockCities, c.mUnlockVehicles, c.mUnlockCustomization,
                                c.mUnlockAbilities, c.mUnlockDifficulty})
        EXPECT_EQ(unlock, 0);
    // Both the configuration being set up and the loaded one are checked, since reading the race
    // switches has to leave the two alike.
    for (const vlRaceConfig* race : {&c.mRaceConfig, &c.mLoadedRaceConfig}) {
        for (std::uint8_t flag : {race->mProps, race->mAmbients, race->mAI, race->mPeds, race->mCPVS})
            EXPECT_EQ(flag, 1);
        EXPECT_EQ(race->mNumPlayers, 1);
        EXPECT_EQ(race->mNumViews, 1);
        EXPECT_EQ(race->mLayout, kLayoutSingle);
        // These values depend on the player's number and differ from those of a plain
        // vlPlayerConfig: player 0 gets settings slot 0 instead of -1, player 1 has no view, and
        // player 5 gets controller 5.
        EXPECT_EQ(race->mPlayers[0].mSettingsSlot, 0);
        EXPECT_EQ(race->mPlayers[1].mView, -1);
        EXPECT_EQ(race->mPlayers[5].mController, 5);
    }
    EXPECT_EQ(vlConfig::GetDisplayMode(), 0);
    EXPECT_TRUE(Printed("vlConfig:AutoDetectSku - product code 'SLUS-30417'"));
    EXPECT_TRUE(Printed("City=no_city  TOD=midnight  Weather=clear"));
}

TEST_F(ShellTest, UnlockSwitches)
{
    struct Case {
        const char* options;
        const char* expected;   // races, cities, vehicles, customization, abilities, difficulty
    } cases[] = {
        {"-unlockall", "111111"},       {"-unlockraces", "100000"},     {"-unlockcities", "010000"},
        {"-unlockvehicles", "001000"},  {"-unlockcustomization", "000100"}, {"-unlockabilities", "000010"},
        {"-unlockinsanity", "000001"},  {"-unlockdifficulty", "000001"},
    };
    for (const Case& c : cases) {
        // Without this the unlock flags of the case before would still be set and show up as extra
        // ones.
        vlConfig::Reset();
        ReadAll(c.options);
        const vlConfig& v = VLCONFIG;
        // Each flag becomes one digit, in the order given beside the expected text, so a failed
        // comparison shows all six flags at once.
        const std::string got = {char('0' + v.mUnlockRaces), char('0' + v.mUnlockCities), char('0' + v.mUnlockVehicles),
                                 char('0' + v.mUnlockCustomization), char('0' + v.mUnlockAbilities),
                                 char('0' + v.mUnlockDifficulty)};
        EXPECT_EQ(got, c.expected) << c.options;
    }
    vlConfig::Reset();
    // Unlike -unlockall, which gives six ones above, this call leaves the difficulty flag at 0,
    // and AreAllUnlocked is true without it. Clearing one of the other flags, here the cities,
    // makes it false.
    vlConfig::SetAllUnlocked(1);
    EXPECT_TRUE(vlConfig::AreAllUnlocked());
    EXPECT_EQ(VLCONFIG.mUnlockDifficulty, 0);
    VLCONFIG.mUnlockCities = 0;
    EXPECT_FALSE(vlConfig::AreAllUnlocked());
}

TEST_F(ShellTest, LanguageModeResolutionAndConfigurator)
{
    ReadAll("-lang=FR -mode=Adventure -pc_480 -fromconfigurator");
    EXPECT_EQ(VLCONFIG.mLanguage, 2);
    EXPECT_TRUE(Printed("Setting language to FR (2)"));
    EXPECT_EQ(VLCONFIG.mGameMode, kModeAdventure);
    EXPECT_EQ(VLCONFIG.mFromConfigurator, 1);
    EXPECT_EQ(vlConfig::GetDisplayMode(), 7);
    // With both switches given, the mode is 8, not the 7 that -pc_480 gives alone.
    ReadAll("-pc_480 -pc_720");
    EXPECT_EQ(vlConfig::GetDisplayMode(), 8);

    EXPECT_TRUE(FatalWith([] { ReadAll("-lang=xx"); }, "Invalid language"));
    EXPECT_TRUE(FatalWith([] { ReadAll("-mode=racing"); }, "vlConfig::SetMode() failed"));
    // A switch without a value is as fatal as an unknown mode name.
    EXPECT_TRUE(FatalWith([] { ReadAll("-mode"); }, "vlConfig::SetMode() failed"));
}

TEST_F(ShellTest, WorldContentSwitchesOutliveTheCommit)
{
    ReadAll("-noai -notraffic -preracesnapshot -devmenus");
    // Both are references into the configuration, so the checks after the commit below see the new
    // values without fetching them again.
    const vlRaceConfig& current = VLCONFIG.mRaceConfig;
    const vlRaceConfig& loaded = VLCONFIG.mLoadedRaceConfig;
    for (const vlRaceConfig* race : {&current, &loaded}) {
        EXPECT_EQ(race->mAI, 0);
        EXPECT_EQ(race->mAmbients, 0);
        EXPECT_EQ(race->mPeds, 1);
        EXPECT_EQ(race->mProps, 1);
    }
    EXPECT_EQ(current.mPreRaceSnapshot, 1);
    // The snapshot switch does not set the flag for quitting afterwards.
    EXPECT_EQ(current.mPreRaceSnapshotQuit, 0);
    EXPECT_EQ(current.mDevMenus, 1);

    // A later commit puts the switches' flags back over whatever the race flow changed.
    VLCONFIG.mRaceConfig.mAI = 1;
    VLCONFIG.mRaceConfig.mPeds = 0;
    vlConfig::CommitRaceConfig();
    // The commit hands the changed values to the loaded configuration first, so AI is 1 and peds 0
    // there. Only the current one then gets the switches' values back: AI 0 because of -noai, peds
    // 1 because no switch turned them off.
    EXPECT_EQ(loaded.mAI, 1);
    EXPECT_EQ(loaded.mPeds, 0);
    EXPECT_EQ(current.mAI, 0);
    EXPECT_EQ(current.mPeds, 1);
}

TEST_F(ShellTest, CityHoodsAndRaceSwitches)
{
    vlCityData::Create();
    vlCityData::City& city = vlCityData::GetInstance()->GetCity(kCityStunt1);
    // The hoods are filled in by hand, so that the places 0, 1 and 2 checked below are known
    // without a locale or a level.
    city.hoodCount = 3;
    city.hoodNames[0] = "stunt1_hood01";
    city.hoodNames[1] = "stunt1_hood02";
    city.hoodNames[2] = "stunt1_fwy";
    Write("tune/race/stunt1/jump.rinf", "City stunt1\nTime dawn\nWeather cloudy\nRaceType cp_ordered\n");

    // The record of the race is read as well, and a switch wins over it: the weather is rainy
    // although the record says cloudy, while the time of day stays the record's dawn. The empty
    // name in the middle of the hood list is passed over.
    ReadAll("-level=stunt1 -hood=stunt1_hood01,,stunt1_fwy -race=jump -weather=rainy -teammode=cooperative");
    const vlRaceConfig& race = VLCONFIG.mRaceConfig;
    EXPECT_EQ(race.mCity, kCityStunt1);
    EXPECT_EQ(race.mHoods[0], 1);
    EXPECT_EQ(race.mHoods[1], 0);
    EXPECT_EQ(race.mHoods[2], 1);
    // Hoods start switched on, so -hood has to switch off each place that is not named, even those
    // past the city's three hoods.
    EXPECT_EQ(race.mHoods[3], 0);
    EXPECT_STREQ(race.mRaceName, "jump");
    // No mode was given; naming a race moves the game from its default cruise mode to arcade.
    EXPECT_EQ(VLCONFIG.mGameMode, kModeArcade);
    EXPECT_EQ(race.mTimeOfDay, kTodDawn);
    EXPECT_EQ(race.mWeather, kWeatherRainy);
    EXPECT_EQ(race.mRaceType, kRaceCpOrdered);
    EXPECT_EQ(race.mTeamMode, kTeamCooperative);

    vlConfig::Reset();
    ReadAll("-level=stunt1 -nohood=stunt1_hood02");
    // -nohood works the other way round from -hood: the hoods stay on and only the named one is
    // switched off.
    EXPECT_EQ(VLCONFIG.mRaceConfig.mHoods[0], 1);
    EXPECT_EQ(VLCONFIG.mRaceConfig.mHoods[1], 0);

    // Hoods are looked up in the chosen city alone, so -hood needs a level, and l_lax, a Los
    // Angeles hood, is not found in stunt1. A -level without a value ends like an unknown city.
    struct Case {
        const char* options;
        const char* message;
    } cases[] = {
        {"-hood=stunt1_fwy", "You must specify a -level to use -hood"},
        {"-level=stunt1 -hood=l_lax", "Couldn't find hood l_lax"},
        {"-level=paris", "vlData: Unknown cityname!"},
        {"-level", "vlData: Unknown cityname!"},
        {"-tod=noon", "vlData: Unknown TOD!"},
        {"-weaponmode=laser", "vlData: Unknown WeaponMode!"},
        {"-layout=triple", "vlData: Unknown Layout!"},
        {"-car=vp_bus", "Unrecognized car: vp_bus"},
    };
    for (const Case& c : cases) {
        vlConfig::Reset();
        EXPECT_TRUE(FatalWith([&] { ReadAll(c.options); }, c.message)) << c.options << console;
    }
}

TEST_F(ShellTest, PlayerCountDecidesLayoutAndViews)
{
    // The count is held between 1 and 8, so 0 becomes 1 and 1000 becomes 8. More players do not
    // bring more views, and the two-part layout is used for them even where -layout asks for quad.
    struct Case {
        const char* options;
        int         players, views, layout;
    } cases[] = {
        {"-players=2", 2, 1, kLayoutTopAndBottom},
        {"-players=4 -layout=quad", 4, 1, kLayoutTopAndBottom},
        {"-players=1", 1, 1, kLayoutSingle},
        {"-players=0", 1, 1, kLayoutSingle},
        {"-players=1000", 8, 1, kLayoutTopAndBottom},
    };
    for (const Case& c : cases) {
        vlConfig::Reset();
        ReadAll(c.options);
        // The loaded configuration is the one checked, so the values have already been through the
        // commit.
        const vlRaceConfig& race = VLCONFIG.mLoadedRaceConfig;
        EXPECT_EQ(race.mNumPlayers, c.players) << c.options;
        EXPECT_EQ(race.mNumViews, c.views) << c.options;
        EXPECT_EQ(race.mLayout, c.layout) << c.options;
    }
    EXPECT_TRUE(Printed("vlConfig: players=1000 is out of range, using 8"));
}

TEST_F(ShellTest, CarSwitchesNameEachPlayersCar)
{
    // The first player's switch has no number, the others' end in the player's number counted from
    // 1, and both -car and -carname are accepted. Player 4 is given both spellings, and they must
    // settle on one car for mCar and mChosenCar alike.
    ReadAll("-car=vp_viper -carname2=vp_m5 -car3=vp_gto -car4=vp_elise -carname4=vp_jetta");
    const vlRaceConfig& race = VLCONFIG.mRaceConfig;
    EXPECT_EQ(race.mPlayers[0].mCar, 9);
    EXPECT_EQ(race.mPlayers[1].mCar, 12);
    EXPECT_EQ(race.mPlayers[2].mCar, 4);
    EXPECT_EQ(race.mPlayers[3].mCar, 2);
    EXPECT_EQ(race.mPlayers[3].mChosenCar, 2);
    // The fifth player has no switch and keeps the default car 1.
    EXPECT_EQ(race.mPlayers[4].mCar, 1);

    ReadAll("-autoprogress -cyclegamefe");
    EXPECT_EQ(VLCONFIG.mRaceConfig.mAutoProgress, 1);
    EXPECT_EQ(VLCONFIG.mRaceConfig.mCycleFrontEnd, 1);
}

TEST_F(ShellTest, PresetsCopyFromTheLoadedConfiguration)
{
    vlRaceConfig& loaded = VLCONFIG.mLoadedRaceConfig;
    vlRaceConfig& current = VLCONFIG.mRaceConfig;
    // The loaded values are set away from their defaults, so that a copied member can be told from
    // one left alone.
    loaded.mProps = 0;
    loaded.mPeds = 0;
    loaded.mAI = 0;
    loaded.mWeaponMode = kWeaponSmash;
    loaded.mTimeOfDay = kTodDusk;
    loaded.mWeather = kWeatherRainy;
    loaded.mPolice = 0;

    // This preset takes the world content and the weapon mode, but not the time of day, which
    // stays at midnight although the loaded one is dusk. The opponent count becomes 0 instead of
    // its default of 100.
    vlConfig::UseLoadedWorldWithoutAI();
    EXPECT_EQ(current.mProps, 0);
    EXPECT_EQ(current.mPeds, 0);
    EXPECT_EQ(current.mAI, 0);
    EXPECT_EQ(current.mOpponentCount, 0);
    EXPECT_EQ(current.mWeaponMode, kWeaponSmash);
    EXPECT_EQ(current.mTimeOfDay, kTodMidnight);

    // Assigning through the reference puts the record itself back to its defaults, so nothing from
    // the first preset is left for the second.
    current = vlRaceConfig();
    loaded.mAI = 1;
    vlConfig::UseLoadedRaceSettings();
    EXPECT_EQ(current.mAI, 1);
    EXPECT_EQ(current.mTimeOfDay, kTodDusk);
    EXPECT_EQ(current.mWeather, kWeatherRainy);
    EXPECT_EQ(current.mPolice, 0);
    // The opponent count is not taken from the loaded race; 100 is the default of the fresh
    // record.
    EXPECT_EQ(current.mOpponentCount, 100);

    // A count other than 100 is set first, so that the preset can be seen to put it back to as
    // many as the race defines.
    current.mOpponentCount = 3;
    vlConfig::UseFullFieldWithoutTraffic();
    EXPECT_EQ(current.mOpponentCount, 100);
    EXPECT_EQ(current.mAmbients, 0);
    EXPECT_EQ(current.mWeaponMode, kWeaponNone);
}

TEST_F(ShellTest, ProductCodesAndDisplayModes)
{
    // The place in this table is the sku; 1 and 2 share one product code.
    const char* codes[] = {"SLUS-30417", "SLES-61738", "SLES-61738", "SLPM-30417"};
    for (int sku = 0; sku < 4; ++sku) {
        VLCONFIG.mSku = sku;
        EXPECT_STREQ(vlConfig::GetProductCode(), codes[sku]);
    }
    // The first number past the last product is fatal instead of giving some default code.
    VLCONFIG.mSku = 4;
    EXPECT_TRUE(FatalWith([] { vlConfig::GetProductCode(); }, "Unhandled sku"));

    // The user interface has no name of its own for 1280x720: that mode uses the one for 720x480.
    struct Case {
        const char* options;
        int         width, height;
        const char* uiName;
    } cases[] = {{"", 640, 480, "640x480"}, {"-pc_480", 720, 480, "720x480"}, {"-pc_720", 1280, 720, "720x480"}};
    for (const Case& c : cases) {
        argFreeAll();
        argParseString((std::string("vl2.exe ") + c.options).c_str());
        // Only the resolution switches are read here. Reading them chooses the mode, and
        // ApplyDisplayMode then carries it into the display options, so the two calls must keep
        // this order.
        vlConfig::ReadResolutionSwitches();
        vlConfig::ApplyDisplayMode();
        EXPECT_EQ(gfxGetDisplayOptions().width, c.width) << c.options;
        EXPECT_EQ(gfxGetDisplayOptions().height, c.height) << c.options;
        EXPECT_EQ(gfxGetDisplayOptions().colourDepth, 32) << c.options;
        EXPECT_STREQ(vlConfig::GetUiResolutionName(), c.uiName) << c.options;
    }
}

TEST_F(ShellTest, FullScreenEffectsFollowTheUserOption)
{
    vlConfig::EnableFullScreenEffects();
    EXPECT_TRUE(gfxFullScreenEffectsCreated());
    EXPECT_EQ(VLCONFIG.mFullScreenEffectsActive, 1);
    vlConfig::DisableFullScreenEffects();
    EXPECT_FALSE(gfxFullScreenEffectsCreated());
    EXPECT_EQ(VLCONFIG.mFullScreenEffectsActive, 0);

    // The effects are off at this point, so the checks below show that enabling them does nothing
    // while the user's option is 0.
    VLCONFIG.mUserOptions.SetFullScreenEffects(0);
    vlConfig::EnableFullScreenEffects();
    EXPECT_FALSE(gfxFullScreenEffectsCreated());
    EXPECT_EQ(VLCONFIG.mFullScreenEffectsActive, 0);
}

TEST_F(ShellTest, SetCommandLineReplacesTheOptionsInForce)
{
    // An option is put in force beforehand, so that the check on nomovies below shows it was
    // dropped and not merely added to.
    argParseString("vl2.exe -nomovies");
    vlConfig::SetCommandLine("vl2_demo.exe -path=. -archive=assets_d.dat");
    EXPECT_STREQ(vlConfig::GetCommandLine(), "vl2_demo.exe -path=. -archive=assets_d.dat");
    EXPECT_FALSE(argIsSet("nomovies"));
    const char* archive = nullptr;
    ASSERT_TRUE(argGetString("archive", 0, &archive));
    EXPECT_STREQ(archive, "assets_d.dat");

    // The run of letters alone is as long as the buffer, so with the text before it the line
    // cannot fit. The buffer's size less one is kept, which leaves room for the closing NUL, and
    // the cut is reported.
    const std::string tooLong = "vl2.exe -race=" + std::string(vlConfig::kCommandLineSize, 'r');
    vlConfig::SetCommandLine(tooLong.c_str());
    EXPECT_EQ(std::strlen(vlConfig::GetCommandLine()), static_cast<std::size_t>(vlConfig::kCommandLineSize - 1));
    EXPECT_TRUE(Printed("command line cut"));
}

TEST_F(ShellTest, GameHeapComesAndGoes)
{
    // args.path points into this string, so it must be a named variable that outlives the InitHeap
    // call; the characters of a temporary would be gone after the statement that took them.
    const std::string path = folder.string();
    vlSystemArgs args;
    args.path = path.c_str();
    args.heapMegabytes = 4;
    vlConfig::InitHeap(args);
    // Of the 4 megabytes asked for, less than one may be taken up before the game has allocated
    // anything itself.
    EXPECT_GT(vlConfig::GetHeapFreeBytes(), 3 * 1024 * 1024);
    EXPECT_LE(vlConfig::GetHeapFreeBytes(), 4 * 1024 * 1024);
    vlConfig::ShutdownHeap();
}

TEST_F(ShellTest, InitAndShutdownRunTheServicesOfTheCommandLine)
{
    // The command line has to be set before Init, which is given no arguments here and works from
    // this text.
    vlConfig::SetCommandLine("vl2.exe -nosmallocator -path=.");
    vlConfig::Init(nullptr);
    EXPECT_TRUE(Printed("ARGS: vl2.exe -nosmallocator -path=."));
    EXPECT_TRUE(Printed("Disabling smallocator"));
    EXPECT_TRUE(argIsSet("path"));
    EXPECT_TRUE(gfxTexturesStarted());
    EXPECT_STREQ(gfxTextureFolderName(), "texture_x");
    EXPECT_STREQ(gfxModelExtension, "xmod");
    // The base viewport exists only between Init and Shutdown; it is null again below.
    EXPECT_NE(PIPE.BaseViewport(), nullptr);

    vlConfig::Shutdown();
    EXPECT_FALSE(gfxTexturesStarted());
    EXPECT_FALSE(argIsSet("path"));
    EXPECT_EQ(PIPE.BaseViewport(), nullptr);
    // Shutdown drops the parsed options, so path is no longer set, but the text of the command
    // line stays readable.
    EXPECT_NE(std::string(vlConfig::GetCommandLine()).find("-nosmallocator"), std::string::npos);
}
