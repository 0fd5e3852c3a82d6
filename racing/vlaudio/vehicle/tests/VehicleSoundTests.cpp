/*
 * Tests the impact, siren and surface sounds, both alone and as a car's audio drives them. For
 * each test the fixture builds a scratch tune folder, a bank of short tones and a new audio
 * manager, and removes them afterwards. A sound test reports an event by Trigger, Impact or a
 * flag, calls Update by hand and then reads the state of the sets and controls. Time is simulated:
 * Step fixes the frame time, and every Update after it uses that same value until the next Step.
 */
#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vlaudio/vehicle/ImpactSound.h"
#include "racing/vlaudio/vehicle/SirenSound.h"
#include "racing/vlaudio/vehicle/SurfaceSound.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"
#include "racing/zel/src/snd_control/tests/BankFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// `assets` is a member, so it is constructed before SetUp and destroyed after TearDown, and spans
// all the loading a test does.
class VehicleSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path("scratch") / "vehiclesound";
        // Files left by a run that ended early would otherwise be read as this test's tune.
        fs::remove_all(folder);
        fs::create_directories(folder / "tune" / "audio");
        // The base path must be set before the bank is loaded, and the bank must be written before
        // that too.
        datAssetManager::SetBasePath((folder.string() + "/").c_str());
        datClock::Reset();
        // The impact sets' sounds, one program of short tones heard from the origin.
        TestBankFile().Write(folder, "impacts",
                             "TD_FILE 2.0\nNUMPROG 1\nPROGRAM impacts NUMSPLIT 14\n"
                             "impact_small 60 0 0\nimpact_small_02 60 0 0\nimpact_med 60 0 0\n"
                             "impact_med_02 60 0 0\nimpact_large 60 0 0\nimpact_large_02 60 0 0\n"
                             "impact_large_03 60 0 0\nimpact_sweetner_01 60 0 0\nimpact_sweetner_02 60 0 0\n"
                             "impact_sweetner_03 60 0 0\nimpact_sweetner_04 60 0 0\n"
                             "impact_sweetner_glass_01 60 0 0\ncar_top 60 0 0\nexplosion_1 60 0 0\n");
        vlAudioManager::Create(true);
        vlAudioManager::GetInstance()->BankMgr().LoadBank("impacts", 0, false, false);
        vlAudioManager::GetInstance()->sndSystem::Update();   // the bank reaches the back end
    }
    // The clock, the surface list and the audio manager are global, so what a test leaves in them
    // would reach the next one. The folder is deleted last, after everything loaded from it has
    // been released.
    void TearDown() override
    {
        datClock::SetVariableFrameTime();
        vlSurfaceSoundList::Destroy();
        vlAudioManager::Destroy();
        datAssetManager::SetBasePath("");
        fs::remove_all(folder);
    }
    // Sets the frame time and advances the clock once. Repeated Updates without another Step each
    // count as a frame of this length: after Step(0.5f), three Updates make 1.5 s.
    void Step(float seconds)
    {
        datClock::SetFixedFrameTime(seconds);
        datClock::Update();
    }
    // Writes a car's tune file with `body` inside its vehAudio block. It must be called before the
    // car audio's Init, which reads the file.
    void WriteTune(const char* car, const char* body)
    {
        fs::create_directories(folder / "tune" / "vehicle");
        std::ofstream(folder / "tune" / "vehicle" / (std::string(car) + ".vehAudio")) << "type: a\nvehAudio {\n" << body << "}\n";
    }
    // Writes one surface entry file. `name` may carry a suffix, as in "dirt_wet", to stand for the
    // variant that Load looks for first.
    void WriteEntry(const char* name, const char* body)
    {
        std::ofstream(folder / "tune" / "audio" / (std::string(name) + ".vlSurfaceSoundListEntry"))
            << "type: a\nvlSurfaceSoundListEntry {\n" << body << "}\n";
    }

    fs::path            folder;
    datAssetManagerTree assets;
};

