/*
 * Runs an on-screen keyboard that edits one text buffer. Build lays the keys out in a flat array
 * of cells, read as rows of m_columns, in which a wide key's pointer fills several neighbouring
 * cells. Events and typed characters both end in PressKey, which changes the text or posts the
 * accept event, while PressListKey serves the list of stored phrases. Show and Hide only start a
 * fade; Update moves the alpha, disables the widget at the end of a fade-out and reads typed text
 * while no fade runs. Keys and buffer exist only after Build, which Update supplies with default
 * values if nobody called it.
 */
#include "racing/uikit/widgets/Keyboard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/snd_control/controls/Control.h"
#include "racing/zel/src/ui/Clock.h"

namespace {
constexpr int kTypedPerFrame = 31;
constexpr int kFadeStep = 6;
constexpr int kDefaultRows = 9, kDefaultColumns = 10, kDefaultSize = 64;
constexpr std::uint32_t kDefaultLayout = 0x7D;

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

// The front end and the race editor play the UI bank's sounds, everything else the HUD's.
void SoundName(char* out, int size, const char* sound)
{
    const vlGameStateBase* state = vlGameState::GetBase();
    const int              id = state ? state->GetState() : 0;
    const bool             ui = id == kStateFrontEnd || id == kStateRaceEditor;
    std::snprintf(out, static_cast<std::size_t>(size), "%s:%s", ui ? "ui" : "HUD", sound);
}
}  // namespace

// Drops spaces and tabs at both ends and returns the length left: "  ab " gives "ab" and 2, an
// all-blank source gives "" and 0. The destination needs room for that length plus the terminator
// and must not overlap the source, since memcpy does the copying.
int TrimBlanks(char* destination, const char* source)
{
    while (IsBlankChar(*source))
        ++source;
    int length = static_cast<int>(std::strlen(source));
    while (length > 0 && IsBlankChar(source[length - 1]))
        --length;
    std::memcpy(destination, source, static_cast<std::size_t>(length));
    destination[length] = 0;
    return length;
}

void vlUiKeyboardKey::SetLabels(const char* plain, const char* shifted)
{
    // A null label becomes empty, and one longer than the array is cut.
    std::snprintf(label, sizeof label, "%s", plain ? plain : "");
    std::snprintf(shiftedLabel, sizeof shiftedLabel, "%s", shifted ? shifted : "");
}

vlUiKeyboard::vlUiKeyboard(const char* name, int priority, uiMaster* parent)
    : uiWidget(name, parent, true, true), m_parts(gfxGetTexture("ui_keyboardparts", false, false)),
      m_font(txtGetFontTex("chat", false)), m_sound(new sndControl("ui:left"))
{
    EnableTune(true);
    SetTuneInMaster(true);
    AttachToParent(priority);
    uiHold self(this);
    // Starts disabled: until Show enables it, Update returns at once and HandleEvent passes events
    // to the base class.
    SetEnabled(false);
}

vlUiKeyboard::~vlUiKeyboard()
{
    FreeKeys();
    delete[] m_text;
    if (m_font)
        txtFreeFontTex(m_font);
    if (m_parts)
        gfxReleaseTexture(m_parts);
    delete m_sound;
}

void vlUiKeyboard::FreeKeys()
{
    for (int i = 0; i < kCells; ++i) {
        vlUiKeyboardKey* key = m_cells[i];
        if (!key)
            continue;
        // A wide key stands in several cells, so every cell that points to it is cleared before
        // the delete; otherwise a later turn of the loop would delete it again. Cells before i are
        // already null.
        for (int j = i; j < kCells; ++j)
            if (m_cells[j] == key)
                m_cells[j] = nullptr;
        delete key;
    }
}

