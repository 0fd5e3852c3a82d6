#pragma once
// milesBank: a bank loaded into a back-end slot: its program table read from a ".XHD" header
// and the whole ".xbd" body it points into.
//
// The header is checked where it is read: the tag and version, every record offset and count
// against the header's size, every sample's data range against the body, and every sample's
// format, which must be 16-bit PCM mono (anything else would play as noise). A bank that fails
// a check is refused whole with the reason. Owned by milesSystem; main thread only.

#include <cstdint>
#include <string>
#include <vector>

struct milesSampleRecord {
    std::uint32_t dataOffset = 0;
    std::uint8_t  volume = 127;
    std::int8_t   fineTune = 0;
    std::uint8_t  rootKey = 60;
    std::uint32_t reserved[5] = {};
    std::uint32_t loopStart = 0;   // frames
    bool          loop = false;
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t dataLength = 0;
    const std::uint8_t* data = nullptr;   // borrowed: inside the bank's body
};

struct milesSplitRecord {
    std::uint8_t  volume = 127;
    std::int8_t   transpose = 0;
    std::int8_t   fineTune = 0;
    std::uint8_t  lowKey = 0;
    std::uint8_t  highKey = 127;
    std::vector<milesSampleRecord> samples;
};

struct milesProgramRecord {
    std::uint8_t  volume = 127;
    std::int8_t   transpose = 0;
    std::int8_t   fineTune = 0;
    std::vector<milesSplitRecord> splits;
};

class milesBank {
public:
    static constexpr std::uint32_t kTag = 0x44485841;   // "AXHD"
    static constexpr int kMinVersion = 0x82;

    // Reads the program table from `header` over `body` (taken over). False with `error` set
    // when a check fails.
    bool Load(const std::uint8_t* header, std::size_t headerSize, std::vector<std::uint8_t> body, std::string& error);

    const std::vector<milesProgramRecord>& Programs() const { return m_programs; }

private:
    std::vector<std::uint8_t>       m_body;
    std::vector<milesProgramRecord> m_programs;
};