TEST_F(VehicleSoundTest, AnImpactPicksItsClassAndVolumeByForce)
{
    const float third = 1.0f / 3.0f;
    struct Case {
        float force;
        int   playing;   // class already playing, -1 none
        int   chosen;    // -1: nothing new plays
        float volume;
    };
    // The expected volumes follow from the sets' values after Init: Small runs from 0.2 to 0.333,
    // Medium starts at 0.533 and Large runs from 0.867 to 1 at force 80000. A force of 60000 is a
    // third of the way from 50000 to 80000, so 0.867 + 0.133 / 3 = 0.911. A force of 10000 is
    // halfway through Small and gives 0.267.
    const Case cases[] = {
        {60000.0f, -1, vlImpactSound::kLarge, 0.2f + 2 * third + (1.0f - 0.2f - 2 * third) * third},
        {80000.0f, -1, vlImpactSound::kLarge, 1.0f},
        {120000.0f, -1, vlImpactSound::kLarge, 1.0f},
        {20000.0f, -1, vlImpactSound::kMedium, 0.2f + third},   // equal to Small's MaxForce
        {10000.0f, -1, vlImpactSound::kSmall, 0.2f + (third - 0.2f) * 0.5f},
        {15000.0f, vlImpactSound::kMedium, -1, 0.0f},   // below what plays: dropped
        {60000.0f, vlImpactSound::kMedium, vlImpactSound::kLarge, 0.2f + 2 * third + (1.0f - 0.2f - 2 * third) * third},
        {90000.0f, vlImpactSound::kLarge, -1, 0.0f},
    };
    for (const Case& c : cases) {
        // A new object for each case, so that no class still plays from the case before.
        vlImpactSound impacts(false);
        impacts.Init();
        if (c.playing >= 0)
            impacts.GetClass(static_cast<vlImpactSound::Size>(c.playing)).set.PlayAt({0, 0, 0}, nullptr, true);
        impacts.Trigger(c.force, false, false, true);
        impacts.Update();
        for (int size = 0; size < vlImpactSound::kSizeCount; ++size) {
            const vlImpactSoundFx& set = impacts.GetClass(static_cast<vlImpactSound::Size>(size)).set;
            // A class that was already playing goes on when a larger one starts: with Medium
            // playing, a force of 60000 leaves both Medium and Large sounding. With Large playing,
            // even 90000 starts nothing new.
            EXPECT_EQ(set.IsPlaying(), size == c.chosen || size == c.playing) << c.force << " class " << size;
            if (size == c.chosen) {
                EXPECT_NEAR(set.GetVolume(), c.volume, 1e-5f) << c.force;
            }
        }
    }

    // A class whose MaxForce equals the bound below it plays at full volume, not NaN.
    vlImpactSound impacts(false);
    impacts.Init();
    impacts.GetClass(vlImpactSound::kLarge).MaxForce = 50000.0f;
    // The force lies above Large's own MaxForce, but the class is still Large because it takes
    // everything from Medium's bound up.
    impacts.Trigger(60000.0f, false, false, true);
    impacts.Update();
    EXPECT_FLOAT_EQ(impacts.GetClass(vlImpactSound::kLarge).set.GetVolume(), 1.0f);
}

TEST_F(VehicleSoundTest, TheCarsAudioPlaysItsImpactsThroughItsImpactSet)
{
    vlCarAudio audio;
    audio.SetMotion({0, 0, 0}, {0, 0, 0});
    // The car audio has had no Init here, so this also checks that its impact sets are ready from
    // construction.
    audio.Impact(60000.0f, vlCarAudio::kHit, false, false, -1);
    audio.Update();
    const vlImpactSoundFx& large = audio.impactSound.GetClass(vlImpactSound::kLarge).set;
    ASSERT_TRUE(large.IsPlaying());
    // The same 0.911 as for a force of 60000 in the test above, now read from the control itself
    // to show that the volume got that far.
    EXPECT_NEAR(large.GetControl()->GetVolume(), 0.911f, 0.001f);
    const sndVolumeGroup* carImpacts = vlAudioManager::GetInstance()->GetGroup(vlAudioManager::kCarImpactsGroup);
    EXPECT_EQ(large.GetControl()->GetVolumeGroup(), carImpacts);
    audio.Explode();
    audio.Update();
    EXPECT_TRUE(audio.impactSound.GetExplosion().IsPlaying());
}

