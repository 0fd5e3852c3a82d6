#pragma once
// The race editor's table of custom races: 3 cities x 15 slots of 222-byte race records, with
// the table's version, record size and initialised flag, and the current record (the copy the
// editor works on and the test race plays) with the slot it belongs to. The save game carries
// the table whole.
//
// Records come from save games and slot files, so every byte that a reader uses as a count, an
// index or a text end is checked before a record is taken (vlRaceRecord::Read); a record that
// fails keeps the slot's default. Main thread only.

#include <cstdint>

// One race as the editor stores it, byte for byte (little-endian) in the table and slot files.
struct vlRaceRecord {
    static constexpr int          kBytes = 222;
    static constexpr int          kNameSize = 13;   // at most 12 characters and the end
    static constexpr int          kMaxCheckpoints = 64;
    static constexpr int          kMaxOpponents = 6;
    static constexpr int          kCarPlaces = 6;
    static constexpr int          kCarTableSize = 32;
    static constexpr std::uint8_t kNotSet = 234;    // opponents (reads as 4) or checkpoints (none)
    static constexpr std::uint8_t kNoCar = 255;
    static constexpr std::uint8_t kNoTime = 255;

    char          name[kNameSize] = {};
    std::uint8_t  city = 0;
    std::uint8_t  timeOfDay = 1;
    std::uint8_t  weather = 0;
    std::uint8_t  raceType = 7;
    std::uint8_t  opponents = kNotSet;
    std::uint8_t  cars[kCarPlaces] = {0, 0, 0, 0, 0, 0};
    std::uint8_t  traffic = 0;
    std::uint8_t  pedestrians = 0;
    std::uint8_t  checkpoints = kNotSet;
    std::uint8_t  spare27 = 0;
    std::uint16_t nodes[kMaxCheckpoints] = {};
    std::uint8_t  times[kMaxCheckpoints] = {};
    std::uint8_t  laps = 1;
    std::uint8_t  spare221 = 0;

    // The default record of table place `index`: named "LA <index + 1>", midnight, clear,
    // ordered without time, opponents and checkpoints not set, one lap.
    static vlRaceRecord Default(int index);

    void Write(std::uint8_t* out) const;
    // Takes the bytes only when the name ends inside its field, the checkpoint count is at most
    // 64 or "not set", the opponents at most 6 or "not set" and every car place below 32 or
    // empty; false (and the record unchanged) otherwise.
    bool Read(const std::uint8_t* in);

    int  CheckpointCount() const { return checkpoints == kNotSet ? 0 : checkpoints; }
    int  OpponentCount() const { return opponents == kNotSet ? 4 : opponents; }
};

class vlRaceSlotTable {
public:
    static constexpr int          kCities = 3;
    static constexpr int          kSlotsPerCity = 15;
    static constexpr int          kRecordCount = kCities * kSlotsPerCity;
    static constexpr int          kRecordSize = vlRaceRecord::kBytes;
    static constexpr int          kTableBytes = kRecordCount * kRecordSize;
    static constexpr int          kHeaderBytes = 3;
    static constexpr std::uint8_t kVersion = 3;

    vlRaceSlotTable() { Reset(); }

    // The table as the save game holds it: version, record size, initialised flag, records.
    void Write(std::uint8_t* out) const;
    // Whether `in` (kHeaderBytes + kTableBytes) holds a table this program can take.
    static bool IsReadable(const std::uint8_t* in);
    // Takes the header and every sound record; a record that fails its checks gets the default
    // of its place.
    void Read(const std::uint8_t* in);

    // A new table holds the defaults and is initialised. Gives every record its default and
    // marks the table initialised; nothing when it already is.
    void InitDefaults();
    bool IsInitialised() const { return mInitialised != 0; }
    void MarkInitialised() { mVersion = kVersion; mInitialised = 1; }

    const std::uint8_t* Record(int index) const { return mRecords + kRecordSize * index; }
    std::uint8_t*       Record(int index) { return mRecords + kRecordSize * index; }
    vlRaceRecord        Get(int index) const;
    void                Set(int index, const vlRaceRecord& record) { record.Write(Record(index)); }

    // The current record and its place (0..44); selecting a place outside the table is refused.
    bool                SelectCurrent(int index);
    int                 CurrentIndex() const { return mCurrentIndex; }
    vlRaceRecord&       Current() { return mCurrent; }
    const vlRaceRecord& Current() const { return mCurrent; }

    // Whether the current record's stored name is the beginning of its slot's default name
    // ("LA <slot + 1>"), the empty name included.
    bool HasDefaultName() const;
    // False when both opponents and checkpoints are "not set"; else whether there are at least
    // two checkpoints.
    bool IsCurrentPlayable() const;
    // Whether one of the 15 records of `city` (0..2) holds `name`.
    bool IsNameTaken(int city, const char* name) const;

private:
    void Reset();

    std::uint8_t mVersion = kVersion;
    std::uint8_t mInitialised = 1;
    std::uint8_t mRecords[kTableBytes] = {};
    vlRaceRecord mCurrent;
    int          mCurrentIndex = 0;
};

// The one table of the game.
vlRaceSlotTable& vlRaceSlots();
