// The race editor's texts over its map: the information panel under the zoom window, the help
// panel, the command menu, the button bar, the message boxes with the save-error prompt and the
// memory-card warning. Each fades in and out by its own level; each drawn button keeps its
// rectangle for the mouse.

#include "racing/vlgame/editor/RaceEditor.h"

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// The position in this table is both the value of m_menuIndex and the button number, 0 to 5. The
// button bar uses 6 to 11 and the message boxes 12 to 15, so a new command here would collide with
// the bar's numbers.
constexpr const char* kCommandEntries[] = {"RE_GEN_RANDOM",      "RE_CLEAR_RACE", "RE_CHANGERACESLOT",
                                           "RE_CHANGE_RACENAME", "RE_TEST_RACE",  "GE_EXIT_TO_FE"};
constexpr const char* kHelpLines[] = {"RE_L1_R1_HELP", "RE_L2_R2_HELP",      "RE_RIGHT_ANALOG_HELP",
                                      "RE_SAVE_HELP",  "RE_PlayerOnlyHelp", "RE_PlayerOnlyHelp2"};
// In the order of m_saveChoice: 0 is retry, 1 exit and 2 cancel.
constexpr const char* kSaveErrorChoices[] = {"IO_Retry", "RE_EXIT", "IO_Cancel"};

// Levels run from 0 to 255, so a full fade takes 255 / 5 = 51 updates. The tests for a level below
// 5 in the drawing methods mean less than one step.
constexpr float kFadeStep = 5.0f;
constexpr float kLayoutWidth = 640.0f, kLayoutHeight = 480.0f;
constexpr float kButtonX = 15.0f, kButtonLine = 16.0f, kButtonBottom = 470.0f;
constexpr float kLabelGap = 25.0f, kValueGap = 17.0f;

// Copies the item's 16-bit text unit by unit up to its terminator; an item without a name gives an
// empty string.
std::u16string ItemText(const vlUiFlowControl::Item& item)
{
    const std::uint16_t* name = item.GetName();
    std::u16string       text;
    for (; name && *name; ++name)
        text.push_back(static_cast<char16_t>(*name));
    return text;
}

// One step up or down, held within 0 to 255, so a level at its end stays there however often this
// is called.
int Fade(int level, bool rising)
{
    return rising ? std::min(255, level + static_cast<int>(kFadeStep)) : std::max(0, level - static_cast<int>(kFadeStep));
}

// A flat black box at three quarters of the given alpha (255 gives 191), so what lies behind it
// still shows through. The texture is cleared first, or the box would be filled with the last one
// used.
void Panel(const vlRaceEditorRect& box, int alpha)
{
    gfxSetTexture(nullptr);
    gfxDrawRect2D(box.x, box.y, box.x + box.width, box.y + box.height, 0.0f, 0.0f, 1.0f, 1.0f,
                  vlRaceEditorColour(0, 0, 0, alpha * 3 / 4), 0.0f);
}

} // namespace

// Moves every level one step toward shown or hidden, so it has to run once per update for the
// fades to keep their speed. A panel's drawing goes by its level and not by the mode alone, which
// lets it fade out after its mode has ended.
void vlRaceEditor::UpdateFades()
{
    // The map stays up during the random and clear steps of the command mode, so the player sees
    // the race they change.
    const bool mapShown = m_mode == kModeMap || (m_mode == kModeCommand && (m_step == kStepRandom || m_step == kStepClear));
    m_fades.mapImage = Fade(m_fades.mapImage, mapShown);
    m_fades.mapA = Fade(m_fades.mapA, mapShown);
    // Separate from mapA, because the selection mark belongs to the map mode alone and fades
    // during those command steps while the map stays.
    m_fades.mapB = Fade(m_fades.mapB, m_mode == kModeMap);
    m_fades.command = Fade(m_fades.command, m_mode == kModeCommand && m_step == kStepMenu);
    m_fades.help = Fade(m_fades.help, m_mode == kModeHelp);
    m_fades.message = Fade(m_fades.message, m_mode == kModeMessage || m_mode == kModeSaveError);
}

