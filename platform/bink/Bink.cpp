#include "platform/bink/Bink.h"

#include "platform/win32/system/Clock.h"

#include <algorithm>
#include <cstring>

namespace {

std::FILE* OpenFromDisk(const char* path) { return std::fopen(path, "rb"); }

BinkOpenFunction g_open = &OpenFromDisk;

// Milliseconds of movie time: the tick count since the open, without the paused time.
std::uint32_t MovieTime(const BINK& bink)
{
    return (bink.paused ? bink.pausedAt : GetTickCount()) - bink.startTick;
}

}  // namespace

void BinkSetIO(BinkOpenFunction open) { g_open = open != nullptr ? open : &OpenFromDisk; }

BINK* BinkOpen(const char* path, std::uint32_t)
{
    std::FILE* file = path != nullptr ? g_open(path) : nullptr;
    if (file == nullptr)
        return nullptr;
    auto* bink = new BINK;
    if (!bink->movie.Open(file)) {
        std::fclose(file);
        delete bink;
        return nullptr;
    }
    bink->file      = file;
    bink->Width     = bink->movie.GetHeader().width;
    bink->Height    = bink->movie.GetHeader().height;
    bink->Frames    = bink->movie.GetHeader().frameCount;
    bink->pixels.assign(static_cast<std::size_t>(bink->Width) * bink->Height, 0);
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
    const std::uint64_t due = std::uint64_t(bink->FrameNum - 1) * 1000u / bink->movie.GetHeader().frameRate;
    return MovieTime(*bink) < due ? 1 : 0;
}

int BinkDoFrame(BINK* bink)
{
    bink->decoded = bink->FrameNum <= bink->Frames && bink->movie.ReadFrame(bink->FrameNum - 1, bink->pixels.data());
    return bink->decoded ? 0 : 1;
}

int BinkCopyToBuffer(BINK* bink, void* dest, std::int32_t pitch, std::uint32_t destHeight, std::uint32_t x,
                     std::uint32_t y, std::uint32_t)
{
    if (!bink->decoded || dest == nullptr || pitch < 4)
        return 1;
    const std::uint32_t destWidth = static_cast<std::uint32_t>(pitch) / 4;
    if (x >= destWidth || y >= destHeight)
        return 1;
    const std::uint32_t width  = std::min(bink->Width, destWidth - x);
    const std::uint32_t height = std::min(bink->Height, destHeight - y);
    auto*               rows   = static_cast<std::uint8_t*>(dest);
    for (std::uint32_t row = 0; row < height; ++row)
        std::memcpy(rows + std::size_t(y + row) * pitch + std::size_t(x) * 4, &bink->pixels[std::size_t(row) * bink->Width],
                    std::size_t(width) * 4);
    return 0;
}

void BinkNextFrame(BINK* bink)
{
    if (bink->FrameNum < bink->Frames)
        ++bink->FrameNum;
    bink->decoded = false;
}

void BinkPause(BINK* bink, int pause)
{
    const bool on = pause != 0;
    if (on == bink->paused)
        return;
    if (on)
        bink->pausedAt = GetTickCount();
    else
        bink->startTick += GetTickCount() - bink->pausedAt;
    bink->paused = on;
}

void BinkClose(BINK* bink)
{
    if (bink == nullptr)
        return;
    std::fclose(bink->file);
    delete bink;
}
