/*
 * Parses a bank header into programs, splits and samples, and points each sample at its audio in
 * the body. Record offsets are 16-bit little-endian and count from the start of the header;
 * programs and splits each begin with a count byte and end in a table of offsets to the next
 * level. A range is checked before it is read, and the first failure ends the load.
 */
#include "racing/zel/src/snd_control/backend/MilesBank.h"

#include "racing/zel/src/core/LittleEndian.h"

namespace {

constexpr std::size_t kProgramHead = 5;
constexpr std::size_t kSplitHead = 7;
constexpr std::size_t kSampleHead = 38;

// A bounds-checked view of the header.
struct HeaderView {
    const std::uint8_t* bytes;
    std::size_t         size;

    // Subtracting instead of adding keeps a huge count from wrapping past the test: with size 100,
    // at 90 and count 20, 20 <= 10 fails.
    bool Has(std::size_t at, std::size_t count) const { return at <= size && count <= size - at; }
    // Does no check; Has must have passed for these two bytes.
    std::uint16_t U16(std::size_t at) const { return coreLoadU16(bytes + at); }
};

}  // namespace

bool milesBank::Load(const std::uint8_t* header, std::size_t headerSize, std::vector<std::uint8_t> body,
                     std::string& error)
{
    // Goes first because the old samples point into the body that the next line replaces.
    m_programs.clear();
    m_body = std::move(body);
    const HeaderView view{header, headerSize};
    if (!view.Has(0, 6) || coreLoadU32(header) != kTag) {
        error = "does not appear to be a valid .xhd file";
        return false;
    }
    if (header[4] < kMinVersion) {
        error = "Invalid .xhd version number";
        return false;
    }
    const int programCount = header[5];
    // Bytes 0 to 3 hold the tag, 4 the version and 5 the count, so 3 programs need offsets in
    // bytes 6 to 11.
    if (!view.Has(6, 2u * programCount)) {
        error = "program table runs past the header";
        return false;
    }
    m_programs.resize(programCount);
    for (int p = 0; p < programCount; ++p) {
        const std::size_t at = view.U16(6 + 2 * p);
        // The first test makes header[at] readable for the second. A program with 4 splits needs 5
        // + 8 bytes.
        if (!view.Has(at, kProgramHead) || !view.Has(at + kProgramHead, 2u * header[at])) {
            error = "program record runs past the header";
            return false;
        }
        milesProgramRecord& program = m_programs[p];
        program.volume = header[at + 1];
        // Tuning bytes are signed: 0xF4 means -12.
        program.transpose = static_cast<std::int8_t>(header[at + 3]);
        program.fineTune = static_cast<std::int8_t>(header[at + 4]);
        program.splits.resize(header[at]);
        for (std::size_t s = 0; s < program.splits.size(); ++s) {
            const std::size_t splitAt = view.U16(at + kProgramHead + 2 * s);
            if (!view.Has(splitAt, kSplitHead) || !view.Has(splitAt + kSplitHead, 2u * header[splitAt])) {
                error = "split record runs past the header";
                return false;
            }
            milesSplitRecord& split = program.splits[s];
            split.volume = header[splitAt + 1];
            split.transpose = static_cast<std::int8_t>(header[splitAt + 3]);
            split.fineTune = static_cast<std::int8_t>(header[splitAt + 4]);
            split.lowKey = header[splitAt + 5];
            split.highKey = header[splitAt + 6];
            split.samples.resize(header[splitAt]);
            for (std::size_t n = 0; n < split.samples.size(); ++n) {
                const std::size_t sampleAt = view.U16(splitAt + kSplitHead + 2 * n);
                if (!view.Has(sampleAt, kSampleHead) || !view.Has(sampleAt + kSampleHead, header[sampleAt + 33])) {
                    error = "sample record runs past the header";
                    return false;
                }
                const std::uint8_t* record = header + sampleAt;
                milesSampleRecord& sample = split.samples[n];
                sample.dataOffset = coreLoadU32(record);
                sample.volume = record[4];
                sample.fineTune = static_cast<std::int8_t>(record[6]);
                sample.rootKey = record[7];
                for (int w = 0; w < 5; ++w)
                    sample.reserved[w] = coreLoadU32(record + 8 + 4 * w);
                sample.loopStart = coreLoadU32(record + 28);
                sample.loop = record[32] != 0;
                const std::size_t formatSize = record[33];
                sample.dataLength = coreLoadU32(record + 34);
                const std::uint8_t* format = record + kSampleHead;
                // The extra-size field (bytes 16-17) counts as 0 when the block stops short of it.
                if (formatSize < 16) {
                    error = "sample format block is too short";
                    return false;
                }
                // Laid out like WAVEFORMATEX: bytes 8 to 13 are skipped, and the 16-byte minimum
                // above just covers the bits field.
                sample.formatTag = coreLoadU16(format);
                sample.channels = coreLoadU16(format + 2);
                sample.samplesPerSecond = coreLoadU32(format + 4);
                sample.bitsPerSample = coreLoadU16(format + 14);
                if (sample.formatTag != 1 || sample.channels != 1 || sample.bitsPerSample != 16) {
                    error = "sample is not 16-bit PCM mono";
                    return false;
                }
                // The offset is tested first so that the subtraction cannot wrap. With a body of
                // 1000 bytes, offset 900 and length 200 fail, as only 100 remain. An odd length
                // would end in half a 16-bit sample.
                if (sample.dataOffset > m_body.size() || sample.dataLength > m_body.size() - sample.dataOffset ||
                    sample.dataLength % 2 != 0) {
                    error = "sample data runs past the body";
                    return false;
                }
                // Borrowed from m_body, so it holds only until the next Load or the end of the
                // bank.
                sample.data = m_body.data() + sample.dataOffset;
            }
        }
    }
    return true;
}