TEST_F(VehicleSoundTest, TheCarsAudioTuneConfiguresItsImpactSetsAndItsSiren)
{
    WriteTune("vp_cop_l_o", "Impact {\n Large {\n MaxForce 90000\n MinVolume 0.5\n }\n Fillers {\n MaxDelay 0.3\n }\n}\n"
                            "Siren {\n ReverbClosest 0.1\n}\n");
    WriteTune("vp_cop_l", "Impact {\n Small {\n NumFillers 3\n }\n}\n");
    // The full set reads the car's own tune over the "_o" one; the reduced set only the latter.
    struct Case {
        // Selects the reduced set, which does not read "vp_cop_l". Small then keeps its 0 fillers,
        // while the values from the "_o" file hold in both cases.
        bool reduced;
        int  smallFillers;
    };
    for (const Case c : {Case{false, 3}, Case{true, 0}}) {
        vlCarAudio audio(c.reduced);
        audio.Init(nullptr, "vp_cop_l", nullptr);
        vlImpactSound& impacts = audio.impactSound;
        EXPECT_EQ(impacts.GetClass(vlImpactSound::kSmall).NumFillers, c.smallFillers) << c.reduced;
        EXPECT_FLOAT_EQ(impacts.GetClass(vlImpactSound::kLarge).MaxForce, 90000.0f);
        EXPECT_FLOAT_EQ(impacts.MaxDelay, 0.3f);
        ASSERT_NE(audio.GetSiren(), nullptr);
        EXPECT_FLOAT_EQ(audio.GetSiren()->ReverbClosest, 0.1f);
        // No file sets this field, so the default must survive the reading of the Siren block.
        EXPECT_FLOAT_EQ(audio.GetSiren()->ReverbFurthest, 0.8f);
        // The Large class now spans 50000 to 90000 at volumes 0.5 to 1.
        audio.Impact(70000.0f, vlCarAudio::kHit, false, false, -1);
        audio.Update();
        // 70000 is halfway from 50000 to 90000, and halfway from 0.5 to 1 is 0.75.
        EXPECT_NEAR(impacts.GetClass(vlImpactSound::kLarge).set.GetVolume(), 0.75f, 1e-5f);
    }
}

