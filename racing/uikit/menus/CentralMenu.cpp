/*
 * Lays out a menu path as lines of text around a cursor, with four arrows, and animates between
 * such layouts. A move reported by the flow control fills the stored layouts with start and end
 * positions and records a start time; UpdateAnimation returns the menu to rest once the
 * animation's length has passed. At rest the current layout is what the mouse is tested against,
 * and GetMouseCommand turns clicks and wheel turns into a direction and a number of steps.
 * Positions in a layout are relative to PosX and PosY, and colours are indices into one table. The
 * menu reads the flow control but does not own it.
 */
#include "racing/uikit/menus/CentralMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "racing/uikit/Group.h"
#include "racing/uikit/Pixel.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/snd_control/controls/Control.h"
#include "racing/zel/src/text/FontTex.h"
#include "racing/zel/src/ui/Clock.h"

namespace {
// These four-entry tables share one order: up, down, left, right. It is also the order of the
// arrow records and of the directions GetMouseCommand returns, so they can only be reordered
// together.
constexpr const char* kArrowTextures[4] = {"ui_arrowup", "ui_arrowdown", "ui_arrowleft", "ui_arrowright"};
constexpr const char* kArrowNames[4] = {"ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight"};
constexpr const char* kSoundNames[4] = {"ui:up", "ui:down", "ui:left", "ui:right"};
constexpr const char* kSizeNames[4] = {"Largest", "Large", "Medium", "Small"};
// In the order of the indices into m_colours. BuildLayout also computes with this order: the
// cursor line's colour and the two after it must stay next to one another.
constexpr const char* kColourNames[7] = {"RestOfTextColor", "CursorColor", "NextToCursorColor", "SecondNextToCursorColor",
                                         "ShadowColor", "ArrowColor", "HighlightedArrowColor"};
constexpr std::uint16_t kEmpty[1] = {0};

// The distance from the cursor line picks the size: 0 is Largest, 1 Large, 2 Medium, and 3 or more
// Small. The sign does not matter, so lines above and below the cursor shrink alike.
int SizeClass(int distance) { return std::min(std::abs(distance), 3); }

// Null when the depth lies outside the path, the group there is empty, or its selected entry is
// missing or has no item.
const vlUiFlowControl::Item* SelectedItem(const vlUiFlowControl::Path& path)
{
    if (path.depth < 0 || path.depth >= path.count || !path.groups[path.depth])
        return nullptr;
    const auto* entry = path.groups[path.depth].Get()->GetEntry(path.selected[path.depth]);
    return entry ? entry->item.Get() : nullptr;
}
}  // namespace

// Falls back to an empty string at each missing link, so callers can measure the result without a
// null check.
const std::uint16_t* vlUiCentralMenuLine::Text() const
{
    const auto* entry = group ? group.Get()->GetEntry(selected) : nullptr;
    const std::uint16_t* text = entry && entry->item ? entry->item->GetName() : nullptr;
    return text ? text : kEmpty;
}

// The font may be missing; the methods that measure text check for that, and the menu then has
// lines of zero width that cannot be hovered.
vlUiCentralMenu::vlUiCentralMenu(const char* name, int priority, uiMaster* parent)
    : uiGroup(name, priority, parent), m_font(txtGetFontTex("navigator_largest", false))
{
    if (m_font)
        m_font->SetBilinear(true);
    m_glyphs.SetHalfPixel(true);
    for (int i = 0; i < 4; ++i)
        m_arrowRecords[i].texture = gfxGetTexture(kArrowTextures[i], false, true);
}

vlUiCentralMenu::~vlUiCentralMenu()
{
    if (m_font)
        txtFreeFontTex(m_font);
    for (ArrowRecord& arrow : m_arrowRecords)
        gfxReleaseTexture(arrow.texture);
    for (sndControl* sound : m_sounds)
        delete sound;
}

bool vlUiCentralMenu::IsA(const char* name) const
{
    return std::strcmp(name, "vlUiCentralMenu") == 0 || uiGroup::IsA(name);
}

void vlUiCentralMenu::Build()
{
    uiGroup::Build();
    // The sounds are made on the first Build and kept, so a later Build does not replace controls
    // the destructor has to delete.
    if (!m_sounds[0])
        for (int i = 0; i < 4; ++i)
            m_sounds[i] = vlUiPauseSound(kSoundNames[i]);
    if (m_flow)
        BuildLayout(m_layouts[kCurrent], m_flow->GetCurrentPath());
}

