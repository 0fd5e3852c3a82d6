/*
 * Keeps, ages and draws a stack of short text lines over a map part, and carries new lines from
 * the host to the players. AddLine either fills the part's own stack or sends a remote call, and
 * the handler of that call ends in the same InsertLine. InsertLine sets the hold time, opacity and
 * scroll offset that Update then spends and DrawOnMap reads. The line array is resized through the
 * property that RegisterProperties stores, so registration must come before the first insert or
 * removal.
 */
#include "rpg/ai/rendering/text/AIFloatingText.h"

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/rendering/text/AIFloatingTextClient.h"
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/graphics2d/blits/ColorMaskBlitType.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/multiplayer/SyncedToClientDataArray.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/session/players/PlayerListDisplayOptions.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"

#include <cmath>

namespace {

// Send mode 3: a lost line is lost on that machine only.
const CFunctionBlockReader g_AddLineFromServer("CAIFloatingText::Client_AddLineFromServer",
                                               &CAIFloatingText::HandleAddLineFromServer, 3);

// One property serves every stack, because Resize is given the stack to work on. It is null until
// CAIFloatingText's properties are registered.
const CArrayProperty* g_pLines = nullptr;

bool IsPlayerCategory(const CLayerPart& part)
{
    const std::uint32_t bit = GetCategoryBit("Player");
    return bit != 0 && (part.GetFlags() & bit) != 0;
}

// The colour of a stack's text: neutral for -1, the player's for 0 to 3 (the neutral colour when
// "Player Colors" lacks the entry), and false for anything else (the colour stays as it was).
bool TextColor(std::int32_t player, CColor& color)
{
    static const CColor neutral(255, 133, 19, 255);
    if (player == -1) {
        color = neutral;
        return true;
    }
    if (player < 0 || player > 3) return false;
    const CPlayerListDisplayOptions* options = GetPlayerListDisplayOptions();
    // The range check above comes first, so a negative player can't turn into a huge index here.
    const auto index = static_cast<std::uint32_t>(player);
    color = options && index < options->GetPlayerColorCount() ? options->GetPlayerColor(index) : neutral;
    return true;
}

}  // namespace

// ---- CFloatingText ------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CFloatingText, CObject, 1.0f)