void vlUiKeyboard::RegisterTuneFields(datParser& parser)
{
    uiWidget::RegisterTuneFields(parser);
    char name[datParser::kNameSize * 2];
    auto field = [&](int type, const char* member, void* address) {
        parser.AddField(type, FieldName(name, sizeof name, member), address);
    };
    field(parInt, "left", &left);
    field(parInt, "top", &top);
    field(parInt, "textLeft", &textLeft);
    field(parInt, "textTop", &textTop);
    field(parInt, "keySpace", &keySpace);
    field(parFloat, "textScale", &textScale);
    field(parVector4, "keyColor", keyColor);
    field(parVector4, "charColor", charColor);
    field(parVector4, "selectColor", selectColor);
    field(parFloat, "fadeInDelay", &fadeInDelay);
    field(parFloat, "fadeOutDelay", &fadeOutDelay);
}

bool vlUiKeyboard::AddKey(int& next, int span, int kind, const char* label, const char* shifted)
{
    // Checked before anything is allocated, so a failed call leaves the cells and `next` as they
    // were. Build carries the false result along in `fits` and adds no further keys.
    if (span < 1 || next + span > kCells) {
        coreErrorf("vlUiKeyboard::Build - the layout does not fit %d cells", kCells);
        return false;
    }
    auto* key = new vlUiKeyboardKey;
    key->span = static_cast<std::uint8_t>(span);
    key->kind = static_cast<std::int16_t>(kind);
    key->SetLabels(label, shifted);
    for (int i = 0; i < span; ++i)
        m_cells[next + i] = key;
    next += span;
    return true;
}