void vlUiCentralMenu::TuneLoaded()
{
    // The base class loads first, then the blur counts are brought into range, then the layout is
    // rebuilt, since spacing, scaling and offsets may have changed.
    uiGroup::TuneLoaded();
    // The blur copies share one fixed array of frames.
    for (std::int32_t* copies : {&MotionBlurIterations, &InitalSlideMotionBlurIterations, &ExitSlideMotionBlurIterations}) {
        // A negative count becomes 0 and one above the limit becomes kMaxBlurCopies, each with a
        // report.
        if (*copies < 0 || *copies > kMaxBlurCopies) {
            coreErrorf("vlUiCentralMenu '%s': %d motion-blur copies held to 0..%d", GetName(), *copies, kMaxBlurCopies);
            *copies = std::clamp(*copies, 0, kMaxBlurCopies);
        }
    }
    RefreshLayout();
}

// Does nothing during an animation, whose end position is the current layout; rebuilding it then
// could undo a shift made for the slide. Values changed meanwhile take effect at the next build.
void vlUiCentralMenu::RefreshLayout()
{
    if (m_animType == kCentralMenuNone && m_flow)
        BuildLayout(m_layouts[kCurrent], m_flow->GetCurrentPath());
}

void vlUiCentralMenu::RegisterTuneFields(datParser& parser)
{
    // The strings are the names handed to the parser, spelled like the members (Inital, SLide).
    // Correcting the spelling of one would change the name under which its value is looked up.
    uiGroup::RegisterTuneFields(parser);
    auto field = [&](int type, const char* member, void* address) { AddTuneField(parser, type, member, address); };
    char member[64];
    field(parFloat, "PosX", &PosX);
    field(parFloat, "PosY", &PosY);
    field(parInt, "Indentation", &Indentation);
    field(parFloat, "CursorUpDownAnimLength", &CursorUpDownAnimLength);
    field(parFloat, "CursorUpDownAnimLengthExt", &CursorUpDownAnimLengthExt);
    for (int i = 0; i < 7; ++i)
        field(parVector4, kColourNames[i], m_colours[i]);
    field(parFloat, "CursorLeftRightAnimLength", &CursorLeftRightAnimLength);
    field(parFloat, "LeftSlideOffScreenPos", &LeftSlideOffScreenPos);
    field(parFloat, "RightSlideOffScreenPos", &RightSlideOffScreenPos);
    field(parInt, "MotionBlurIterations", &MotionBlurIterations);
    field(parFloat, "MotionBlurTimeOffset", &MotionBlurTimeOffset);
    field(parFloat, "MotionBlurFadeOff", &MotionBlurFadeOff);
    field(parFloat, "PerLineDelayForSLideEffect", &PerLineDelayForSLideEffect);
    field(parFloat, "InitialLeftSlideAnimLength", &InitialLeftSlideAnimLength);
    field(parFloat, "InitialRightSlideAnimLength", &InitialRightSlideAnimLength);
    field(parInt, "InitalSlideMotionBlurIterations", &InitalSlideMotionBlurIterations);
    field(parFloat, "InitalSlideMotionBlurTimeOffset", &InitalSlideMotionBlurTimeOffset);
    field(parFloat, "InitalSlideMotionBlurFadeOff", &InitalSlideMotionBlurFadeOff);
    field(parFloat, "InitalSlidePerLineDelayLeft", &InitalSlidePerLineDelayLeft);
    field(parFloat, "InitalSlidePerLineDelayRight", &InitalSlidePerLineDelayRight);
    field(parBool, "InitalSlideFromLeft", &InitalSlideFromLeft);
    field(parFloat, "ExitLeftSlideAnimLength", &ExitLeftSlideAnimLength);
    field(parFloat, "ExitRightSlideAnimLength", &ExitRightSlideAnimLength);
    field(parInt, "ExitSlideMotionBlurIterations", &ExitSlideMotionBlurIterations);
    field(parFloat, "ExitSlideMotionBlurTimeOffset", &ExitSlideMotionBlurTimeOffset);
    field(parFloat, "ExitSlideMotionBlurFadeOff", &ExitSlideMotionBlurFadeOff);
    field(parFloat, "ExitSlidePerLineDelayLeft", &ExitSlidePerLineDelayLeft);
    field(parFloat, "ExitSlidePerLineDelayRight", &ExitSlidePerLineDelayRight);
    field(parBool, "ExitSlideToLeft", &ExitSlideToLeft);
    field(parFloat, "HorizontalFontScaling", &HorizontalFontScaling);
    for (int s = 0; s < 4; ++s) {
        // Makes names such as "FontScaling.Largest"; the index is the size class, so kSizeNames
        // has to keep the order of SizeClass.
        std::snprintf(member, sizeof member, "FontScaling.%s", kSizeNames[s]);
        field(parFloat, member, &FontScaling[s]);
        std::snprintf(member, sizeof member, "VSpacing.%s", kSizeNames[s]);
        field(parFloat, member, &VSpacing[s]);
        std::snprintf(member, sizeof member, "VTopSpacing.%s", kSizeNames[s]);
        field(parFloat, member, &VTopSpacing[s]);
    }
    for (int a = 0; a < 4; ++a) {
        ArrowRecord& arrow = m_arrowRecords[a];
        const std::pair<const char*, float*> fields[] = {
            {"XOffset", &arrow.XOffset},         {"YOffset", &arrow.YOffset},
            {"TexSegmentX", &arrow.TexSegmentX}, {"TexSegmentY", &arrow.TexSegmentY},
            {"TexSegmentWidth", &arrow.TexSegmentWidth}, {"TexSegmentHeight", &arrow.TexSegmentHeight},
        };
        for (const auto& [suffix, address] : fields) {
            // Makes names such as "ArrowUpXOffset" or "ArrowRightTexSegmentHeight", the longest at
            // 26 characters, well within the buffer.
            std::snprintf(member, sizeof member, "%s%s", kArrowNames[a], suffix);
            field(parFloat, member, address);
        }
    }
    field(parFloat, "RegularArrowPulseSpeed", &RegularArrowPulseSpeed);
    field(parFloat, "FastArrowPulseSpeed", &FastArrowPulseSpeed);
    field(parFloat, "MinOriginalArrowPulseColor", &MinOriginalArrowPulseColor);
    field(parFloat, "ShadowXOffset", &ShadowXOffset);
    field(parFloat, "ShadowYOffset", &ShadowYOffset);
}

