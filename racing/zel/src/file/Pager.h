#pragma once
// datPager: reads files in 2048-byte sectors with overlapped reads, polled from the main thread.
//
// A page file names where a file's sectors lie: in an archive (its overlapped handle), as a
// loose file opened by name for each read (handle 0), or on the CD device (handle -1). Up to 32
// requests wait; the pending one with the lowest absolute sector is read next. Service starts
// and polls reads and runs the callbacks; a failing read is retried a bounded number of times,
// then reported and dropped, and its callback runs with a null buffer. The pager does not own
// the request buffers. Main thread only.

#include "racing/zel/src/file/FileDevice.h"

#include <cstdint>

struct datPageFile {
    std::uint32_t firstSector = 0;
    std::uint32_t sectorCount = 0;
    int           handle = 0;
    char          name[256] = {};
};

class datPager {
public:
    static constexpr int kSectorSize   = 2048;
    static constexpr int kRequestCount = 32;
    static constexpr int kReadAttempts = 4;

    // Runs once per request: with the request's buffer when its sectors are in, with null when
    // the read failed for good.
    using Callback = void (*)(void* buffer, void* user);

    static bool FindFind(const char* name, datPageFile* out, const FileDevice* device = nullptr);
    static bool Schedule(const datPageFile* file, std::uint32_t firstSector, std::uint32_t sectorCount, void* buffer,
                         Callback callback, void* user);
    // True while work is left.
    static bool Service();
    static void InitCD();
    static void Reset();
    static void Shutdown();
};
