/*
 * Decodes a list of packed sound commands and routes each one by type to the system, song, effect
 * or stream handler, which drive Miles and the objects held here. After the list it reports the
 * state of banks, songs, streams and voices, then lets finished streams close. Until the start
 * command succeeds, song, effect and stream commands are dropped and bank loads do nothing. Voices
 * borrow data from loaded banks and streams read through pushed archives, so both users are
 * stopped before what they use is released.
 */
#include "racing/zel/src/snd_control/backend/MilesSystem.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/file/Pager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/snd_control/DriverCommands.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

milesSystem& milesSystem::Instance()
{
    // Built on the first call and destroyed at program exit.
    static milesSystem backEnd;
    return backEnd;
}

void milesSystem::Flush(const std::uint32_t* list, int words, sndDriverStatus& status)
{
    int at = 0;
    // A header word holds the type in its low byte, the length in words in the next byte and the
    // id in the upper half. For example 0x12340503 is type 3, id 0x1234, 5 words long: the header
    // and 4 payload words.
    while (at < words && list[at] != 0) {
        const std::uint32_t header = list[at];
        const int length = static_cast<int>((header >> 8) & 0xFF);
        // A length of 0 would never advance the walk, and a length past the end would let a
        // handler read beyond the list. What follows a bad header cannot be located, so the rest
        // is dropped.
        if (length == 0 || at + length > words) {
            coreWarningf("ZavUri Driver Error: command 0x%08X of %d words does not fit the list", header, length);
            break;
        }
        Dispatch(header & 0xFF, header >> 16, reinterpret_cast<const std::int32_t*>(list + at + 1), length - 1);
        at += length;
    }
    // The status is taken before the streams are updated, so a stream found finished in this flush
    // still reads as playing and shows as idle in the next one.
    FillStatus(status);
    if (m_initialised)
        for (milesStream& stream : m_streams)
            stream.Update();
    datPager::Service();
}

void milesSystem::Dispatch(std::uint32_t type, std::uint32_t id, const std::int32_t* payload, int count)
{
    switch (type) {
    case sndTypeSystem: SystemCommand(id, payload, count); break;
    case sndTypeSong:   SongCommand(id, payload, count); break;
    case sndTypeSfx:    SfxCommand(id, payload, count); break;
    case sndTypeStream: StreamCommand(id, payload, count); break;
    default:            coreWarningf("ZavUri Driver Error: unknown command type %d ", static_cast<int>(type)); break;
    }
}

namespace {
// Payload word i, 0 when the command is too short to carry it.
std::int32_t Word(const std::int32_t* payload, int count, int i) { return i < count ? payload[i] : 0; }

// A volume word, (gain - 1) x 5000, kept to the range a gain of 0..1 gives.
std::int32_t Volume(const std::int32_t* payload, int count, int i)
{
    // A missing word reads as 0, which means full gain.
    return std::clamp(Word(payload, count, i), -5000, 0);
}

// The text a command carries in its last words, cut at its zero or at the command's end.
std::string Text(const std::int32_t* words, int count)
{
    // The count must not be negative, because the conversion to an unsigned size would turn it
    // into a huge limit. Callers check the payload length before they subtract the leading words;
    // a count of 0 gives an empty text.
    const char* text = reinterpret_cast<const char*>(words);
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(count) * 4 && text[length] != 0)
        ++length;
    return std::string(text, length);
}

// The whole file, or false when it cannot be opened.
bool ReadWhole(const char* path, std::vector<std::uint8_t>& out)
{
    Stream* stream = Stream::Open(path, true);
    if (!stream)
        return false;
    const int size = stream->Size();
    // An empty file still succeeds, with an empty buffer.
    out.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    const int got = out.empty() ? 0 : stream->Read(out.data(), static_cast<int>(out.size()));
    stream->Close();
    // A short or failed read trims the buffer to the bytes that really arrived, so no zero padding
    // passes for file data.
    out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return true;
}

// Turns a volume word back into a gain: -2500 gives 2500 x 0.0002 = 0.5.
float Gain(std::int32_t volume) { return static_cast<float>(volume + 5000) * 0.0002f; }
}  // namespace

