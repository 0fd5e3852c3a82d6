#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/core/properties/Property.h"
#include "rpg/core/properties/values/ScalarProperties.h"
#include "rpg/core/sound/music/MusicActions.h"
#include "rpg/core/sound/music/MusicMixer.h"

#include "MusicFixture.h"

namespace {

constexpr std::int16_t kFull = 6000, kMedium = 3000, kAmbient = 1000, kSting = 500;

class MixerTest : public MusicTest {
protected:
    void SetUp() override
    {
        MusicTest::SetUp();
        // Long enough for a whole fade of the tests: a free-running blend source does not loop.
        PutSong("full.wav", kFull, 15000);
        PutSong("medium.wav", kMedium, 15000);
        PutSong("ambient.wav", kAmbient, 15000);
        PutSong("sting.wav", kSting, 1500);
        ASSERT_NE(GetMusicPlayer(), nullptr);
        mixer = CMusicMixer::GetInstance();
    }

    // The set-music action on the server, its calls delivered to the server's own mixer.
    void SetMusic()
    {
        CSetMusicAction action;
        action.m_Data.m_Songs[CMusicMixerData::kFullMix]   = Song("full.wav");
        action.m_Data.m_Songs[CMusicMixerData::kMediumMix] = Song("medium.wav");
        action.m_Data.m_Songs[CMusicMixerData::kAmbient]   = Song("ambient.wav");
        EXPECT_TRUE(action.Execute(nullptr, nullptr, nullptr, nullptr));
        session.DeliverTo(0);
    }
    void SwitchTo(std::uint32_t track)
    {
        CSwitchMusicTrackAction action;
        action.m_nTrack = track;
        EXPECT_TRUE(action.Execute(nullptr, nullptr, nullptr, nullptr));
    }

    CMusicMixer* mixer = nullptr;
};

// A block of a remote call's arguments as the server writes them.
void Call(const char* name, const std::vector<std::int32_t>& tracks, std::uint32_t song = kNoIndex)
{
    CMessageBlock block;
    for (const std::int32_t track : tracks) WriteRangedInt(block, track, 0, 4);
    if (song != kNoIndex) block.WriteListIndex(song, GetMusicList());
    CFunctionBlockReader::Find(name)->Read(block);
}

} // namespace

TEST_F(MixerTest, ASwitchCrossFadesOverTheSwitchLengthAndASwitchDuringTheFadeWaitsForItsEnd)
{
    session.players = 2;
    SetMusic();
    EXPECT_EQ(session.Log(), (std::vector<std::string>{}));  // the calls went to player 0 only
    session.players = 3;
    SetMusic();
    EXPECT_EQ(session.Log(), (std::vector<std::string>{}));
    EXPECT_EQ(mixer->GetTrackSong(CMusicMixerData::kMediumMix), Song("medium.wav"));

    mixer->Update(0.0f);  // starts the ambient track without a fade, everywhere
    EXPECT_EQ(session.Log(), (std::vector<std::string>{"SwitchToTrack>1", "SwitchToTrack>2"}));
    session.sent.clear();
    EXPECT_EQ(mixer->GetCurrentTrack(), CMusicMixerData::kAmbient);
    EXPECT_FALSE(mixer->IsFading());
    EXPECT_EQ(HeardAfter(1500), kAmbient);

    SwitchTo(CMusicMixerData::kFullMix);
    EXPECT_EQ(session.Log(), (std::vector<std::string>{"SwitchToTrack>1", "SwitchToTrack>2"}));
    session.sent.clear();
    SwitchTo(CMusicMixerData::kMediumMix);  // queued while the fade runs
    EXPECT_EQ(mixer->GetCurrentTrack(), CMusicMixerData::kFullMix);
    EXPECT_EQ(mixer->GetQueuedTrack(), CMusicMixerData::kMediumMix);
    session.sent.clear();

    // Five seconds in steps of one: the ambient mix keeps 1, 0.8, 0.6, 0.4, then 0.2 of the
    // output, and on the fifth step the full mix takes over.
    for (int step = 0; step < 4; ++step) {
        mixer->Update(1.0f);
        EXPECT_NEAR(HeardAfter(1500), kAmbient + (kFull - kAmbient) * step / 5, 1) << step;
    }
    mixer->Update(1.0f);
    EXPECT_FALSE(mixer->IsFading());
    EXPECT_EQ(HeardAfter(1500), kFull);
    EXPECT_EQ(mixer->GetCurrentTrack(), CMusicMixerData::kFullMix);
    EXPECT_TRUE(session.sent.empty());

    mixer->Update(1.0f);  // the queued switch
    EXPECT_EQ(mixer->GetCurrentTrack(), CMusicMixerData::kMediumMix);
    EXPECT_EQ(session.Log(), (std::vector<std::string>{"SwitchToTrack>1", "SwitchToTrack>2"}));
    mixer->Update(1.0f);
    mixer->Update(1.0f);
    EXPECT_NEAR(HeardAfter(1500), kFull + (kMedium - kFull) / 5, 1);
}