void CFloatingText::RegisterProperties(CClassInfo& info)
{
    using C = CFloatingText;
    info.AddProperty(new CStringProperty("Text", MemberOffset(&C::m_Text), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(new CFloatProperty("Seconds Left Before Fade", MemberOffset(&C::m_fSecondsLeftBeforeFade), 4, 1,
                                        1.0f, nullptr, 0.0f, 99999.0f));
    info.AddProperty(new CFloatProperty("Current Opacity", MemberOffset(&C::m_fOpacity), 4, 1, 1.0f, nullptr, 0.0f,
                                        1.0f));
}

// ---- CAIFloatingText ----------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CAIFloatingText, CLayerPartAI, 1.0f)

void CAIFloatingText::RegisterProperties(CClassInfo& info)
{
    using C = CAIFloatingText;
    // The font is kept as an index into the font list, not as a pointer, so each use has to check
    // it against the list's current count.
    auto* font = new CVirtualArrayItemProperty("Font", MemberOffset(&C::m_nFont), 4, 1, GetFontList(), nullptr, nullptr);
    font->SetSecondaryName("Player Font");
    info.AddProperty(font);
    const auto real = [&info](const char* name, float C::*field, float value, float low, float high, std::uint32_t flag) {
        info.AddProperty(new CFloatProperty(name, MemberOffset(field), 4, flag, value, nullptr, low, high));
    };
    real("Vertical Position Adjustment", &C::m_fVerticalAdjustment, 10.0f, 0.0f, 99999.0f, 1);
    real("Rect Top Offset From Polygon Center", &C::m_fRectTopOffset, 0.0f, 0.0f, 0.0f, 1);
    real("Vertical Scroll Rate", &C::m_fScrollRate, 64.0f, 0.0f, 99999.0f, 1);
    real("Initial Seconds To Line Fade", &C::m_fInitialHold, 1.0f, 0.0f, 99999.0f, 1);
    real("Initial Opacity", &C::m_fInitialOpacity, 1.0f, 0.0f, 1.0f, 1);
    // Wider than the rate's meaningful 0..1 so that the default of 10 reads back as written.
    real("Opacity Fade Out Rate", &C::m_fFadeOutRate, 10.0f, 0.0f, 99999.0f, 1);
    // Bounds of 0 and 0 do not confine this value to 0: the default of 2 lies outside them and is
    // in force.
    info.AddProperty(new CIntProperty("Max Lines Before Force Fade", MemberOffset(&C::m_nMaxLinesBeforeForceFade), 4, 1,
                                      2, nullptr, 0, 0));
    auto* lines = new CArrayProperty(
        "Floating Texts", MemberOffset(&C::m_nLines), 16, MemberOffset(&C::m_nCapacity), MemberOffset(&C::m_ppLines),
        MemberOffset(&C::m_ppLines), true,
        new CObjectPointerProperty("Floating Text", 0, sizeof(CObject*), 1, CFloatingText::GetStaticClassInfo(), nullptr,
                                   nullptr),
        1, nullptr);
    info.AddProperty(lines);
    // Kept because this object knows where a stack's count, capacity and pointer lie, which
    // InsertLine and RemoveLineAt need for resizing.
    g_pLines = lines;
    info.AddProperty(new CBoolProperty("Debug/Calculate Vertical Offset", MemberOffset(&C::m_bCalculateVerticalOffset),
                                       1, 3, true, nullptr));
    real("Debug/Bottom Text Line Vertical Offset", &C::m_fBottomLineOffset, 0.0f, 0.0f, 0.0f, 3);
    info.AddProperty(new CIntProperty("Debug/Player Index", MemberOffset(&C::m_nPlayerIndex), 4, 3, -1, nullptr, -1, 3));
}

CAIFloatingText* CloneFloatingTextOptions()
{
    CNamedResourceList<CObject>& list = GetGeneralObjectList();
    // The search runs at the first call only, so the general object list should be filled by then.
    // Later calls reuse the index and check just its bounds and the class of what stands there.
    static const std::uint32_t index = list.FindIndexByName("AIFloatingTextOptions", 0);
    CObject* options = index < list.GetCount() ? list.GetAt(index) : nullptr;
    CObject* clone = options && options->IsKindOf(CAIFloatingText::GetStaticClassInfo()) ? options->Clone(0, 0) : nullptr;
    if (clone) return static_cast<CAIFloatingText*>(clone);
    auto* stack = new CAIFloatingText;
    stack->ResetToDefaults();
    return stack;
}

void CAIFloatingText::AddLine(CLayerPart* part, const CStr& text)
{
    if (!part) return;
    if (CLayer::IsNetworkGame()) {
        // The server AI is added once per part, however many lines follow. It makes the part's
        // synced data carry the client object, and a line that arrives before that object exists
        // is dropped by the handler.
        if (!part->FindAI(CAIFloatingTextServer::GetStaticClassInfo(), false)) {
            auto* server = new CAIFloatingTextServer;
            server->ResetToDefaults();
            part->AddAI(server);
        }
        const std::uint16_t package = part->GetSyncedDataId();
        // A player for whom no block can be begun is skipped, and the others still get the line.
        for (std::uint32_t player = 0; player < GetSessionPlayerCount(); ++player)
            if (CMessageBlock* block = g_AddLineFromServer.BeginBlockToClient(player)) {
                // The id goes first and the text second, the order in which
                // HandleAddLineFromServer reads them.
                block->WriteU16(package);
                block->WriteString(text);
            }
        return;
    }
    auto* stack = static_cast<CAIFloatingText*>(part->FindAI(GetStaticClassInfo(), false));
    if (!stack) {
        stack = CloneFloatingTextOptions();
        part->AddAI(stack);
    }
    stack->InsertLine(text);
}

void CAIFloatingText::HandleAddLineFromServer(CMessageBlock& block)
{
    std::uint16_t id = 0;
    if (!block.ReadU16(id)) return;
    // Success is told by the read position and not by the text, so a failed read is not mistaken
    // for an empty line.
    const std::uint32_t start = block.GetReadPosition();
    const CStr          text(block.ReadCString());
    if (block.GetReadPosition() == start) return;  // no terminated text
    CSyncedToClientDataPackage* package = CSyncedToClientDataPackage::Find(id);
    if (!package) return;
    // The first client object takes the line and ends the search. Empty entries are passed over,
    // and without a client object the line is lost.
    for (CObject* item : package->GetDataArray())
        if (item && item->IsKindOf(CAIFloatingTextClient::GetStaticClassInfo())) {
            static_cast<CAIFloatingTextClient*>(item)->GetStack().InsertLine(text);
            return;
        }
}

void CAIFloatingText::InsertLine(const CStr& text)
{
    // A full stack drops its oldest lines; the last one dropped carries the new text.
    CFloatingText* line = nullptr;
    while (m_nLines >= kMaxLines) {
        delete line;
        line = m_ppLines[m_nLines - 1];
        // The slot is emptied before the removal, so the owning array has no pointer left to free
        // while the line is being kept for reuse.
        m_ppLines[m_nLines - 1] = nullptr;
        RemoveLineAt(m_nLines - 1);
    }
    if (!line) line = new CFloatingText;
    // A reused line still has its old text, spent hold time and faded opacity. The reset clears
    // them before the stack's own starting values go in.
    line->ResetToDefaults();
    line->m_Text = text;
    line->m_fSecondsLeftBeforeFade = m_fInitialHold;
    line->m_fOpacity = m_fInitialOpacity;
    // Makes room at index 0 and moves the older lines up by one. The array may be reallocated and
    // the count changes, so both are read again only after this.
    g_pLines->Resize(this, m_nLines + 1, 0);
    m_ppLines[0] = line;
    // The count already includes the new line, so a first line shows at once without scrolling.
    // The offset is set, not added to: a line that arrives during a scroll starts it again from
    // one point size.
    if (m_nLines > 1) {
        CFont* font = m_nFont < GetFontList()->GetCount() ? GetFontList()->GetAt(m_nFont) : nullptr;
        m_fBottomLineOffset = font ? static_cast<float>(font->GetPointSize()) : 0.0f;
    }
    // Asks the next draw to measure the part's height again.
    m_bCalculateVerticalOffset = 1;
}

// The index must be below the count. On an empty stack the unsigned count minus one would wrap
// round, so callers remove only lines they have just found.
void CAIFloatingText::RemoveLineAt(std::uint32_t index) { g_pLines->Resize(this, m_nLines - 1, index); }

// Gives a player's character the colour of player 0 and anything else the neutral one. For a stack
// in a client object, CAIFloatingTextClient::Render sets the index before each draw instead.
void CAIFloatingText::Begin(CLayerPart* part) { m_nPlayerIndex = part && IsPlayerCategory(*part) ? 0 : -1; }

// Walks from the newest line to the oldest, spending hold time first and opacity after it. A step
// that takes the hold below 0 fades by its full length, while a hold of exactly 0 does not fade
// yet.
void CAIFloatingText::Update(CLayerPart*, float timeStep)
{
    float force = 1.0f;
    bool  removed = false;
    std::int32_t position = 0;
    for (std::uint32_t i = 0; i < m_nLines;) {
        CFloatingText* line = m_ppLines[i];
        if (!line) {
            ++i;
            continue;
        }
        // Positions count from 0, so a limit of 2 leaves three lines their hold time. The force
        // adds up along the stack: position 3 gets 1 + 0.4 = 1.4, position 4 gets 1.4 + 0.8 = 2.2,
        // and position 5 gets 2.2 + 1.2 = 3.4.
        if (position > m_nMaxLinesBeforeForceFade) {
            line->m_fSecondsLeftBeforeFade = 0.0f;
            force += static_cast<float>(position - m_nMaxLinesBeforeForceFade) * 0.4f;
        }
        ++position;
        line->m_fSecondsLeftBeforeFade -= timeStep;
        if (line->m_fSecondsLeftBeforeFade < 0.0f) {
            line->m_fOpacity -= force * m_fFadeOutRate * timeStep;
            // Once a line has gone, every older line that is already fading goes in the same
            // update, whatever opacity it has left.
            if (line->m_fOpacity < 0.0f || removed) {
                RemoveLineAt(i);
                removed = true;
                // The removal moved the next line into this index, so advancing would skip it.
                continue;
            }
        }
        ++i;
    }
    // At a point size of 16 and 64 px per second, steps of 1/30 s take 2.13 px each. The eighth
    // step ends near -1.07, and the offset rests there until the next insert.
    if (m_fBottomLineOffset > 0.0f) m_fBottomLineOffset -= timeStep * m_fScrollRate;
}

void CAIFloatingText::DrawOnMap(CLayerPart* part, CFrameInterface* frame)
{
    if (m_nLines == 0 || !part || !frame) return;
    CFont* font = m_nFont < GetFontList()->GetCount() ? GetFontList()->GetAt(m_nFont) : nullptr;
    if (!font) return;
    const float x = part->GetX(), y = part->GetY();
    CColorMaskBlitType& mask = *GetColorMaskBlitType();
    CColor color;
    // For an index outside -1 to 3 the mask keeps the colour it was last given.
    if (TextColor(m_nPlayerIndex, color)) mask.SetColor(color);
    font->SetDrawBlitType(&mask);
    // Measured once after each insert, not at every draw. If no screen rectangle can be had, the
    // flag stays set and the next draw tries again.
    if (m_bCalculateVerticalOffset) {
        RECT rect;
        if (part->GetScreenRect(rect, 0, nullptr)) {
            const float measured = static_cast<float>(rect.top) - y;
            // Changes of up to 8 px are ignored, so small differences in the part's rectangle
            // don't shift the text. With -40 stored, -45 changes nothing and -50 replaces it.
            if (std::fabs(measured - m_fRectTopOffset) > 8.0f) m_fRectTopOffset = measured;
            m_bCalculateVerticalOffset = 0;
        }
    }
    const auto  pointSize = static_cast<float>(font->GetPointSize());
    // With y = 300 and a rectangle top of 250 the offset is -50. A point size of 16 and an
    // adjustment of 10 then give 300 - 50 - 16 + 10 = 244.
    const float start = y + m_fRectTopOffset - pointSize + m_fVerticalAdjustment;
    CBlitType&  transparent = *GetTransparentMaskBlitType();
    float       baseline = start;
    for (std::uint32_t i = 0; i < m_nLines; ++i) {
        const CFloatingText* line = m_ppLines[i];
        if (!line) continue;
        transparent.SetOpacity(line->m_fOpacity);
        // Hides a line until it has scrolled up to the bottom position. With a start of 244, a
        // size of 16 and a fresh offset of 16, the new line would be at 260 and is held back,
        // while the one before it is drawn at 244, just where it was.
        if (baseline + m_fBottomLineOffset <= start)
            font->DrawText(frame, static_cast<std::int32_t>(std::lround(x)),
                           static_cast<std::int32_t>(std::lround(baseline + m_fBottomLineOffset)), line->m_Text, 1, 0);
        baseline -= pointSize;
    }
    // Puts full opacity back, so the last line's fade does not carry over to whatever next draws
    // with this blit type.
    transparent.SetOpacity(1.0f);
}

// ---- CAIFloatingTextOptions ---------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CAIFloatingTextOptions, CObject, 1.0f)

void CAIFloatingTextOptions::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CObjectPointerProperty("Floating Text Options", MemberOffset(&CAIFloatingTextOptions::m_pOptions),
                                                sizeof(CObject*), 1, CAIFloatingText::GetStaticClassInfo(), nullptr,
                                                nullptr));
}
