// Feeds a byte stream, in pieces of the sizes the input picks, to the frame reader, and every
// frame's payload to the parsers of the payloads that peers send: whatever arrives is either
// taken whole or refused, and a refused stream stays refused.
// Inputs up to 64 KiB: a run of frames; a frame whose header names more than the reader takes is
// refused by its size field alone.
#include "platform/directplay8/internal/Wire.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1u << 16))
        return 0;
    const std::size_t piece = 1 + data[0] % 64;
    dp8::FrameReader reader;
    bool broken = false;
    for (std::size_t at = 1; at < size; at += piece) {
        reader.Feed(data + at, std::min(piece, size - at), 0);
        dp8::Frame frame;
        dp8::FrameReader::Result result;
        while ((result = reader.Next(frame)) == dp8::FrameReader::Result::Got) {
            if (broken || frame.payload.size() >= dp8::kMaxFrameBody)
                std::abort();
            dp8::ConnectRequest request;
            if (dp8::ParseConnect(frame.payload, request) &&
                (request.name.size() > dp8::kMaxNameUnits || request.userData.size() > dp8::kMaxUserData))
                std::abort();
            std::uint32_t value;
            dp8::ParseValue(frame.payload, value);
        }
        broken = result == dp8::FrameReader::Result::Malformed;
    }
    dp8::HostAnswer answer;
    GUID application;
    dp8::ParseAnswer(data, size, answer);
    dp8::ParseQuery(data, size, application);
    return 0;
}