void milesSystem::SystemCommand(std::uint32_t id, const std::int32_t* payload, int count)
{
    switch (id) {
    case sndCmdStart: Init(); break;
    case sndCmdStop: Shutdown(); break;
    case sndCmdDebugLevel: m_debugLevel = Word(payload, count, 0) + 1; break;
    case sndCmdMasterVolume:
        // One gain serves both sides, so the two words are averaged: 0 and -5000 give -2500, a
        // gain of 0.5. Playing voices are not touched here; the gain reaches a voice with its next
        // play or volume command.
        m_masterGain = Gain((Volume(payload, count, 0) + Volume(payload, count, 1)) / 2);
        break;
    case sndCmdReverbLevel: {
        // Kept as an attenuation for a reverb this back end does not render.
        const float gain = Gain(Volume(payload, count, 1));
        // Hundredths of a decibel: a gain of 0.5 gives about -602. The test keeps log10 away from
        // 0, where it has no finite result.
        m_reverbLevel = gain <= 0.00001f ? -10000 : std::max(-10000, static_cast<int>(2000.0f * std::log10(gain)));
        break;
    }
    case sndCmdStreamMaster:
        m_streamLeft = Gain(Volume(payload, count, 0));
        m_streamRight = Gain(Volume(payload, count, 1));
        for (milesStream& stream : m_streams)
            stream.SetVolume(stream.Volume());
        break;
    // Accepted without effect, so that they do not reach the warning below.
    case 0x1002: case 0x1005: case sndCmdReverbEnv: case sndCmdSpeakerMode: case sndCmdListener:
        break;
    case sndCmdLoadBank:
        // The slot is the low half of word 0 read as signed, so 0xFFFF becomes -1, which LoadBank
        // refuses. The path starts at word 2.
        if (count >= 3)
            LoadBank(static_cast<std::int16_t>(payload[0] & 0xFFFF), Text(payload + 2, count - 2).c_str());
        break;
    case sndCmdUnloadBank: UnLoadBank(Word(payload, count, 0)); break;
    case sndCmdMountArchive:
        if (count >= 2)
            SetZipFile(Text(payload + 2, count - 2).c_str());
        break;
    case sndCmdSongHardStop: m_songs.HardStop(); break;
    default:
        // An unknown command is reported only when its first data word is not zero.
        if (Word(payload, count, 0) != 0)
            coreWarningf("ZavUri: milesSystem: Not a milesSystem command: command = 0x%04X, data = %d", id,
                         Word(payload, count, 0));
        break;
    }
}

void milesSystem::SongCommand(std::uint32_t id, const std::int32_t* payload, int count)
{
    if (!m_initialised)
        return;
    // Loading is the one song command that carries a text; the others take at most two numbers.
    if (id == sndCmdSongLoad) {
        if (count > 2)
            m_songs.Load(payload[0], Text(payload + 2, count - 2).c_str());
    } else
        m_songs.Command(id, Word(payload, count, 0), Word(payload, count, 1));
}