// Label, value, label, value, value, label, value: the race name, the selected node's place in
// the race and its time ("--" where it has none), and whether the opponents can drive the race.
std::vector<vlRaceEditorLine> vlRaceEditor::InformationLines() const
{
    // Seven lines come back whatever the state, since DrawInformationPanel tells labels from
    // values by position. A line added or left out here needs the same change in kIsLabel there.
    std::vector<vlRaceEditorLine> lines;
    const vlRaceRecord&           record = vlRaceSlots().Current();
    lines.push_back({"RE_RaceName", ""});
    // The name may fill its array without a terminator, so its length is bounded by the array's
    // size.
    lines.push_back({"", std::string(record.name, strnlen(record.name, sizeof record.name))});
    lines.push_back({"HS_short_Checkpoint", ""});
    // With no valid selection the node is null and the order -1, which leads to "--" for both the
    // place and the time.
    const bool              valid = m_selected >= 0 && m_selected < static_cast<int>(m_nodes.size());
    const vlRaceEditorNode* node = valid ? &m_nodes[static_cast<std::size_t>(m_selected)] : nullptr;
    const int               order = node ? node->order : -1;
    // The start is tested first, so the single checkpoint of a race of one reads as the start and
    // not the finish. In a race of five, order 0 is the start, 4 the finish, and 2 shows "2".
    if (order == 0)
        lines.push_back({"RE_StartLine", ""});
    else if (order > 0 && order == GetNumCheckpoints() - 1)
        lines.push_back({"RE_FinishLine", ""});
    else
        lines.push_back({"", order > 0 ? std::to_string(order) : "--"});
    // 4 and 7 are the unordered and ordered types with timer value 0, which have no time to show.
    // An order of 0 or more also guarantees that `node` is not null.
    const int type = m_settings.raceType;
    if (order >= 0 && type != 4 && type != 7)
        lines.push_back({"RE_TimeColon", std::to_string(node->time)});
    else
        lines.push_back({"", "--"});
    lines.push_back({"RE_Ai", ""});
    lines.push_back({HasPlayerOnlyCheckpoint() ? "RE_Disabled" : "RE_Enabled", ""});
    return lines;
}

// The lines of InformationLines in a column centred under the zoom window, labels in the second
// colour and values in the command colour; the race name cut with "..." to the window's width.
void vlRaceEditor::DrawInformationPanel()
{
    const vlRaceEditorParameters& p = m_parameters;
    // The space right of the zoom window is repeated on its left, so centring between `left` and
    // the layout's edge centres under the window. With zoomLeft 400 and zoomSide 200 the margin is
    // 40, `left` is 360, and the middle of 360 and 640 is 500, the window's own middle.
    const float margin = kLayoutWidth - static_cast<float>(p.zoomLeft + p.zoomSide);
    const float left = static_cast<float>(p.zoomLeft) - margin;
    const int   alpha = m_fades.mapA;
    float       y = static_cast<float>(p.zoomTop + p.zoomSide) + kLabelGap;
    const std::vector<vlRaceEditorLine> lines = InformationLines();
    // Matches InformationLines entry by entry; the loop stops at the shorter of the two, so a line
    // without a flag here is not drawn.
    constexpr bool kIsLabel[] = {true, false, true, false, false, true, false};
    for (std::size_t i = 0; i < lines.size() && i < std::size(kIsLabel); ++i) {
        const std::u16string text = i == 1 ? ShownRaceName(lines[i].text) : lines[i].Text();
        m_text->DrawCentred(vlRaceEditorText::kSmall, left, kLayoutWidth, y, text, 1.0f,
                            vlRaceEditorColour(kIsLabel[i] ? p.secondText : p.commandText, alpha));
        // The gap depends on the line that follows: 25 before a label, which sets the groups
        // apart, and 17 before a value or after the last line.
        const bool labelNext = i + 1 < std::size(kIsLabel) && kIsLabel[i + 1];
        y += labelNext ? kLabelGap : kValueGap;
    }
}