// Only stores the pointer. The layout follows at the next Build, RefreshLayout or move, and the
// flow control has to outlive its use here.
void vlUiCentralMenu::SetFlowControl(vlUiFlowControl* flow) { m_flow = flow; }

// Layouts hold colour indices and not values, so new colours need no rebuild. The same goes for
// the two setters below.
void vlUiCentralMenu::SetTextColors(const float restOfText[4], const float shadow[4])
{
    std::copy_n(restOfText, 4, m_colours[kRestOfText]);
    std::copy_n(shadow, 4, m_colours[kShadow]);
}

void vlUiCentralMenu::SetCursorColors(const float cursor[4], const float next[4], const float secondNext[4])
{
    std::copy_n(cursor, 4, m_colours[kCursor]);
    std::copy_n(next, 4, m_colours[kNextToCursor]);
    std::copy_n(secondNext, 4, m_colours[kSecondNextToCursor]);
}

void vlUiCentralMenu::SetArrowColors(const float arrow[4], const float highlighted[4])
{
    std::copy_n(arrow, 4, m_colours[kArrow]);
    std::copy_n(highlighted, 4, m_colours[kHighlightedArrow]);
}

// The line's group, selection and scales must be set before, as the text is measured at its final
// size. Without a font the width is 0.
float vlUiCentralMenu::TextWidth(const vlUiCentralMenuLine& line) const
{
    if (!m_font)
        return 0.0f;
    std::int32_t width = 0, height = 0;
    m_font->GetTextSize(&width, &height, line.Text(), line.scaleX, line.scaleY, nullptr);
    return static_cast<float>(width);
}

