/*
 * Writes, loads and lists save games, each a file of 10543 bytes named after the save. Saving,
 * loading and reloading custom races are only noted as a state by the request; a later Update does
 * the work and ends in Finish, which hands the result to the callback and to GetResult. A new
 * request replaces the state, so callers should wait for the last one to finish. BuildSave lays
 * out version, settings, progress and race slots, and TakeSave tests such an image before giving
 * the parts back to their owners.
 */
#include "racing/vlgame/career/MemCard.h"

#include "platform/win32/files/paths/WindowsPath.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/career/UserData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/editor/RaceEditor.h"
#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/text/StringTable.h"

#include <strings.h>

#include <bit>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

vlMemCard* g_instance = nullptr;

// A save holds a 16-bit version, the settings in bytes 2 to 509, the progress record from 510 and
// then the race slot table. Writing and reading both go by these offsets, so moving one changes
// how existing saves are read.
constexpr int kSettingsAt = 2;
constexpr int kProgressAt = kSettingsAt + vlGameSettings::kStoredSize;
constexpr int kTableAt = kProgressAt + vlProgressRecord::kBytes;
static_assert(vlMemCard::kFileSize == 10543);

// Profile name, then the ten quick-chat phrases: each must end within its field.
constexpr struct { int at, size; } kTexts[] = {
    {64, vlGameSettings::kProfileSize}, {73, 40}, {113, 40}, {153, 40}, {193, 40}, {233, 40},
    {273, 40}, {313, 40}, {353, 40}, {393, 40}, {433, 40},
};

// A text without a terminator would make GetProfileName or GetChatPhrase hand out a string that
// runs on into the next field. The offsets in kTexts repeat private ones of vlGameSettings and
// must change with them.
bool TextsEnd(const std::uint8_t* settings)
{
    for (const auto& text : kTexts)
        if (!std::memchr(settings + text.at, 0, static_cast<std::size_t>(text.size)))
            return false;
    return true;
}

constexpr const char* kSuffix = ".sav";

std::string FileName(const char* name) { return std::string(name) + kSuffix; }

} // namespace

void vlMemCard::Create() { g_instance = new ("memcard", 1) vlMemCard; }

void vlMemCard::Destroy()
{
    delete g_instance;
    g_instance = nullptr;
}

vlMemCard* vlMemCard::GetInstance() { return g_instance; }

vlMemCard::vlMemCard() = default;

void vlMemCard::SetCallback(datBase* object, ResultMethod method)
{
    mCallbackObject = object && method ? object : nullptr;
    mCallbackMethod = object && method ? method : nullptr;
}

// Hands each result out once; *result is left alone while an operation is pending or when there is
// nothing to collect.
bool vlMemCard::GetResult(int* result)
{
    if (mState != kIdle || !mResultReady)
        return false;
    mResultReady = false;
    *result = mResult;
    return true;
}

void vlMemCard::Finish(int result)
{
    mState = kIdle;
    mResult = result;
    mResultReady = true;
    // Runs last, with the state idle and the result stored, so a request started by the callback
    // is not wiped here.
    if (mCallbackObject)
        (mCallbackObject->*mCallbackMethod)(result);
}

// With the nosave switch an operation counts as done at once: the callback runs inside the
// request, which then returns false. A false from RequestSave therefore means that nothing is
// pending, not that saving failed.
bool vlMemCard::NoSave()
{
    if (!argIsSet("nosave"))
        return false;
    Finish(kSuccess);
    return true;
}

bool vlMemCard::ProbeCard()
{
    if (mState != kIdle) {
        coreWarningf("ProbeCard: failed - already another operation in progress");
        return false;
    }
    Finish(kSuccess);
    return true;
}

std::string vlMemCard::GetUserDataFolder() { return vlUserDataFolder(true); }

bool vlMemCard::RequestSave()
{
    if (NoSave())
        return false;
    mState = kSave;
    mTimer.Reset();
    mSecondHalf = false;
    return true;
}