// Replaces the layout and the text. Each flag bit adds a group of keys: 0x01 or 0x02 digits, 0x04
// letters and shift, 0x08, 0x10, 0x80 and 0x20 groups of signs, 0x40 the phrase list. `bufferSize`
// counts the terminator, so 64 allows 63 characters. `text` must not point into the current
// buffer, which is freed before it is read.
void vlUiKeyboard::Build(int rows, int columns, int bufferSize, const char* text, std::uint32_t flags)
{
    FreeKeys();
    delete[] m_text;
    if (bufferSize > kWorkSize || bufferSize < 1) {
        coreErrorf("vlUiKeyboard::Build - a text of %d bytes does not fit the %d-byte work buffer", bufferSize, kWorkSize);
        bufferSize = std::clamp(bufferSize, 1, kWorkSize);
    }
    // At least one column, because the row arithmetic below divides by it.
    columns = std::clamp(columns, 1, kCells);
    m_maxLength = bufferSize - 1;
    m_text = new char[static_cast<std::size_t>(bufferSize)]();
    // Comes after m_maxLength and m_text are set, as SetText relies on both.
    SetText(text);
    // Provisional: the real number of rows is worked out from the cells used once the keys are
    // placed.
    m_rows = static_cast<std::uint8_t>(std::clamp(rows, 0, 255));
    m_columns = static_cast<std::uint8_t>(columns);
    // Means "no phrase list" to Show and TogglePresetList until a set key has really been placed.
    m_setCell = kNoSetCell;

    // n is the next free cell; g counts the cells used after the digit row and serves only to find
    // the padding before the bottom row.
    int n = 0, g = 0;
    char plain[2] = {}, shifted[2] = {};
    auto character = [&](char c, char s) {
        plain[0] = c;
        shifted[0] = s;
        return AddKey(n, 1, vlUiKeyboardKey::kCharacter, plain, shifted);
    };
    auto characters = [&](const char* list) {
        for (; *list; ++list)
            if (!character(*list, *list))
                return false;
        return true;
    };
    bool fits = true;
    // With 0x01 a digit stays the same under shift; with 0x02 alone it turns into the sign at its
    // index, so 1 gives "?". The digits get at least a whole row, which is why g leaves them out.
    if (flags & 0x03) {
        static const char kShifted[] = "!?,.;:-()=";
        for (int d = 0; d < 10 && fits; ++d)
            fits = character(static_cast<char>('0' + d), (flags & 0x01) ? static_cast<char>('0' + d) : kShifted[d]);
        n = std::max(n, columns);
    }
    if (fits && (flags & 0x04)) {
        for (int l = 0; l < 26 && fits; ++l)
            fits = character(static_cast<char>('a' + l), static_cast<char>('A' + l));
        fits = fits && AddKey(n, 4, vlUiKeyboardKey::kShift, "KB_Shift", "KB_Shift");
        // 26 letters plus the four cells of the shift key. A change to any group of keys must
        // change its count in g too.
        g = 30;
    }
    if (fits && (flags & 0x08)) {
        fits = characters("?!.,");
        g = (flags & 0x04) ? 34 : 4;
    }
    if (fits && (flags & 0x10)) {
        fits = characters(";:\\)(=");
        g += 6;
    }
    if (fits && (flags & 0x80)) {
        fits = characters("-*+/");
        g += 4;
    }
    if (fits && (flags & 0x20)) {
        fits = characters("><\"'@#$%&_");
        g += 10;
    }
    // Leaves null cells up to the next row start, so that backspace begins a row: with 10 columns,
    // letters and the first sign group give g = 34 and six empty cells. MoveCursor steps over
    // them.
    if (g % columns != 0)
        n += columns - g % columns;
    // The bound keeps the stored index inside the array even when the layout has run out of cells.
    m_backspaceCell = static_cast<std::uint8_t>(std::min(n, kCells - 1));
    fits = fits && AddKey(n, 3, vlUiKeyboardKey::kBackspace, "KB_Backspace", "KB_Backspace");
    m_acceptCell = static_cast<std::uint8_t>(std::min(n, kCells - 1));
    fits = fits && AddKey(n, 4, vlUiKeyboardKey::kAccept, "KB_Accept", "KB_Accept");
    m_spaceCell = static_cast<std::uint8_t>(std::min(n, kCells - 1));
    fits = fits && AddKey(n, 3, vlUiKeyboardKey::kSpace, "KB_Space", "KB_Space");
    // Rounds up. The default layout uses 10 digit, 30 letter and shift, 20 sign and 10 bottom-row
    // cells: 70 cells in 10 columns, so 7 rows.
    m_rows = static_cast<std::uint8_t>(n / columns + (n % columns ? 1 : 0));

    if (fits && (flags & 0x40)) {
        if (m_rows + 1 > kListCells) {
            coreErrorf("vlUiKeyboard::Build - %d preset rows do not fit the list of %d", m_rows, kListCells);
        } else {
            // The list lies behind the grid, in cells the cursor's rows do not reach. It holds
            // m_rows - 1 phrases, then back, then set: with 7 rows, list positions 0 to 5, 6 and
            // 7.
            int cell = m_rows * columns;
            for (int i = 0; i + 1 < m_rows && fits; ++i) {
                m_listCells[i] = static_cast<std::uint8_t>(std::min(cell, kCells - 1));
                fits = cell < kCells;
                if (fits)
                    AddKey(cell, 1, vlUiKeyboardKey::kPreset, "KB_Empty", "KB_Empty");
            }
            m_listCells[m_rows - 1] = static_cast<std::uint8_t>(std::min(cell, kCells - 1));
            fits = fits && AddKey(cell, 1, vlUiKeyboardKey::kBack, "Back", "Back");
            if (fits) {
                m_listCells[m_rows] = static_cast<std::uint8_t>(cell);
                m_setCell = static_cast<std::uint8_t>(cell);
                fits = AddKey(cell, 1, vlUiKeyboardKey::kSet, "KB_Set", "KB_Set");
                if (!fits)
                    m_setCell = kNoSetCell;
            }
        }
    }
    m_built = true;
}

void vlUiKeyboard::BuildDefault() { Build(kDefaultRows, kDefaultColumns, kDefaultSize, "default", kDefaultLayout); }

const char* vlUiKeyboard::SetText(const char* text)
{
    // Before Build there is no buffer, and the text is dropped. Afterwards a long text is cut to
    // m_maxLength and null empties it.
    if (!m_text)
        return "";
    std::snprintf(m_text, static_cast<std::size_t>(m_maxLength) + 1, "%s", text ? text : "");
    return m_text;
}