void vlUiCentralMenu::BuildLayout(vlUiCentralMenuLayout& layout, const vlUiFlowControl::Path& path)
{
    // The path is held to the number of lines a layout has room for. The cursor is not clamped; it
    // is checked before the arrows are placed.
    const int n = std::clamp(path.count, 0, vlUiFlowControl::kMaxPath);
    const int c = path.depth;
    layout.lineCount = n;
    layout.cursor = c;
    // Starts the list so that the cursor line moves down by exactly one Small line per step,
    // although the lines above it change size. The loop adds the heights of three imagined lines
    // above the first. With VSpacing 40, 30, 20, 10 and no top spacing, the list starts at 30, 10
    // and 0 for cursors 0, 1 and 2, which puts the cursor line at 30, 10 + 30 = 40 and 0 + 20 + 30
    // = 50.
    float y = -(3.0f * VSpacing[3] + VTopSpacing[3]);
    for (int k = 1; k <= 3; ++k) {
        const int s = SizeClass(c + k);
        y += VTopSpacing[s] + VSpacing[s];
    }
    int indent = 0;
    for (int i = 0; i < n; ++i) {
        vlUiCentralMenuLine& line = layout.lines[i];
        line.group = path.groups[i];
        line.selected = path.selected[i];
        const int s = SizeClass(c - i);
        if (i > 0) {
            const std::int32_t level = line.group ? line.group->GetLevel() : 0;
            auto levelOf = [&](int j) { return layout.lines[j].group ? layout.lines[j].group->GetLevel() : 0; };
            // A deeper group indents by one step however large the jump: levels 0, 2, 5 give
            // indents 0, 1, 2. A line at the same level as the one above keeps its indent.
            if (levelOf(i - 1) < level)
                ++indent;
            else
                for (int j = i - 1; j >= 0 && levelOf(j) > level; --j)
                    --indent;
        }
        line.sizeClass = s;
        // Size classes 0, 1 and 2 map to the cursor colour and the two after it in the table; the
        // Small lines take the colour for the rest of the text.
        line.colour = s == 3 ? kRestOfText : s + 1;
        line.shadowColour = i == c ? kTransparent : kShadow;
        line.height = VSpacing[s] + VTopSpacing[s];
        line.x = static_cast<float>(Indentation) * static_cast<float>(indent);
        line.y = y + VTopSpacing[s];
        line.scaleX = FontScaling[s] * HorizontalFontScaling;
        line.scaleY = FontScaling[s];
        line.shadowX = line.x + ShadowXOffset;
        // With a positive offset, shadows fall towards the cursor line: down for lines above it,
        // up for lines below. The cursor line's own shadow is transparent.
        line.shadowY = i < c ? line.y + ShadowYOffset : i > c ? line.y - ShadowYOffset : line.y;
        line.hovered = false;
        y += line.height;
    }
    // Layouts are reused, so the slots past a shorter path let go of the groups a longer one left
    // in them.
    for (int i = n; i < vlUiFlowControl::kMaxPath; ++i)
        layout.lines[i].group.Reset();
    for (vlUiCentralMenuArrow& arrow : layout.arrows) {
        arrow.colour = kArrow;
        arrow.hovered = false;
        arrow.pulseSpeed = RegularArrowPulseSpeed;
    }
    // The arrows are placed from the first, last and cursor lines, so without a valid cursor there
    // is nothing to measure and the line accesses below would be out of range.
    if (n == 0 || c < 0 || c >= n)
        return;
    const vlUiCentralMenuLine& first = layout.lines[0];
    const vlUiCentralMenuLine& last = layout.lines[n - 1];
    const vlUiCentralMenuLine& cursor = layout.lines[c];
    auto place = [&](int a, float x, float yy) {
        layout.arrows[a].x = x;
        layout.arrows[a].y = yy;
    };
    // The up arrow is centred over the first line's text and the down arrow under the last line's,
    // while left and right stand at the two ends of the cursor line.
    place(vlUiCentralMenuLayout::kUp, first.x + TextWidth(first) / 2.0f + m_arrowRecords[0].XOffset,
          first.y - m_arrowRecords[0].YOffset);
    place(vlUiCentralMenuLayout::kDown, last.x + TextWidth(last) / 2.0f + m_arrowRecords[1].XOffset,
          last.y + last.height + m_arrowRecords[1].YOffset);
    place(vlUiCentralMenuLayout::kLeft, cursor.x + m_arrowRecords[2].XOffset, cursor.y + m_arrowRecords[2].YOffset);
    place(vlUiCentralMenuLayout::kRight, cursor.x + TextWidth(cursor) + m_arrowRecords[3].XOffset,
          cursor.y + m_arrowRecords[3].YOffset);
    // The side arrows pulse faster where the cursor's group is a choice made sideways.
    const bool sideways = cursor.group && cursor.group->IsSidewaysChoice();
    layout.arrows[vlUiCentralMenuLayout::kLeft].pulseSpeed = sideways ? FastArrowPulseSpeed : RegularArrowPulseSpeed;
    layout.arrows[vlUiCentralMenuLayout::kRight].pulseSpeed = sideways ? FastArrowPulseSpeed : RegularArrowPulseSpeed;
}