TEST_F(VehicleSoundTest, APoliceCarsSirenFollowsItsHornAndWindsDownWhenTheCarIsOut)
{
    vlVolumeGroup* group = vlAudioManager::GetInstance()->GetGroup(vlAudioManager::kOpponentCarGroup);
    vlCarAudio civilian, police;
    civilian.Init(nullptr, "vp_civica", group);
    police.Init(nullptr, "vp_cop_l", group);
    EXPECT_EQ(civilian.GetSiren(), nullptr);
    ASSERT_NE(police.GetSiren(), nullptr);
    const vlSirenSound& siren = *police.GetSiren();
    EXPECT_EQ(siren.GetControl()->GetVolumeGroup(), group);

    // A civilian car's horn sounds while the button is held; a press switches a police car's
    // siren once, however long it is held, and its horn stays silent.
    for (vlCarAudio* audio : {&civilian, &police})
        for (int frame = 0; frame < 3; ++frame)
            audio->HornButton(true);
    EXPECT_TRUE(civilian.horn.active);
    EXPECT_FALSE(police.horn.active);
    // Three calls with the button held count as one press. If each call switched the siren, this
    // would hold for an odd number of frames only, so the horn checks and the second press below
    // matter too.
    EXPECT_TRUE(siren.active);
    civilian.HornButton(false);
    EXPECT_FALSE(civilian.horn.active);
    // The release is needed: without it the next call would still belong to the first press and
    // would not switch the siren off.
    police.HornButton(false);
    police.HornButton(true);
    EXPECT_FALSE(siren.active);
    police.SetSiren(true);
    police.Update();

    // Damaged out: the pitch falls by the frame's fraction until it reaches 0.125, then the
    // siren is silent; the race speech hears of the player's car.
    police.Wipeout();
    EXPECT_EQ(vlAudioManager::GetInstance()->GetSpeech()->GetLastCue(), vlRaceSpeech::kDamageOut);
    Step(0.5f);
    // The pitch starts below 1.1 and halves each frame, so at most four frames bring it to 0.125
    // or less. The limit of 8 only keeps a pitch that fails to fall from looping forever.
    for (int frame = 0; frame < 8 && siren.GetPitch() > vlSirenSound::kDeadPitch; ++frame) {
        const float pitch = siren.GetPitch();
        police.Update();
        EXPECT_FLOAT_EQ(siren.GetPitch(), pitch * 0.5f);
        EXPECT_GT(siren.GetControl()->sndControl::GetVolume(), 0.0f);
    }
    ASSERT_LE(siren.GetPitch(), vlSirenSound::kDeadPitch);
    // The frame that brings the pitch down to the limit is still audible; the volume becomes 0 on
    // the next Update, hence this extra one.
    police.Update();
    EXPECT_FLOAT_EQ(siren.GetControl()->sndControl::GetVolume(), 0.0f);
    // A reset stops the siren: the car starts its next race without it.
    police.Reset();
    EXPECT_FALSE(siren.active);
    EXPECT_FALSE(siren.dying);
}

TEST_F(VehicleSoundTest, ACarTellsTheRaceSpeechOfItsCrashesAndBumps)
{
    vlAudioManager&     audio = *vlAudioManager::GetInstance();
    const vlRaceSpeech& speech = *audio.GetSpeech();
    using S = vlRaceSpeech;
    // One contact as a car reports it, with the cue and value the speech should hold afterwards.
    struct Case {
        std::uint8_t           car;   // the speech index
        float                  force;
        vlCarAudio::ImpactKind kind;
        bool                   scenery;
        int                    other;
        S::Cue                 cue;
        int                    value;   // the player's or the opponent's index
    };
    // Indices with 0x80 set are opponents: 129 is 0x81, opponent 1, and the expected value is the
    // index without that bit. Pairs of rows bracket the limits: 30000 against scenery is remarked
    // on and 20000 is not, and 6000 against a car is remarked on while 5000 is not.
    const Case cases[] = {
        {0, 30000.0f, vlCarAudio::kHit, true, -1, S::kDamage, 0},           // a crash into the scenery
        {0, 20000.0f, vlCarAudio::kHit, true, -1, S::kNoCue, 0},            // not hard enough to remark on
        {1, 6000.0f, vlCarAudio::kHit, false, -1, S::kHits, 1},             // a bump into a car not racing
        {0, 5000.0f, vlCarAudio::kHit, false, -1, S::kNoCue, 0},            // too light
        {0, 60000.0f, vlCarAudio::kScrape, false, -1, S::kNoCue, 0},        // scrapes say nothing
        {0, 60000.0f, vlCarAudio::kHit, false, 129, S::kHitHookman, 1},     // contact with opponent 1
        {0, 60000.0f, vlCarAudio::kHit, false, 1, S::kNoCue, 0},            // contact with another player
        {0x81, 30000.0f, vlCarAudio::kHit, true, -1, S::kHookmanDamage, 1},  // an opponent's crash
        {0x80, 6000.0f, vlCarAudio::kHit, false, -1, S::kHookmanHitTraffic, 0},
        {0x80, 60000.0f, vlCarAudio::kHit, false, 0, S::kNoCue, 0},         // the player's contact says it
        {0x80, 60000.0f, vlCarAudio::kHit, false, 129, S::kNoCue, 0},       // opponents among themselves
    };
    for (const Case& c : cases) {
        // Clears the last cue, so that a case expecting a cue cannot pass on the one before it and
        // a case expecting none starts from none.
        audio.Say(S::kNoCue);
        vlCarAudio car;
        car.player = c.car;
        car.Impact(c.force, c.kind, c.scenery, false, c.other);
        // There is no Update before this check: the cue is given from within Impact.
        EXPECT_EQ(speech.GetLastCue(), c.cue) << c.force << " " << c.scenery << " " << int(c.car) << " " << c.other;
        // The value column has no meaning in rows that expect no cue.
        if (c.cue != S::kNoCue) {
            EXPECT_EQ(speech.GetLastValue(), c.value) << int(c.car) << " " << c.other;
        }
    }
}