bool vlMemCard::RequestNewSave()
{
    if (NoSave())
        return false;
    mState = kNewSave;
    return true;
}

bool vlMemCard::RequestReloadCustomRaces()
{
    if (NoSave())
        return false;
    mState = kReloadCustomRaces;
    return true;
}

void vlMemCard::Update()
{
    switch (mState) {
    case kIdle:
        return;
    case kNewSave: {
        const char* name = VLCONFIG.mPlayerSettings.GetProfileName();
        // Checks against the list of the last ScanSaves, so a scan must come first. The name
        // becomes current only once the file is written, so a failure keeps the previous one.
        if (IsNameListed(name)) {
            Finish(kNameTaken);
        } else if (!SaveFile(name)) {
            Finish(kCannotWrite);
        } else {
            SetCurrentSaveName(name);
            Finish(kSuccess);
        }
        return;
    }
    case kSave:
        // The first Update writes the file and keeps the outcome; Finish waits until kSaveSeconds
        // have passed since the request. A write that itself takes that long finishes in the same
        // call.
        if (!mSecondHalf) {
            mSecondHalf = true;
            mKeptResult = SaveFile(mCurrentSaveName) ? kSuccess : kCannotWrite;
        }
        if (mTimer.GetTime() >= kSaveSeconds)
            Finish(mKeptResult);
        return;
    case kLoad:
        if (LoadFile(mCurrentSaveName)) {
            Finish(kSuccess);
        } else {
            coreWarningf("vlMemCard::Update - '%s' cannot be loaded; no save game is active", mCurrentSaveName);
            // SaveFile refuses an empty name, so until another name is set no save can overwrite
            // the file that failed to load.
            mCurrentSaveName[0] = '\0';
            Finish(kCannotRead);
        }
        return;
    case kReloadCustomRaces:
        vlRaceEditor::LoadSlotFiles();
        Finish(kSuccess);
        return;
    default:
        coreFatalf("vlMemCard::Update(): unsupported state: %d", mState);
    }
}

void vlMemCard::BuildSave(std::uint8_t* out)
{
    coreStoreU16(out, kVersion);
    vlGameSettings::CopyStored(out + kSettingsAt, VLCONFIG.mPlayerSettings.Stored());
    // With no progress manager a default record is written, so the image still has all its parts.
    const vlProgressManager* progress = vlProgressManager::GetInstance();
    (progress ? progress->GetProgressRecord() : vlProgressRecord()).Write(out + kProgressAt);
    vlRaceSlots().Write(out + kTableAt);
}

bool vlMemCard::IsSoundSave(const std::uint8_t* bytes, std::size_t size, vlProgressRecord& record)
{
    // Older versions share this layout; a later version's cannot be known. Beaten races must be
    // races of the career city, or the listing would count races that do not exist.
    const vlProgressManager* progress = vlProgressManager::GetInstance();
    // The size test must come first, as the others read at fixed offsets, and the record must be
    // read before its beaten races are tested. Use the record only when the result is true.
    return size == kFileSize && coreLoadU16(bytes) <= kVersion && TextsEnd(bytes + kSettingsAt) &&
           vlGameSettings::VolumesInRange(bytes + kSettingsAt) && record.Read(bytes + kProgressAt) &&
           (!progress || progress->AreCareerRaces(record.beatenRaces)) && vlRaceSlotTable::IsReadable(bytes + kTableAt);
}

bool vlMemCard::TakeSave(const std::uint8_t* bytes, std::size_t size)
{
    vlProgressRecord record;
    // Everything is tested before anything is changed, so a refused save leaves settings, race
    // slots and progress as they were.
    if (!IsSoundSave(bytes, size, record))
        return false;
    VLCONFIG.mPlayerSettings.CopyStoredFrom(bytes + kSettingsAt);
    VLCONFIG.mPlayerSettings.UpdateGains(true);
    vlRaceSlots().Read(bytes + kTableAt);
    if (vlProgressManager* progress = vlProgressManager::GetInstance()) {
        progress->SetProgressRecord(record);
        progress->ResetCareerState();
    }
    return true;
}

