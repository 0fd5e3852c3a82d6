/*
 * Plays movies behind a plain handle: BinkOpen gathers the stream, the parsed header, one frame
 * buffer and the mixer voices in a BINK, and BinkClose releases them. A caller polls BinkWait
 * until it answers 0, then calls BinkDoFrame, BinkCopyToBuffer and BinkNextFrame. Picture timing
 * is worked out from the tick count and the frame number, while the sound runs by itself in the
 * mixer. The file reader and the sound system are process-wide settings read by BinkOpen, so
 * changing them does not touch movies already open.
 */
#include "platform/bink/Bink.h"

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Gain.h"
#include "platform/win32/system/Clock.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

std::FILE* OpenFromDisk(const char* path) { return std::fopen(path, "rb"); }

// Not null at any time: BinkSetIO swaps null for the disk reader, so BinkOpen calls it unchecked.
BinkOpenFunction    g_open = &OpenFromDisk;
BinkSoundSystemOpen g_soundSystem = nullptr;
std::uintptr_t      g_soundParam = 0;

// Milliseconds of movie time: the tick count since the open, without the paused time.
std::uint32_t MovieTime(const BINK& bink)
{
    // Unsigned subtraction stays right when the tick count wraps: a start at 0xFFFFFFF0 and a tick
    // of 0x10 give 32 ms.
    return (bink.paused ? bink.pausedAt : GetTickCount()) - bink.startTick;
}

std::uint32_t BytesPerPixel(std::uint32_t type)
{
    switch (type) {
    case BINKSURFACE32: return 4;
    case BINKSURFACE24: return 3;
    case BINKSURFACE565:
    case BINKSURFACE555: return 2;
    default: return 0;
    }
}

// Writes a decoded 0xAARRGGBB pixel in a 24- or 16-bit surface type's format, little-endian.
void WritePixel(std::uint32_t type, std::uint32_t argb, std::uint8_t* out)
{
    const std::uint32_t red = (argb >> 16) & 0xFF, green = (argb >> 8) & 0xFF, blue = argb & 0xFF;
    switch (type) {
    case BINKSURFACE24:
        out[0] = static_cast<std::uint8_t>(blue);
        out[1] = static_cast<std::uint8_t>(green);
        out[2] = static_cast<std::uint8_t>(red);
        break;
    case BINKSURFACE565: {
        // Each channel keeps its top bits: 0xFF804020 becomes 16 << 11 | 16 << 5 | 4, which is
        // 0x8204.
        const std::uint16_t value = static_cast<std::uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
        std::memcpy(out, &value, 2);
        break;
    }
    case BINKSURFACE555: {
        const std::uint16_t value = static_cast<std::uint16_t>((red >> 3) << 10 | (green >> 3) << 5 | blue >> 3);
        std::memcpy(out, &value, 2);
        break;
    }
    default: break;
    }
}

std::FILE* OpenFromMemory(const BINKMEMORY* memory)
{
    // The stream reads the caller's bytes in place; the const cast only suits fmemopen's
    // signature, as mode "rb" does not write.
    if (memory == nullptr || memory->data == nullptr || memory->size == 0)
        return nullptr;
    return fmemopen(const_cast<void*>(memory->data), memory->size, "rb");
}

// Puts each sound track into a voice of the mixer and starts it; a track that cannot be read
// stays silent.
void StartSound(BINK& bink, AudioMixer& mixer)
{
    bink.mixer = &mixer;
    for (std::uint32_t i = 0; i < bink.NumTracks; ++i) {
        const binkMovieTrack& track = bink.movie.GetTrack(i);
        auto data = std::make_shared<std::vector<std::uint8_t>>(std::size_t(track.sampleCount) * 2);
        std::vector<std::int16_t> samples(track.sampleCount);
        // A failed read leaves this track's voice at 0, which BinkSetVolume skips, and the
        // remaining tracks still start.
        if (!bink.movie.ReadTrack(i, samples.data()))
            continue;
        std::memcpy(data->data(), samples.data(), data->size());
        AudioPcmFormat format;
        format.rate = static_cast<int>(track.sampleRate);
        bink.voices[i] = mixer.CreateVoice(data, format);
        mixer.Play(bink.voices[i], false);
    }
}

} // namespace

void BinkSetIO(BinkOpenFunction open) { g_open = open != nullptr ? open : &OpenFromDisk; }

