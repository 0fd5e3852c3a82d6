#include "racing/vlgame/career/RaceSlots.h"

#include <cstring>

void vlRaceSlotTable::Write(std::uint8_t* out) const
{
    out[0] = mVersion;
    out[1] = kRecordSize;
    out[2] = mInitialised;
    std::memcpy(out + kHeaderBytes, mRecords, kTableBytes);
}

// Records of another size would be read at the wrong places.
bool vlRaceSlotTable::IsReadable(const std::uint8_t* in) { return in[1] == kRecordSize; }

void vlRaceSlotTable::Read(const std::uint8_t* in)
{
    mVersion = in[0];
    mInitialised = in[2];
    std::memcpy(mRecords, in + kHeaderBytes, kTableBytes);
}

vlRaceSlotTable& vlRaceSlots()
{
    static vlRaceSlotTable table;
    return table;
}
