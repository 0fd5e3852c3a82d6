/*
 * Lays out the current group of a flow as a row of icons around a centre and prepares the
 * animations between rows. Each start method fills key strips (kStart, kSecond, sometimes kThird)
 * and also kIdleStrip, the row for the resting state, then sets m_start and m_state. LerpStrips
 * blends two strips by pairing slots with equal item and ghost, which is why the start methods add
 * partner slots to both sides. Only IsIdle ends an animation, by comparing the clock with its
 * length; until it has done so, slides are refused and clicks are not read.
 */
#include "racing/uikit/menus/IconMenu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "racing/uikit/Group.h"
#include "racing/uikit/Pixel.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/snd_control/controls/Control.h"
#include "racing/zel/src/ui/Clock.h"

namespace {
constexpr std::uint32_t kPositionCommand = 0xA00003E8, kShowCommand = 0xA00003FC, kHideCommand = 0xA00003FD;

// A path that was never built has depth -1, and an empty one has count 0; both give null, which
// the layout treats as a group without entries.
vlUiFlowControl::SelectionGroup* GroupOf(const vlUiFlowControl::Path& path)
{
    return path.depth >= 0 && path.depth < path.count ? path.groups[path.depth].Get() : nullptr;
}

// Offsets from tune values of any size, held so that sums with a position stay in range.
std::int32_t Offset(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -(1 << 29), 1 << 29)); }

// A missing group, entry or item counts as not locked.
bool Locked(vlUiFlowControl::SelectionGroup* group, int index)
{
    const auto* entry = group ? group->GetEntry(index) : nullptr;
    return entry && entry->item && entry->item->IsDisabled();
}
}  // namespace

// A full strip drops the slot and returns null instead of writing past the array.
vlUiIconMenu::Slot* vlUiIconMenu::Strip::Append(const Slot& slot)
{
    if (used >= kSlots)
        return nullptr;
    slots[used] = slot;
    return &slots[used++];
}

vlUiIconMenu::vlUiIconMenu(const char* name, int priority, uiMaster* parent)
    : uiVisual(name, 0, 0, parent), m_stroke(gfxGetTexture("ui_icon_activation_stroke", false, true)),
      m_black(gfxGetTexture("ui_icon_black", false, true)), m_locked(gfxGetTexture("ui_icon_locked", false, true))
{
    AttachToParent(priority);
    EnableTune(true);
}

// The three textures were fetched in the constructor and are given back here. The sounds exist
// only after Build; deleting them while null does nothing.
vlUiIconMenu::~vlUiIconMenu()
{
    gfxReleaseTexture(m_stroke);
    gfxReleaseTexture(m_black);
    gfxReleaseTexture(m_locked);
    delete m_lockedSound;
    delete m_flyIn;
    delete m_offScreen;
}

bool vlUiIconMenu::IsA(const char* name) const
{
    return std::strcmp(name, "vlUiIconMenu") == 0 || std::strcmp(name, "uiVisual") == 0 ||
           std::strcmp(name, GetClassName()) == 0;
}

void vlUiIconMenu::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    // Only these three commands reach uiVisual, and only while the menu is enabled; other events
    // skip it and go to uiWidget.
    if (IsEnabled() && (id == kPositionCommand || id == kShowCommand || id == kHideCommand))
        uiVisual::HandleEvent(sender, id, payload);
    else
        uiWidget::HandleEvent(sender, id, payload);
}