TEST_F(VehicleSoundTest, ImpactGroupsScrapesFillersAndExplosions)
{
    vlAudioManager& audio = *vlAudioManager::GetInstance();
    vlImpactSound traffic(true), car(false);
    traffic.Init();
    car.Init();
    EXPECT_EQ(traffic.GetGroup(), audio.GetGroup(vlAudioManager::kImpactsGroup));
    EXPECT_EQ(car.GetGroup(), audio.GetGroup(vlAudioManager::kCarImpactsGroup));

    // A scrape starting at 5 m/s or less is cancelled at once and makes no impact.
    car.SetVelocity({5, 0, 0});
    // The force of 10000 would be enough for a Small impact, so the silence below comes from the
    // speed alone.
    car.Trigger(10000.0f, true, false, true);
    car.Update();
    EXPECT_EQ(car.GetScrapeFrames(), 0);
    EXPECT_FALSE(car.GetClass(vlImpactSound::kSmall).set.IsPlaying());
    // Faster, its start sounds as an impact; only its start does.
    car.SetVelocity({30, 0, 0});
    car.Trigger(10000.0f, true, false, true);
    car.Update();
    car.Trigger(10000.0f, true, false, true);
    car.Update();
    // The count goes up with each Update that has a scrape reported, so two reports make 2.
    EXPECT_EQ(car.GetScrapeFrames(), 2);
    EXPECT_TRUE(car.GetClass(vlImpactSound::kSmall).set.IsPlaying());

    // A Large impact is followed by its two fillers, one a frame, then by the extra one.
    car.MinDelay = car.MaxDelay = 0.0f;
    // Small is still playing from the scrape, but it is below Large and does not hold this impact
    // back.
    car.Trigger(70000.0f, false, true, true);
    Step(1.0f / 60.0f);
    car.Update();
    // Large has two fillers. With zero delay the first is already due in the Update that plays the
    // impact, which leaves one.
    EXPECT_EQ(car.GetFillersLeft(), 1);
    EXPECT_TRUE(car.GetCarTop().IsPlaying());
    // Stopped by hand so that the next check can only pass if the second filler starts the set
    // again.
    car.GetCarTop().Stop();
    car.Update();
    EXPECT_TRUE(car.GetCarTop().IsPlaying());
    EXPECT_EQ(car.GetFillersLeft(), 0);
    // The counted fillers are used up, so this frame is left for the extra one.
    car.Update();
    EXPECT_TRUE(car.IsBusy());
    car.GetCarTop().Stop();
    car.GetClass(vlImpactSound::kSmall).set.Stop();
    EXPECT_TRUE(car.IsBusy());   // the Large set still plays
    // An extra filler alone (the impact is below what plays): one sweetener, glass disallowed.
    car.glassAllowed = false;
    // With carTop false the filler is not a car top, and with glass disallowed only the sweetener
    // remains, which makes the random choice certain.
    car.Trigger(100.0f, false, true, false);
    car.Update();
    EXPECT_TRUE(car.GetSweetener().IsPlaying());
    EXPECT_TRUE(car.GetClass(vlImpactSound::kLarge).set.IsPlaying());
    car.GetClass(vlImpactSound::kLarge).set.Stop();
    car.GetSweetener().Stop();
    // Every set that counts as busy has been stopped and no filler is due. The scrape and the
    // explosion are not part of this answer.
    EXPECT_FALSE(car.IsBusy());

    car.explosionPending = true;
    car.Update();
    EXPECT_TRUE(car.GetExplosion().IsPlaying());
    EXPECT_FALSE(car.explosionPending);
}