std::u16string vlRaceEditor::ShownRaceName(const std::string& name) const
{
    const float         room = static_cast<float>(m_parameters.zoomSide);
    std::u16string      shown = vlRaceEditorText::Widen(name.c_str());
    // Each pass cuts from the full name again, one character shorter, and measures the result with
    // its dots: "Downtown" becomes "Downtow...", then "Downto...". A name that fits is returned
    // whole, and at worst just "..." is left, even if that is still too wide.
    for (std::size_t n = name.size(); n > 0 && m_text->Measure(vlRaceEditorText::kSmall, shown, 1.0f).width > room; --n)
        shown = vlRaceEditorText::Widen((name.substr(0, n - 1) + "...").c_str());
    return shown;
}

void vlRaceEditor::DrawHelp()
{
    if (m_fades.help < 5)
        return;
    const std::uint32_t colour = vlRaceEditorColour(m_parameters.secondText, m_fades.help);
    const float         left = (kLayoutWidth - 400.0f) * 0.5f;
    float               y = static_cast<float>(m_parameters.helpTop);
    for (const char* key : kHelpLines) {
        const vlRaceEditorRect taken =
            m_text->DrawCentred(vlRaceEditorText::kBig, left, left + 400.0f, y, vlRaceEditorText::Lookup(key), 1.0f, colour);
        // Advances by the height the text really took, so a taller line pushes the next ones down
        // instead of running into them.
        y += taken.height + 10.0f;
    }
}

// The six commands, the current one bright, each a button; in a command's own step its title.
void vlRaceEditor::DrawCommandMenu()
{
    const vlRaceEditorParameters& p = m_parameters;
    // In the command mode the menu is drawn at full strength at once, whatever its level; the
    // level matters after the mode has ended, when the menu fades out.
    if (m_fades.command < 5 && m_mode != kModeCommand)
        return;
    const int   alpha = m_mode == kModeCommand ? 255 : m_fades.command;
    const float scale = p.menuScale;
    float       y = static_cast<float>(p.menuTop) + 10.0f;
    // Outside the command mode this is the fading list, whatever step was left in m_step. The
    // current entry is the one at m_menuIndex.
    if (m_mode != kModeCommand || m_step == kStepMenu) {
        for (int i = 0; i < static_cast<int>(std::size(kCommandEntries)); ++i) {
            const auto colour = vlRaceEditorColour(i == m_menuIndex ? p.commandText : p.secondText, alpha);
            const vlRaceEditorRect taken = m_text->DrawCentred(vlRaceEditorText::kBig, 0.0f, kLayoutWidth, y,
                                                               vlRaceEditorText::Lookup(kCommandEntries[i]), scale, colour);
            RecordButton(i, taken);
            y += taken.height + 6.0f;
        }
    } else {
        // Any step not named here takes the test race's title.
        const char* title = m_step == kStepRandom  ? "RE_GEN_RANDOM_WARN"
                            : m_step == kStepClear ? "RE_CLEAR_RACE"
                            : m_step == kStepSlot  ? "RE_CHANGERACESLOT"
                            : m_step == kStepName  ? "RE_CHANGE_RACENAME"
                                                   : "RE_TEST_RACE";
        const vlRaceEditorRect taken = m_text->DrawCentred(vlRaceEditorText::kBig, 0.0f, kLayoutWidth, y,
                                                           vlRaceEditorText::Lookup(title), scale,
                                                           vlRaceEditorColour(p.commandText, alpha));
        DrawStepContent(taken.y + taken.height + 10.0f, alpha);
    }
    // The frame is drawn last and so lies over the entries or the step's content.
    DrawFrame(static_cast<float>(p.menuLeft), static_cast<float>(p.menuTop), static_cast<float>(p.menuWidth),
              static_cast<float>(p.menuHeight), alpha);
}

