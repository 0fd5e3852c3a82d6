/*
 * Converts race records to and from a fixed 222-byte layout and keeps a table of 45 of them as raw
 * bytes. Reading a slot starts from that slot's default and lays the stored bytes over it only
 * when they pass the checks. The current record is a separate copy, so edits to it reach the table
 * only through Set, and the name queries look at the table's bytes, not at that copy.
 */
#include "racing/vlgame/career/RaceSlots.h"

#include <cstdio>
#include <cstring>

namespace {

// Each field starts where the one before it ends: 64 two-byte nodes from 28 end at 156, 64 times
// end at 220, and the last byte at 221 makes 222 in all. Moving an offset changes the format of
// stored tables.
constexpr int kNameAt = 0, kCityAt = 13, kTimeOfDayAt = 14, kWeatherAt = 15, kRaceTypeAt = 16, kOpponentsAt = 17,
              kCarsAt = 18, kTrafficAt = 24, kPedestriansAt = 25, kCheckpointsAt = 26, kSpare27At = 27, kNodesAt = 28,
              kTimesAt = 156, kLapsAt = 220, kSpare221At = 221;

// Places are 0..44, so the number has at most three digits.
void DefaultName(int index, char* out, std::size_t size)
{
    std::snprintf(out, size, "LA %u", static_cast<unsigned>(index + 1) % 1000u);
}

} // namespace

vlRaceRecord vlRaceRecord::Default(int index)
{
    vlRaceRecord record;
    DefaultName(index, record.name, sizeof record.name);
    return record;
}

void vlRaceRecord::Write(std::uint8_t* out) const
{
    std::memcpy(out + kNameAt, name, kNameSize);
    out[kCityAt] = city;
    out[kTimeOfDayAt] = timeOfDay;
    out[kWeatherAt] = weather;
    out[kRaceTypeAt] = raceType;
    out[kOpponentsAt] = opponents;
    std::memcpy(out + kCarsAt, cars, kCarPlaces);
    out[kTrafficAt] = traffic;
    out[kPedestriansAt] = pedestrians;
    out[kCheckpointsAt] = checkpoints;
    out[kSpare27At] = spare27;
    for (int i = 0; i < kMaxCheckpoints; ++i) {
        out[kNodesAt + 2 * i] = static_cast<std::uint8_t>(nodes[i] & 0xFF);
        out[kNodesAt + 2 * i + 1] = static_cast<std::uint8_t>(nodes[i] >> 8);
    }
    std::memcpy(out + kTimesAt, times, kMaxCheckpoints);
    out[kLapsAt] = laps;
    out[kSpare221At] = spare221;
}

bool vlRaceRecord::Read(const std::uint8_t* in)
{
    // All checks come before the first assignment, so a refused record never leaves a mix of old
    // and new fields.
    if (!std::memchr(in + kNameAt, 0, kNameSize))
        return false;
    if (in[kCheckpointsAt] > kMaxCheckpoints && in[kCheckpointsAt] != kNotSet)
        return false;
    if (in[kOpponentsAt] > kMaxOpponents && in[kOpponentsAt] != kNotSet)
        return false;
    for (int i = 0; i < kCarPlaces; ++i)
        if (in[kCarsAt + i] >= kCarTableSize && in[kCarsAt + i] != kNoCar)
            return false;
    std::memcpy(name, in + kNameAt, kNameSize);
    city = in[kCityAt];
    timeOfDay = in[kTimeOfDayAt];
    weather = in[kWeatherAt];
    raceType = in[kRaceTypeAt];
    opponents = in[kOpponentsAt];
    std::memcpy(cars, in + kCarsAt, kCarPlaces);
    traffic = in[kTrafficAt];
    pedestrians = in[kPedestriansAt];
    checkpoints = in[kCheckpointsAt];
    spare27 = in[kSpare27At];
    // The low byte comes first whatever the machine's own byte order: bytes 0x34 and 0x12 give
    // node 0x1234.
    for (int i = 0; i < kMaxCheckpoints; ++i)
        nodes[i] = static_cast<std::uint16_t>(in[kNodesAt + 2 * i] | in[kNodesAt + 2 * i + 1] << 8);
    std::memcpy(times, in + kTimesAt, kMaxCheckpoints);
    laps = in[kLapsAt];
    spare221 = in[kSpare221At];
    return true;
}