// The addresses point into this object, so values loaded later land directly in the members.
// CursorTransparentColor is passed without an ampersand because it is already an array.
void vlUiIconMenu::RegisterTuneFields(datParser& parser)
{
    uiVisual::RegisterTuneFields(parser);
    auto field = [&](int type, const char* member, void* address) { AddTuneField(parser, type, member, address); };
    field(parInt, "MaxNumberOfItemsShown", &MaxNumberOfItemsShown);
    field(parFloat, "IconScale", &IconScale);
    field(parInt, "CenterItemHSpacing", &CenterItemHSpacing);
    field(parInt, "RegularHSpacing", &RegularHSpacing);
    field(parVector4, "CursorTransparentColor", CursorTransparentColor);
    field(parFloat, "LeftRightAnimLength", &LeftRightAnimLength);
    field(parFloat, "LeftRightMinimalAnimLength", &LeftRightMinimalAnimLength);
    field(parInt, "LeftRightNumLockedIconsForMaxSpeed", &LeftRightNumLockedIconsForMaxSpeed);
    field(parFloat, "UpDownAnimLength", &UpDownAnimLength);
    field(parFloat, "SlideInAnimLength", &SlideInAnimLength);
    field(parFloat, "SlideInInitialPauseLength", &SlideInInitialPauseLength);
    field(parFloat, "SlideInSlidePartLength", &SlideInSlidePartLength);
    field(parInt, "SlideInOffScreenPos", &SlideInOffScreenPos);
    field(parFloat, "SlideOutAnimLength", &SlideOutAnimLength);
    field(parFloat, "SlideOutShrinkPartLength", &SlideOutShrinkPartLength);
    field(parFloat, "SlideOutToSecondCornerPartLength", &SlideOutToSecondCornerPartLength);
    field(parInt, "SlideOutCorner1PosX", &SlideOutCorner1PosX);
    field(parInt, "SlideOutCorner2PosX", &SlideOutCorner2PosX);
    field(parInt, "SlideOutCorner2PosYOffset", &SlideOutCorner2PosYOffset);
    field(parInt, "SlideOutEndPosX", &SlideOutEndPosX);
}

void vlUiIconMenu::Build()
{
    // The sounds are made once, so a repeated Build reuses them and only lays out the row again.
    if (!m_lockedSound) {
        m_lockedSound = vlUiPauseSound("ui:locked");
        m_flyIn = vlUiPauseSound("ui:flyin");
        m_offScreen = vlUiPauseSound("ui:off_screen");
    }
    if (m_flow)
        LayoutStrip(m_strips[kIdleStrip], m_flow->GetCurrentPath(), false);
}

void vlUiIconMenu::TuneLoaded()
{
    uiVisual::TuneLoaded();
    // A strip holds the shown items plus up to three extra slots.
    if (MaxNumberOfItemsShown < 1 || MaxNumberOfItemsShown > kMaxItemsShown) {
        coreErrorf("vlUiIconMenu '%s': MaxNumberOfItemsShown %d held to 1..%d", GetName(), MaxNumberOfItemsShown,
                   kMaxItemsShown);
        // LayoutStrip clamps again for itself; here the member is corrected too, so the error is
        // not raised again for the same value.
        MaxNumberOfItemsShown = std::clamp(MaxNumberOfItemsShown, 1, kMaxItemsShown);
    }
    RefreshLayout();
}

// Skipped while an animation runs, because the start methods have added slots to kIdleStrip that a
// new layout would drop.
void vlUiIconMenu::RefreshLayout()
{
    if (m_state == kIdle && m_flow)
        LayoutStrip(m_strips[kIdleStrip], m_flow->GetCurrentPath(), false);
}

void vlUiIconMenu::SetNormalColor(const float colour[4]) { std::copy_n(colour, 4, m_colours[kNormal]); }
void vlUiIconMenu::SetSelectedColor(const float colour[4]) { std::copy_n(colour, 4, m_colours[kSelected]); }

void vlUiIconMenu::Update()
{
    uiWidget::Update();
    // The colour table is refreshed here, so a tuned cursor colour takes effect on the next
    // Update.
    std::copy_n(CursorTransparentColor, 4, m_colours[kCursorTransparent]);
    // The clear kinds copy red, green and blue and differ only in a zero alpha, so blending to
    // them fades an icon without shifting its hue.
    std::copy_n(m_colours[kNormal], 3, m_colours[kNormalClear]);
    std::copy_n(m_colours[kSelected], 3, m_colours[kSelectedClear]);
    m_colours[kNormalClear][3] = 0.0f;
    m_colours[kSelectedClear][3] = 0.0f;
}