int  vlUiKeyboard::Length() const { return m_text ? static_cast<int>(std::strlen(m_text)) : 0; }

bool vlUiKeyboard::IsBlank() const
{
    for (const char* c = GetText(); *c; ++c)
        if (!IsBlankChar(*c))
            return false;
    return true;
}

const vlUiKeyboardKey* vlUiKeyboard::GetCell(int row, int column) const
{
    // Only the cell number is checked, not the column: a column past the end of its row reads the
    // following row.
    const int cell = row * m_columns + column;
    return cell >= 0 && cell < kCells ? m_cells[cell] : nullptr;
}

void vlUiKeyboard::SetCursorRowColumn()
{
    if (!m_columns)
        return;
    m_cursorRow = static_cast<std::uint8_t>(m_cursorCell / m_columns);
    m_cursorColumn = static_cast<std::uint8_t>(m_cursorCell % m_columns);
}

void vlUiKeyboard::PlaySound(const char* sound)
{
    char name[32];
    SoundName(name, sizeof name, sound);
    m_sound->AttachByName(name);
    m_sound->Play();
}

void vlUiKeyboard::Show(bool opaque)
{
    uiHold self(this);
    SetEnabled(true);
    // Only marks the time; Update begins to raise the alpha once fadeInDelay has passed. With
    // `opaque` the alpha is full already, so IsFading is false and input counts at once.
    m_fadeStart = uiNow();
    m_shown = true;
    if (opaque)
        m_alpha = 255.0f;
    if (m_setCell != kNoSetCell)
        RefreshPresetLabels();
    ioFlushKeys();  // what was typed before the keyboard showed is not its text
}

void vlUiKeyboard::Hide(bool immediately)
{
    // Leaves the list first, which also ends store mode and puts the cursor back on the grid.
    if (m_listMode)
        TogglePresetList();
    if (immediately) {
        m_fadeStart = 0.0f;
        m_alpha = 0.0f;
        uiHold self(this);
        SetEnabled(false);
        m_shown = false;
        return;
    }
    // The widget stays enabled here, because Update has to run to fade it out; it disables the
    // widget when the alpha reaches zero.
    m_fadeStart = uiNow();
    m_shown = false;
}

void vlUiKeyboard::ResetCursor()
{
    // Starts on cell 1 and moves one to the left, so the cursor comes to rest on cell 0 by
    // MoveCursor's own rules, with its sound.
    m_cursorCell = 1;
    m_cursorRow = 0;
    m_cursorColumn = 1;
    MoveCursor(false, false);
}

// A fade-in lasts until full alpha, while a fade-out counts as over from 10 downwards. Typed text
// and key events are held back meanwhile.
bool vlUiKeyboard::IsFading() const { return m_shown ? m_alpha < 255.0f : m_alpha > 10.0f; }

void vlUiKeyboard::SetColor(int index, const float colour[4])
{
    float* target = index == 0 ? keyColor : index == 1 ? charColor : index == 2 ? selectColor : nullptr;
    if (target)
        std::copy(colour, colour + 4, target);
}

void vlUiKeyboard::ShowDuplicateNameWarning()
{
    m_warning = true;
    m_warningTime = 1.5f;
    PlaySound("left");
}

void vlUiKeyboard::RefreshPresetLabels()
{
    // A preset past the stored phrases gets an empty shifted label.
    const vlGameSettings& settings = VLCONFIG.mPlayerSettings;
    // Each key carries two phrases, the second m_rows - 1 further on: with 7 rows, key 0 shows
    // phrase 0 and, shifted, phrase 6. PressListKey stores by the same rule, so the two must
    // change together.
    for (int i = 0; i + 1 < m_rows && i < kListCells; ++i)
        if (vlUiKeyboardKey* key = m_cells[m_listCells[i]]; key && key->kind == vlUiKeyboardKey::kPreset)
            key->SetLabels(settings.GetChatPhrase(i), settings.GetChatPhrase(m_rows - 1 + i));
}

