// The music mixer's network side: the server's requests and the remote calls that carry them to
// the clients, whose handlers perform them on the local mixer.

#include "rpg/core/sound/music/MusicMixer.h"

#include "rpg/core/properties/values/ScalarProperties.h"
#include "rpg/core/sound/music/MusicList.h"
#include "rpg/core/sound/music/MusicPlayer.h"
#include "rpg/session/net/messages/RemoteCall.h"

// Static functions, so that their addresses can be handed to the call readers below; CMusicMixer
// names this class a friend, which gives them its streams and private methods.
class CMusicMixerCalls {
public:
    static void SetTrackToSongIndex(CMessageBlock& block);
    static void SwitchToTrack(CMessageBlock& block);
    static void MixInSongAndPlayAmbientTrack(CMessageBlock& block);
    static void Stop(CMessageBlock& block);
};

namespace {

// Tracks travel as ranged integers of this range.
constexpr std::int32_t kLastTrackOnWire = 4;

// The four readers serve both ends: Send begins outgoing blocks with them, and the function given
// here reads an arriving block.
const CFunctionBlockReader s_SetTrackCall("CMusicMixer::Client_ExecuteSetTrackToSongIndex", &CMusicMixerCalls::SetTrackToSongIndex);
const CFunctionBlockReader s_SwitchCall("CMusicMixer::Client_ExecuteSwitchToTrack", &CMusicMixerCalls::SwitchToTrack);
const CFunctionBlockReader s_MixInCall("CMusicMixer::Client_ExecuteMixInSongAndPlayAmbientTrack",
                                       &CMusicMixerCalls::MixInSongAndPlayAmbientTrack);
const CFunctionBlockReader s_StopCall("CMusicMixer::Client_ExecuteStop", &CMusicMixerCalls::Stop);

// Sends the call to players `first` to the last; `write` writes the arguments.
template <typename Write>
void Send(const CFunctionBlockReader& call, std::uint32_t first, Write write)
{
    // Player 0 is the server's own machine, so `first` is 0 when the server is to perform the call
    // too and 1 when it has already acted. With three players, 1 reaches players 1 and 2; with one
    // player it reaches nobody. `write` runs once for each block, and a null block is passed over.
    const std::uint32_t count = GetSessionPlayerCount();
    for (std::uint32_t player = first; player < count; ++player)
        if (CMessageBlock* block = call.BeginBlockToClient(player)) write(*block);
}

void SendSwitch(std::uint32_t track)
{
    Send(s_SwitchCall, 1, [track](CMessageBlock& block) {
        WriteRangedInt(block, static_cast<std::int32_t>(track), 0, kLastTrackOnWire);
    });
}

// The bounds must be the ones that the senders write with.
std::uint32_t ReadTrack(CMessageBlock& block) { return static_cast<std::uint32_t>(ReadRangedInt(block, 0, kLastTrackOnWire)); }

// Reads a song, the music list scanned first.
std::uint32_t ReadSong(CMessageBlock& block)
{
    GetMusicPlayer();
    std::uint32_t song = 0;
    block.ReadListIndex(GetMusicList(), song);
    return song;
}

} // namespace

void CMusicMixer::SwitchAndTell(std::uint32_t track)
{
    // The local switch comes first because its result decides whether the clients hear of it: with
    // an empty music list it gives false and no call goes out.
    if (SwitchToTrack(track)) SendSwitch(track);
}

void CMusicMixer::RequestSwitchToTrack(std::uint32_t track)
{
    if (IsSessionServer()) SwitchAndTell(track);
}

void CMusicMixer::RequestSetTrack(std::uint32_t track, std::uint32_t song)
{
    if (!IsSessionServer()) return;
    // Starts at player 0, so this machine's mixer keeps its old song until its own call is
    // delivered.
    Send(s_SetTrackCall, 0, [track, song](CMessageBlock& block) {
        WriteRangedInt(block, static_cast<std::int32_t>(track), 0, kLastTrackOnWire);
        block.WriteListIndex(song, GetMusicList());
    });
}

void CMusicMixer::RequestMixIn(std::uint32_t song)
{
    if (!IsSessionServer()) return;
    Send(s_MixInCall, 0, [song](CMessageBlock& block) { block.WriteListIndex(song, GetMusicList()); });
}

void CMusicMixer::RequestStop()
{
    if (!IsSessionServer()) return;
    // The blend ends before the stop, so that no half-done fade is left in the main stream. Only
    // that stream is stopped; a mixed-in song plays out.
    m_Main.SwapToBlend();
    m_Main.Stop();
    Send(s_StopCall, 1, [](CMessageBlock&) {});
}

void CMusicMixer::SyncClients()
{
    if (!IsSessionServer()) return;
    if (IsFading()) {
        // IsFading compares with a strict less-than, so an elapsed time equal to the length (5 <
        // 5) already counts as finished.
        m_fElapsed = m_Data.m_fSecondsToSwitch;
        m_Main.SwapToBlend();
    }
    // The songs go before the switch, so that the switch finds them in place on the client. Three
    // players get 3 x 2 song calls, then two switch calls.
    for (std::uint32_t track = 0; track < CMusicMixerData::kTrackCount; ++track) {
        const std::uint32_t song = m_Data.m_Songs[track];
        Send(s_SetTrackCall, 1, [track, song](CMessageBlock& block) {
            WriteRangedInt(block, static_cast<std::int32_t>(track), 0, kLastTrackOnWire);
            block.WriteListIndex(song, GetMusicList());
        });
    }
    SendSwitch(m_nCurrentTrack);
}

void CMusicMixerCalls::SetTrackToSongIndex(CMessageBlock& block)
{
    CMusicMixer&        mixer = *CMusicMixer::GetInstance();
    // The arguments are read in the order they were written, track before song.
    const std::uint32_t track = ReadTrack(block);
    const std::uint32_t song  = ReadSong(block);
    mixer.SetTrackSong(track, song);
}

void CMusicMixerCalls::SwitchToTrack(CMessageBlock& block)
{
    CMusicMixer& mixer = *CMusicMixer::GetInstance();
    // Uses SwitchToTrack and not SwitchAndTell, so an arriving call is never sent on.
    mixer.SwitchToTrack(ReadTrack(block));
}

void CMusicMixerCalls::MixInSongAndPlayAmbientTrack(CMessageBlock& block)
{
    CMusicMixer&        mixer = *CMusicMixer::GetInstance();
    const std::uint32_t song  = ReadSong(block);
    // Repeating the song that is still playing neither restarts it nor switches the track; once it
    // has ended, the same song starts again.
    if (song == mixer.m_nMixedInSong && mixer.m_MixIn.IsPlaying()) return;
    // Only the server switches here; a client gets the ambient track through the call that this
    // sends.
    if (IsSessionServer()) mixer.SwitchAndTell(CMusicMixerData::kAmbient);
    const char* path = GetMusicSongPath(song);
    // Not looping, unlike the main track, so the song ends by itself and switches are free again.
    if (path) mixer.m_MixIn.Start(path, 0, false);
    mixer.m_MixIn.SetVolume(GetMusicVolume());
    mixer.m_nMixedInSong = song;
}

void CMusicMixerCalls::Stop(CMessageBlock&)
{
    CMusicMixer& mixer = *CMusicMixer::GetInstance();
    mixer.m_Main.SwapToBlend();
    mixer.m_Main.Stop();
}