// Fills a strip from the path's current group: the icons from left to right first, then one cursor
// slot. Slots 0 to items - 1 are therefore always icons, which the start methods rely on.
void vlUiIconMenu::LayoutStrip(Strip& strip, const vlUiFlowControl::Path& path, bool transparentCursor) const
{
    strip.used = 0;
    strip.centre = 0;
    strip.items = 0;
    vlUiFlowControl::SelectionGroup* group = GroupOf(path);
    const int n = group ? group->GetEntryCount() : 0;
    const int selected = group ? group->GetSelectedIndex() : 0;
    // Never more than n, so no entry appears twice in one row.
    const int shown = std::min(n, std::clamp(MaxNumberOfItemsShown, 1, kMaxItemsShown));
    // An even count puts the extra icon on the right: 5 shown gives centre 2, while 4 shown gives
    // centre 1 with one icon to the left and two to the right.
    const int centre = shown > 0 ? (shown - 1) / 2 : 0;
    // The row wraps around the group. With 5 entries all shown and entry 0 selected, item starts
    // at -2, becomes 3, and the row reads 3, 4, 0, 1, 2.
    int       item = selected - centre;
    if (item < 0)
        item += n;
    bool selectedUnlocked = false;
    for (int i = 0; i < shown; ++i, item = item + 1 >= n ? 0 : item + 1) {
        Slot        slot;
        const bool  locked = Locked(group, item);
        const auto* entry = group->GetEntry(item);
        slot.item = item;
        slot.texture = locked ? m_locked : entry && entry->item ? entry->item->GetIcon() : nullptr;
        // A locked entry does not count as current even when selected, so it stays small and in
        // the normal colour.
        const bool current = item == selected && !locked;
        selectedUnlocked |= current;
        slot.colourKind = current ? kSelected : kNormal;
        slot.scaleX = slot.scaleY = current ? 1.0f : 0.5f;
        const int d = std::abs(i - centre);
        slot.depth = 12 - d;
        // The first step from the centre uses CenterItemHSpacing and each further one
        // RegularHSpacing. With 100 and 60, the slots at distance 1, 2 and 3 lie at 100, 160 and
        // 220. The 64-bit sum cannot overflow before Offset limits it.
        const std::int64_t distance = (d > 0 ? std::int64_t{CenterItemHSpacing} : 0) +
                                      (d > 1 ? std::int64_t{RegularHSpacing} * (d - 1) : 0);
        slot.x = Offset(i >= centre ? distance : -distance);
        strip.Append(slot);
    }
    strip.centre = centre;
    strip.items = shown;
    Slot cursor;
    cursor.item = kCursorItem;
    cursor.texture = m_stroke;
    // The cursor is coloured only over an unlocked selection. The slides ask for a transparent
    // one, so that it does not travel with the icons.
    cursor.colourKind = !transparentCursor && selectedUnlocked ? kSelected : kCursorTransparent;
    cursor.depth = -1;
    strip.Append(cursor);
    ApplyBaseColours(strip);
}

// Turns each slot's colour kind into the actual colour from the present table, so slots can be
// recoloured without a new layout.
void vlUiIconMenu::ApplyBaseColours(Strip& strip) const
{
    for (int i = 0; i < strip.used; ++i)
        std::copy_n(m_colours[strip.slots[i].colourKind], 4, strip.slots[i].colour);
}

