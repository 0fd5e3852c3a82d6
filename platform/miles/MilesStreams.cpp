#include "platform/miles/Miles.h"
#include "platform/miles/internal/MixerLevels.h"

#include "platform/audio/AudioOutput.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace {

struct FileCallbacks {
    AIL_file_open_callback  open = nullptr;
    AIL_file_close_callback close = nullptr;
    AIL_file_seek_callback  seek = nullptr;
    AIL_file_read_callback  read = nullptr;
};
FileCallbacks g_files;

// The mixer plays a looping ring of decoded frames; the layer writes ahead of the mixer's read
// position, never over the part it is about to play. The ring holds two seconds, so a caller
// that asks for the status every frame keeps far ahead.
constexpr int kRingSeconds = 2;

struct Stream {
    std::uintptr_t  file = 0;
    mpg123_handle*  decoder = nullptr;
    AudioPcmFormat  format;
    AudioData       ring;
    AudioVoiceId    voice = 0;
    std::uint64_t   ringFrames = 0;
    std::uint64_t   written = 0;     // frames decoded into the ring since the start
    std::uint64_t   consumed = 0;    // frames the mixer has played since the start
    std::uint64_t   lastPosition = 0;
    bool            ended = false;   // the decoder has given its last frame
    bool            started = false;
    bool            paused = false;
    bool            done = false;
    float           volume = 1;
    float           pan = 0.5f;

    ~Stream()
    {
        if (AudioMixer* mixer = AudioOutput(); mixer && voice)
            mixer->DestroyVoice(voice);
        if (decoder)
            mpg123_delete(decoder);
        if (g_files.close && file)
            g_files.close(file);
    }
};

std::unordered_map<HSTREAM, std::unique_ptr<Stream>> g_streams;
HSTREAM g_nextStream = 1;

Stream* Find(HSTREAM handle)
{
    const auto found = g_streams.find(handle);
    return found == g_streams.end() ? nullptr : found->second.get();
}

// libmpg123 reads the file through the caller's callbacks.
mpg123_ssize_t ReadFile(void* user, void* buffer, size_t bytes)
{
    const auto* stream = static_cast<const Stream*>(user);
    const auto want = static_cast<std::uint32_t>(std::min<size_t>(bytes, 0x7FFFFFFF));
    return static_cast<mpg123_ssize_t>(g_files.read(stream->file, buffer, want));
}

off_t SeekFile(void* user, off_t offset, int whence)
{
    const auto* stream = static_cast<const Stream*>(user);
    if (offset < INT32_MIN || offset > INT32_MAX)
        return -1;
    const std::uint32_t kind = whence == SEEK_CUR ? AIL_FILE_SEEK_CURRENT
                               : whence == SEEK_END ? AIL_FILE_SEEK_END
                                                    : AIL_FILE_SEEK_BEGIN;
    return g_files.seek(stream->file, static_cast<std::int32_t>(offset), kind);
}

// Counts what the mixer played since the last call (less than one lap of the ring).
void TrackConsumed(Stream& stream, AudioMixer& mixer)
{
    const std::uint64_t position = mixer.Position(stream.voice) / static_cast<std::size_t>(stream.format.FrameBytes());
    stream.consumed += (position + stream.ringFrames - stream.lastPosition) % stream.ringFrames;
    stream.lastPosition = position;
}

// Silences the ring ahead of the last decoded frame once the file has ended, so the ring's wrap
// plays nothing old between the end and the status call that stops the stream.
void SilenceTail(Stream& stream)
{
    const std::size_t frameBytes = static_cast<std::size_t>(stream.format.FrameBytes());
    const std::uint64_t at = stream.written % stream.ringFrames;
    const std::uint64_t room = stream.ringFrames - (stream.written - stream.consumed);
    const std::uint64_t first = std::min(room, stream.ringFrames - at);
    std::memset(stream.ring->data() + at * frameBytes, 0, first * frameBytes);
    std::memset(stream.ring->data(), 0, (room - first) * frameBytes);
}

// Decodes into the free part of the ring, up to the mixer's read position.
void Fill(Stream& stream)
{
    const std::size_t frameBytes = static_cast<std::size_t>(stream.format.FrameBytes());
    std::uint8_t* ring = stream.ring->data();
    while (!stream.ended && stream.written - stream.consumed < stream.ringFrames) {
        const std::uint64_t at = stream.written % stream.ringFrames;
        const std::uint64_t room = std::min(stream.ringFrames - (stream.written - stream.consumed), stream.ringFrames - at);
        size_t got = 0;
        const int result = mpg123_read(stream.decoder, ring + at * frameBytes, room * frameBytes, &got);
        stream.written += got / frameBytes;
        // A change of format inside a file is not followed; the rest plays as the first part.
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
            stream.ended = true;
        else if (got == 0 && result == MPG123_OK)
            stream.ended = true;
        if (stream.ended)
            SilenceTail(stream);
    }
}