TEST_F(VehicleSoundTest, AnImpactSetIsNoLongerBusyOnceItsFillersAreDoneOrItIsReset)
{
    // Stops every set that IsBusy looks at, so that a true result afterwards could only come from
    // a filler still due.
    const auto silence = [](vlImpactSound& impacts) {
        for (vlImpactSound::Size size : {vlImpactSound::kSmall, vlImpactSound::kMedium, vlImpactSound::kLarge})
            impacts.GetClass(size).set.Stop();
        for (vlImpactSoundFx* set : {&impacts.GetSweetener(), &impacts.GetGlass(), &impacts.GetCarTop()})
            set->Stop();
    };
    // Both ways of ending the fillers are tried: letting them run out, and dropping them with
    // Reset while they are still due.
    for (const bool reset : {false, true}) {
        vlImpactSound impacts(false);
        impacts.Init();
        impacts.MinDelay = impacts.MaxDelay = 0.05f;
        impacts.Trigger(70000.0f, false, false, true);   // Large: two fillers 0.05 s apart
        Step(1.0f / 60.0f);
        impacts.Update();
        EXPECT_TRUE(impacts.IsBusy()) << reset;
        if (reset) {
            impacts.Reset();
        } else {
            // A delay of 0.05 s is about three frames of 1/60 s, so two fillers are done well
            // within 30 frames.
            for (int frame = 0; frame < 30; ++frame)   // half a second
                impacts.Update();
        }
        EXPECT_EQ(impacts.GetFillersLeft(), 0) << reset;
        silence(impacts);
        EXPECT_FALSE(impacts.IsBusy()) << reset;
    }
}

TEST_F(VehicleSoundTest, ADyingSirenWindsDownThenFallsSilent)
{
    vlSirenSound siren(0);
    siren.Init(nullptr);
    siren.active = true;
    siren.Update();
    // Init leaves the timer at 0 and the pattern at 0, so the very first active Update changes the
    // pattern.
    EXPECT_NE(siren.GetPattern(), 0);   // the first choice leaves the long pattern
    // The shortest time is 2 s plus a random part of up to 1 s. The four frames of 0.5 s below
    // therefore end before another pattern is chosen.
    EXPECT_GT(siren.GetPatternTimer(), 2.0f);
    siren.dying = true;
    Step(0.5f);
    // A new siren has pitch exactly 1, which is not redrawn, and halving is exact in binary, so
    // the pitch lands on 0.125 itself.
    for (const float pitch : {0.5f, 0.25f, 0.125f}) {
        siren.Update();
        EXPECT_FLOAT_EQ(siren.GetPitch(), pitch);
    }
    siren.Update();
    EXPECT_FLOAT_EQ(siren.GetPitch(), vlSirenSound::kDeadPitch);
    EXPECT_FLOAT_EQ(siren.GetControl()->sndControl::GetVolume(), 0.0f);

    // Stopped and started again: a random pitch from 0.9 to 1.1.
    siren.Stop();
    // Stop cleared `dying` as well, so setting `active` is enough to start again at a normal
    // pitch.
    siren.active = true;
    siren.Update();
    EXPECT_GE(siren.GetPitch(), 0.9f);
    EXPECT_LT(siren.GetPitch(), 1.1f);
    EXPECT_EQ(siren.GetPattern(), 0);   // back to the long pattern after a stop
    // The temporary siren lives until the comparison is finished, so the pointer into its name
    // stays valid.
    EXPECT_STREQ(vlSirenSound(12).GetSoundName(), "");   // before Init
}