// Each slot of one strip is blended with its partner in the other; a slot without a partner is
// left out of the result.
void vlUiIconMenu::LerpStrips(const Strip& from, const Strip& to, Strip& out, float t) const
{
    // Written with comparisons that are false for NaN, so a 0/0 from a zero length becomes 0.
    t = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;   // lengths from tune files may be anything
    auto lerp = [t](float a, float b) { return a + (b - a) * t; };
    auto lerpInt = [&](int a, int b) { return vlUiPixel(lerp(static_cast<float>(a), static_cast<float>(b))); };
    out.used = 0;
    out.centre = to.centre;
    out.items = to.items;
    for (int i = 0; i < from.used; ++i) {
        const Slot& a = from.slots[i];
        for (int j = 0; j < to.used; ++j) {
            const Slot& b = to.slots[j];
            // The ghost flag tells two slots of the same item apart, for example an icon that
            // leaves at one edge while it enters at the other.
            if (a.item != b.item || a.ghost != b.ghost)
                continue;
            Slot slot;
            slot.item = b.item;
            slot.texture = b.texture;
            for (int c = 0; c < 4; ++c)
                slot.colour[c] = lerp(m_colours[a.colourKind][c], m_colours[b.colourKind][c]);
            slot.colourKind = b.colourKind;
            slot.depth = lerpInt(a.depth, b.depth);
            slot.x = lerpInt(a.x, b.x);
            slot.y = lerpInt(a.y, b.y);
            slot.scaleX = lerp(a.scaleX, b.scaleX);
            slot.scaleY = lerp(a.scaleY, b.scaleY);
            slot.ghost = b.ghost;
            out.Append(slot);
        }
    }
}

// Shortens the animation inside a run of locked icons, so that the run is crossed faster the
// deeper the selection lies in it. An unlocked selection gets the full length.
float vlUiIconMenu::ComputeLeftRightLength(const vlUiFlowControl::Path& path) const
{
    vlUiFlowControl::SelectionGroup* group = GroupOf(path);
    if (!group || !Locked(group, group->GetSelectedIndex()))
        return LeftRightAnimLength;
    const int n = group->GetEntryCount(), s = group->GetSelectedIndex();
    int       after = 0, before = 0;
    // Stopping at n - 1 keeps the count from going round for ever when every entry is locked.
    while (after < n - 1 && Locked(group, (s + 1 + after) % n))
        ++after;
    // The double remainder keeps the index positive: with s = 0 and n = 5, -1 % 5 is -1, and
    // adding 5 gives 4.
    while (before < n - 1 && Locked(group, ((s - 1 - before) % n + n) % n))
        ++before;
    // The nearer end of the run counts, so the speed falls off again toward both ends.
    const int   m = std::min(after, before);
    const float f = LeftRightNumLockedIconsForMaxSpeed > 0
                        ? static_cast<float>(m) / static_cast<float>(LeftRightNumLockedIconsForMaxSpeed)
                        : 1.0f;
    // The sine makes the gain steep at first and flat near the top. With 2 locked neighbours on
    // the nearer side and a setting of 4, f is 0.5 and speed about 0.71, so the length goes 71
    // percent of the way to the minimum.
    const float speed = f <= 0.0f ? 0.0f : f < 1.0f ? std::sin(f * std::numbers::pi_v<float> / 2.0f) : 1.0f;
    return LeftRightAnimLength + (LeftRightMinimalAnimLength - LeftRightAnimLength) * speed;
}

// Column moves change the level and item moves shift the row; any other direction starts nothing.
void vlUiIconMenu::OnNavigate(int direction, const vlUiFlowControl::Path& previous, const vlUiFlowControl::Path& current)
{
    if (direction == vlUiFlowControl::kPreviousColumn || direction == vlUiFlowControl::kNextColumn)
        StartUpDown(previous, current);
    else if (direction == vlUiFlowControl::kPreviousItem || direction == vlUiFlowControl::kNextItem)
        StartLeftRight(direction, previous, current);
}

