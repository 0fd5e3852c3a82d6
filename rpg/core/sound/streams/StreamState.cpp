/*
 * Keeps a DirectSound ring supplied from a source and decides when the sound loops or stops. Each
 * refill first brings the count of audio left to play up to date, then acts on an end, and only
 * then locks and fills the free part of the ring. The end of the data and the end of the sound are
 * separate events, since audio already in the ring still has to be heard.
 */
#include "rpg/core/sound/streams/StreamState.h"

#include "rpg/core/sound/devices/SoundBuffer.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

void FillSilence(void* part, DWORD from, DWORD to, std::uint8_t silence)
{
    // Fills the half-open range from `from` to `to`; a null part, as Lock gives when the region
    // does not wrap, is skipped.
    if (part && to > from) std::memset(static_cast<std::uint8_t*>(part) + from, silence, to - from);
}

} // namespace

SStreamState::~SStreamState() { ReleaseBuffer(); }

void SStreamState::AcquireBusy()
{
    while (busy.exchange(true)) std::this_thread::yield();
}

void SStreamState::ApplyVolume()
{
    if (buffer) buffer->SetVolume(volume <= CSoundBuffer::kQuietestVolume ? DSBVOLUME_MIN : volume);
}

void SStreamState::ReleaseBuffer()
{
    if (buffer) buffer->Release();
    buffer = nullptr;
}

void SStreamState::Refill()
{
    // A missed turn is not made up here; the next call finds the larger free space.
    if (busy.exchange(true)) return;
    RefillHeld();
    ReleaseBusy();
}

void SStreamState::RefillHeld()
{
    if (!playing || !buffer) return;
    DWORD play = 0, write = 0;
    if (buffer->GetCurrentPosition(&play, &write) != DS_OK) return;
    if (tail > 0) {
        long long played = static_cast<long long>(play) - lastPlayCursor;
        // The play cursor has wrapped: from 90000 to 10000 it has played -80000 + 100000 = 20000
        // bytes.
        if (played < 0) played += kRingBytes;
        tail -= played;
    }
    lastPlayCursor = play;
    if (dataEnded && !ending) HandleDataEnd();
    if (ending) {
        StopBuffer();
        return;
    }

    // While the hardware write cursor has wrapped ahead of the play cursor, wait.
    if (play >= write) return;
    // With play at 20000 and writing at 70000, 20000 + 100000 - 70000 = 50000 bytes are free,
    // enough for a refill.
    const DWORD space = play >= writeOffset ? play - writeOffset : play + kRingBytes - writeOffset;
    if (space < kMinRefillBytes) return;
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    if (buffer->Lock(writeOffset, space, &first, &firstBytes, &second, &secondBytes, 0) != DS_OK) return;

    DWORD toFirst = firstBytes, toSecond = secondBytes;
    // Another thread may have asked for the stop since the check above; silence is written and the
    // next refill stops the buffer.
    if (ending) {
        FillSilence(first, 0, firstBytes, SilenceByte());
        FillSilence(second, 0, secondBytes, SilenceByte());
    } else {
        const int read = ReadInto(first, firstBytes, second, secondBytes);
        remaining -= read;
        toFirst = std::min(static_cast<DWORD>(read), firstBytes);
        toSecond = static_cast<DWORD>(read) - toFirst;
        // A read of 0 also counts as the end, in case the source yields less than its stated size.
        if (remaining <= 0 || read == 0) {
            if (!dataEnded) {
                dataEnded = true;
                // If 20000 of 50000 free bytes were read, the other 50000 of the ring plus these
                // 20000 leave a tail of 70000.
                tail = read - static_cast<long long>(space) + kRingBytes;
            }
            // A sound that does not loop is followed by silence until the tail has played.
            if (!loop) {
                FillSilence(first, toFirst, firstBytes, SilenceByte());
                FillSilence(second, toSecond, secondBytes, SilenceByte());
                toFirst = firstBytes;
                toSecond = secondBytes;
            }
        }
    }
    buffer->Unlock(first, toFirst, second, toSecond);
    // A looping sound advances only by the bytes read, so after the rewind its start follows
    // directly on its last byte.
    writeOffset = (writeOffset + toFirst + toSecond) % kRingBytes;
}

void SStreamState::HandleDataEnd()
{
    if (!loop) {
        // Setting the flag here lets the same refill stop the buffer right after this call.
        if (tail <= 0) ending = true;
        return;
    }
    dataEnded = false;
    lastPlayCursor = 0;
    remaining = total;
    source->Seek(0);
    if (blend && !blendFreeRunning) blend->Seek(0);
}

void SStreamState::StopBuffer()
{
    buffer->Stop();
    buffer->SetCurrentPosition(0);
    playing = false;
    writeOffset = 0;
    dataEnded = false;
}

int SStreamState::ReadInto(void* first, DWORD firstBytes, void* second, DWORD secondBytes)
{
    // Taken before the read moves it, so the blend is aligned to the start of this block.
    const int position = source->Tell();
    const int read = source->ReadSplit(first, static_cast<int>(firstBytes), second, static_cast<int>(secondBytes));
    if (blend && read > 0) {
        if (!blendFreeRunning && !blendAligned) {
            blend->Seek(position);
            blendAligned = true;
        }
        // The blend covers only bytes just read: 50000 read with a first part of 30000 mixes 30000
        // and 20000.
        const int intoFirst = std::min(read, static_cast<int>(firstBytes));
        blend->MixSplit(first, intoFirst, second, read - intoFirst, blendFactor);
    }
    return read;
}