TEST_F(VehicleSoundTest, VariantSirensTakeTurnsAndKeepOnePattern)
{
    // Four sirens for three variants, so the last must come round to the first one's sound.
    std::string names[4];
    for (std::string& name : names) {
        vlSirenSound siren(1);
        siren.Init(nullptr);
        siren.active = true;
        // The timer is 0 in all these frames. A row with other patterns would change at the first
        // of them; this one has none and must stay at 0.
        for (int frame = 0; frame < 3; ++frame)
            siren.Update();
        EXPECT_EQ(siren.GetPattern(), 0);
        name = siren.GetSoundName();
    }
    // The names are compared with each other and not with fixed numbers, because the shared
    // counter may have been moved by sirens of earlier tests.
    EXPECT_NE(names[0], names[1]);
    EXPECT_NE(names[1], names[2]);
    EXPECT_NE(names[0], names[2]);
    EXPECT_EQ(names[0], names[3]);
    // Searching backwards from position 0 can only match at the start, so this checks the prefix
    // and leaves the variant's number open.
    EXPECT_EQ(names[0].rfind("sirens:p_siren_0", 0), 0u);
}

TEST_F(VehicleSoundTest, TheSurfaceListReadsOneEntryPerKind)
{
    WriteEntry("grass", "  DriveSample surfaces:grass_roll\n  SkidVolume 0.5\n");
    // Present from the start, so that the first load proves it ignores the file and the later one
    // proves it finds it.
    WriteEntry("dirt_wet", "  SkidSample surfaces:mud_skid\n");
    vlSurfaceSoundList::Create();
    // Index 2 is "grass" and index 0 is "dirt" in the list of kinds.
    const vlSurfaceSoundListEntry* grass = vlSurfaceSoundList::GetEntry(2);
    ASSERT_NE(grass, nullptr);
    EXPECT_STREQ(grass->DriveSample, "surfaces:grass_roll");
    EXPECT_FLOAT_EQ(grass->SkidVolume, 0.5f);
    EXPECT_STREQ(grass->GetName(), "grass");
    const vlSurfaceSoundListEntry* dirt = vlSurfaceSoundList::GetEntry(0);
    EXPECT_STREQ(dirt->SkidSample, "");   // the suffixed file is not read without a suffix
    EXPECT_FLOAT_EQ(dirt->SkidVolume, 1.0f);
    EXPECT_EQ(vlSurfaceSoundList::GetEntry(13), nullptr);
    EXPECT_EQ(vlSurfaceSoundList::GetEntry(-1), nullptr);

    // This replaces the whole array, so `grass` and `dirt` no longer point to live entries; the
    // checks below ask GetEntry again.
    vlSurfaceSoundList::Load("wet");
    // The suffixed file has been read in place of the plain one, and the next check shows that the
    // entry is still called by its kind.
    EXPECT_STREQ(vlSurfaceSoundList::GetEntry(0)->SkidSample, "surfaces:mud_skid");
    EXPECT_STREQ(vlSurfaceSoundList::GetEntry(0)->GetName(), "dirt");
    EXPECT_STREQ(vlSurfaceSoundList::GetEntry(2)->DriveSample, "surfaces:grass_roll");   // no "grass_wet"
    vlSurfaceSoundList::Destroy();
    EXPECT_EQ(vlSurfaceSoundList::GetEntry(2), nullptr);
}

}  // namespace