// Prepares a sideways shift from kStart to kSecond, with extra slots so that the icons and cursors
// at the edges have partners to blend with.
void vlUiIconMenu::StartLeftRight(int direction, const vlUiFlowControl::Path& previous, const vlUiFlowControl::Path& current)
{
    LayoutStrip(m_strips[kStart], previous, false);
    LayoutStrip(m_strips[kSecond], current, false);
    LayoutStrip(m_strips[kIdleStrip], current, false);
    const bool left = direction == vlUiFlowControl::kPreviousItem;
    // Swapping p and q lets one set of steps serve both directions. The names entering and leaving
    // below fit kPreviousItem; for kNextItem q is the start strip, and the two fades run the other
    // way round.
    Strip&     p = m_strips[left ? kStart : kSecond];
    Strip&     q = m_strips[left ? kSecond : kStart];
    auto extreme = [](Strip& strip, bool largest) -> Slot* {
        Slot* found = nullptr;
        // Only the first items slots are searched, so cursors and added copies are never taken for
        // an edge icon.
        for (int i = 0; i < strip.items; ++i)
            if (!found || (largest ? strip.slots[i].x > found->x : strip.slots[i].x < found->x))
                found = &strip.slots[i];
        return found;
    };
    // The icon entering at one edge fades in and the one leaving at the other fades out, in place.
    if (Slot* entering = extreme(q, false)) {
        // Needed when all entries are shown: the same item is then leftmost in one strip and
        // rightmost in the other, and without the mark LerpStrips would send it across the whole
        // row.
        entering->ghost = true;
        entering->depth = 0;
        Slot copy = *entering;
        copy.colourKind = kNormalClear;
        // With one or two icons shown there is none left of the centre, so the edge icon is the
        // centre one itself. Its partner is put one step to the left at half size, giving it a
        // place to slide from.
        if (p.centre == 0) {
            copy.x = Offset(-std::int64_t{CenterItemHSpacing});
            copy.scaleX = copy.scaleY = 0.5f;
        }
        p.Append(copy);
    }
    if (Slot* leaving = extreme(p, true)) {
        leaving->depth = 0;
        Slot copy = *leaving;
        copy.colourKind = kNormalClear;
        q.Append(copy);
    }
    // The old cursor slides away transparent while a new one slides in.
    for (int i = 0; i < p.used; ++i)
        if (p.slots[i].item == kCursorItem)
            p.slots[i].ghost = true;
    auto asCursor = [this](Slot slot, bool ghost) {
        slot.item = kCursorItem;
        slot.texture = m_stroke;
        slot.depth = -1;
        slot.colourKind = kCursorTransparent;
        slot.ghost = ghost;
        return slot;
    };
    // An empty group leaves only the cursor in the strip; there is then no slot beside the centre
    // to copy a position from.
    if (q.centre + 1 < q.used)
        q.Append(asCursor(q.slots[q.centre + 1], true));
    // The new cursor starts on the icon left of the centre. When the centre is slot 0 there is no
    // such icon, so the place it would have is worked out by hand.
    if (p.centre >= 1) {
        p.Append(asCursor(p.slots[p.centre - 1], false));
    } else if (p.used > 0) {
        Slot slot = asCursor(p.slots[p.centre], false);
        slot.scaleX = slot.scaleY = 0.5f;
        slot.x = Offset(-std::int64_t{CenterItemHSpacing});
        p.Append(slot);
    }
    const float now = uiNow();
    // Time by which the last sideways move ran over is credited to this one, so repeated steps
    // keep an even pace. If the last one ended 0.02 late, this one begins as if 0.02 had already
    // passed.
    m_start = now - (m_lastType == kSideways ? m_overshoot : 0.0f);
    vlUiFlowControl::SelectionGroup* group = GroupOf(current);
    if (group && Locked(group, group->GetSelectedIndex()))
        vlUiReplay(m_lockedSound);
    m_state = kSideways;
    m_sidewaysLength = ComputeLeftRightLength(current);
}