void milesSystem::SfxCommand(std::uint32_t id, const std::int32_t* payload, int count)
{
    if (!m_initialised)
        return;
    const auto owner = static_cast<std::uint16_t>(Word(payload, count, 0));
    // Built afresh for each command, so a play uses the provider selected by then, or the fallback
    // when none is current.
    const milesSfx::Context context{m_digital, m_currentProvider ? m_currentProvider : m_fallbackProvider, m_masterGain};
    switch (id) {
    case sndCmdSfxAllocate: AllocateVoice(owner); return;
    case sndCmdSfxAllocateOnce:
        // Unlike the plain allocation above, this keeps a voice the owner already holds.
        if (!FindVoice(owner))
            AllocateVoice(owner);
        return;
    // The three forms share owner, slot, program and key in words 0 to 3 and differ after that.
    // The plain form has its positional flag in word 4 and plays at volume 127. The others have
    // the volume in word 4; the flag is in word 6, or in word 7 when word 6 carries the pitch.
    case sndCmdSfxPlayPlain: case sndCmdSfxPlay: case sndCmdSfxPlayPitch: {
        const int slot = Word(payload, count, 1);
        const bool plain = id == sndCmdSfxPlayPlain;
        const int volume = plain ? 127 : std::clamp(Word(payload, count, 4), 0, 127);
        const int pitch = id == sndCmdSfxPlayPitch ? Word(payload, count, 6) : 0;
        const bool positional = Word(payload, count, plain ? 4 : id == sndCmdSfxPlay ? 6 : 7) != 0;
        // The range test comes first because the slot indexes the state array. When the bank is
        // not loaded, a voice is still allocated and is handed a null bank.
        const bool loaded = slot >= 0 && slot < sndDriverStatus::kBankSlots && m_bankStates[slot] == sndBankLoaded;
        if (milesSfx* voice = AllocateVoice(owner))
            voice->PlayMidi(loaded ? m_banks[slot].get() : nullptr, slot, Word(payload, count, 2),
                            Word(payload, count, 3), volume, positional, pitch, context);
        return;
    }
    // Handled before the voice lookup, since it concerns the whole back end and not one voice.
    case sndCmdSfxProvider:
        if (Word(payload, count, 1) == 0)
            SelectProvider(static_cast<HPROVIDER>(Word(payload, count, 2)));
        return;
    default: break;
    }
    // The remaining commands change a voice that exists. A command for an owner without one is
    // dropped quietly, as the voice may have finished and been freed already.
    milesSfx* voice = FindVoice(owner);
    if (!voice)
        return;
    switch (id) {
    case sndCmdSfxStop: voice->Stop(); break;
    case sndCmdSfxPause: voice->Pause(); break;
    case sndCmdSfxResume: voice->Resume(); break;
    case sndCmdSfxVolume: voice->SetVolume(Volume(payload, count, 1), m_masterGain); break;
    case sndCmdSfxPitch: voice->SetPitch(std::clamp(Word(payload, count, 1), -sndMaxPitchCents, sndMaxPitchCents)); break;
    case sndCmdSfxPosition:
        // Positions and distances arrive as whole thousandths: 1500 becomes 1.5.
        voice->SetPosition(static_cast<float>(Word(payload, count, 1)) / 1000.0f,
                           static_cast<float>(Word(payload, count, 2)) / 1000.0f,
                           static_cast<float>(Word(payload, count, 3)) / 1000.0f);
        break;
    case sndCmdSfxDistances:
        voice->SetDistances(static_cast<float>(Word(payload, count, 1)) / 1000.0f,
                            static_cast<float>(Word(payload, count, 2)) / 1000.0f);
        break;
    default: break;
    }
}

milesSfx* milesSystem::AllocateVoice(std::uint16_t owner)
{
    // Unowned voices are taken first, without asking Miles anything.
    for (milesSfx& voice : m_voices)
        if (voice.Owner() == milesSfx::kNoOwner) {
            voice.SetOwner(owner);
            return &voice;
        }
    // With none free, each voice is polled, which frees those that have finished. The owner is
    // tested as well because a paused voice also answers that nothing plays, yet it keeps its
    // owner and must not be taken.
    for (milesSfx& voice : m_voices)
        if (!voice.Poll() && voice.Owner() == milesSfx::kNoOwner) {
            voice.SetOwner(owner);
            return &voice;
        }
    coreFatalf("sndControl::AllocateVoice - no free voice available");
    return nullptr;
}

milesSfx* milesSystem::FindVoice(std::int32_t owner)
{
    // The no-owner value is excluded, or a search for it would return a free voice.
    for (milesSfx& voice : m_voices)
        if (voice.Owner() == owner && owner != milesSfx::kNoOwner)
            return &voice;
    return nullptr;
}

milesStream* milesSystem::StreamFor(const std::int32_t* payload, int count)
{
    // The range test guards the array; a command with no payload reads index 0 and so means the
    // first player.
    const std::int32_t index = Word(payload, count, 0);
    return index >= 0 && index < sndDriverStatus::kStreams ? &m_streams[index] : nullptr;
}

void milesSystem::StreamCommand(std::uint32_t id, const std::int32_t* payload, int count)
{
    if (!m_initialised)
        return;
    // The two archive commands are settled first because they address no player.
    if (id == sndCmdStreamPushZip) {
        if (count >= 2)
            SetZipFile(Text(payload + 2, count - 2).c_str());
        return;
    }
    if (id == sndCmdStreamPopZip) {
        PopZipFile();
        return;
    }
    milesStream* stream = StreamFor(payload, count);
    // A player index out of range gives null here, and the known commands then do nothing.
    switch (id) {
    case sndCmdStreamStart:
        if (stream && count >= 2)
            stream->Start(m_digital, Word(payload, count, 1), Text(payload + 2, count - 2).c_str());
        break;
    case sndCmdStreamStop: if (stream) stream->Close(); break;
    case sndCmdStreamPause: if (stream) stream->Pause(); break;
    case sndCmdStreamResume: if (stream) stream->Resume(); break;
    case sndCmdStreamVolume: if (stream) stream->SetVolume(Volume(payload, count, 1)); break;
    case sndCmdStreamPan: if (stream) stream->SetPan(Word(payload, count, 1)); break;
    default:
        coreWarningf("ZavUri: Stream: Not a stream command StreamNum = %d, command = %d\n", Word(payload, count, 0),
                     static_cast<int>(id));
        break;
    }
}