void vlUiKeyboard::MoveToAccept()
{
    // Column 4 lies inside the accept key when there are 10 columns: the key covers columns 3 to 6
    // of the bottom row, after the three cells of backspace.
    m_cursorColumn = 4;
    m_cursorRow = static_cast<std::uint8_t>(m_rows ? m_rows - 1 : 0);
    m_cursorCell = m_acceptCell;
    m_listMode = false;
}

void vlUiKeyboard::PressKey(const vlUiKeyboardKey& key)
{
    // Kinds above 9 belong to the phrase list; a new kind must be numbered on the right side of
    // this limit.
    if (key.kind > 9) {
        PressListKey(key);
        return;
    }
    const int length = Length();
    // A full text refuses only keys that add to it; backspace and accept still work. It also
    // guarantees the space case room for the space and its terminator.
    if (length >= m_maxLength && (key.kind == vlUiKeyboardKey::kCharacter || key.kind == vlUiKeyboardKey::kSpace))
        return;
    const char* typed = m_shift ? key.shiftedLabel : key.label;
    switch (key.kind) {
    case vlUiKeyboardKey::kSpace:
        PlaySound("x_button");
        m_text[length] = ' ';
        m_text[length + 1] = 0;
        break;
    case vlUiKeyboardKey::kBackspace:
        PlaySound("x_button");
        if (length > 0)
            m_text[length - 1] = 0;
        break;
    case vlUiKeyboardKey::kAccept:
        // A blank text is never accepted: neither the flag is set nor the event posted.
        if (!IsBlank()) {
            PlaySound("accept");
            accepted = true;
            PostEvent(kTextAccepted);
        }
        break;
    case vlUiKeyboardKey::kCharacter:
        PlaySound("x_button");
        std::snprintf(m_text + length, static_cast<std::size_t>(m_maxLength - length) + 1, "%s", typed);
        break;
    case vlUiKeyboardKey::kShift:
        m_shift = !m_shift;
        break;
    default:
        break;
    }
}

void vlUiKeyboard::PressListKey(const vlUiKeyboardKey& key)
{
    PlaySound("x_button");
    switch (key.kind) {
    case vlUiKeyboardKey::kPreset: {
        // Storing changes the label of the pressed key, so the key must be one of the grid's own,
        // which AddKey creates as non-const objects.
        auto* stored = const_cast<vlUiKeyboardKey*>(&key);
        if (m_storeMode) {
            const int index = m_shift ? m_rows - 1 + m_listPosition : m_listPosition;
            VLCONFIG.mPlayerSettings.SetChatPhrase(index, GetText());
            std::snprintf(m_shift ? stored->shiftedLabel : stored->label, vlUiKeyboardKey::kLabelSize, "%s", GetText());
            // One phrase is stored per press of the set key; the list stays open.
            m_storeMode = false;
        } else {
            MoveToAccept();
            SetText(m_shift ? key.shiftedLabel : key.label);
        }
        break;
    }
    case vlUiKeyboardKey::kBack:
        m_listMode = false;
        m_storeMode = false;
        // List mode moves only m_cursorCell, so the row and column still hold the place the cursor
        // left on the grid.
        m_cursorCell = static_cast<std::uint8_t>(m_cursorRow * m_columns + m_cursorColumn);
        break;
    case vlUiKeyboardKey::kSet:
        m_storeMode = !m_storeMode;
        break;
    default:
        break;
    }
}

// Presses a key that need not be in the layout or under the cursor. Both labels are equal, so
// shift makes no difference. Not for list phrases: a phrase stored into this local key's label
// would be lost on return.
void vlUiKeyboard::PressTemporary(int kind, const char* label)
{
    vlUiKeyboardKey key;
    key.kind = static_cast<std::int16_t>(kind);
    key.SetLabels(label, label);
    PressKey(key);
}

