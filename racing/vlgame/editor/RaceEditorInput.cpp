// The race editor's input: the keyboard and the mouse of one update, the map mode with its zoom,
// cursor and checkpoint keys, the race options (which slide in and out) and the help. The command
// menu and the prompts are in RaceEditorCommands.cpp.

#include "racing/vlgame/editor/RaceEditor.h"

#include "racing/uikit/menus/FlowControl.h"
#include "racing/vlgame/game/Keys.h"
#include "racing/zel/src/input/Input.h"

namespace {

namespace key {
constexpr int kE = 18, kR = 19, kI = 23, kO = 24, kP = 25, kH = 35, kK = 37, kL = 38, kB = 48, kN = 49, kM = 50;
} // namespace key

constexpr float kZoomStep = 0.05f, kZoomMin = 1.5f, kZoomMax = 3.5f;

} // namespace

void vlRaceEditor::Update()
{
    if (vlRaceEditor* editor = GetInstance())
        editor->Update(vlKeys::Current(), editor->ReadMouse());
}

// The engine's mouse in layout units through the editor's mapper; "moved" compares with the
// position of the previous reading.
vlRaceEditorMouse vlRaceEditor::ReadMouse()
{
    vlRaceEditorMouse   mouse;
    const ioMouseState& state = ioMouse();
    if (m_mouseMapper) {
        mouse.x = static_cast<float>(m_mouseMapper->GetX());
        mouse.y = static_cast<float>(m_mouseMapper->GetY());
    }
    mouse.moved = mouse.x != m_lastMouseX || mouse.y != m_lastMouseY;
    m_lastMouseX = mouse.x;
    m_lastMouseY = mouse.y;
    const std::uint32_t pressed = state.buttons & ~state.previous;
    mouse.pressed = pressed != 0;
    mouse.leftPressed = (pressed & 1u) != 0;
    mouse.wheel = state.wheel;
    return mouse;
}

void vlRaceEditor::Enter(int mode)
{
    m_previousMode = m_mode;
    m_mode = mode;
}

void vlRaceEditor::OpenMessage(int kind, const char* text)
{
    m_message = text;
    m_followUp = kind;
    m_choice = 2;
    Enter(kModeMessage);
}

bool vlRaceEditor::KeyPressed(int code) const { return m_keys && m_keys->Pressed(code); }

bool vlRaceEditor::Clicked(int button) const
{
    return m_input.pressed && button >= 0 && button < kButtons && m_buttons[button].Contains(m_input.x, m_input.y);
}

bool vlRaceEditor::AcceptPressed() const { return KeyPressed(vlKey::kEnter) || Clicked(kButtonExecute); }

bool vlRaceEditor::BackPressed() const
{
    return KeyPressed(key::kB) || KeyPressed(vlKey::kEscape) || Clicked(kButtonBack);
}

void vlRaceEditor::Update(const vlKeys& keys, const vlRaceEditorMouse& mouse)
{
    m_keys = &keys;
    m_input = mouse;
    if (m_widgets)
        m_widgets->Update();
    if (m_slideUpdates > 0)
        --m_slideUpdates;
    switch (m_mode) {
    case kModeOptions: UpdateOptions(); break;
    case kModeCardWait: UpdateCardWait(); break;
    case kModeSaveError: UpdateSaveError(); break;
    case kModeMessage: UpdateMessage(); break;
    case kModeCommand: UpdateCommand(); break;
    case kModeHelp:
        if (BackPressed())
            BackToMap();
        break;
    default: UpdateMap(); break;
    }
    m_keys = nullptr;
}

void vlRaceEditor::BackToMap()
{
    m_sounds.Play("ui:screen_dissolve");
    Enter(kModeMap);
}

void vlRaceEditor::OpenFromMap(int mode)
{
    m_sounds.Play("ui:screen_dissolve");
    Enter(mode);
}

bool vlRaceEditor::InsideMap(float x, float y) const
{
    return x > m_mapMinX && x < m_mapMaxX && y > m_mapMinY && y < m_mapMaxY;
}

void vlRaceEditor::UpdateZoom()
{
    const float before = m_zoom;
    if (m_keys->Held(key::kL)) {
        if (m_zoom > kZoomMin)
            m_zoom -= kZoomStep;
    } else if (m_keys->Held(key::kK) && m_zoom < kZoomMax) {
        m_zoom += kZoomStep;
    }
    m_sounds.Zoom(m_zoom != before, m_zoom);
}

void vlRaceEditor::UpdateMap()
{
    UpdateZoom();
    if (KeyPressed(key::kR) || Clicked(kButtonOptions)) {
        // The menu still sliding out of a visit just ended cannot come back yet.
        if (OptionsSliding())
            return;
        if (m_options)
            m_options->Restart();
        m_sounds.FlyIn();
        m_slideUpdates = kSlideUpdates;
        OpenFromMap(kModeOptions);
        return;
    }
    const bool clickOnMap = m_input.leftPressed && InsideMap(m_input.x, m_input.y);
    if (KeyPressed(vlKey::kSpace) || KeyPressed(vlKey::kEnter) || Clicked(kButtonToggle) || clickOnMap)
        ToggleCheckpoint();
    if (m_mode != kModeMap)
        return;
    if (KeyPressed(key::kE) || Clicked(kButtonCommands)) {
        m_step = kStepMenu;
        OpenFromMap(kModeCommand);
        return;
    }
    if (KeyPressed(key::kH) || Clicked(kButtonHelp)) {
        OpenFromMap(kModeHelp);
        return;
    }
    if (KeyPressed(key::kI))
        m_info = !m_info;
    if (KeyPressed(key::kP) || m_input.wheel > 0)
        MoveCheckpoint(1);
    if (KeyPressed(key::kO) || m_input.wheel < 0)
        MoveCheckpoint(-1);
    if (KeyPressed(key::kM))
        ChangeTime(1);
    if (KeyPressed(key::kN))
        ChangeTime(-1);
    const struct {
        int code, direction;
    } arrows[] = {{vlKey::kUp, kUp}, {vlKey::kDown, kDown}, {vlKey::kLeft, kLeft}, {vlKey::kRight, kRight}};
    for (const auto& arrow : arrows)
        if (KeyPressed(arrow.code))
            SelectInDirection(arrow.direction);
    const bool glide = m_input.moved && InsideMap(m_input.x, m_input.y);
    if (glide)
        SelectNearest(m_input.x, m_input.y);
    m_sounds.Cursor(glide);
}

// The race options: up and down choose in the group on screen, Enter or right goes on to the
// group the choice leads to, left back to the one before; the selection is the setting at once.
// Nothing answers while the menu slides in.
void vlRaceEditor::UpdateOptions()
{
    if (OptionsSliding())
        return;
    if (BackPressed()) {
        ShowSettings();
        m_slideUpdates = kSlideUpdates;
        BackToMap();
        return;
    }
    if (m_options) {
        m_options->SetPlayerOnly(HasPlayerOnlyCheckpoint());
        if (KeyPressed(vlKey::kUp))
            m_options->Move(vlUiFlowControl::kPreviousItem);
        if (KeyPressed(vlKey::kDown))
            m_options->Move(vlUiFlowControl::kNextItem);
        if (KeyPressed(vlKey::kEnter) || KeyPressed(vlKey::kRight))
            m_options->Move(vlUiFlowControl::kNextColumn);
        if (KeyPressed(vlKey::kLeft))
            m_options->Move(vlUiFlowControl::kPreviousColumn);
    }
    CopyMenuSelection();
}