// What a command step offers under its title: the race slots or the car of the test race (the
// keyboard and the car view are the widgets' own drawing).
void vlRaceEditor::DrawStepContent(float y, int alpha)
{
    const vlRaceEditorParameters& p = m_parameters;
    const float                   scale = p.menuScale;
    if (m_step == kStepSlot && m_options) {
        vlUiFlowControl::SelectionGroup& slots = m_options->Get(vlRaceEditorOptions::kRaceSlots);
        for (int item = 0; item < slots.GetEntryCount(); ++item) {
            const auto colour = vlRaceEditorColour(item == slots.GetSelectedIndex() ? p.commandText : p.secondText, alpha);
            // Entries and items are used without a null check, because vlRaceEditorOptions makes
            // every slot with its item when it is built.
            y += m_text->DrawCentred(vlRaceEditorText::kSmall, 0.0f, kLayoutWidth, y, ItemText(*slots.GetEntry(item)->item),
                                     1.0f, colour).height + 2.0f;
        }
    } else if (m_step == kStepTestRace && m_options) {
        // The selected car, dim while it is locked.
        vlUiFlowControl::SelectionGroup& vehicles = m_options->Get(vlRaceEditorOptions::kVehicles);
        // The car view's group is read directly instead of through TestCar, which answers -1 for a
        // locked car and could not give its name.
        const vlUiFlowControl::SelectionGroup::Entry* entry = vehicles.GetSelectedEntry();
        if (entry && entry->item)
            m_text->DrawCentred(vlRaceEditorText::kBig, 0.0f, kLayoutWidth, y, ItemText(*entry->item), scale,
                                vlRaceEditorColour(p.commandText, entry->item->IsDisabled() ? alpha / 3 : alpha));
    }
}

// The race options: the group on screen as a list in a box in the middle of the map, the
// selected item bright and locked items dim; the box slides in from the right on opening and out
// to the left on leaving.
void vlRaceEditor::DrawOptions()
{
    // On leaving, the mode is already the map's while the box is still sliding, so the mode alone
    // does not tell whether to draw.
    const bool leaving = m_mode == kModeMap && OptionsSliding();
    // kGroups stands for nothing to draw: no options object, another mode, or a flow without a
    // current group. It must be caught before the group is used as an index.
    const int  group = m_options && (m_mode == kModeOptions || leaving) ? m_options->CurrentGroup()
                                                                        : vlRaceEditorOptions::kGroups;
    if (group == vlRaceEditorOptions::kGroups)
        return;
    // The shift is zero at rest and a full layout width, 640, at the far end. While opening,
    // m_slideUpdates at kSlideUpdates puts the box 640 to the right and 0 puts it at rest; while
    // leaving, kSlideUpdates is at rest and 0 is 640 to the left.
    const float slide = kLayoutWidth / static_cast<float>(kSlideUpdates);
    const float shift = leaving ? -slide * static_cast<float>(kSlideUpdates - m_slideUpdates)
                                : slide * static_cast<float>(m_slideUpdates);
    vlUiFlowControl::SelectionGroup& shown = m_options->Get(static_cast<vlRaceEditorOptions::Group>(group));
    const vlRaceEditorParameters&    p = m_parameters;
    // The items are measured before anything is drawn, since the box behind them needs the widest
    // text and the total height. The 2 units between items must be the same in both loops, or the
    // list would not fit its box.
    float                            width = 0.0f, height = 0.0f;
    for (int i = 0; i < shown.GetEntryCount(); ++i) {
        const vlRaceEditorRect size = m_text->Measure(vlRaceEditorText::kSmall, ItemText(*shown.GetEntry(i)->item), 1.0f);
        width = std::max(width, size.width);
        height += size.height + 2.0f;
    }
    const float      centre = m_mapOffset.x + kMapSize * 0.5f + shift;
    // Padding of 16 at each side and 12 above and below: a list of 200 by 100 gets a box of 232 by
    // 124. The slide is in `centre`, so box, frame and texts move together.
    vlRaceEditorRect box{centre - width * 0.5f - 16.0f, m_mapOffset.y + (kMapSize - height) * 0.5f - 12.0f, width + 32.0f,
                         height + 24.0f};
    Panel(box, 255);
    DrawFrame(box.x - 6.0f, box.y - 6.0f, box.width + 12.0f, box.height + 12.0f, 255);
    float y = box.y + 12.0f;
    for (int i = 0; i < shown.GetEntryCount(); ++i) {
        const vlUiFlowControl::Item& item = *shown.GetEntry(i)->item;
        const int  alpha = item.IsDisabled() ? 85 : 255;
        const auto colour = vlRaceEditorColour(i == shown.GetSelectedIndex() ? p.commandText : p.secondText, alpha);
        y += m_text->DrawCentred(vlRaceEditorText::kSmall, box.x, box.x + box.width, y, ItemText(item), 1.0f, colour).height +
             2.0f;
    }
}

