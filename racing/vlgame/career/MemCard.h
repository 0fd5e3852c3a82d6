#pragma once
// vlMemCard: the player's save games on disk, one file per profile in the user-data folder
// (UserData.h): "<name>.sav", 10543 bytes, little-endian, holding the format version, the
// player settings' stored part, the career's progress record and the race editor's table of
// custom races. Requests (new save, save, reload custom races) only set the state; Update, once
// per main-loop pass, carries them out (a save over at least one second), and the requester
// polls GetResult or receives the result through the callback. Load works the same way on the
// active name: a save that cannot be read or is unsound reports kCannotRead and clears the
// active name, so the next save cannot overwrite the file. The probe and the listing of the
// saves (PrepareNewSaveName: the folder's "*.sav" files, checked but not taken, and the name
// offered for a new save) act at once; formatting is not supported. With the switch nosave
// every operation is an immediate success that touches no file.
//
// A save file is read into a scratch record and taken only when it is exactly the size of a
// save of this version or an older one, and every index, name, volume level and beaten race in
// it is sound (a beaten race is one the career city has); otherwise the load fails and changes
// nothing.
// A failed write keeps the dirty flags, so the change is offered for saving again. Results:
// 0 success, -9 the file cannot be written, -11 the save cannot be read, -15 a listed save has
// the new save's name.
// A process-wide service: Create, Destroy, GetInstance (null until created). Main thread only.

#include "racing/vlgame/career/GameSettings.h"
#include "racing/vlgame/career/ProgressRecord.h"
#include "racing/vlgame/career/RaceSlots.h"
#include "racing/zel/src/core/Timer.h"
#include "racing/zel/src/dat/Base.h"

#include <cstdint>
#include <string>

struct vlSaveListEntry {
    char          fileName[33];
    char          displayName[9];
    std::uint8_t  second, minute, hour, day, month, reserved;
    std::uint16_t year;
    std::int32_t  values[2];   // the career city and the races beaten
    std::uint8_t  valid;
};

class vlMemCard : public datBase {
public:
    enum State : std::int32_t { kIdle = 0, kNewSave = 10, kSave = 100, kLoad = 110, kReloadCustomRaces = 130 };
    enum Result : std::int32_t { kSuccess = 0, kCannotWrite = -9, kCannotRead = -11, kNameTaken = -15 };

    static constexpr int           kFileSize = 2 + vlGameSettings::kStoredSize + vlProgressRecord::kBytes +
                                               vlRaceSlotTable::kHeaderBytes + vlRaceSlotTable::kTableBytes;
    static constexpr std::uint16_t kVersion = 13;
    static constexpr int           kSaveListSize = 13;
    static constexpr int           kNameSize = 33;
    static constexpr int           kNewNameSize = 32;
    static constexpr float         kSaveSeconds = 1.0f;

    using ResultMethod = void (datBase::*)(int result);

    static void       Create();
    static void       Destroy();
    static vlMemCard* GetInstance();

    vlMemCard();

    void SetCallback(datBase* object, ResultMethod method);
    bool GetResult(int* result);
    bool ProbeCard();
    int  GetFreeSpace() const { return 65535; }
    static std::string GetUserDataFolder();

    bool RequestSave();
    bool RequestNewSave();
    bool RequestReloadCustomRaces();
    bool Load();
    bool PrepareNewSaveName();
    bool RequestFormat() { return false; }
    void Update();

    void        SetCurrentSaveName(const char* name);
    const char* GetCurrentSaveName() const { return mCurrentSaveName; }
    bool        IsSaveActive() const { return mCurrentSaveName[0] != '\0'; }
    const vlSaveListEntry* GetSaveList(int* count) const;
    static void CopySaveListEntry(vlSaveListEntry* destination, const vlSaveListEntry* source);
    int  GetTheMostRecentlyPlayedSavegame() const;
    const std::uint16_t* GetNewSaveName() const { return mNewSaveName; }
    bool IsSaveNeeded() const;
    // Whether a race's end saves: the settings have no automatic-saving switch yet, so only
    // when the save game asks for a save.
    bool IsAutoSaveOn() const { return IsSaveNeeded(); }
    int  GetState() const { return mState; }

    // The bytes of a save file for the live settings, progress and custom races.
    static void BuildSave(std::uint8_t* out);
    // Whether a save file's bytes are sound; the record they hold goes to `record`.
    static bool IsSoundSave(const std::uint8_t* bytes, std::size_t size, vlProgressRecord& record);
    // Takes a save file's bytes when they are sound; false, and nothing changed, otherwise.
    static bool TakeSave(const std::uint8_t* bytes, std::size_t size);

private:
    bool NoSave();
    void Finish(int result);
    bool SaveFile(const char* name);
    bool LoadFile(const char* name);
    bool IsNameListed(const char* name) const;
    void ScanSaves();

    State           mState = kIdle;
    std::int32_t    mResult = 0;
    bool            mResultReady = false;
    char            mCurrentSaveName[kNameSize] = {};
    datBase*        mCallbackObject = nullptr;  // borrowed: must outlive the pending operation
    ResultMethod    mCallbackMethod = nullptr;
    vlSaveListEntry mSaveList[kSaveListSize] = {};
    std::int32_t    mSaveCount = 0;
    std::int32_t    mScanCount = 0;
    std::uint16_t   mNewSaveName[kNewNameSize] = {};
    Timer           mTimer;
    bool            mSecondHalf = false;
    std::int32_t    mKeptResult = 0;
};

// Widen `count` 8-bit characters into 16-bit ones, or keep the low byte of `count` 16-bit
// characters. Neither adds a terminator; both answer the destination.
std::uint16_t* CopyAsciiToWide(std::uint16_t* destination, const char* source, int count);
char*          CopyWideToAscii(char* destination, const std::uint16_t* source, int count);
