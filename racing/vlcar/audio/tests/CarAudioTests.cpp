/*
 * Checks a car's sound parts by feeding them known inputs and comparing the volume, pitch and
 * state of their controls with values worked out by hand. The fixture builds two small sound banks
 * in a scratch folder, starts the audio manager on them and fixes the frame step at 1/60 s, so
 * that ramps can be counted in frames. Some tests build whole car audios from tune files written
 * on the spot; others drive a single part directly. The two sample bank tests need no fixture,
 * since they look only at the bank's own mixing.
 */
#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vlaudio/soundfx/SoundFx.h"
#include "racing/vlaudio/vehicle/SirenSound.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/audio/CarSoundParts.h"
#include "racing/vlcar/audio/EngineSampleBank.h"
#include "racing/vlcar/audio/WheelSounds.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/phcore/materials/Surface.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"
#include "racing/zel/src/snd_control/tests/BankFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The headless mixer with the car sounds' banks: an engine bank "engine" of four samples and the
// heads-up bank.
class CarAudioTest : public ::testing::Test {
protected:
    // The folder and base path come first, because the audio manager finds its banks through them.
    // The bank files must be written before the manager is created.
    void SetUp() override
    {
        folder = fs::path("scratch") / "caraudio";
        fs::remove_all(folder);
        fs::create_directories(folder / "tune" / "vehicle");
        datAssetManager::SetBasePath((folder.string() + "/").c_str());
        datClock::Reset();
        // Every frame lasts 1/60 s from here on; the frame counts in the ramp tests depend on it.
        datFrameTimer::FixedStep(60.0f, 1);
        datFrameTimer::Update();
        TestBankFile looped;
        looped.loop = true;
        looped.Write(folder, "engine",
                     "TD_FILE 2.0\nNUMPROG 1\nPROGRAM engine NUMSPLIT 5\nlow 60 0 0\nhigh 60 0 0\n"
                     "load_low 60 0 0\nload_high 60 0 0\nbackfire_01 60 0 0\n");
        TestBankFile().Write(folder, "hud",
                     "TD_FILE 2.0\nNUMPROG 1\nPROGRAM HUD NUMSPLIT 6\nnitro 60 0 0\nsst_engaged 60 0 0\n"
                     "car_fire 60 0 0\npowerup_sparks 60 0 0\npowerup_activation 60 0 0\npowerup_aquired 60 0 0\n");
        vlAudioManager::Create(true);
        // One user holds the engine bank, so that its samples reach the mixer.
        vlAudioManager::GetInstance()->BankMgr().LoadBank("engine", 0, false, false);
        // The manager holds the race's "hud" bank; a race in use loads it.
        vlAudioManager::GetInstance()->BankMgr().FindBank("hud")->AddUser();
        Mixer();
    }
    void TearDown() override
    {
        // The cars go before the sound system they play through; one test below reverses this
        // order on purpose.
        audios.clear();
        vlAudioManager::Destroy();
        // Undoes the fixed frame time that a test may have left behind when it ended early.
        datClock::SetVariableFrameTime();
        datAssetManager::SetBasePath("");
        fs::remove_all(folder);
    }
    // The qualified name runs the sound system's own step and leaves out what the manager's Update
    // would add.
    static void Mixer() { vlAudioManager::GetInstance()->sndSystem::Update(); }
    void WriteTune(const char* car, const std::string& body)
    {
        // The closing brace follows the body directly, so each body has to end with a line break.
        // The temporary stream closes at the end of the statement, which puts the whole file on
        // disk before a car reads it.
        std::ofstream(folder / "tune" / "vehicle" / (std::string(car) + ".vehAudio")) << "type: a\nvehAudio {\n" << body << "}\n";
    }
    // Builds a car's sound without a car. A tune written as "vp_test_o" is read under the name
    // "vp_test". The fixture owns the object through a pointer, so the returned reference stays
    // valid when later calls make the vector grow.
    vlCarAudio& MakeAudio(const char* name, bool reduced = false)
    {
        audios.push_back(std::make_unique<vlCarAudio>(reduced));
        audios.back()->Init(nullptr, name, Group());
        return *audios.back();
    }
    static vlVolumeGroup* Group() { return vlAudioManager::GetInstance()->GetGroup(vlAudioManager::kPlayerCarGroup); }

