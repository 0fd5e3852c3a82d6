/*
 * Keeps the rows of a room's player list and lets the local player step through the allowed cars
 * on their own row. A rebuild is Clear followed by one AddPlayer per player; Clear notes the slot
 * under the cursor and AddPlayer puts the cursor back when that slot returns. StepCar writes the
 * choice into the shared race configuration at once and stamps the time, and Update sends it
 * through SendPendingPlayerConfig after the delay. RowColor reads teams straight from that
 * configuration, so a team change needs no rebuild.
 */
#include "racing/vlgame/frontend/network/FePlayerListMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "racing/uikit/menus/FlowControl.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/ui/Input.h"

namespace {
constexpr int kNameChars = 35;
constexpr int kCarChars = 30;
constexpr int kArrowLeft = 1, kArrowRight = 2;

constexpr const char* kTextureNames[] = {nullptr,         "ui_arrowleft", "ui_arrowright", "ui_ping_error",
                                         "ui_ping_unknown", "ui_ping_pending", "ui_ping_0",   "ui_ping_1",
                                         "ui_ping_2",       "ui_ping_3",       "ui_ping_4"};

// The texture slot of an icon code; 0 (none) for codes without one.
int IconTexture(int icon)
{
    // Codes and slots run in opposite directions for the ping bars: code 5 gives slot 10,
    // ui_ping_4, and code 9 gives slot 6, ui_ping_0.
    static constexpr int kSlots[] = {0, 4, 5, 3, 0, 10, 9, 8, 7, 6};
    return icon >= 0 && icon < static_cast<int>(std::size(kSlots)) ? kSlots[icon] : 0;
}

// Null without a network manager or while the local index lies outside the player table, so
// callers test the result before use.
vlPlayerConfig* OwnRecord()
{
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    const int                  own = net ? net->GetMyIndex() : -1;
    return own >= 0 && own < vlRaceConfig::kMaxPlayers ? &VLCONFIG.mRaceConfig.mPlayers[own] : nullptr;
}
}  // namespace

vlFePlayerListMenu::vlFePlayerListMenu(const char* name, int priority)
    : vlFeListMenu(name, 5, kRows, priority, false, "navigator_largest", false)
{
    SetImageColumn(0);
    SetTextColumn(1, kNameChars);
    SetImageColumn(2);
    SetTextColumn(3, kCarChars);
    SetImageColumn(4);
    AllocateTextColumns();
    // Starts at 1 because slot 0 has no name and stays null, the image AddPlayer sets for codes
    // without an icon.
    for (int i = 1; i < kTextures; ++i)
        m_textures[i] = gfxGetTexture(kTextureNames[i], false, true);
}

vlFePlayerListMenu::~vlFePlayerListMenu()
{
    for (gfxTexture*& texture : m_textures)
        if (texture) {
            gfxReleaseTexture(texture);
            texture = nullptr;
        }
}

bool vlFePlayerListMenu::IsA(const char* name) const
{
    return std::strcmp(name, "uiVisual") == 0 || vlUiListMenu::IsA(name);
}

void vlFePlayerListMenu::RegisterTuneFields(datParser& parser)
{
    vlFeListMenu::RegisterTuneFields(parser);
    char prefix[64] = "";
    if (!(GetFlags() & 0x100))
        std::snprintf(prefix, sizeof prefix, "%s.", GetName());
    static constexpr const char* kNames[kTeams] = {"Undecided", "Red", "Blue"};
    char field[96];
    for (int team : {1, 2, 0}) {
        std::snprintf(field, sizeof field, "%sTeamColor%s", prefix, kNames[team]);
        parser.AddField(parVector4, field, TeamColor[team]);
    }
    for (int team : {1, 2, 0}) {
        std::snprintf(field, sizeof field, "%sCursorTeamColor%s", prefix, kNames[team]);
        parser.AddField(parVector4, field, CursorTeamColor[team]);
    }
}

void vlFePlayerListMenu::Clear(bool keep)
{
    // The list has one buffer, which a clear empties of its cursor too: a rebuild that keeps the
    // slot under the cursor gives it the cursor back as its row is added.
    std::uint32_t slot = 0, unused = 0;
    m_cursorSlot = keep && GetRowIds(GetCursorRow(), &slot, &unused) ? slot : -1;
    ClearRows(keep);
    m_rowCount = 0;
    m_bootable = 0;
}

void vlFePlayerListMenu::Reset()
{
    Clear(false);
    m_carChangeTime = 0.0f;
}

void vlFePlayerListMenu::AddPlayer(int id, const std::uint16_t* name, int car, bool isLocal, bool bootable, int icon)
{
    const int row = AddRow(static_cast<std::uint32_t>(id), 0, bootable ? 0 : kNotSelectable);
    if (row < 0)
        return;
    // The cursor has to be back before the arrows are decided below, since they appear when the
    // cursor is on the row being added.
    if (id == m_cursorSlot)
        SetCursorRow(row);
    SetCellImage(row, 0, m_textures[IconTexture(icon)]);
    // The buffer starts zeroed and has one unit more than kNameChars, so a name cut at 35 units is
    // still ended; a null name gives an empty cell.
    std::uint16_t cut[kNameChars + 1] = {};
    for (int i = 0; name && name[i] && i < kNameChars; ++i)
        cut[i] = name[i];
    SetCellText(row, 1, cut);
    const bool arrows = isLocal && GetCursorRow() == m_rowCount;
    SetCellImage(row, 2, arrows ? m_textures[kArrowLeft] : nullptr);
    SetCellImage(row, 4, arrows ? m_textures[kArrowRight] : nullptr);
    if (isLocal)
        m_ownRow = row;
    if (car >= 0 && car < kCarCount) {
        char key[64];
        std::snprintf(key, sizeof key, "CM_%s", vlNameOf(vlCarNames, car) ? vlNameOf(vlCarNames, car) : "");
        SetCellString(row, 3, vlFeLookup(key));
    }
    // Bits follow the number of rows added since Clear, and IsRowBootable reads them back; the
    // limit keeps the shift inside the 32-bit mask.
    if (bootable && m_rowCount < 32)
        m_bootable |= 1u << m_rowCount;
    ++m_rowCount;
}

