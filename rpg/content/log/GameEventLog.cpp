/*
 * Keeps a character's event log as six capped lists of text lines and brings new events to the
 * players they concern. AddEvent filters an event, adds it directly for the local player's
 * character and sends it as a message to remote players. On a client the message handler passes it
 * to the same AddEventLocal, which picks the lists by type and source and lets AddToList wrap and
 * store the text. The log hangs on the profile as a dynamic property, but a network client has a
 * single log of its own. The property descriptors must be registered before any list changes.
 */
#include "rpg/content/log/GameEventLog.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/screens/hud/log/EventLogWindow.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/holder/LayerHolder.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

namespace {

// Indexed by EList and filled by RegisterProperties. Appending and resizing go through these
// descriptors, so the class must be registered before a list is changed.
CArrayProperty* g_pLists[CGameCharacterEventLog::kListCount] = {};  // borrowed: owned by the descriptor
CObjectPointerProperty* g_pEventLogProperty = nullptr;              // borrowed: the profile's dynamic property

// Writer and reader have to pass the same limit, or ReadTruncated would not undo WriteTruncated.
constexpr std::uint32_t kLargestType = 13;

void ReadClientAddEvent(CMessageBlock& block) { HandleClientAddEvent(block); }

const CFunctionBlockReader g_ClientAddEvent("CGameCharacterEventLog::Client_AddEvent", &ReadClientAddEvent);

bool IsSentToRemotePlayers(std::int32_t type)
{
    // The range test relies on the order of the event type values: a type placed between dialog
    // and the last combat type is sent as well.
    return (type >= kEventTypeDialog && type <= kEventTypeCombat3) || type == kEventTypeEvent;
}

// Lines are wrapped in the font the log window shows them in. A client whose data lacks it keeps
// lines unwrapped rather than ending the game when a peer chats or an event arrives.
CFont* DialogWindowFont()
{
    static SKeptIndex   s_Font;
    const std::uint32_t index = GetFontList()->FindKept("Dialog Window Font", s_Font);
    // An index at or beyond the count means that the font was not found.
    return index < GetFontList()->GetCount() ? GetFontList()->GetAt(index) : nullptr;
}

// These are the types that AddEventLocal sorts into a list. A type added only here would pass the
// filter in AddEvent and then be dropped there.
bool IsKeptLocally(std::int32_t type)
{
    switch (type) {
    case kEventTypeDialog:
    case kEventTypeDialogReply:
    case kEventTypeChat:
    case kEventTypeEmphasized:
    case kEventTypeCombat:
    case kEventTypeCombat2:
    case kEventTypeCombat3:
    case kEventTypeEvent:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool IsEventTypeLogged(std::int32_t type) { return IsKeptLocally(type) || IsSentToRemotePlayers(type); }

// ---- CGameEventLogItem ------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CGameEventLogItem, CObject, 0.0f)

void CGameEventLogItem::RegisterProperties(CClassInfo& info)
{
    using C = CGameEventLogItem;
    info.AddProperty(new CIntProperty("Type", MemberOffset(&C::m_nType), 4, 1, 0, nullptr, 0, 0));
    info.AddProperty(new CStringProperty("Event Description", MemberOffset(&C::m_Description), sizeof(CStr), 1, "",
                                         nullptr));
}

// ---- CGameCharacterEventLog -------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CGameCharacterEventLog, CObject, 0.0f)

void CGameCharacterEventLog::RegisterProperties(CClassInfo& info)
{
    using C = CGameCharacterEventLog;
    using A = TProfileArray<CObject*>;
    // The rows must be in the order of EList, because their position becomes the index into
    // g_pLists; List() repeats the same order.
    const struct {
        const char*   name;
        std::uint32_t member;
    } lists[kListCount] = {{"Dialog0 Events", MemberOffset(&C::m_Dialog0Events)},
                           {"Dialog1 Events", MemberOffset(&C::m_Dialog1Events)},
                           {"Dialog2 Events", MemberOffset(&C::m_Dialog2Events)},
                           {"Dialog3 Events", MemberOffset(&C::m_Dialog3Events)},
                           {"Combat Events", MemberOffset(&C::m_Combat0Events)},
                           {"Chat Events", MemberOffset(&C::m_ChatEvents)}};
    for (std::uint32_t i = 0; i < kListCount; ++i) {
        const std::uint32_t member = lists[i].member;
        // The descriptor reaches count, capacity and data by their offsets from the start of the
        // log object, which is why each member's own offset is added to those within the array.
        g_pLists[i] = new CArrayProperty(
            lists[i].name, member + offsetof(A, m_nCount), sizeof(A), member + offsetof(A, m_nCapacity),
            member + offsetof(A, m_pData), member, true,
            new CObjectPointerProperty("Event", 0, sizeof(CObject*), 0, CGameEventLogItem::GetStaticClassInfo(),
                                       nullptr, nullptr),
            0, nullptr);
        info.AddProperty(g_pLists[i]);
    }
}

// Attaches the log to the profile class from outside, so the profile needs no member for it. Until
// this has run, g_pEventLogProperty is null.
void CGameCharacterEventLog::AddEventLogProperty(CClassInfo& profileClass)
{
    g_pEventLogProperty = new CObjectPointerProperty("Event Log", 0, sizeof(CObject*), 0, GetStaticClassInfo(),
                                                     nullptr, nullptr);
    g_pEventLogProperty->AddAsDynamicProperty(&profileClass, 0);
}

void CGameCharacterEventLog::RemoveFromProfile(CAICharacterProfile& profile)
{
    CAICharacterProfile::GetStaticClassInfo();  // registers the property
    g_pEventLogProperty->RemoveDynamicValue(profile);
}

// `list` must be below kListCount; the table has to keep the order of EList.
const TProfileArray<CObject*>& CGameCharacterEventLog::List(EList list) const
{
    const TProfileArray<CObject*>* lists[kListCount] = {&m_Dialog0Events, &m_Dialog1Events, &m_Dialog2Events,
                                                         &m_Dialog3Events, &m_Combat0Events, &m_ChatEvents};
    return *lists[list];
}

TProfileArray<CObject*>& CGameCharacterEventLog::List(EList list)
{
    // Casting const away is allowed here because this object is not const, and it keeps the table
    // in one place.
    return const_cast<TProfileArray<CObject*>&>(std::as_const(*this).List(list));
}

const CGameEventLogItem* CGameCharacterEventLog::GetEntry(EList list, std::uint32_t i) const
{
    // At gives the address of the slot, or null when there is none, so an index past the end
    // yields null.
    CObject* const* entry = List(list).At(i);
    return entry ? static_cast<const CGameEventLogItem*>(*entry) : nullptr;
}

// Each non-empty line of the wrapped text becomes an entry of its own: "One", an empty line and
// "Two" give two entries, both with the same type.
void CGameCharacterEventLog::AddToList(EList list, std::int32_t type, const char* text)
{
    CFont* font = DialogWindowFont();
    // `wrapped` owns the characters that `piece` and `end` point into, so it has to live as long
    // as the loop.
    const CStr wrapped = font ? font->WrapTextChars(text, kWrapWidth) : CStr(text);
    const char* piece = wrapped.GetCString();
    while (*piece) {
        const char* end = piece;
        while (*end && *end != '\n') ++end;
        if (end != piece) {
            // A full list drops its oldest entry, whose object then carries the new line: the
            // others move down one place in the block and the last place is the new line's.
            TProfileArray<CObject*>& entries = List(list);
            CObject**                slot = nullptr;
            if (entries.GetCount() >= kMaxEntries) {
                CObject* const oldest = entries[0];
                std::move(entries.m_pData + 1, entries.m_pData + entries.GetCount(), entries.m_pData);
                slot = &entries[entries.GetCount() - 1];
                *slot = oldest;
            } else {
                slot = static_cast<CObject**>(g_pLists[list]->AppendElement(this));
                *slot = nullptr;
            }
            auto* item = static_cast<CGameEventLogItem*>(*slot);
            // Only a newly appended slot is null and needs an object; a full list reuses its
            // oldest and allocates nothing.
            if (!item) *slot = item = new CGameEventLogItem;
            // Clears what a reused entry held before the new text and type are stored.
            item->ResetToDefaults();
            item->m_Description.AssignChars(piece, static_cast<int>(end - piece));
            item->m_nType = type;
            m_bChanged[list] = true;
        }
        // Steps over a newline but stays on the terminating zero, so the loop ends there and does
        // not read past the text.
        piece = *end ? end + 1 : end;
    }
}

// `flash` makes the log window's dialogue tab of the source player flash; only a network game's
// window has player tabs, so a single-player game never flashes.
void CGameCharacterEventLog::AddEventLocal(std::int32_t type, const char* text, std::int32_t source, bool flash)
{
    switch (type) {
    case kEventTypeDialog:
    case kEventTypeDialogReply:
        // -1 stands for all dialogue tabs: the text goes into the four lists and no tab flashes. 0
        // to 3 pick one list, and any other source is dropped.
        if (source == -1) {
            for (std::uint32_t player = kDialog0; player <= kDialog3; ++player)
                AddToList(static_cast<EList>(player), type, text);
        } else if (source >= 0 && source <= 3) {
            AddToList(static_cast<EList>(source), type, text);
            CEventLogWindow* window = CEventLogWindow::GetInstance();
            if (flash && window) window->FlashDialogTab(static_cast<std::uint32_t>(source));
        }
        return;
    case kEventTypeChat:
        AddToList(kChat, type, text);
        return;
    case kEventTypeEmphasized:
    case kEventTypeCombat:
    case kEventTypeCombat2:
    case kEventTypeCombat3:
    case kEventTypeEvent:
        AddToList(kCombat, type, text);
        return;
    default:
        return;
    }
}

// Empties every list except the chat, which goes only on request. Each emptied list is marked as
// changed, even if it had no entries.
void CGameCharacterEventLog::Clear(bool includeChat)
{
    for (std::uint32_t list = 0; list < kListCount; ++list) {
        if (list == kChat && !includeChat) continue;
        g_pLists[list]->Resize(this, 0);
        m_bChanged[list] = true;
    }
}

CGameCharacterEventLog* CGameCharacterEventLog::GetForProfile(CAICharacterProfile& profile, bool create)
{
    CAICharacterProfile::GetStaticClassInfo();  // registers the property
    void* value = create ? profile.GetOrCreateDynamicValue(*g_pEventLogProperty)
                         : profile.GetDynamicValue(*g_pEventLogProperty);
    if (!value) return nullptr;
    // A reference to the slot inside the profile, so assigning to it below stores the new log
    // there. The slot can exist and still be null; without `create` null is then returned.
    CObject*& log = *static_cast<CObject**>(value);
    if (!log && create) {
        auto* made = new CGameCharacterEventLog;
        made->ResetToDefaults();
        log = made;
    }
    return static_cast<CGameCharacterEventLog*>(log);
}

// ---- the facade and the local log ---------------------------------------------------------------

CGameEventLog& CGameEventLog::GetInstance()
{
    static CGameEventLog facade;
    return facade;
}

void CGameEventLog::AddEvent(std::int32_t type, const char* text, CLayerPart* character, std::int32_t source)
{
    if (!text || !*text || !IsEventTypeLogged(type)) return;
    // Does two separate things: the local player's character gets the line directly, and a player
    // index above 0 gets a message.
    const auto addFor = [&](CLayerPart* part, std::int32_t player) {
        if (part && part == CLayerHolder::GetPlayerCharacter(0)) {
            if (CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(part))
                CGameCharacterEventLog::GetForProfile(*profile, true)->AddEventLocal(type, text, source, true);
        }
        // Index 0 is the local player, already served above, and a negative index has no player to
        // send to.
        if (player <= 0 || !IsSentToRemotePlayers(type)) return;
        // If no block can be started for this player, the event is skipped for that player.
        if (CMessageBlock* block = g_ClientAddEvent.BeginBlockToClient(static_cast<std::uint32_t>(player)))
            WriteClientAddEvent(*block, type, text, source);
    };
    if (character) {
        addFor(character, GetPlayerIndexOfCharacter(character));
        return;
    }
    // Without a character the event goes to all players: with three of them, player 0 gets it
    // directly and players 1 and 2 by message.
    for (std::uint32_t i = 0; i < CLayerHolder::GetNumPlayers(); ++i)
        if (CLayerPart* part = CLayerHolder::GetPlayerCharacter(i)) addFor(part, static_cast<std::int32_t>(i));
}

CGameCharacterEventLog* GetLocalEventLog()
{
    if (!CLayerHolder::IsNetworkClient()) {
        CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(CLayerHolder::GetPlayerCharacter(0));
        return profile ? CGameCharacterEventLog::GetForProfile(*profile, true) : nullptr;
    }
    // Made on first use and kept until the program ends, independent of any profile.
    static std::unique_ptr<CGameCharacterEventLog> clientLog = [] {
        auto log = std::make_unique<CGameCharacterEventLog>();
        log->ResetToDefaults();
        return log;
    }();
    return clientLog.get();
}

void WriteClientAddEvent(CMessageBlock& block, std::int32_t type, const char* text, std::int32_t source)
{
    // Negative types become 0 before the cast; -1 would otherwise turn into a huge number and be
    // cut to 13. A type of 20 is sent as 13.
    const std::uint32_t bounded = type < 0 ? 0u : std::min<std::uint32_t>(static_cast<std::uint32_t>(type), kLargestType);
    block.WriteTruncated(bounded, kLargestType);
    block.WriteString(text);
    // A source of -1 travels as 0xFFFFFFFF and turns back into -1 when the reader casts it, so it
    // still means all dialogue tabs.
    block.WriteU32(static_cast<std::uint32_t>(source));
}

// The fields are read in the order WriteClientAddEvent writes them. The type is not filtered
// again, as AddEventLocal ignores types it does not know.
void HandleClientAddEvent(CMessageBlock& block)
{
    const std::uint32_t type = block.ReadTruncated(kLargestType);
    CStr text;
    block.ReadString(text);
    std::uint32_t source = 0;
    // The source is the last field, so a message that ends too early is dropped here before
    // anything is added.
    if (!block.ReadU32(source)) return;
    if (CGameCharacterEventLog* log = GetLocalEventLog())
        log->AddEventLocal(static_cast<std::int32_t>(type), text.GetCString(), static_cast<std::int32_t>(source), true);
}