    fs::path                                 folder;
    datAssetManagerTree                      assets;
    std::vector<std::unique_ptr<vlCarAudio>> audios;
};

void NameRange(vlEngineSampleBank& bank, int index, const char* sample, float lo, float mid, float hi)
{
    vlEngineSampleBank::Range& range = bank.GetRange(index);
    std::snprintf(range.Sample, sizeof range.Sample, "%s", sample);
    range.MinRPM = lo;
    range.MidRPM = mid;
    range.MaxRPM = hi;
}

// Each case sets one RPM and compares the output of every named range. In the overlap from 1500 to
// 2000, 1750 lies halfway, so both bands get 0.5, at pitches 1750 / 1000 and 1750 / 2000. An RPM
// below the first band is raised to that band's minimum, and one at the upper limit of the last
// band is silent.
TEST(EngineSampleBankTest, TheRpmPicksOneOrTwoBandsAndPitchesThemByTheirRecordedRpm)
{
    struct Out {
        float volume, frequency;
    };
    struct Case {
        const char* what;
        bool        defaults;    // the five default bands, else 0-2000 (1000) and 1500-3000 (2000)
        float       rangeMin0;   // range 0's MinRPM
        float       rpm;
        float       scale;
        float       volume;
        Out         out[2];      // ranges 0 and 1 (frequency checked where the volume is not 0)
        float       rpmAfter;
    };
    const Case cases[] = {
        {"one band", true, 0.0f, 4500.0f, 1.0f, 1.0f, {{0.0f, 0.0f}, {1.0f, 1.125f}}, 4500.0f},
        {"cross-fade", false, 0.0f, 1750.0f, 1.0f, 1.0f, {{0.5f, 1.75f}, {0.5f, 0.875f}}, 1750.0f},
        {"cross-fade, layer volume and scale", false, 0.0f, 1750.0f, 0.5f, 0.8f, {{0.4f, 0.875f}, {0.4f, 0.4375f}}, 1750.0f},
        {"below band 0", false, 800.0f, 500.0f, 1.0f, 1.0f, {{1.0f, 0.8f}, {0.0f, 0.0f}}, 800.0f},
        {"above every band", false, 0.0f, 3000.0f, 1.0f, 1.0f, {{0.0f, 0.0f}, {0.0f, 0.0f}}, 3000.0f},
    };
    for (const Case& c : cases) {
        vlEngineSampleBank bank;
        bank.SetDefaults();
        // The default bands are all named, the custom layout only its first two, so the later
        // ranges get no control there.
        const int named = c.defaults ? vlEngineSampleBank::kMaxRanges : 2;
        // Any character will do: only an empty name ends the row of ranges that sound.
        for (int i = 0; i < named; ++i)
            bank.GetRange(i).Sample[0] = 'x';
        if (!c.defaults) {
            NameRange(bank, 0, "x", c.rangeMin0, 1000.0f, 2000.0f);
            NameRange(bank, 1, "x", 1500.0f, 2000.0f, 3000.0f);
        }
        // The ranges must be named by now, since this call counts them.
        bank.CreateControls(nullptr);
        // With a recorded span of 0 to 10000 the level is simply the RPM divided by 10000.
        bank.MinRPMRec = 0.0f;
        bank.MaxRPMRec = 10000.0f;
        bank.SetLevel(c.rpm / 10000.0f);
        bank.SetFrequencyScale(c.scale);
        bank.SetVolume(c.volume);
        bank.Mix();
        for (int i = 0; i < named; ++i) {
            // The table lists two ranges; the others of the default layout have to be silent.
            const float volume = i < 2 ? c.out[i].volume : 0.0f;
            EXPECT_NEAR(bank.GetOutput(i).volume, volume, 1e-5f) << c.what << " range " << i;
            // The pitch of a silent range does not matter and is left unchecked.
            if (volume != 0.0f) {
                EXPECT_NEAR(bank.GetOutput(i).frequency, c.out[i].frequency, 1e-5f) << c.what << " range " << i;
            }
        }
        // Mix writes the raised RPM back: 500 under a band that starts at 800 reads 800
        // afterwards.
        EXPECT_FLOAT_EQ(bank.GetRPM(), c.rpmAfter) << c.what;
    }
}