void Service(Stream& stream)
{
    AudioMixer* mixer = AudioOutput();
    if (!mixer || !stream.started || stream.paused || stream.done)
        return;
    TrackConsumed(stream, *mixer);
    if (stream.ended && stream.consumed >= stream.written) {
        mixer->Stop(stream.voice);
        stream.done = true;
        return;
    }
    Fill(stream);
}

bool OpenDecoder(Stream& stream, const char* name)
{
    static const bool initialised = mpg123_init() == MPG123_OK;
    if (!initialised || !g_files.open || !g_files.open(name, &stream.file) || !stream.file)
        return false;
    stream.decoder = mpg123_new(nullptr, nullptr);
    if (!stream.decoder)
        return false;
    mpg123_param(stream.decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(stream.decoder);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(stream.decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_replace_reader_handle(stream.decoder, ReadFile, SeekFile, nullptr) != MPG123_OK ||
        mpg123_open_handle(stream.decoder, &stream) != MPG123_OK)
        return false;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(stream.decoder, &rate, &channels, &encoding) != MPG123_OK)
        return false;
    stream.format = {static_cast<int>(rate), channels, 16};
    return stream.format.IsValid();
}

}  // namespace

void AIL_set_file_callbacks(AIL_file_open_callback open, AIL_file_close_callback close, AIL_file_seek_callback seek,
                            AIL_file_read_callback read)
{
    const bool whole = open && close && seek && read;
    g_files = whole ? FileCallbacks{open, close, seek, read} : FileCallbacks{};
}

HSTREAM AIL_open_stream(HDIGDRIVER driver, const char* name, int)
{
    AudioMixer* mixer = AudioOutput();
    if (!driver || !name || !mixer)
        return 0;
    auto stream = std::make_unique<Stream>();
    if (!OpenDecoder(*stream, name))
        return 0;
    stream->ringFrames = static_cast<std::uint64_t>(stream->format.rate) * kRingSeconds;
    stream->ring = std::make_shared<std::vector<std::uint8_t>>(stream->ringFrames * stream->format.FrameBytes());
    Fill(*stream);
    if (stream->written == 0)
        return 0;
    stream->voice = mixer->CreateVoice(stream->ring, stream->format);
    if (!stream->voice)
        return 0;
    MilesApplyVolumePan(*mixer, stream->voice, stream->volume, stream->pan);
    const HSTREAM handle = g_nextStream++;
    g_streams.emplace(handle, std::move(stream));
    return handle;
}

void AIL_close_stream(HSTREAM handle) { g_streams.erase(handle); }

void AIL_start_stream(HSTREAM handle)
{
    Stream* stream = Find(handle);
    AudioMixer* mixer = AudioOutput();
    if (!stream || !mixer || stream->started)
        return;
    stream->started = true;
    mixer->Play(stream->voice, true);
}

void AIL_pause_stream(HSTREAM handle, int onOff)
{
    Stream* stream = Find(handle);
    AudioMixer* mixer = AudioOutput();
    if (!stream || !mixer || !stream->started || stream->done || stream->paused == (onOff != 0))
        return;
    if (onOff) {
        TrackConsumed(*stream, *mixer);
        mixer->Stop(stream->voice);
    } else {
        mixer->Play(stream->voice, true);
    }
    stream->paused = onOff != 0;
}

void AIL_set_stream_volume_pan(HSTREAM handle, float volume, float pan)
{
    Stream* stream = Find(handle);
    AudioMixer* mixer = AudioOutput();
    if (!stream || !mixer)
        return;
    stream->volume = std::clamp(volume, 0.0f, 1.0f);
    stream->pan = std::clamp(pan, 0.0f, 1.0f);
    MilesApplyVolumePan(*mixer, stream->voice, stream->volume, stream->pan);
}

std::uint32_t AIL_stream_status(HSTREAM handle)
{
    Stream* stream = Find(handle);
    if (!stream)
        return SMP_FREE;
    Service(*stream);
    if (stream->done)
        return SMP_DONE;
    return stream->started && !stream->paused ? SMP_PLAYING : SMP_STOPPED;
}