void vlFePlayerListMenu::AddAllowedCar(int car)
{
    const vlProgressManager* progress = vlProgressManager::GetInstance();
    if (m_allowedCount < kMaxAllowedCars && (!progress || progress->GetUnlocking().IsVehicleUnlocked(car)))
        m_allowed[m_allowedCount++] = car;
}

void vlFePlayerListMenu::StepCar(int step)
{
    vlPlayerConfig* own = OwnRecord();
    if (!own || m_allowedCount == 0)
        return;
    const int* found = std::find(m_allowed, m_allowed + m_allowedCount, own->mCar);
    // A current car missing from the allowed list becomes the first allowed one, whichever way the
    // player stepped.
    int        car = m_allowed[0];
    if (found != m_allowed + m_allowedCount) {
        const int i = static_cast<int>(found - m_allowed);
        // Adding the count keeps the remainder from going negative: with four cars, -1 from index
        // 0 gives (0 - 1 + 4) % 4 = 3, and +1 from index 3 gives 8 % 4 = 0.
        car = m_allowed[(i + step + m_allowedCount) % m_allowedCount];
    }
    own->mCar = own->mChosenCar = car;
    // Each step restarts the delay, so a quick run of steps goes out as one message with the last
    // car.
    m_carChangeTime = datClock::GetElapsed();
}

void vlFePlayerListMenu::SendPendingPlayerConfig(bool force)
{
    if (m_carChangeTime <= 0.0f && !force)
        return;
    // Zero means that nothing waits; clearing it here keeps the next Update from sending the same
    // change again.
    m_carChangeTime = 0.0f;
    vlNetManagerDerived*  net = vlNetManagerDerived::GetInstance();
    const vlPlayerConfig* own = OwnRecord();
    if (net && own)
        net->SendPlayerConfig(own->mCar, own->mPalette, 2);
}

void vlFePlayerListMenu::HandleInput()
{
    vlFeListMenu::HandleInput();
    uiInput* input = GetListInput();
    if (!m_carChoice || !input || !input->IsEnabled() || GetCursorRow() != m_ownRow || m_ownRow < 0)
        return;
    // A click counts in the frame the button goes down, so holding it does not keep stepping.
    const bool click = (ioMouse().buttons & 1) && !(ioMouse().previous & 1);
    if (input->IsKeyFired(kLeftKey) || (click && IsMouseOverCarArrow(true)))
        StepCar(-1);
    if (input->IsKeyFired(kRightKey) || (click && IsMouseOverCarArrow(false)))
        StepCar(1);
}

bool vlFePlayerListMenu::IsMouseOverCarArrow(bool left) const
{
    const vlUiMouse* mouse = vlUiMouse::GetInstance();
    int              top = 0;
    if (!mouse || m_ownRow < 0 || GetCursorRow() != m_ownRow || !GetRowTop(m_ownRow, &top))
        return false;
    const int column = left ? 2 : 4;
    int       x0 = GetX();
    for (int c = 0; c < column; ++c)
        x0 += GetColumnWidth(c);
    const int x = mouse->GetX(), y = mouse->GetY();
    return x >= x0 && x <= x0 + GetColumnWidth(column) && y > top && y < top + GetRowHeight();
}

void vlFePlayerListMenu::Update()
{
    if (const vlFeColors* colors = vlFeFindColors()) {
        const vlFeColor tint = colors->GetColor(vlFeColors::kListMenuMultiplier, false);
        m_tint[0] = tint.r, m_tint[1] = tint.g, m_tint[2] = tint.b, m_tint[3] = tint.a;
    }
    vlFeListMenu::Update();
    if (m_carChangeTime > 0.0f && datClock::GetElapsed() - m_carChangeTime >= kSendDelay)
        SendPendingPlayerConfig(false);
}

void vlFePlayerListMenu::RowColor(float out[4], int buffer, int row, float progress, float pulse) const
{
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    const vlRaceConfig&        race = VLCONFIG.mRaceConfig;
    std::uint32_t              slot = 0, unused = 0;
    const bool teams = race.mTeamMode == kTeamOpposingBalanced || race.mTeamMode == kTeamOpposingUnbalanced;
    // The slot has to pass IsMember before it indexes mPlayers below; rows that fail, and races
    // without opposing teams, take the base class's colour.
    if (!teams || !net || !GetRowIds(row, &slot, &unused) || !net->IsMember(static_cast<int>(slot))) {
        vlFeListMenu::RowColor(out, buffer, row, progress, pulse);
        return;
    }
    // Teams outside 0..2 show as undecided.
    const int   team = race.mPlayers[slot].mTeam >= 0 && race.mPlayers[slot].mTeam < kTeams ? race.mPlayers[slot].mTeam : 0;
    // With the default colours, a red row's red part goes from 0.7 to 0.8 under the cursor: at
    // pulse 0.5 and progress 1 it is 0.7 + 0.1 * 0.5 = 0.75, before the tint.
    const float weight = row == GetCursorRow() ? pulse * progress : 0.0f;
    for (int c = 0; c < 4; ++c)
        out[c] = (TeamColor[team][c] + (CursorTeamColor[team][c] - TeamColor[team][c]) * weight) * m_tint[c];
}