// Works in two legs: the old row gathers at the menu's own position from kStart to kSecond, and
// the new row spreads out from there, from kThird to kIdleStrip.
void vlUiIconMenu::StartUpDown(const vlUiFlowControl::Path& previous, const vlUiFlowControl::Path& current)
{
    LayoutStrip(m_strips[kStart], previous, false);
    LayoutStrip(m_strips[kSecond], previous, false);
    LayoutStrip(m_strips[kThird], current, false);
    LayoutStrip(m_strips[kIdleStrip], current, false);
    Slot backdrop;
    backdrop.item = kBackdropItem;
    backdrop.texture = m_black;
    backdrop.colourKind = kSelected;
    backdrop.depth = 1000;
    for (int s : {kIdleStrip, kStart, kSecond, kThird}) {
        Strip& strip = m_strips[s];
        if (s == kSecond || s == kThird)
            for (int i = 0; i < strip.used; ++i)
                strip.slots[i].x = strip.slots[i].y = 0;
        // The backdrop is clear at both ends and full in the two gathered strips, so it fades in,
        // covers the change of rows and fades out again.
        backdrop.colourKind = s == kIdleStrip || s == kStart ? kSelectedClear : kSelected;
        strip.Append(backdrop);
    }
    m_start = uiNow();
    m_state = kLevelChange;
}

// A copy of the centre icon under the backdrop's item number, so that LerpStrips pairs it with its
// own kind and not with the real icon. An empty row gives it no texture.
vlUiIconMenu::Slot vlUiIconMenu::CentreDuplicate(const Strip& strip) const
{
    Slot slot;
    slot.item = kBackdropItem;
    slot.texture = strip.items > 0 ? strip.slots[strip.centre].texture : nullptr;
    slot.colourKind = kSelected;
    slot.depth = 1000;
    return slot;
}

void vlUiIconMenu::StartSlideIn()
{
    // m_state goes back to kIdle only in IsIdle, so a slide asked for after an animation has run
    // out is still refused until IsIdle has been called.
    if (m_state != kIdle || !m_flow)
        return;
    const vlUiFlowControl::Path& path = m_flow->GetCurrentPath();
    LayoutStrip(m_strips[kStart], path, true);
    LayoutStrip(m_strips[kSecond], path, true);
    LayoutStrip(m_strips[kIdleStrip], path, false);
    Slot duplicate = CentreDuplicate(m_strips[kIdleStrip]);
    for (int s : {kStart, kSecond, kIdleStrip}) {
        Strip& strip = m_strips[s];
        // The duplicate is full while the row is gathered and fades away as the icons spread to
        // their places.
        duplicate.colourKind = s == kIdleStrip ? kSelectedClear : kSelected;
        strip.Append(duplicate);
        for (int i = 0; i < strip.used; ++i) {
            if (s == kSecond)
                strip.slots[i].x = strip.slots[i].y = 0;
            else if (s == kStart) {
                // The tuned position is absolute while slots are offsets from the menu: with the
                // menu at 400 and a position of -200, the offset is -600.
                strip.slots[i].x = Offset(std::int64_t{SlideInOffScreenPos} - GetX());
                strip.slots[i].y = 0;
            }
        }
    }
    m_flyInPlayed = false;
    m_start = uiNow();
    m_state = kSlideIn;
}