void vlUiCentralMenu::ShiftLayout(vlUiCentralMenuLayout& layout, int side, int firstLine)
{
    // PosX is added again when a position is used, so it is taken off here: with
    // RightSlideOffScreenPos 700 and PosX 60 the offset is 640, and the line ends up at 700.
    const float offset = (side == 1 ? RightSlideOffScreenPos : LeftSlideOffScreenPos) - PosX;
    // Arrows move by the offset while lines are set to it, so a layout must be freshly built
    // before each shift or its arrows would drift further. The up arrow belongs to the first line
    // and stays unless that line moves too.
    for (int a = 0; a < 4; ++a)
        if (a != vlUiCentralMenuLayout::kUp || firstLine == 0)
            layout.arrows[a].x += offset;
    for (int i = std::max(firstLine, 0); i < layout.lineCount; ++i) {
        // The indent is dropped: the shifted lines share one x.
        layout.lines[i].x = offset;
        layout.lines[i].shadowX = offset + ShadowXOffset;
    }
}

// A path with no selected item counts as not disabled.
bool vlUiCentralMenu::ItemDisabled(const vlUiFlowControl::Path& path)
{
    const vlUiFlowControl::Item* item = SelectedItem(path);
    return item && item->IsDisabled();
}

void vlUiCentralMenu::OnFlowMove(int direction, const vlUiFlowControl::Path& previous, const vlUiFlowControl::Path& current)
{
    const float now = uiNow();
    if (direction == kNavigateUp || direction == kNavigateDown) {
        const bool down = direction == kNavigateDown;
        // The layout on show becomes the start of the move without being rebuilt; the one swapped
        // in is overwritten just below.
        std::swap(m_layouts[kCurrent], m_layouts[kPrevious]);
        m_animStart = now;
        m_animType = kCentralMenuCursorMove;
        m_moveDown = down;
        // The extended length is for a move that does not directly follow another in the same
        // direction. EndAnimation sets these flags and Update clears them, so they tell of a move
        // that ended in the latest Update.
        m_extendedLength = !(down ? m_movedDown : m_movedUp);
        BuildLayout(m_layouts[kTarget], current);
        // Target and current are equal but for the highlight set below, which is thus gone once
        // the move has ended and the current layout applies.
        BuildLayout(m_layouts[kCurrent], current);
        // With the depth unchanged the cursor had nowhere to go, so no arrow lights up and no
        // sound plays.
        if (previous.depth != current.depth) {
            m_layouts[kTarget].arrows[down ? vlUiCentralMenuLayout::kDown : vlUiCentralMenuLayout::kUp].colour = kHighlightedArrow;
            vlUiReplay(m_sounds[down ? 1 : 0]);
        }
        return;
    }
    if (direction != kNavigateLeft && direction != kNavigateRight)
        return;
    const int  side = direction == kNavigateLeft ? 0 : 1;
    const bool fromDisabled = ItemDisabled(previous), ontoDisabled = ItemDisabled(current);
    if (fromDisabled && ontoDisabled) {
        m_animType = kCentralMenuNone;
        return;
    }
    m_animType = fromDisabled ? kCentralMenuChoiceFromDisabled : ontoDisabled ? kCentralMenuChoiceOntoDisabled : kCentralMenuChoice;
    // A sideways choice uses four layouts. The old path runs from previous, in place, to target,
    // shifted to the side of the move; the new path runs from incoming, shifted to the opposite
    // side, to current. Lines above the new depth are the same in both paths and stay put. For a
    // move left the old lines leave to the left and the new ones come from the right.
    BuildLayout(m_layouts[kPrevious], previous);
    BuildLayout(m_layouts[kTarget], previous);
    ShiftLayout(m_layouts[kTarget], side, current.depth);
    BuildLayout(m_layouts[kIncoming], current);
    BuildLayout(m_layouts[kCurrent], current);
    ShiftLayout(m_layouts[kIncoming], 1 - side, current.depth);
    // On reaching a disabled item the current layout is shifted as well, so the new lines do not
    // end in their normal place.
    if (m_animType == kCentralMenuChoiceOntoDisabled)
        ShiftLayout(m_layouts[kCurrent], side, current.depth);
    m_animStart = now;
    const int arrow = side == 0 ? vlUiCentralMenuLayout::kLeft : vlUiCentralMenuLayout::kRight;
    // Both ends of the old path's slide get the highlight, so it holds throughout; the new path's
    // layouts keep the normal colour.
    m_layouts[kPrevious].arrows[arrow].colour = kHighlightedArrow;
    m_layouts[kTarget].arrows[arrow].colour = kHighlightedArrow;
    if (m_soundsOn)
        vlUiReplay(m_sounds[2 + side]);
}