void vlUiKeyboard::MoveCursor(bool vertical, bool forward)
{
    if (!m_rows || !m_columns)
        return;
    int                    row = m_cursorRow, column = m_cursorColumn;
    const vlUiKeyboardKey* from = GetCell(row, column);
    // Every cell of the grid is visited at most once per move.
    for (int move = 0; move < kCells; ++move) {
        // Steps until the key changes, so a wide key takes one move to leave. In the default
        // layout, shift fills columns 6 to 9 of its row: a move right from it passes them all and
        // wraps to column 0 of the same row.
        for (int step = 0; step < kCells; ++step) {
            if (vertical)
                row = (row + (forward ? 1 : m_rows - 1)) % m_rows;
            else
                column = (column + (forward ? 1 : m_columns - 1)) % m_columns;
            if (GetCell(row, column) != from)
                break;
        }
        const vlUiKeyboardKey* key = GetCell(row, column);
        // Empty cells are passed over, and so is accept while the text is blank, since pressing it
        // would do nothing.
        const bool skip = !key || (key->kind == vlUiKeyboardKey::kAccept && IsBlank()) ||
                          (!m_listMode && (key->kind == vlUiKeyboardKey::kPreset || key->kind == vlUiKeyboardKey::kBack));
        if (!skip)
            break;
        // The skipped key becomes the one to leave, so the next turn passes all its cells.
        from = key;
    }
    m_cursorRow = static_cast<std::uint8_t>(row);
    m_cursorColumn = static_cast<std::uint8_t>(column);
    m_cursorCell = static_cast<std::uint8_t>(row * m_columns + column);
    PlaySound("locked");
}

void vlUiKeyboard::MoveInPresetList(int step)
{
    PlaySound("locked");
    const int back = m_rows - 1;
    // Steps of -1 and 1 go up and down through the phrases and back, wrapping: with 7 rows, up
    // from 0 gives 6. Other values, 3 and 5 from HandleEvent, change between back and set and do
    // nothing on a phrase.
    if (step == -1 || step == 1) {
        if (m_listPosition == m_rows && step == -1)
            m_listPosition = back;
        else if (m_rows > 0)
            m_listPosition = (m_listPosition + step + m_rows) % m_rows;
    } else if (m_listPosition == back) {
        m_listPosition = m_rows;
    } else if (m_listPosition == m_rows) {
        m_listPosition = back;
    }
    m_cursorCell = m_listCells[std::clamp(m_listPosition, 0, kListCells)];
}

void vlUiKeyboard::TogglePresetList()
{
    // Without a set key the layout has no list, and the keyboard stays in grid mode.
    if (m_setCell == kNoSetCell)
        return;
    m_listMode = !m_listMode;
    PlaySound("accept");
    if (m_listMode) {
        m_listPosition = 0;
        m_cursorCell = m_listCells[0];
    } else {
        m_storeMode = false;
        m_cursorCell = static_cast<std::uint8_t>(m_cursorRow * m_columns + m_cursorColumn);
    }
}