// Takes the row through three stops: gathered at corner 1, shrunk to half size by corner 2, then
// on to the end position. Like the slide in, it needs the idle state.
void vlUiIconMenu::StartSlideOut()
{
    if (m_state != kIdle || !m_flow)
        return;
    const vlUiFlowControl::Path& path = m_flow->GetCurrentPath();
    for (int s : {kStart, kSecond, kThird})
        LayoutStrip(m_strips[s], path, true);
    LayoutStrip(m_strips[kIdleStrip], path, false);
    Slot duplicate = CentreDuplicate(m_strips[kIdleStrip]);
    struct Corner {
        int   strip, x, y;
        float scale;
    };
    // Corner 2 and the end share this height, so the last leg runs level.
    const int  cornerY = Offset(SlideOutCorner2PosYOffset);
    const Corner corners[3] = {{kSecond, Offset(std::int64_t{SlideOutCorner1PosX} - GetX()), 0, 1.0f},
                               {kThird, Offset(std::int64_t{SlideOutCorner2PosX} - GetX()), cornerY, 0.5f},
                               {kIdleStrip, Offset(std::int64_t{SlideOutEndPosX} - GetX()), cornerY, 0.5f}};
    for (int s : {kStart, kSecond, kThird, kIdleStrip}) {
        duplicate.colourKind = s == kStart ? kSelectedClear : kSelected;
        // Added before the corners are applied, so the duplicate travels with the icons.
        m_strips[s].Append(duplicate);
    }
    for (const Corner& corner : corners) {
        // This includes kIdleStrip, so after the slide the resting row stays at the end position
        // until something lays it out again, such as RefreshLayout or StartSlideIn.
        Strip& strip = m_strips[corner.strip];
        for (int i = 0; i < strip.used; ++i) {
            strip.slots[i].x = corner.x;
            strip.slots[i].y = corner.y;
            // At corner 1 the icons keep the sizes of the normal layout; shrinking belongs to the
            // way to corner 2.
            if (corner.strip != kSecond)
                strip.slots[i].scaleX = strip.slots[i].scaleY = corner.scale;
        }
    }
    m_offScreenPlayed = false;
    m_start = uiNow();
    m_state = kSlideOut;
}

float vlUiIconMenu::Length(int state) const
{
    switch (state) {
    case kSideways: return m_sidewaysLength;
    case kLevelChange: return UpDownAnimLength;
    case kSlideIn: return SlideInAnimLength;
    case kSlideOut: return SlideOutAnimLength;
    default: return 0.0f;
    }
}

// More than a query: it ends an animation whose time is up, so it has to be called regularly. A
// length of zero ends on the first call.
bool vlUiIconMenu::IsIdle()
{
    const float now = uiNow();
    if (m_state != kIdle && m_start + Length(m_state) <= now) {
        m_lastType = m_state;
        // With a start at 10.0, a length of 0.3 and a clock at 10.35, 0.05 is left over;
        // StartLeftRight takes it off the next sideways move.
        m_overshoot = now - (m_start + Length(m_state));
        m_state = kIdle;
    }
    return m_state == kIdle;
}

// Turns a click on an icon into the number of steps from the centre, negative to the left, and
// refreshes the highlights on the way. While an animation runs it returns 0 and leaves the
// highlights alone.
int vlUiIconMenu::GetPendingSteps()
{
    if (m_state != kIdle)
        return 0;
    const vlUiMouse* mouse = vlUiMouse::GetInstance();
    const int        mx = mouse ? mouse->GetX() : -1, my = mouse ? mouse->GetY() : -1;
    // True only on the change from up to down, so holding the button does not repeat the click.
    const bool       click = (ioMouse().buttons & 1) && !(ioMouse().previous & 1);
    Strip&           strip = m_strips[kIdleStrip];
    int              clicked = -1;
    for (int i = 0; i < strip.used; ++i) {
        Slot& slot = strip.slots[i];
        // Icons carry their entry index, which is never negative. The texture test also guards the
        // width and height read below.
        if (slot.item < 0 || !slot.texture)
            continue;
        // Widened to 64 bits so that adding the menu's position to an offset cannot overflow.
        const std::int64_t cx = std::int64_t{GetX()} + slot.x, cy = std::int64_t{GetY()} + slot.y;
        const int hw = vlUiPixel(static_cast<float>(slot.texture->width) * slot.scaleX / 2.0f);
        const int hh = vlUiPixel(static_cast<float>(slot.texture->height) * slot.scaleY / 2.0f);
        // The bounds are strict, so a point exactly on the edge is outside.
        slot.highlighted = cx - hw < mx && mx < cx + hw && cy - hh < my && my < cy + hh;
        if (slot.highlighted && click)
            clicked = i;
    }
    // With 5 icons the centre is slot 2, so a click on slot 4 gives 2 and one on slot 0 gives -2.
    // Steps stay right where the row wraps, which a difference of entry indices would not. A click
    // on the centre gives 0, the same as no click.
    return clicked >= 0 ? clicked - strip.centre : 0;
}