// Covers two rules: damaged numbers go back to the defaults of their own range, and a gap in the
// names ends the row.
TEST(EngineSampleBankTest, OnlyTheBandsUpToTheFirstWithoutASampleSoundAndAZeroMidRpmIsMended)
{
    vlEngineSampleBank bank;
    bank.SetDefaults();
    NameRange(bank, 0, "a", 0.0f, 0.0f, 2000.0f);   // a recorded RPM of 0 would divide by zero
    NameRange(bank, 1, "b", 3000.0f, 4000.0f, 5000.0f);
    NameRange(bank, 3, "d", 9000.0f, 10000.0f, 11000.0f);   // after the gap: never sounds
    bank.GetRange(2).MaxRPM = std::nanf("");
    bank.CheckTune("test");
    EXPECT_FLOAT_EQ(bank.GetRange(0).MidRPM, 1000.0f);
    EXPECT_FLOAT_EQ(bank.GetRange(2).MaxRPM, 8000.0f);
    bank.CreateControls(nullptr);
    // Range 2 has no sample, so the count stops at 2 although range 3 has a name.
    EXPECT_EQ(bank.GetCount(), 2);
    EXPECT_EQ(bank.GetControl(3), nullptr);
    // With both ends of the span equal, any level gives 500 RPM; over the mended 1000 that is a
    // pitch of 0.5, where the original 0 would have given no finite pitch.
    bank.MinRPMRec = bank.MaxRPMRec = 500.0f;
    bank.SetLevel(0.0f);
    bank.Mix();
    EXPECT_FLOAT_EQ(bank.GetOutput(0).frequency, 0.5f);
}

// Cars on one bank are spread around pitch 1 in steps of 0.1, alternately below and above. Carried
// on without a limit, that pattern would reach 1 - 15 x 0.1 = -0.5 at the thirtieth car, so the
// factor has to stay between 0.5 and 1.5.
TEST_F(CarAudioTest, CarsSharingABankStayPitchedAboveNothing)
{
    WriteTune("vp_test_o", "Bank engine\n");
    // The fixture holds the bank; each car joins it after its own start.
    const float first[] = {1.0f, 0.9f, 1.1f, 0.8f, 1.2f};
    for (int car = 0; car < 30; ++car) {
        vlCarAudio& audio = MakeAudio("vp_test");
        if (car < 5) {
            EXPECT_FLOAT_EQ(audio.GetPitchFactor(), first[car]) << car;
        }
        EXPECT_GE(audio.GetPitchFactor(), 0.5f - 1e-6f) << car;
        EXPECT_LE(audio.GetPitchFactor(), 1.5f + 1e-6f) << car;
        // Joins only after the car's own factor is set, so that each car counts those before it
        // and not itself.
        audio.AddBankUser();
    }
}