void vlUiKeyboard::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    if (!IsEnabled() || IsFading() || !m_built) {
        uiWidget::HandleEvent(sender, id, payload);
        return;
    }
    switch (id) {
    case uiEvent::kKeyAccept: PressTemporary(vlUiKeyboardKey::kAccept, "KB_Accept"); break;
    case uiEvent::kKeyBack:
        if (m_listMode) {
            TogglePresetList();
        } else {
            cancelled = true;
            PostEvent(kCancelled);
        }
        break;
    case uiEvent::kKeyUp: m_listMode ? MoveInPresetList(-1) : MoveCursor(true, false); break;
    case uiEvent::kKeyDown: m_listMode ? MoveInPresetList(1) : MoveCursor(true, true); break;
    case uiEvent::kKeyLeft: m_listMode ? MoveInPresetList(3) : MoveCursor(false, false); break;
    case uiEvent::kKeyRight: m_listMode ? MoveInPresetList(5) : MoveCursor(false, true); break;
    case uiEvent::kKeySpace:
        if (!IsBlank())
            MoveToAccept();
        break;
    case uiEvent::kKeyF1:
        if (!m_listMode)
            PressTemporary(vlUiKeyboardKey::kSpace, " ");
        break;
    case uiEvent::kKeyF2:
        if (!m_listMode)
            PressTemporary(vlUiKeyboardKey::kBackspace, "");
        break;
    case uiEvent::kKeyF3: m_shift = !m_shift; break;
    case uiEvent::kKeyF4: TogglePresetList(); break;
    default: uiWidget::HandleEvent(sender, id, payload); return;
    }
    // The event may have deleted the last character while the cursor stood on accept. As that key
    // cannot be chosen with a blank text, the cursor returns to the first cell.
    const vlUiKeyboardKey* key = m_cells[m_cursorCell % kCells];
    if (key && key->kind == vlUiKeyboardKey::kAccept && IsBlank()) {
        m_cursorRow = 0;
        m_cursorColumn = 0;
        m_cursorCell = 0;
    }
}

void vlUiKeyboard::TypeCharacter(char c)
{
    coreDisplayf("Key %c [%d]", c, static_cast<unsigned char>(c));
    switch (c) {
    case 8:
    case 14: PressTemporary(vlUiKeyboardKey::kBackspace, ""); return;
    case 10: PressTemporary(vlUiKeyboardKey::kAccept, "KB_Accept"); return;
    case 32: PressTemporary(vlUiKeyboardKey::kSpace, " "); return;
    default: break;
    }
    // Only a label of exactly one character matches, so names such as "KB_Shift" never do, and a
    // character without a key in the layout is ignored.
    for (const vlUiKeyboardKey* key : m_cells) {
        if (!key)
            continue;
        const bool plain = key->label[0] == c && !key->label[1];
        const bool shifted = key->shiftedLabel[0] == c && !key->shiftedLabel[1];
        if (!plain && !shifted)
            continue;
        // The key types what was typed: its shifted label only when its plain one differs.
        const bool was = m_shift;
        // Set for this one press and then restored, so the held shift state has no say: "A" finds
        // the a key by its shifted label and is typed as "A".
        m_shift = !plain;
        PressKey(*key);
        m_shift = was;
        return;
    }
}

void vlUiKeyboard::Update()
{
    if (!IsEnabled())
        return;
    // Comes before the typed text is read, because pressing a key needs the buffer.
    if (!m_built)
        BuildDefault();
    if (m_warningTime > 0.0f)
        m_warningTime -= datClock::GetFrameTime();
    const float delay = m_shown ? fadeInDelay : fadeOutDelay;
    const float step = m_shown ? static_cast<float>(kFadeStep) : -static_cast<float>(kFadeStep);
    if (!IsFading()) {
        m_shift = ioKeyDown(42) || ioKeyDown(54);
        char typed[8];
        // At most 31 characters are handled per call; the loop ends sooner when nothing is left to
        // read.
        for (int read = 0; read < kTypedPerFrame;) {
            const int count = ioReadText(typed);
            if (count <= 0)
                break;
            for (int i = 0; i < count && read < kTypedPerFrame; ++i, ++read)
                TypeCharacter(typed[i]);
        }
    }
    // A start time of 0 means no fade is due. After the delay the alpha changes by 6 per call
    // whatever the frame time, so going from 0 to 255 takes 43 calls.
    if (m_fadeStart > 0.01f && uiNow() - m_fadeStart > delay) {
        m_alpha += step;
        if (m_alpha > 255.0f) {
            m_alpha = 255.0f;
            m_fadeStart = 0.0f;
        } else if (m_alpha < 0.0f) {
            m_alpha = 0.0f;
            m_fadeStart = 0.0f;
            uiHold self(this);
            SetEnabled(false);
        }
    }
    uiWidget::Update();
}