void milesSystem::Init()
{
    if (m_initialised)
        return;
    CoInitialize(nullptr);
    // Set before start-up, because Miles looks in this directory for its driver modules.
    AIL_set_redist_directory("audio\\drivers");
    // Digital output without MIDI: 44100 Hz, 16 bits, 2 channels.
    if (!AIL_quick_startup(1, 0, 44100, 16, 2)) {
        coreErrorf("milesSystem::Init() Cannot startup miles sound system, error = \"%s\"", AIL_last_error());
        return;
    }
    AIL_quick_handles(&m_digital, nullptr, nullptr);
    // Installed before a stream can be opened, so that stream files are read through the pushed
    // archives.
    AIL_set_file_callbacks(OpenFile, CloseFile, SeekFile, ReadFile);
    // The states are single bytes, so a byte fill sets each slot to the free state.
    std::memset(m_bankStates, sndBankFree, sizeof m_bankStates);
    for (milesStream& stream : m_streams)
        stream.Close();
    m_streamLeft = m_streamRight = 1.0f;
    m_songs.Startup();

    m_providerCount = 0;
    m_fallbackProvider = m_currentProvider = 0;
    HPROENUM next = HPROENUM_FIRST;
    HPROVIDER provider = 0;
    const char* name = nullptr;
    // The arrays bound the list: providers beyond kMaxProviders are not recorded and cannot be
    // selected later.
    while (m_providerCount < kMaxProviders && AIL_enumerate_3D_providers(&next, &provider, &name)) {
        m_providerNames[m_providerCount] = name;
        m_providerIds[m_providerCount++] = provider;
        // The fallback provider is opened at once and stays open, so positional sounds have a
        // provider before one is selected. If it fails to open, the fallback stays 0.
        if (std::strcmp(name, kMilesFast2DProviderName) == 0 && AIL_open_3D_provider(provider) == 0) {
            m_fallbackProvider = provider;
            // A rolloff of 0 turns off the distance attenuation Miles would apply itself.
            AIL_set_3D_rolloff_factor(provider, 0.0f);
        }
    }
    for (milesSfx& voice : m_voices)
        voice.HardStop();
    // Set only after everything above is ready, because the handlers and the status report test
    // this flag.
    m_initialised = true;
    m_reverbLevel = -10000;
}

void milesSystem::Shutdown()
{
    if (!m_initialised)
        return;
    // The order matters: users stop before what they use goes away. Streams close before the
    // archives they may read from are dropped, and voices stop before the banks are unloaded.
    m_songs.Shutdown();
    for (milesStream& stream : m_streams)
        stream.Close();
    for (milesSfx& voice : m_voices)
        voice.Stop();
    for (int slot = 0; slot < sndDriverStatus::kBankSlots; ++slot)
        UnLoadBank(slot);
    // The fallback is left open; only a separately selected provider is closed.
    if (m_currentProvider && m_currentProvider != m_fallbackProvider)
        AIL_close_3D_provider(m_currentProvider);
    m_currentProvider = 0;
    DropArchives();
    CoUninitialize();
    // Miles itself stays up, as the program expects; only this side forgets it.
    m_initialised = false;
}

