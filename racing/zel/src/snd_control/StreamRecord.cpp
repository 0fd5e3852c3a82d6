/*
 * Turns stream requests into queued commands for the back end, and looks up where a stream file
 * lies inside the archive; only Start changes the record itself.
 */
#include "racing/zel/src/snd_control/DriverQueue.h"
#include "racing/zel/src/snd_control/DriverCommands.h"
#include "racing/zel/src/snd_control/DriverRecords.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/file/Pager.h"
#include "racing/zel/src/file/ZipFile.h"

void sndStream::Start(sndDriverQueue& queue, float level, int mode, const char* path)
{
    if (IsPlaying() || IsPaused())
        coreWarningf("sndStream: Stream already playing or paused, this is bad but I'll do it anyway");
    // The volume is queued ahead of the start, so the stream does not begin at the level of the
    // one before.
    SetVolume(queue, level);
    const std::int32_t words[2] = {index, mode};
    queue.QueueText(sndTypeStream, sndCmdStreamStart, words, 2, path);
    progress = 0;
    state = sndStreamRequested;
}

void sndStream::SetVolume(sndDriverQueue& queue, float level)
{
    queue.Queue(sndTypeStream, sndCmdStreamVolume, index, sndGainToCommand(level));
}

void sndStream::Stop(sndDriverQueue& queue) { queue.Queue(sndTypeStream, sndCmdStreamStop, index); }
void sndStream::Pause(sndDriverQueue& queue) { queue.Queue(sndTypeStream, sndCmdStreamPause, index); }
void sndStream::Resume(sndDriverQueue& queue) { queue.Queue(sndTypeStream, sndCmdStreamResume, index); }

// The extent comes from whole sectors, so both results are byte counts in multiples of
// datPager::kSectorSize; on false neither is written.
bool sndStream::GetStreamFileExtent(const char* name, std::int32_t& offset, std::int32_t& size)
{
    datPageFile file;
    if (!datPager::FindFind(name, &file, &zipFile::GetDevice()))
        return false;
    offset = static_cast<std::int32_t>(file.firstSector * datPager::kSectorSize);
    size = static_cast<std::int32_t>(file.sectorCount * datPager::kSectorSize);
    return true;
}
