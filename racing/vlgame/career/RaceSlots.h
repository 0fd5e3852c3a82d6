#pragma once
// The race editor's table of custom races: 3 cities x 15 slots of 222-byte race records, with
// the table's version, record size and initialised flag. The save game carries it whole.
//
// Least form: the table is kept and handed to the save game as bytes; the race editor's
// record format, its checks and its slot files come with the race editor. Main thread only.

#include <cstdint>

class vlRaceSlotTable {
public:
    static constexpr int          kCities = 3;
    static constexpr int          kSlotsPerCity = 15;
    static constexpr int          kRecordCount = kCities * kSlotsPerCity;
    static constexpr int          kRecordSize = 222;
    static constexpr int          kTableBytes = kRecordCount * kRecordSize;
    static constexpr int          kHeaderBytes = 3;
    static constexpr std::uint8_t kVersion = 3;

    // The table as the save game holds it: version, record size, initialised flag, records.
    void Write(std::uint8_t* out) const;
    // Whether `in` (kHeaderBytes + kTableBytes) holds a table this program can take.
    static bool IsReadable(const std::uint8_t* in);
    void Read(const std::uint8_t* in);

    const std::uint8_t* Record(int index) const { return mRecords + kRecordSize * index; }
    std::uint8_t*       Record(int index) { return mRecords + kRecordSize * index; }

private:
    std::uint8_t mVersion = kVersion;
    std::uint8_t mInitialised = 1;
    std::uint8_t mRecords[kTableBytes] = {};
};

// The one table of the game.
vlRaceSlotTable& vlRaceSlots();