void vlRaceEditor::DrawFrame(float x, float y, float width, float height, int alpha)
{
    // The image list can be empty or shorter than this index, and then there is simply no frame.
    gfxTexture* border = m_images.size() > kBorderImage ? m_images[kBorderImage] : nullptr;
    if (!border)
        return;
    gfxSetTexture(border);
    gfxDrawRect2D(x, y, x + width, y + height, 0.0f, 0.0f, static_cast<float>(border->width),
                  static_cast<float>(border->height), vlRaceEditorColour(255, 255, 255, alpha), 0.0f);
    // Flat rectangles are drawn with whatever texture is set, so the border must not stay in use.
    gfxSetTexture(nullptr);
}

// The current mode's buttons, one a line from the bottom of the area upward at x = 15.
void vlRaceEditor::DrawButtonBar()
{
    struct Button {
        const char* key;
        int         number;
    };
    std::vector<Button> buttons;
    switch (m_mode) {
    case kModeMap:
        buttons = {{"RE_SQUARE_HELP", 9}, {"RE_CHECKPOINT_TOGGLE", 7}, {"RE_HELP_MENU_BUTTON", 6}, {"RE_CIRCLE_HELP", 8}};
        break;
    case kModeCommand:
        // The label names a different key in a step than in the menu, but both are button 11.
        buttons = {{"RE_EXECUTE_BUTTON", 10}, {m_step == kStepMenu ? "RE_CIRCLE_BACK_BUTTON" : "RE_SQUARE_BACK_BUTTON", 11}};
        break;
    case kModeOptions: buttons = {{"RE_GO_BACK_BUTTON", 11}}; break;
    case kModeHelp: buttons = {{"RE_CIRCLE_BACK_BUTTON", 11}}; break;
    case kModeMessage: buttons = {{"RE_EXECUTE_BUTTON", 10}, {"RE_CIRCLE_BACK_BUTTON", 11}}; break;
    case kModeSaveError: buttons = {{"RE_EXECUTE_BUTTON", 10}}; break;   // the prompt has no way back
    default: break;
    }
    const std::uint32_t colour = vlRaceEditorColour(m_parameters.commandText, 255);
    // The block ends at 470 whatever its size: four buttons start at 470 - 64 = 406 and the last
    // is at 454, where a single button also stands.
    float               y = kButtonBottom - kButtonLine * static_cast<float>(buttons.size());
    for (const Button& button : buttons) {
        // Draw answers the rectangle the text took, and that is what the mouse is tested against,
        // so the two cannot drift apart.
        RecordButton(button.number,
                     m_text->Draw(vlRaceEditorText::kSmall, kButtonX, y, vlRaceEditorText::Lookup(button.key), 1.0f, colour));
        y += kButtonLine;
    }
}