void vlUiCentralMenu::StartInitialSlide()
{
    // Ignored while another animation runs, so a slide does not cut off a move, and without a flow
    // control there is no path to lay out.
    if (m_animType != kCentralMenuNone || !m_flow)
        return;
    BuildLayout(m_layouts[kPrevious], m_flow->GetCurrentPath());
    BuildLayout(m_layouts[kCurrent], m_flow->GetCurrentPath());
    m_animType = InitalSlideFromLeft ? kCentralMenuEntryFromLeft : kCentralMenuEntryFromRight;
    // The start is shifted and the end stays in place; an exit does the reverse and shifts the
    // current layout.
    ShiftLayout(m_layouts[kPrevious], InitalSlideFromLeft ? 0 : 1, 0);
    m_animStart = uiNow();
    // A wheel turn kept from before the slide would otherwise move the cursor as soon as the slide
    // ended.
    m_wheelStep = 0;
}

void vlUiCentralMenu::StartExitSlide()
{
    if (m_animType != kCentralMenuNone || !m_flow)
        return;
    BuildLayout(m_layouts[kPrevious], m_flow->GetCurrentPath());
    BuildLayout(m_layouts[kCurrent], m_flow->GetCurrentPath());
    m_animType = ExitSlideToLeft ? kCentralMenuExitToLeft : kCentralMenuExitToRight;
    // The current layout stays shifted after the exit, until something builds it again, such as
    // StartInitialSlide.
    ShiftLayout(m_layouts[kCurrent], ExitSlideToLeft ? 0 : 1, 0);
    m_animStart = uiNow();
}

float vlUiCentralMenu::GetAnimLength() const
{
    switch (m_animType) {
    case kCentralMenuCursorMove: return m_extendedLength ? CursorUpDownAnimLengthExt : CursorUpDownAnimLength;
    case kCentralMenuChoice:
    case kCentralMenuChoiceOntoDisabled:
    case kCentralMenuChoiceFromDisabled: return CursorLeftRightAnimLength;
    // Left and Right in the length's name give the direction of travel, so an entry from the right
    // uses the left slide's length and an entry from the left the right slide's.
    case kCentralMenuEntryFromRight: return InitialLeftSlideAnimLength;
    case kCentralMenuEntryFromLeft: return InitialRightSlideAnimLength;
    case kCentralMenuExitToLeft: return ExitLeftSlideAnimLength;
    case kCentralMenuExitToRight: return ExitRightSlideAnimLength;
    default: return 0.0f;
    }
}

void vlUiCentralMenu::EndAnimation()
{
    // The direction is read from the two cursors, so this has to run before either layout is
    // rebuilt for the next move.
    if (m_animType == kCentralMenuCursorMove)
        (m_layouts[kCurrent].cursor > m_layouts[kPrevious].cursor ? m_movedDown : m_movedUp) = true;
    m_animType = kCentralMenuNone;
}

// Returns whether the menu is at rest, which includes the call that ends the animation. Started at
// 10.0 with a length of 0.25, it ends at the first call from 10.25 on.
bool vlUiCentralMenu::UpdateAnimation()
{
    if (m_animType != kCentralMenuNone && m_animStart + GetAnimLength() <= uiNow())
        EndAnimation();
    return m_animType == kCentralMenuNone;
}