// Follows the values from the tune file through the layers to the controls: 1750 RPM is halfway
// through the overlap of the two unstressed bands, so each plays at half of the layer's volume of
// 1.
TEST_F(CarAudioTest, TheEngineLayersPlayTheirBandsInTheMixerAtTheSharedBanksPitch)
{
    // Level 0 (no car) puts the unstressed layer at MinRPMRec 1750; with Volume 1.25 and no
    // throttle the layer's volume is 0.8 x 1.25 x the idle weight 1.
    WriteTune("vp_test_o", "Bank engine\nVolume 1.25\n"
                           "Unstressed {\n MinRPMRec 1750\n MaxRPMRec 5000\n"
                           " Range0 {\n Sample engine:low\n MinRPM 0\n MidRPM 1000\n MaxRPM 2000\n }\n"
                           " Range1 {\n Sample engine:high\n MinRPM 1500\n MidRPM 2000\n MaxRPM 3000\n }\n}\n"
                           "Stressed {\n Range0 {\n Sample engine:load_low\n }\n}\n");
    // With the fixture's user, two cars before it hold the bank: the third plays 1.1 times
    // higher, its overload layer 0.55 times.
    for (int i = 0; i < 2; ++i)
        MakeAudio("vp_test").AddBankUser();
    vlCarAudio& audio = MakeAudio("vp_test");
    EXPECT_FLOAT_EQ(audios[0]->GetPitchFactor(), 1.0f);
    EXPECT_FLOAT_EQ(audios[1]->GetPitchFactor(), 0.9f);
    EXPECT_FLOAT_EQ(audio.GetPitchFactor(), 1.1f);
    audio.Update();
    Mixer();
    Mixer();

    vlEngineSampleBank& unstressed = audio.GetLayer(vlCarAudio::kUnstressed);
    ASSERT_EQ(unstressed.GetCount(), 2);
    // The band pitches 1750 / 1000 and 1750 / 2000, each times the third car's factor of 1.1:
    // 1.925 and 0.9625.
    const float expected[2] = {1.75f * 1.1f, 0.875f * 1.1f};
    for (int i = 0; i < 2; ++i) {
        const sndControl3D& control = *unstressed.GetControl(i);
        // The base class's getters give the values set by the layer, whatever the 3D control makes
        // of them.
        EXPECT_NEAR(control.sndControl::GetVolume(), 0.5f, 1e-5f) << i;
        EXPECT_NEAR(control.sndControl::GetFrequency(), expected[i], 1e-5f) << i;
        EXPECT_TRUE(control.IsPlaying()) << i;
        EXPECT_EQ(control.GetVolumeGroup(), Group());
    }
    vlEngineSampleBank& overload = audio.GetLayer(vlCarAudio::kOverload);
    // The tune has no block for the overload layer; its one range is the stressed layer's.
    ASSERT_EQ(overload.GetCount(), 1);
    EXPECT_STREQ(overload.GetRange(0).Sample, "engine:load_low");
    EXPECT_FALSE(overload.GetControl(0)->IsActive());   // silent without stress
    // The bank holds a backfire: the car gets its backfire list.
    EXPECT_NE(audio.GetBackfires(), nullptr);
}

// Destroys the sound system while a car still counts as a user of its bank. There is nothing to
// compare: the test passes if the car's destructor gets by without the manager. TearDown then
// calls Destroy a second time, which has to be harmless as well.
TEST_F(CarAudioTest, ACarsSoundOutlivingTheSoundSystemLetsGoOfNothing)
{
    WriteTune("vp_test_o", "Bank engine\nUnstressed {\n Range0 {\n Sample engine:low\n }\n}\n");
    MakeAudio("vp_test").AddBankUser();
    vlAudioManager::Destroy();   // its banks go with it
    audios.clear();
}