bool vlMemCard::SaveFile(const char* name)
{
    const Timer timer;
    std::uint8_t bytes[kFileSize];
    BuildSave(bytes);
    if (!*name || !vlWriteUserFile(FileName(name).c_str(), bytes, sizeof bytes))
        return false;
    // Cleared only once the write has succeeded, so after a failure IsSaveNeeded still reports the
    // unsaved changes.
    VLCONFIG.mPlayerSettings.SetDirty(false);
    if (vlProgressManager* progress = vlProgressManager::GetInstance())
        progress->SetDirty(false);
    coreDisplayf("%s - %1.5f secs to save.", name, static_cast<double>(timer.GetTime()));
    return true;
}

bool vlMemCard::LoadFile(const char* name)
{
    const Timer               timer;
    std::vector<std::uint8_t> bytes;
    // The limit is one byte more than a save holds: a longer file cut off there would have 10544
    // bytes and still fail the exact size test.
    if (!*name || !vlReadUserFile(FileName(name).c_str(), bytes, kFileSize + 1))
        return false;
    const bool taken = TakeSave(bytes.data(), bytes.size());
    if (!taken)
        coreWarningf("vlMemCard::LoadFile - '%s' is not a sound save game (%zu bytes)", name, bytes.size());
    coreDisplayf("%s - %1.5f secs to load.", name, static_cast<double>(timer.GetTime()));
    return taken;
}

// The name must already be set with SetCurrentSaveName; the file is read in a later Update.
bool vlMemCard::Load()
{
    if (NoSave())
        return false;
    mState = kLoad;
    return true;
}

void vlMemCard::SetCurrentSaveName(const char* name) { coreStrCopy(mCurrentSaveName, name, sizeof mCurrentSaveName); }

// Ignores case, so "Bob" is taken if "BOB" is listed. Entries without the valid mark count too,
// which keeps a new save from replacing an unreadable file.
bool vlMemCard::IsNameListed(const char* name) const
{
    for (int i = 0; i < mSaveCount; ++i)
        if (strncasecmp(mSaveList[i].displayName, name, sizeof mSaveList[i].displayName) == 0)
            return true;
    return false;
}

bool vlMemCard::PrepareNewSaveName()
{
    if (NoSave())
        return false;
    ScanSaves();
    const txtStringEntry* entry = STRINGTABLE.IsReady() ? STRINGTABLE.Get("default_save_name") : nullptr;
    char base[kNewNameSize] = "default_save_name";
    if (entry && entry->text) {
        // Up to the text's end, which may come before the buffer's.
        int length = 0;
        while (length < kNewNameSize - 1 && entry->text[length] != 0)
            ++length;
        CopyWideToAscii(base, entry->text, length)[length] = '\0';
    }
    char candidate[kNewNameSize];
    // Counts up to the first free name: with the base "Race", and "Race 1" and "Race 2" listed,
    // the result is "Race 3".
    for (int n = 1;; ++n) {
        coreFormatf(candidate, sizeof candidate, "%s %d", base, n);
        bool listed = false;
        for (int i = 0; i < mSaveCount && !listed; ++i)
            listed = std::strncmp(mSaveList[i].displayName, candidate, sizeof mSaveList[i].displayName) == 0;
        if (!listed)
            break;
    }
    // CopyAsciiToWide writes no terminator; these zeros end the name.
    std::memset(mNewSaveName, 0, sizeof mNewSaveName);
    CopyAsciiToWide(mNewSaveName, candidate, static_cast<int>(std::strlen(candidate)));
    Finish(kSuccess);
    return true;
}

