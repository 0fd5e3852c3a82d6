/*
 * Wraps a game file stream in a stdio FILE through fopencookie, with the stream as the cookie that
 * the callbacks cast back.
 */
#include "rpg/models/movies/MovieFileReader.h"

#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/FileStream.h"

#include <climits>
#include <memory>

#include <sys/types.h>

namespace {

ssize_t ReadStream(void* cookie, char* buffer, size_t size)
{
    // The stream counts in int, so a larger request is cut to INT_MAX and answered as a short
    // read.
    const int count = size > INT_MAX ? INT_MAX : static_cast<int>(size);
    const int read  = static_cast<CFileStream*>(cookie)->Read(buffer, count);
    return read < 0 ? -1 : read;
}

int SeekStream(void* cookie, off64_t* offset, int whence)
{
    auto*     stream = static_cast<CFileStream*>(cookie);
    long long base   = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? stream->GetPosition() : stream->GetSize();
    long long target = base + *offset;
    // From the end of a 100-byte file, offset -10 gives target 90, which must be stored back in
    // *offset for stdio.
    if (target < 0 || target > INT_MAX || !stream->Seek(static_cast<int>(target)))
        return -1;
    *offset = target;
    return 0;
}

int CloseStream(void* cookie)
{
    delete static_cast<CFileStream*>(cookie);
    return 0;
}

}  // namespace

std::FILE* OpenGameFileForMovie(const char* path)
{
    auto stream = std::make_unique<CFileStream>();
    if (!stream->Open(path, kOpenRead | kOpenArchiveFile))
        return nullptr;
    const cookie_io_functions_t functions = {&ReadStream, nullptr, &SeekStream, &CloseStream};
    std::FILE* file = fopencookie(stream.get(), "rb", functions);
    // From here fclose deletes the stream through CloseStream; on failure the unique_ptr still
    // does.
    if (file != nullptr)
        stream.release();
    return file;
}