void milesSystem::LoadBank(int slot, const char* headerPath)
{
    if (!m_initialised)
        return;
    if (slot < 0 || slot >= sndDriverStatus::kBankSlots) {
        coreErrorf("milesSystem::LoadBank(): no bank slot %d for %s\n", slot, headerPath);
        return;
    }
    // A loaded slot is emptied first, which also hard-stops the voices using it. After that the
    // slot is free and passes the next test.
    if (m_bankStates[slot] == sndBankLoaded) {
        coreWarningf("milesSystem::LoadBank(): Bank %d already loaded...unloading first...", slot);
        UnLoadBank(slot);
    }
    if (m_bankStates[slot] != sndBankFree) {
        coreErrorf("milesSystem::LoadBank(): Bank %d already loaded!", slot);
        return;
    }
    std::vector<std::uint8_t> header;
    if (!ReadWhole(headerPath, header)) {
        coreErrorf("milesSystem::LoadBank(): Cannot open %s!\n", headerPath);
        return;
    }
    std::string bodyPath = headerPath;
    const std::size_t dot = bodyPath.rfind('.');
    // The body file sits beside the header under the same name: "car.abc" leads to "car.xbd", and
    // a name without a dot just gets the ending added.
    bodyPath = (dot == std::string::npos ? bodyPath : bodyPath.substr(0, dot)) + ".xbd";
    std::vector<std::uint8_t> body;
    if (!ReadWhole(bodyPath.c_str(), body)) {
        coreErrorf("milesSystem::LoadBank(): Cannot open body data file %s!\n", bodyPath.c_str());
        return;
    }
    auto bank = std::make_unique<milesBank>();
    std::string error;
    // The bank is built outside the slot, so a failure at any step leaves the slot free and empty.
    // The body is moved in rather than copied.
    if (!bank->Load(header.data(), header.size(), std::move(body), error)) {
        coreErrorf("milesSystem::LoadBank(): %s: %s!\n", headerPath, error.c_str());
        return;
    }
    m_banks[slot] = std::move(bank);
    m_bankStates[slot] = sndBankLoaded;
}

void milesSystem::UnLoadBank(int slot)
{
    if (slot < 0 || slot >= sndDriverStatus::kBankSlots || m_bankStates[slot] != sndBankLoaded) {
        coreWarningf("milesSystem::UnLoadBank(): Cannot unload bank %d.  Was never loaded!", slot);
        return;
    }
    // Layers of a voice point to records of its bank, so each voice on this slot must let go
    // before the bank is destroyed below.
    for (milesSfx& voice : m_voices)
        if (voice.Bank() == slot) {
            coreWarningf("Calling for hard stop of sound effect in bank %d", slot);
            voice.HardStop();
        }
    m_bankStates[slot] = sndBankFree;
    m_banks[slot].reset();
}

void milesSystem::SelectProvider(HPROVIDER provider)
{
    bool listed = false;
    // Only ids found at start-up are accepted; an unknown one leaves the current provider as it
    // is.
    for (int i = 0; i < m_providerCount; ++i)
        listed = listed || m_providerIds[i] == provider;
    if (!listed)
        return;
    // The old provider is closed before the new one opens. The fallback is exempt, as it must stay
    // open for later use.
    if (m_currentProvider && m_currentProvider != m_fallbackProvider)
        AIL_close_3D_provider(m_currentProvider);
    if (provider == m_fallbackProvider) {
        m_currentProvider = provider;
    } else if (AIL_open_3D_provider(provider) == 0) {
        AIL_set_3D_rolloff_factor(provider, 0.0f);
        m_currentProvider = provider;
    } else {
        // With no current provider, plays go to the fallback.
        m_currentProvider = 0;
    }
}

void milesSystem::FillStatus(sndDriverStatus& status)
{
    if (!m_initialised) {
        status.SetStatus(sndDriverStatus::kNotRunning, sndDriverStatus::kCodeStopped);
        return;
    }
    status.SetStatus(1, 1);
    for (int slot = 0; slot < sndDriverStatus::kBankSlots; ++slot)
        status.SetBankState(slot, m_bankStates[slot]);
    for (int i = 0; i < sndDriverStatus::kSongs; ++i) {
        // Polled before its state is read, so the report shows a song's state as of this flush.
        m_songs.Poll(i);
        status.SetSongState(i, m_songs.State(i));
    }
    for (int i = 0; i < sndDriverStatus::kStreams; ++i)
        status.SetStreamState(i, m_streams[i].State());
    for (int k = 0; k < sndDriverStatus::kSfxVoices; ++k) {
        milesSfx& voice = m_voices[k];
        // Polling first releases a finished voice, so its slot is reported with no owner in the
        // same flush. A paused voice keeps its owner and reports 0 as its first value, with the
        // paused state beside it.
        voice.Poll();
        const int state = voice.State();
        status.SetSfx(k, state == sndSfxPlaying || state == sndSfxLooping ? 3 : 0, state, voice.Owner());
    }
}