void vlUiCentralMenu::Update()
{
    uiGroup::Update();
    // Cleared before UpdateAnimation, which may set one of them again. In the other order a move
    // that has just ended would be forgotten and the next would get the extended length.
    m_movedUp = m_movedDown = false;
    UpdateAnimation();
    const int wheel = ioMouse().wheel;
    // A wheel turn in the direction of the running move is kept for when it ends.
    if (m_animType == kCentralMenuCursorMove && m_animStart < uiNow() && wheel != 0 && (wheel < 0) == m_moveDown)
        m_wheelStep = m_moveDown ? 1 : -1;
}

bool vlUiCentralMenu::InsideArrow(int arrow, const vlUiCentralMenuLayout& layout, int mx, int my) const
{
    const ArrowRecord& record = m_arrowRecords[arrow];
    if (!record.texture)
        return false;
    // The clickable area is the part of the texture given by the segment fractions. A texture 64
    // wide with TexSegmentX 0.25 and TexSegmentWidth 0.5, placed at 100, starts at 116 and takes
    // pointer positions 117 to 147, as both edges are excluded.
    const float w = record.texture->width, h = record.texture->height;
    const int   left = vlUiPixel(w * record.TexSegmentX + PosX + layout.arrows[arrow].x);
    const int   top = vlUiPixel(h * record.TexSegmentY + PosY + layout.arrows[arrow].y);
    return left < mx && static_cast<float>(mx) < static_cast<float>(left) + w * record.TexSegmentWidth && top < my &&
           static_cast<float>(my) < static_cast<float>(top) + h * record.TexSegmentHeight;
}

int vlUiCentralMenu::GetMouseCommand(int* direction)
{
    // Returns before m_wheelStep is cleared, so a step kept during a move survives until the first
    // call at rest. *direction is written only when the result is not 0.
    if (m_animType != kCentralMenuNone)
        return 0;
    vlUiCentralMenuLayout& layout = m_layouts[kCurrent];
    const vlUiMouse*       mouse = vlUiMouse::GetInstance();
    const int              mx = mouse ? mouse->GetX() : -1, my = mouse ? mouse->GetY() : -1;
    int                    hovered = -1;
    for (int i = 0; i < layout.lineCount; ++i)
        layout.lines[i].hovered = false;
    // Lines are tried from the largest size to the smallest, so where texts overlap the cursor
    // line wins, and at most one line is hovered.
    for (int s = 0; s < 4 && hovered < 0 && m_font; ++s) {
        for (int i = 0; i < layout.lineCount && hovered < 0; ++i) {
            vlUiCentralMenuLine& line = layout.lines[i];
            if (line.sizeClass != s)
                continue;
            std::int32_t w = 0, h = 0;
            m_font->GetTextSize(&w, &h, line.Text(), line.scaleX, line.scaleY, nullptr);
            const int left = vlUiPixel(line.x + PosX), top = vlUiPixel(line.y + PosY);
            if (left < mx && mx < left + w && top < my && my < top + h) {
                line.hovered = true;
                hovered = i;
            }
        }
    }
    int steps = 0;
    // Counts only the moment the button goes down, so holding it does not repeat the command.
    if ((ioMouse().buttons & 1) && !(ioMouse().previous & 1)) {
        if (hovered >= 0 && hovered != layout.cursor) {
            // A click on a line takes as many steps as it is away: with the cursor on 1 and a
            // click on 4, three steps down. A click on the cursor line itself falls through to the
            // arrows.
            steps = std::abs(layout.cursor - hovered);
            *direction = hovered > layout.cursor ? kNavigateDown : kNavigateUp;
        } else {
            for (int a = 0; a < 4 && steps == 0; ++a)
                if (InsideArrow(a, layout, mx, my)) {
                    steps = 1;
                    *direction = a;
                }
        }
    } else {
        for (int a = 0; a < 4; ++a)
            layout.arrows[a].hovered = InsideArrow(a, layout, mx, my);
        // A wheel turn made now takes precedence over a kept one, and either gives a single step.
        if (ioMouse().wheel != 0) {
            steps = 1;
            *direction = ioMouse().wheel < 0 ? kNavigateDown : kNavigateUp;
        } else if (m_wheelStep != 0) {
            steps = 1;
            *direction = m_wheelStep > 0 ? kNavigateDown : kNavigateUp;
        }
    }
    // Dropped whether it was used or not, so a kept turn acts at most once and does not follow a
    // click.
    m_wheelStep = 0;
    return steps;
}