void vlMemCard::ScanSaves()
{
    std::memset(mSaveList, 0, sizeof mSaveList);
    mScanCount = 0;
    // Nothing below checks mScanCount against the array, so the listing must keep to the limit
    // passed here. Its names must end in the suffix that is cut off next: "Race 1.sav" becomes
    // "Race 1".
    for (const PrivateFileInfo& file : vlListUserFiles(kSuffix, kSaveListSize)) {
        const std::string base = file.name.substr(0, file.name.size() - std::strlen(kSuffix));
        // A name the storage could not hold or open again is no save of this game.
        if (base.size() >= sizeof mSaveList[0].fileName || !IsPlainFileName(base.c_str()))
            continue;
        vlSaveListEntry& entry = mSaveList[mScanCount++];
        coreStrCopy(entry.fileName, base.c_str(), sizeof entry.fileName);
        coreStrCopy(entry.displayName, base.c_str(), sizeof entry.displayName);
        const std::time_t when = static_cast<std::time_t>(file.modified);
        std::tm           local{};
        // The library counts months from 0 and years from 1900. If the conversion fails, the date
        // keeps the zeros set above.
        if (localtime_r(&when, &local)) {
            entry.second = static_cast<std::uint8_t>(local.tm_sec);
            entry.minute = static_cast<std::uint8_t>(local.tm_min);
            entry.hour = static_cast<std::uint8_t>(local.tm_hour);
            entry.day = static_cast<std::uint8_t>(local.tm_mday);
            entry.month = static_cast<std::uint8_t>(local.tm_mon + 1);
            entry.year = static_cast<std::uint16_t>(local.tm_year + 1900);
        }
        std::vector<std::uint8_t> bytes;
        vlProgressRecord          record;
        // A file that fails these tests stays in the list with valid at 0. For the others,
        // values[1] counts the set bits of the race mask: binary 1011 means 3 beaten races.
        if (vlReadUserFile(file.name.c_str(), bytes, kFileSize + 1) && IsSoundSave(bytes.data(), bytes.size(), record)) {
            entry.values[0] = record.careerCity;
            entry.values[1] = std::popcount(record.beatenRaces);
            entry.valid = 1;
        }
    }
    mSaveCount = mScanCount;
}

const vlSaveListEntry* vlMemCard::GetSaveList(int* count) const
{
    *count = mSaveCount;
    return mSaveList;
}

void vlMemCard::CopySaveListEntry(vlSaveListEntry* destination, const vlSaveListEntry* source)
{
    *destination = *source;
}

int vlMemCard::GetTheMostRecentlyPlayedSavegame() const
{
    if (mSaveCount <= 0)
        return -1;
    int           best = -1;
    std::uint32_t bestKey = 0;
    for (int i = 0; i < mSaveCount && i < kSaveListSize; ++i) {
        const vlSaveListEntry& e = mSaveList[i];
        if (!e.valid)
            continue;
        const std::uint32_t key =
            ((((std::uint32_t{e.year} * 12 + e.month) * 31 + e.day) * 24 + e.hour) * 60 + e.minute) * 60 + e.second;
        if (key > bestKey) {
            bestKey = key;
            best = i;
        }
    }
    if (best < 0) {
        coreDisplayf("vlMemCard::GetTheMostRecentlyPlayedSavegame: no valid savegame");
        return -1;
    }
    coreDisplayf("vlMemCard::GetTheMostRecentlyPlayedSavegame: %d: %s", best, mSaveList[best].fileName);
    return best;
}

bool vlMemCard::IsSaveNeeded() const
{
    const vlProgressManager* progress = vlProgressManager::GetInstance();
    return VLCONFIG.mPlayerSettings.IsDirty() || (progress && progress->IsDirty());
}

std::uint16_t* CopyAsciiToWide(std::uint16_t* destination, const char* source, int count)
{
    // Goes through an unsigned byte so that 0xE9 becomes 0x00E9, where a signed char would extend
    // to 0xFFE9.
    for (int i = 0; i < count; ++i)
        destination[i] = static_cast<std::uint8_t>(source[i]);
    return destination;
}

char* CopyWideToAscii(char* destination, const std::uint16_t* source, int count)
{
    // Only the low byte survives, so 0x0141 becomes 0x41. No terminator is added; the caller must
    // do that.
    for (int i = 0; i < count; ++i)
        destination[i] = static_cast<char>(source[i] & 0xFF);
    return destination;
}