// Each value in this tune would make a divisor zero or negative, or push a result out of range.
// The car must start with usable numbers instead, and its level must stay finite when it runs.
TEST_F(CarAudioTest, TuneValuesThatDivideKeepTheirDefaults)
{
    WriteTune("vp_bad_o", "NoStressTorque 50\nMidStressTorque 50\nVolDropTime 0\nRPMCurve 1e30\n"
                          "Unstressed {\n Range0 {\n Sample engine:low\n MidRPM 0\n }\n}\n"
                          "GearShift {\n UpShiftRPM 0\n DownShiftRPM -1\n}\n"
                          "WindNoise {\n MinSpeed 20\n MaxSpeed 20\n}\n");
    vlCarAudio& audio = MakeAudio("vp_bad");
    // Equal torques leave a span of zero; lowering the first to 0 opens it again, while the second
    // stays at 50.
    EXPECT_FLOAT_EQ(audio.NoStressTorque, 0.0f);
    EXPECT_FLOAT_EQ(audio.MidStressTorque, 50.0f);
    EXPECT_FLOAT_EQ(audio.VolDropTime, 7.6f);
    EXPECT_FLOAT_EQ(audio.RPMCurve, 1.2f);
    EXPECT_FLOAT_EQ(audio.GetLayer(vlCarAudio::kUnstressed).GetRange(0).MidRPM, 1000.0f);
    EXPECT_FLOAT_EQ(audio.gearShift.UpShiftRPM, 4000.0f);
    EXPECT_FLOAT_EQ(audio.gearShift.DownShiftRPM, 3000.0f);
    ASSERT_NE(audio.GetWind(), nullptr);
    // Equal wind speeds are replaced as a pair, so neither keeps the tuned 20.
    EXPECT_FLOAT_EQ(audio.GetWind()->MinSpeed, 8.0f);
    EXPECT_FLOAT_EQ(audio.GetWind()->MaxSpeed, 55.0f);
    for (int frame = 0; frame < 3; ++frame)
        audio.Update();
    EXPECT_TRUE(std::isfinite(audio.GetLevel()));
}

// The same tuneless car is built twice, once with the reduced set: that one has no wind or fire
// sound and drops event requests, where the full one keeps the request it was given.
TEST_F(CarAudioTest, TheReducedSetHasNoWindFireOrEventsAndCuesPlayNext)
{
    vlCarAudio& full = MakeAudio("vp_test");
    vlCarAudio& reduced = MakeAudio("vp_test", true);
    EXPECT_NE(full.GetWind(), nullptr);
    EXPECT_NE(full.GetFire(), nullptr);
    EXPECT_EQ(reduced.GetWind(), nullptr);
    EXPECT_EQ(reduced.GetFire(), nullptr);
    reduced.RequestEvent(vlCarAudio::kEventPowerUp);
    EXPECT_EQ(reduced.GetEventRequest(), -1);
    full.RequestEvent(vlCarAudio::kEventFlagLost);
    EXPECT_EQ(full.GetEventRequest(), vlCarAudio::kEventFlagLost);

    // The turbo's cue plays "HUD:sst_engaged" even right after the nitro's, then the request clears.
    for (const vlCarAudio::HudCue cue : {vlCarAudio::kHudNitro, vlCarAudio::kHudTurbo, vlCarAudio::kHudTurbo}) {
        full.RequestHud(cue);
        full.Update();
        // One Update uses up the request; -1 means that none is waiting.
        EXPECT_EQ(full.GetHudRequest(), -1);
        EXPECT_EQ(full.GetHudSounds()->GetControl()->GetState() != sndControl::kStopped, true);
        const char* name = cue == vlCarAudio::kHudNitro ? "HUD:nitro" : "HUD:sst_engaged";
        EXPECT_EQ(full.GetHudSounds()->GetSound(cue), std::string(name));
    }
}