int BinkSetSoundSystem(BinkSoundSystemOpen open, std::uintptr_t param)
{
    g_soundSystem = open;
    g_soundParam = param;
    return open != nullptr ? 1 : 0;
}

// Has the BinkSoundSystemOpen signature, so it can be handed to BinkSetSoundSystem with the driver
// as the parameter.
AudioMixer* BinkOpenMiles(std::uintptr_t driver) { return driver != 0 ? AudioOutput() : nullptr; }

BINK* BinkOpen(const char* name, std::uint32_t flags)
{
    std::FILE* file = nullptr;
    if (flags & BINKFROMMEMORY)
        file = OpenFromMemory(reinterpret_cast<const BINKMEMORY*>(name));
    else if (name != nullptr)
        file = g_open(name);
    if (file == nullptr)
        return nullptr;
    auto* bink = new BINK;
    // A failed movie.Open leaves the stream open, so it is closed here; after success the BINK
    // owns it until BinkClose.
    if (!bink->movie.Open(file)) {
        std::fclose(file);
        delete bink;
        return nullptr;
    }
    bink->file      = file;
    bink->Width     = bink->movie.GetHeader().width;
    bink->Height    = bink->movie.GetHeader().height;
    bink->Frames    = bink->movie.GetHeader().frameCount;
    bink->NumTracks = bink->movie.GetHeader().trackCount;
    std::fill(std::begin(bink->TrackVolume), std::end(bink->TrackVolume), kBinkFullVolume);
    bink->pixels.assign(static_cast<std::size_t>(bink->Width) * bink->Height, 0);
    if (AudioMixer* mixer = g_soundSystem != nullptr ? g_soundSystem(g_soundParam) : nullptr)
        StartSound(*bink, *mixer);
    // Taken after the tracks are loaded, so the time spent reading them does not make the first
    // frames late.
    bink->startTick = GetTickCount();
    return bink;
}

void BinkGetSummary(BINK* bink, BINKSUMMARY* summary)
{
    summary->Width         = bink->Width;
    summary->Height        = bink->Height;
    summary->TotalFrames   = bink->Frames;
    summary->FileFrameRate = bink->movie.GetHeader().frameRate;
}

int BinkWait(BINK* bink)
{
    if (bink->paused)
        return 1;
    // Counts frames from 0 across all loops, because movie time is not reset at a wrap. With 30
    // frames at rate 15, frame 4 of the second pass is number 30 + 4 - 1 = 33, due at 2200 ms. The
    // division relies on movie.Open refusing a rate of 0.
    const std::uint64_t frame = std::uint64_t(bink->loops) * bink->Frames + bink->FrameNum - 1;
    const std::uint64_t due   = frame * 1000u / bink->movie.GetHeader().frameRate;
    return MovieTime(*bink) < due ? 1 : 0;
}

int BinkDoFrame(BINK* bink)
{
    // FrameNum is 1-based and ReadFrame's index 0-based. A movie without frames fails the first
    // test, as FrameNum is 1. A failed read may have overwritten part of pixels; decoded stays
    // false then, so BinkCopyToBuffer refuses the mix.
    bink->decoded = bink->FrameNum <= bink->Frames && bink->movie.ReadFrame(bink->FrameNum - 1, bink->pixels.data());
    return bink->decoded ? 0 : 1;
}

std::uint32_t BinkSurfaceType(std::uint32_t bitsPerPixel, std::uint32_t greenMask)
{
    switch (bitsPerPixel) {
    case 32: return BINKSURFACE32;
    case 24: return BINKSURFACE24;
    case 16: return greenMask == 0x7E0 ? BINKSURFACE565 : greenMask == 0x3E0 ? BINKSURFACE555 : BINKSURFACENONE;
    default: return BINKSURFACENONE;
    }
}