void vlRaceSlotTable::Reset()
{
    mVersion = kVersion;
    mInitialised = 1;
    for (int i = 0; i < kRecordCount; ++i)
        Set(i, vlRaceRecord::Default(i));
    mCurrent = vlRaceRecord::Default(0);
    mCurrentIndex = 0;
}

void vlRaceSlotTable::Write(std::uint8_t* out) const
{
    out[0] = mVersion;
    out[1] = kRecordSize;
    out[2] = mInitialised;
    std::memcpy(out + kHeaderBytes, mRecords, kTableBytes);
}

// Records of another size would be read at the wrong places.
bool vlRaceSlotTable::IsReadable(const std::uint8_t* in) { return in[1] == kRecordSize; }

// Call IsReadable first, since the record size byte is not looked at here. The current record
// keeps its contents until SelectCurrent copies from the table again.
void vlRaceSlotTable::Read(const std::uint8_t* in)
{
    mVersion = in[0];
    mInitialised = in[2];
    for (int i = 0; i < kRecordCount; ++i) {
        vlRaceRecord record = vlRaceRecord::Default(i);
        record.Read(in + kHeaderBytes + kRecordSize * i);
        Set(i, record);
    }
}

// Read can bring in a zero flag from a save; Reset then replaces all records, the current record
// and its index.
void vlRaceSlotTable::InitDefaults()
{
    if (mInitialised)
        return;
    Reset();
}

vlRaceRecord vlRaceSlotTable::Get(int index) const
{
    vlRaceRecord record = vlRaceRecord::Default(index);
    record.Read(Record(index));
    return record;
}

bool vlRaceSlotTable::SelectCurrent(int index)
{
    if (index < 0 || index >= kRecordCount)
        return false;
    mCurrent = Get(index);
    mCurrentIndex = index;
    return true;
}

bool vlRaceSlotTable::HasDefaultName() const
{
    char defaultName[vlRaceRecord::kNameSize + 8];
    DefaultName(mCurrentIndex, defaultName, sizeof defaultName);
    const char* stored = reinterpret_cast<const char*>(Record(mCurrentIndex));
    // Only the stored length is compared: in slot 9, whose default is "LA 10", a stored "LA 1"
    // matches and "LA 100" does not. The limit keeps the scan inside the name field even when it
    // has no end.
    const std::size_t length = strnlen(stored, vlRaceRecord::kNameSize);
    return std::strncmp(stored, defaultName, length) == 0;
}

bool vlRaceSlotTable::IsCurrentPlayable() const
{
    if (mCurrent.opponents == vlRaceRecord::kNotSet && mCurrent.checkpoints == vlRaceRecord::kNotSet)
        return false;
    return mCurrent.CheckpointCount() >= 2;
}

bool vlRaceSlotTable::IsNameTaken(int city, const char* name) const
{
    if (city < 0 || city >= kCities)
        return false;
    for (int slot = 0; slot < kSlotsPerCity; ++slot) {
        const char* stored = reinterpret_cast<const char*>(Record(city * kSlotsPerCity + slot));
        // strcmp may run only once an end has been found inside the field, or it could read on
        // into the following fields.
        if (strnlen(stored, vlRaceRecord::kNameSize) < vlRaceRecord::kNameSize &&
            std::strcmp(stored, name) == 0)
            return true;
    }
    return false;
}

vlRaceSlotTable& vlRaceSlots()
{
    static vlRaceSlotTable table;
    return table;
}