// A box in the middle of the area: the message (when there is one) and the choices, the
// current choice bright; each choice is a button.
void vlRaceEditor::DrawMessageBoxes()
{
    // Below one step the box is not drawn, and none of its buttons are recorded either.
    if (m_fades.message < 5)
        return;
    struct Choice {
        const char* key;
        int         button;   // -1: none
    };
    std::vector<Choice> choices;
    std::u16string      message = m_message ? vlRaceEditorText::Lookup(m_message) : std::u16string();
    // m_choice counts from 1 and m_saveChoice from 0; both end up in `current` as an index into
    // `choices`, with -1 for none.
    int                 current = m_choice - 1;
    // Tested before the follow-up, so the save prompt wins over one that is still set. Its choices
    // carry -1 and are therefore not offered to the mouse.
    if (m_mode == kModeSaveError) {
        choices = {{kSaveErrorChoices[0], -1}, {kSaveErrorChoices[1], -1}, {kSaveErrorChoices[2], -1}};
        current = m_saveChoice;
    } else if (m_followUp == kMessageLeave) {
        message = vlRaceEditorText::Lookup("AreYouSure");
        choices = {{"Yes", 14}, {"No", 15}};
    } else if (m_followUp == kMessageDefaultName) {
        // This prompt consists of its choices alone, so a text still held in m_message must not
        // take the first line.
        message.clear();
        choices = {{"RE_CHANGE_RACENAME", 12}, {"RE_KEEP_DEFAULT_NAME", 13}};
    } else {
        current = -1;
    }
    std::vector<std::u16string> lines;
    if (!message.empty())
        lines.push_back(message);
    for (const Choice& choice : choices)
        lines.push_back(vlRaceEditorText::Lookup(choice.key));
    float width = 0.0f, height = 0.0f;
    for (const std::u16string& line : lines) {
        const vlRaceEditorRect size = m_text->Measure(vlRaceEditorText::kBig, line, 1.0f);
        width = std::max(width, size.width);
        height += size.height + 6.0f;
    }
    const int        alpha = m_fades.message;
    vlRaceEditorRect box{(kLayoutWidth - width) * 0.5f - 20.0f, (kLayoutHeight - height) * 0.5f - 16.0f, width + 40.0f,
                         height + 32.0f};
    Panel(box, alpha);
    DrawFrame(box.x - 6.0f, box.y - 6.0f, box.width + 12.0f, box.height + 12.0f, alpha);
    float       y = box.y + 16.0f;
    const auto& p = m_parameters;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int  choice = static_cast<int>(i) - (message.empty() ? 0 : 1);
        // The message is drawn in the same bright colour as the current choice.
        const auto colour = vlRaceEditorColour(choice < 0 || choice == current ? p.commandText : p.secondText, alpha);
        const vlRaceEditorRect taken =
            m_text->DrawCentred(vlRaceEditorText::kBig, box.x, box.x + box.width, y, lines[i], 1.0f, colour);
        if (choice >= 0 && choices[static_cast<std::size_t>(choice)].button >= 0)
            RecordButton(choices[static_cast<std::size_t>(choice)].button, taken);
        y += taken.height + 6.0f;
    }
}

void vlRaceEditor::DrawCardWait()
{
    // This warning has no fade level: it appears at full strength with its mode and goes with it.
    if (m_mode != kModeCardWait)
        return;
    m_text->DrawCentred(vlRaceEditorText::kBig, 0.0f, kLayoutWidth, kLayoutHeight * 0.5f,
                        vlRaceEditorText::Lookup("IO_MemcardWriteWarning"), 1.0f,
                        vlRaceEditorColour(m_parameters.commandText, 255));
}

// With the info overlay: the selected node's identifier and, for a road, its radius.
void vlRaceEditor::DrawInfoOverlay()
{
    if (!m_info || m_selected < 0 || m_selected >= static_cast<int>(m_nodes.size()))
        return;
    const vlRaceEditorNode& node = m_nodes[static_cast<std::size_t>(m_selected)];
    char                    text[32];
    std::snprintf(text, sizeof text, "Id: %u", node.identifier);
    m_text->Draw(vlRaceEditorText::kSmall, 30.0f, 30.0f, vlRaceEditorText::Widen(text), 1.0f, 0xFFFFFFFFu);
    // A shortcut's identifier is not looked up among the roads. Without a road network, or when no
    // road is found, the identifier is shown alone.
    const aiRoad* road = !node.shortcut && m_roads ? m_roads->GetRoad(static_cast<int>(node.identifier)) : nullptr;
    if (!road)
        return;
    std::snprintf(text, sizeof text, "Rad: %d", coreSaturateToInt(road->radius));
    m_text->Draw(vlRaceEditorText::kSmall, 100.0f, 30.0f, vlRaceEditorText::Widen(text), 1.0f, 0xFFFFFFFFu);
}
