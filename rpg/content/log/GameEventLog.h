#pragma once
// CGameEventLogItem, CGameCharacterEventLog, CGameEventLog and the local event log
//
// The lines the log window shows for the player of this machine: what was said in conversations
// (one list per player of the session, up to four), combat and game events, and chat. Game code
// adds an entry through one facade, CGameEventLog::AddEvent (type, text, character or none for
// every player, source). On the machine that runs the session the log of player 0 is the
// "Event Log" of that character's profile (saved with it); lines for players on other machines
// travel there with the remote call "CGameCharacterEventLog::Client_AddEvent", and each client
// keeps them in one program-wide log. Entries are stored as the lines the window draws: wrapped
// at 339 pixels in the "Dialog Window Font", at most 60 per list (the oldest go first).
//
// Event types (see EGameEventType): 2 and 3 go to the dialogue lists of their source (-1: all
// four), 4 to chat, 5 to 8 and 12 to combat events; the others are kept nowhere. Types 2 to 8
// and 12 are sent to remote players.
//
// Bad input: a Client_AddEvent whose source is neither -1 nor 0..3 touches no list; its type is
// a bounded field that never reads above 13.
//
// Contract: a log owns its entries. Main thread only.

#include "rpg/content/profile/ProfileArray.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CAICharacterProfile;
class CLayerPart;
class CMessageBlock;

enum EGameEventType : std::int32_t {
    kEventTypeDamage = 0,
    kEventTypeDamageVerbose = 1,
    kEventTypeDialog = 2,
    kEventTypeDialogReply = 3,
    kEventTypeChat = 4,
    kEventTypeEmphasized = 5,
    kEventTypeCombat = 6,
    kEventTypeCombat2 = 7,
    kEventTypeCombat3 = 8,
    kEventTypeCriticalHitVerbose = 9,
    kEventTypeHitOrMiss = 10,
    kEventTypeHitOrMissVerbose = 11,
    kEventTypeEvent = 12,
};

class CGameEventLogItem : public CObject {
    DECLARE_CLASS_INFO(CGameEventLogItem)

public:
    ~CGameEventLogItem() override { DestroyOwnFields(); }

    std::int32_t m_nType = 0;        // "Type"
    CStr         m_Description;      // "Event Description"
};

class CGameCharacterEventLog : public CObject {
    DECLARE_CLASS_INFO(CGameCharacterEventLog)

public:
    enum EList : std::uint32_t { kDialog0 = 0, kDialog1, kDialog2, kDialog3, kCombat, kChat, kListCount };
    static constexpr std::uint32_t kMaxEntries = 60;
    static constexpr std::int32_t  kWrapWidth  = 339;

    ~CGameCharacterEventLog() override { DestroyOwnFields(); }

    void AddEventLocal(std::int32_t type, const char* text, std::int32_t source, bool flash);
    void Clear(bool includeChat);

    std::uint32_t            GetCount(EList list) const { return List(list).GetCount(); }
    const CGameEventLogItem* GetEntry(EList list, std::uint32_t i) const;
    bool                     HasChanged(EList list) const { return m_bChanged[list]; }
    void                     ClearChanged(EList list) { m_bChanged[list] = false; }

    // The "Event Log" of the profile: null when it has none, unless `create` (then made and stored).
    static CGameCharacterEventLog* GetForProfile(CAICharacterProfile& profile, bool create);
    // Deletes the profile's "Event Log", when it has one.
    static void RemoveFromProfile(CAICharacterProfile& profile);
    // Registers "Event Log" as a dynamic property of the profile class (its registration calls it).
    static void AddEventLogProperty(CClassInfo& profileClass);

private:
    void AddToList(EList list, std::int32_t type, const char* text);
    const TProfileArray<CObject*>& List(EList list) const;
    TProfileArray<CObject*>&       List(EList list);

    TProfileArray<CObject*> m_Dialog0Events;
    TProfileArray<CObject*> m_Dialog1Events;
    TProfileArray<CObject*> m_Dialog2Events;
    TProfileArray<CObject*> m_Dialog3Events;
    TProfileArray<CObject*> m_Combat0Events;
    TProfileArray<CObject*> m_ChatEvents;
    bool                    m_bChanged[kListCount] = {};
};

// The facade every piece of game code adds events through.
class CGameEventLog {
public:
    static CGameEventLog& GetInstance();

    // On the machine that runs the session: logs for player 0 here and sends to the other
    // players; `character` null means every player; `source` names the dialogue list (-1 all).
    void AddEvent(std::int32_t type, const char* text, CLayerPart* character, std::int32_t source);
};

// Whether events of this type reach any log: a list of the local log or the other players. The
// verbose kinds reach none, so their text need not be made.
bool IsEventTypeLogged(std::int32_t type);

// The local log: on the machine that runs the session the "Event Log" of player character 0
// (made on first use; null when that character has no profile), on a client the program-wide log.
CGameCharacterEventLog* GetLocalEventLog();

// Writes and reads the fields of "CGameCharacterEventLog::Client_AddEvent".
void WriteClientAddEvent(CMessageBlock& block, std::int32_t type, const char* text, std::int32_t source);
// The handler: reads the fields and adds them to the local log.
void HandleClientAddEvent(CMessageBlock& block);