int BinkCopyToBuffer(BINK* bink, void* dest, std::int32_t pitch, std::uint32_t destHeight, std::uint32_t x,
                     std::uint32_t y, std::uint32_t flags)
{
    const std::uint32_t type          = flags & 0xFFu;
    const std::uint32_t bytesPerPixel = BytesPerPixel(type);
    // Negating as unsigned gives |pitch| even for the lowest int32 value, whose signed negation
    // would overflow.
    const std::uint32_t rowBytes      = pitch < 0 ? 0u - static_cast<std::uint32_t>(pitch) : static_cast<std::uint32_t>(pitch);
    if (!bink->decoded || dest == nullptr || bytesPerPixel == 0 || rowBytes < bytesPerPixel)
        return 1;
    const std::uint32_t destWidth = rowBytes / bytesPerPixel;
    // Must come before the subtractions below, which would wrap to huge sizes for a position
    // outside the buffer.
    if (x >= destWidth || y >= destHeight)
        return 1;
    const std::uint32_t width  = std::min(bink->Width, destWidth - x);
    const std::uint32_t height = std::min(bink->Height, destHeight - y);
    auto*               rows   = static_cast<std::uint8_t*>(dest);
    for (std::uint32_t row = 0; row < height; ++row) {
        // `dest` is the lowest address even for a bottom-up buffer. With destHeight 480 and y 10,
        // the movie's first row goes to memory row 469 and the next to 468.
        const std::uint32_t  destRow = pitch < 0 ? destHeight - 1 - (y + row) : y + row;
        std::uint8_t*        out     = rows + std::size_t(destRow) * rowBytes + std::size_t(x) * bytesPerPixel;
        const std::uint32_t* in      = &bink->pixels[std::size_t(row) * bink->Width];
        if (type == BINKSURFACE32) {  // the decoded format: whole rows at once
            std::memcpy(out, in, std::size_t(width) * 4);
            continue;
        }
        for (std::uint32_t column = 0; column < width; ++column, out += bytesPerPixel)
            WritePixel(type, in[column], out);
    }
    return 0;
}

void BinkSetVolume(BINK* bink, std::uint32_t track, std::int32_t volume)
{
    if (track >= bink->NumTracks)
        return;
    // The value is kept as given, even without sound; only the gain sent to the mixer is clamped.
    // 16384 gives a gain of 0.5.
    bink->TrackVolume[track] = volume;
    if (bink->mixer != nullptr && bink->voices[track] != 0) {
        const float gain = static_cast<float>(std::clamp(volume, 0, kBinkFullVolume)) / kBinkFullVolume;
        bink->mixer->SetVolume(bink->voices[track], AudioAttenuation(gain));
    }
}

void BinkNextFrame(BINK* bink)
{
    // The new frame has to be decoded by BinkDoFrame before BinkCopyToBuffer copies again.
    bink->decoded = false;
    if (bink->FrameNum < bink->Frames) {
        ++bink->FrameNum;
        return;
    }
    if (bink->Frames == 0)
        return;
    bink->FrameNum = 1;
    // Keeps the due times in BinkWait rising after FrameNum drops back to 1.
    ++bink->loops;
    if (bink->mixer == nullptr)
        return;
    for (std::uint32_t i = 0; i < bink->NumTracks; ++i) {
        bink->mixer->SetPosition(bink->voices[i], 0);
        bink->mixer->Play(bink->voices[i], false);
    }
}

void BinkPause(BINK* bink, int pause)
{
    const bool on = pause != 0;
    // A repeated pause would otherwise overwrite pausedAt, and a repeated resume would shift
    // startTick twice.
    if (on == bink->paused)
        return;
    // Resuming moves the start forward by the length of the pause. Opened at 1000, paused at 5000
    // and resumed at 8000, startTick becomes 4000 and movie time goes on from 4000 ms.
    if (on)
        bink->pausedAt = GetTickCount();
    else
        bink->startTick += GetTickCount() - bink->pausedAt;
    bink->paused = on;
    if (bink->mixer == nullptr)
        return;
    for (std::uint32_t i = 0; i < bink->NumTracks; ++i) {
        const std::uint32_t bit = 1u << i;
        if (on) {
            // Asked before Stop, so the bit records whether the track was still running when the
            // pause came.
            bink->pausedVoices |= bink->mixer->IsPlaying(bink->voices[i]) ? bit : 0u;
            bink->mixer->Stop(bink->voices[i]);
        } else if (bink->pausedVoices & bit) {  // a track that had run out stays quiet
            bink->mixer->Play(bink->voices[i], false);
        }
    }
    if (!on)
        bink->pausedVoices = 0;
}

void BinkClose(BINK* bink)
{
    if (bink == nullptr)
        return;
    if (bink->mixer != nullptr)
        for (std::uint32_t i = 0; i < bink->NumTracks; ++i)
            bink->mixer->DestroyVoice(bink->voices[i]);
    std::fclose(bink->file);
    delete bink;
}