TEST_F(MixerTest, WhileASongIsMixedInEverySwitchGoesToTheAmbientTrack)
{
    session.players = 2;
    SetMusic();
    mixer->Update(0.0f);
    SwitchTo(CMusicMixerData::kFullMix);
    for (int step = 0; step < 5; ++step) mixer->Update(1.0f);
    session.sent.clear();

    CMixInSongAndPlayAmbientTrackAction mixIn;
    mixIn.m_nSong = Song("sting.wav");
    EXPECT_TRUE(mixIn.Execute(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(session.Log(), (std::vector<std::string>{"MixInSongAndPlayAmbientTrack>0", "MixInSongAndPlayAmbientTrack>1"}));
    session.DeliverTo(0);  // the server switches to the ambient mix itself and tells the client
    EXPECT_EQ(session.Log(), (std::vector<std::string>{"SwitchToTrack>1"}));
    session.sent.clear();
    for (int step = 0; step < 5; ++step) mixer->Update(1.0f);
    EXPECT_EQ(mixer->GetCurrentTrack(), CMusicMixerData::kAmbient);
    EXPECT_EQ(HeardAfter(500), kAmbient + kSting);

    SwitchTo(CMusicMixerData::kFullMix);  // the ambient mix already plays: nothing to do
    EXPECT_EQ(mixer->GetCurrentTrack(), CMusicMixerData::kAmbient);
    EXPECT_TRUE(session.sent.empty());

    Sleep(2000);  // the mixed-in song ends
    mixer->Update(0.0f);
    EXPECT_EQ(HeardAfter(300), kAmbient);
    SwitchTo(CMusicMixerData::kFullMix);
    EXPECT_EQ(mixer->GetCurrentTrack(), CMusicMixerData::kFullMix);
}

TEST_F(MixerTest, OnAClientTheActionsDoNothingAndTheServersCallsChangeTheMusic)
{
    session.server = false;
    session.players = 2;
    SetMusic();
    SwitchTo(CMusicMixerData::kMediumMix);
    CMixInSongAndPlayAmbientTrackAction mixIn;
    mixIn.m_nSong = Song("sting.wav");
    EXPECT_TRUE(mixIn.Execute(nullptr, nullptr, nullptr, nullptr));
    mixer->RequestStop();
    mixer->Update(1.0f);
    EXPECT_TRUE(session.sent.empty());
    EXPECT_EQ(mixer->GetTrackSong(CMusicMixerData::kAmbient), 0u);
    EXPECT_LE(HeardAfter(300), 0);  // nothing ever played

    // Tracks beyond the three mixes are ignored; the others take their song.
    Call("CMusicMixer::Client_ExecuteSetTrackToSongIndex", {4}, Song("sting.wav"));
    Call("CMusicMixer::Client_ExecuteSetTrackToSongIndex", {3}, Song("sting.wav"));
    Call("CMusicMixer::Client_ExecuteSetTrackToSongIndex", {0}, Song("full.wav"));
    Call("CMusicMixer::Client_ExecuteSetTrackToSongIndex", {1}, Song("medium.wav"));
    for (std::uint32_t track = 0; track < 2; ++track)
        EXPECT_EQ(mixer->GetTrackSong(track), Song(track ? "medium.wav" : "full.wav"));
    Call("CMusicMixer::Client_ExecuteSwitchToTrack", {1});
    EXPECT_EQ(HeardAfter(500), kMedium);
    Call("CMusicMixer::Client_ExecuteMixInSongAndPlayAmbientTrack", {}, Song("sting.wav"));
    EXPECT_EQ(HeardAfter(500), kMedium + kSting);
    Call("CMusicMixer::Client_ExecuteStop", {});
    Sleep(2000);
    mixer->Update(1.0f);  // a client never restarts the music by itself
    EXPECT_EQ(HeardAfter(300), 0);
    EXPECT_TRUE(session.sent.empty());
}

TEST_F(MixerTest, TheServersStopEndsTheMusicHereAndOnTheClients)
{
    session.players = 3;
    SetMusic();
    mixer->Update(0.0f);
    EXPECT_EQ(HeardAfter(500), kAmbient);
    session.sent.clear();
    mixer->RequestStop();
    EXPECT_EQ(session.Log(), (std::vector<std::string>{"Stop>1", "Stop>2"}));
    EXPECT_EQ(HeardAfter(300), 0);
}

// Before a hosted game starts the host hands its music to the clients: a fade under way ends on
// its new song, each client gets the three songs and the current track; a client or a machine
// that is not the server sends nothing.
TEST_F(MixerTest, SyncingTheClientsEndsTheFadeAndGivesEachClientTheSongsAndTheTrack)
{
    session.players = 3;
    SetMusic();
    mixer->Update(0.0f);
    SwitchTo(CMusicMixerData::kFullMix);
    ASSERT_TRUE(mixer->IsFading());
    session.sent.clear();
    mixer->SyncClients();
    EXPECT_FALSE(mixer->IsFading());
    EXPECT_EQ(HeardAfter(1500), kFull);
    EXPECT_EQ(session.Log(), (std::vector<std::string>{"SetTrackToSongIndex>1", "SetTrackToSongIndex>2",
                                                       "SetTrackToSongIndex>1", "SetTrackToSongIndex>2",
                                                       "SetTrackToSongIndex>1", "SetTrackToSongIndex>2",
                                                       "SwitchToTrack>1", "SwitchToTrack>2"}));

    session.server = false;
    session.sent.clear();
    mixer->SyncClients();
    EXPECT_TRUE(session.sent.empty());
}

TEST_F(MusicTest, WithAnEmptyMusicFolderTheMixerIgnoresEveryRequest)
{
    session.players = 2;
    ASSERT_NE(GetMusicPlayer(), nullptr);
    CMusicMixer* mixer = CMusicMixer::GetInstance();
    for (std::uint32_t track = 0; track < 3; ++track) EXPECT_FALSE(mixer->SwitchToTrack(track));
    mixer->RequestSwitchToTrack(0);
    mixer->Update(1.0f);
    EXPECT_TRUE(session.sent.empty());
    EXPECT_EQ(mixer->GetCurrentTrack(), CMusicMixerData::kAmbient);
    EXPECT_LE(HeardAfter(300), 0);
}

TEST(MusicClasses, TheMixerAndItsActionsAreRegisteredClassesWithTheirProperties)
{
    const struct {
        const char* name;
        const char* parent;
        std::vector<const char*> properties;
    } cases[] = {
        {"CMusicMixerData", "CObject", {"Num Seconds To Switch", "Full Mix Song", "Med Mix Song", "Ambiant Song"}},
        {"CMusicMixer", "CObject", {"Mixer Data", "Cur Song Index", "Qued Song Index"}},
        {"CSetMusicAction", "CAction", {"Mixer Data"}},
        {"CSwitchMusicTrackAction", "CAction", {"Track"}},
        {"CMixInSongAndPlayAmbientTrackAction", "CAction", {"Song To Mix In"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const CClassInfo* info = CClassRegistry::GetInstance().FindClass(test.name);
        ASSERT_NE(info, nullptr);
        EXPECT_STREQ(info->GetParent()->GetName(), test.parent);
        for (const char* property : test.properties) EXPECT_NE(info->FindProperty(property), nullptr) << property;
    }

    // Files name a track by its name.
    CSwitchMusicTrackAction action;
    const CProperty* track = CSwitchMusicTrackAction::GetStaticClassInfo()->FindProperty("Track");
    for (const auto& [name, value] : {std::pair{"Full Mix", 0u}, {"medium mix", 1u}, {"Ambient", 2u}}) {
        track->ReadValueText(&action, name, nullptr);
        EXPECT_EQ(action.m_nTrack, value) << name;
    }
}