// The first part checks single frames on four touching wheels, the second the ramp of a run on two
// wheels. A null surface keeps the rolling sound out of it.
TEST_F(CarAudioTest, TheSquealFollowsSlipBurnoutAndTwoWheelRuns)
{
    struct Case {
        const char* what;
        float       slip;       // of each of the four wheels
        float       burnout;
        float       speed;
        float       volume;
        float       pitch;
    };
    // Three times 0.9975 is 2.9925, in the last third of the envelope: 0.5 + 0.5 x 0.9925 = 0.996.
    // The skid times the frequency multiplier of 2 passes 1, so the pitch is at its end value.
    const float highSlip = 0.75f * 1.33f;   // four wheels at slip 1: s = 0.9975
    const Case  cases[] = {
        {"four wheels slipping", 1.0f, 0.0f, 30.0f, 0.5f + 0.5f * (3.0f * highSlip - 2.0f), 1.0f},
        {"burnout standing", 0.0f, 1.0f, 0.0f, 0.5f, 1.0f + 0.5f},
        {"a sixth of a skid", 0.25f + 1.0f / 6.0f / 1.33f, 0.0f, 30.0f, 0.65f, 1.4f - 0.4f / 3.0f},
        {"no skid", 0.2f, 0.0f, 30.0f, 0.0f, 1.4f},
    };
    // Fresh sounds for each case, so that no ramp or sample carries over. At speed 30 the extra
    // pitch of a slow car is off; only the standing burnout gets it, the full 0.5 on top of 1.
    for (const Case& c : cases) {
        vlWheelSounds sounds;
        sounds.SetDefaults(4);
        std::strcpy(sounds.Sample, "engine:low");
        sounds.Init(nullptr);
        for (int i = 0; i < 4; ++i)
            sounds.SetWheel(i, c.slip, nullptr, true, 0.0f);
        sounds.SetBurnout(c.burnout);
        sounds.SetVelocity({0.0f, 0.0f, c.speed});
        sounds.Update({0, 0, 0}, {0, 0, c.speed}, nullptr);
        EXPECT_NEAR(sounds.GetSquealVolume(), c.volume, 1e-4f) << c.what;
        EXPECT_NEAR(sounds.GetSquealPitch(), c.pitch, 1e-4f) << c.what;
        // A volume of 0 must stop the control, not leave it playing unheard.
        EXPECT_EQ(sounds.GetSquealControl()->IsActive(), c.volume > 0.0f) << c.what;
    }

    // Two of four wheels on the ground: the ramp reaches 1 after 0.25 s (pitch 1.7, volume 0.5)
    // and its top 2 after 0.5 s, where its weight is 0 again.
    vlWheelSounds sounds;
    // The count is cut to four, which is also what the ramp asks for; with six kept, two touching
    // wheels would not start it.
    sounds.SetDefaults(6);   // a fifth and sixth wheel are not kept
    sounds.Init(nullptr);
    sounds.SetVelocity({0.0f, 0.0f, 30.0f});
    sounds.SetWheel(0, 1.0f, nullptr, true, 0.0f);
    sounds.SetWheel(1, 1.0f, nullptr, true, 0.0f);
    sounds.SetWheel(4, 1.0f, nullptr, true, 0.0f);
    sounds.SetWheel(5, 1.0f, nullptr, true, 0.0f);
    // Wheels 4 and 5 were reported as touching too, but only 0 and 1 count.
    EXPECT_EQ(sounds.CountWheelsOnGround(), 2);
    // 15 frames of 1/60 s at 4 per second bring the ramp to 1, where the fixed pitch and volume
    // replace the skid's own completely.
    for (int frame = 0; frame < 15; ++frame)
        sounds.Update({0, 0, 0}, {0, 0, 30}, nullptr);
    EXPECT_NEAR(sounds.GetRamp(), 1.0f, 1e-4f);
    EXPECT_NEAR(sounds.GetSquealPitch(), 1.7f, 1e-4f);
    EXPECT_NEAR(sounds.GetSquealVolume(), 0.5f, 1e-4f);
    // 35 frames in all would make 2.33; the ramp has to stop at 2.
    for (int frame = 0; frame < 20; ++frame)
        sounds.Update({0, 0, 0}, {0, 0, 30}, nullptr);
    EXPECT_FLOAT_EQ(sounds.GetRamp(), 2.0f);
}

// The first Update with code 1 sets both flags, so codes 0 and 2 prove that they are cleared again
// and not merely never set.
TEST_F(CarAudioTest, TheGroundsShelterCodeSetsTheShelterFlags)
{
    struct Case {
        int  code;
        bool sheltered, second;
    };
    for (const Case c : {Case{0, false, false}, Case{1, true, true}, Case{2, false, false}, Case{3, true, false}, Case{7, true, false}}) {
        vlWheelSounds sounds;
        sounds.SetDefaults(4);
        sounds.Init(nullptr);
        phSurface surface;
        surface.sndFx = 1;
        sounds.SetWheel(0, 0.0f, &surface, true, 0.0f);
        sounds.Update({0, 0, 0}, {0, 0, 0}, nullptr);
        surface.sndFx = static_cast<std::int16_t>(c.code);
        // SetWheel copies the code out of the surface, so changing the surface alone would have no
        // effect. The three wheels left alone hold code 0, and the highest code wins.
        sounds.SetWheel(0, 0.0f, &surface, true, 0.0f);
        sounds.Update({0, 0, 0}, {0, 0, 0}, nullptr);
        EXPECT_EQ(sounds.IsSheltered(), c.sheltered) << c.code;
        EXPECT_EQ(sounds.IsSecondSheltered(), c.second) << c.code;
    }
}

// Gear 0 is reverse, 1 neutral and 2 the first forward gear. The pitch is the engine's RPM over
// the up or down shift RPM, and the volume is the larger of the light and full load volumes.
TEST_F(CarAudioTest, GearChangesSoundIntoForwardGearsPitchedByTheEngine)
{
    struct Case {
        const char* what;
        int         from, to;
        float       level;   // RPM 1000 + 4500 x level
        float       light, full;
        bool        sounds;
        float       volume, frequency;
    };
    // A level of 4000 / 4500 gives 5000 RPM, so shifting up plays at 5000 / 4000 = 1.25; shifting
    // down at idle plays at 1000 / 3000.
    const Case cases[] = {
        {"neutral into first", 1, 2, 0.0f, 0.6f, 0.9f, true, 0.9f, 1000.0f / 4000.0f},
        {"into reverse", 2, 0, 0.0f, 0.6f, 0.9f, false, 0.0f, 0.0f},
        {"into neutral", 2, 1, 0.0f, 0.6f, 0.9f, false, 0.0f, 0.0f},
        {"up at 5000 rpm", 2, 3, 4000.0f / 4500.0f, 0.0f, 0.7f, true, 0.7f, 1.25f},
        {"down at light load", 4, 3, 0.0f, 0.6f, 0.9f, true, 0.9f, 1000.0f / 3000.0f},
        {"down at lighter full load", 4, 3, 0.0f, 0.6f, 0.3f, true, 0.6f, 1000.0f / 3000.0f},
    };
    for (const Case& c : cases) {
        vlGearShiftSound shift;
        std::strcpy(shift.UpSample, "engine:high");
        std::strcpy(shift.DownSample, "engine:low");
        shift.Init(nullptr);
        shift.SetPosition({0, 0, 0});
        // Entering the starting gear may itself make a sound. Update uses up that request and Stop
        // silences it, so that only the change under test is measured.
        shift.SetGear(c.from);
        shift.Update();
        shift.Stop();
        shift.SetLevel(c.level);
        shift.lightVolume = c.light;
        shift.fullVolume = c.full;
        shift.SetGear(c.to);
        EXPECT_EQ(shift.IsPending(), c.sounds) << c.what;
        // SetGear only marks the sound as pending; Update plays it and clears the mark.
        shift.Update();
        EXPECT_FALSE(shift.IsPending());
        EXPECT_EQ(shift.GetControl()->IsActive(), c.sounds) << c.what;
        if (c.sounds) {
            EXPECT_NEAR(shift.GetControl()->sndControl::GetVolume(), c.volume, 1e-5f) << c.what;
            EXPECT_NEAR(shift.GetControl()->sndControl::GetFrequency(), c.frequency, 1e-5f) << c.what;
        }
    }
}

// Checks three sounds that change with time or speed: the fire's growth, the wind between its two
// speeds, and the fading of the power-up sparkles.
TEST_F(CarAudioTest, FireWindAndPowerUpSoundsFollowTheirRamps)
{
    datClock::Reset();
    // Half-second clock steps let the eight fire updates below cover four seconds.
    datClock::SetFixedFrameTime(0.5f);
    datClock::Update();
    vlCarFireSound fire;
    fire.Init(nullptr);
    fire.active = true;
    for (int frame = 0; frame < 8; ++frame)
        fire.Update();
    EXPECT_FLOAT_EQ(fire.GetControl()->sndControl::GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(fire.GetControl()->sndControl::GetFrequency(), 1.0f);
    fire.active = false;
    // One update after the fire goes out is enough to silence it.
    fire.Update();
    EXPECT_FALSE(fire.GetControl()->IsActive());
    datClock::SetVariableFrameTime();

    struct WindCase {
        float speed;
        bool  plays;
        float volume;
    };
    // With the default span from 8 to 55, 31.5 is the middle and gives half of 0.8. The lower
    // limit itself is still silent, and above the upper one the volume no longer grows.
    for (const WindCase c : {WindCase{8.0f, false, 0.0f}, WindCase{31.5f, true, 0.4f}, WindCase{55.0f, true, 0.8f}, WindCase{90.0f, true, 0.8f}}) {
        vlWindSound wind;
        std::strcpy(wind.Sample, "engine:low");
        wind.MaxSpeedVolume = 0.8f;
        wind.Init(nullptr);
        wind.SetPosition({0, 0, 0});
        wind.speed = c.speed;
        wind.Update();
        EXPECT_EQ(wind.GetControl()->IsActive(), c.plays) << c.speed;
        if (c.plays) {
            EXPECT_NEAR(wind.GetControl()->sndControl::GetVolume(), c.volume, 1e-5f) << c.speed;
        }
    }
    // A wind sound that was given no sample makes no control, so users of GetControl have to allow
    // for null.
    vlWindSound silent;
    silent.Init(nullptr);
    EXPECT_EQ(silent.GetControl(), nullptr);

    // A spent power-up's sparkles fade over 0.5 s while their pitch rises from 0.5 to 4.
    vlPowerUpSounds powerUps;
    powerUps.Init(nullptr);
    powerUps.SetPosition({0, 0, 0});
    powerUps.Trigger(1);
    powerUps.Update();
    const sndControl3D& spent = *powerUps.GetControl(2);
    EXPECT_TRUE(spent.IsActive());
    // The part of the fade left after one frame, 0.967, which puts the pitch at 4 - 3.5 x 0.967 =
    // 0.617.
    const float f = (0.5f - 1.0f / 60.0f) / 0.5f;
    EXPECT_NEAR(spent.sndControl::GetFrequency(), 4.0f + (0.5f - 4.0f) * f, 1e-4f);
    // With the first update this makes 31 frames, just past the half second of the fade.
    for (int frame = 0; frame < 30; ++frame)
        powerUps.Update();
    EXPECT_FALSE(spent.IsActive());
    // Trigger(1) must have started control 2 alone, not its neighbour.
    EXPECT_FALSE(powerUps.GetControl(1)->IsActive());
    // Reporting "off" every frame fades the active sparkles once, not for ever.
    powerUps.SetActive(true);
    // Forty frames are two thirds of a second; a fade that began anew with each call would still
    // be playing at the end.
    for (int frame = 0; frame < 40; ++frame) {
        powerUps.SetActive(false);
        powerUps.Update();
    }
    EXPECT_FALSE(powerUps.GetControl(0)->IsActive());
}

}  // namespace
