/*
 * Steps and draws a panel of car statistics: labelled lines with growing bars, a nitro count and a
 * line of equipment text, all faded by clock time. Update asks the vehicle display for the current
 * car, then steps the panel, the bars and the equipment text in that order. The steps notice a
 * change of car by comparing it with shownCar, which holds the previous frame's car until Update
 * ends. DoRendering draws from the state they leave. Without SetFlow the panel stays off, and
 * without SetVehicleDisplay there is no current car. Cars must be added before the tune fields are
 * registered.
 */
#include "racing/vlgame/frontend/cars/CarStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "racing/uikit/Ease.h"
#include "racing/uikit/Group.h"
#include "racing/vleffects/PackColor.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/text/FontTex.h"
#include "racing/zel/src/text/StringTable.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/Clock.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int   kTextColor = 9;
constexpr const char* kLabelKeys[4] = {"ui_speed_text", "ui_handling_text", "ui_acceleration_text", "ui_nitros_stats_text"};
enum Label { kSpeed, kHandling, kAcceleration, kNitros };

// Null for a key the table lacks. Callers keep the returned pointer, which belongs to the table,
// so the table has to stay loaded as long as they do.
const std::uint16_t* Text(const char* key)
{
    const txtStringEntry* entry = STRINGTABLE.Exists(key) ? STRINGTABLE.Get(key) : nullptr;
    return entry ? entry->text : nullptr;
}

// A colour of the table with its alpha scaled; a tuned entry out of range takes entry 0.
std::uint32_t Colour(const vlFeColors* colors, int index, float alpha)
{
    if (index < 0 || index >= vlFeColors::kColors)
        index = 0;
    // Without a colour table a default vlFeColor stands in, so drawing needs no check of its own.
    const vlFeColor c = colors ? colors->GetColor(index, false) : vlFeColor{};
    const float rgba[4] = {c.r, c.g, c.b, c.a * alpha};
    return PackColorARGB(rgba);
}

// 0 at both ends, 1 halfway: the nitro number's dip while it changes.
float Pulse(float u) { return u > 0.0f && u < 1.0f ? (1.0f - std::cos(2.0f * kPi * u)) * 0.5f : 0.0f; }

// False as well while there is no progress manager.
bool AbilitiesUnlocked()
{
    const vlProgressManager* progress = vlProgressManager::GetInstance();
    return progress && progress->GetUnlocking().AreAbilitiesUnlocked();
}
}  // namespace

vlFeCarStats::vlFeCarStats(const char* name, int priority) : uiVisual(name, 0, 0)
{
    AttachToParent(priority);
    EnableTune(true);
    statsBarTexture = gfxGetTexture("ui_statsbar", false, true);
    font = txtGetFontTex("navigator_largest", false);
    if (font)
        font->SetBilinear(true);
    // "none" must be the first entry: index 0 then means no equipment, and the look-ups of logo
    // and text both treat it that way.
    AddEquipment("none");
    for (int i = 0; i < 4; ++i)
        m_labels[i] = Text(kLabelKeys[i]);
    // Looked up once, here. The variable has to exist before this object is built, or IsOn cannot
    // become true.
    if (uiWidget* variable = vlUiGroup::FindVariable("MainSelectionVar"))
        m_mainSelection = static_cast<uiVariable*>(variable);
}

vlFeCarStats::~vlFeCarStats()
{
    if (statsBarTexture)
        gfxReleaseTexture(statsBarTexture);
    for (int i = 0; i < m_equipmentCount; ++i)
        if (m_equipment[i].logo)
            gfxReleaseTexture(m_equipment[i].logo);
    if (font)
        txtFreeFontTex(font);
}

bool vlFeCarStats::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeCarStats") == 0 || std::strcmp(name, "uiVisual") == 0 ||
           std::strcmp(name, GetClassName()) == 0;
}

void vlFeCarStats::RegisterTuneFields(datParser& parser)
{
    uiVisual::RegisterTuneFields(parser);
    auto field = [&](int type, const char* member, void* address) { AddTuneField(parser, type, member, address); };
    field(parFloat, "textOpacity", &textOpacity);
    field(parFloat, "barOpacity", &barOpacity);
    field(parInt, "lineJustification", &lineJustification);
    field(parInt, "lineSpacing", &lineSpacing);
    field(parInt, "columnSpacing", &columnSpacing);
    field(parInt, "equipOffsetX", &equipOffsetX);
    field(parInt, "equipOffsetY", &equipOffsetY);
    field(parInt, "maxBarWidth", &maxBarWidth);
    field(parInt, "maxBarHeight", &maxBarHeight);
    field(parFloat, "textScaleX", &textScaleX);
    field(parFloat, "textScaleY", &textScaleY);
    field(parFloat, "fadeLength", &fadeLength);
    field(parFloat, "fadeDelay", &fadeDelay);
    field(parFloat, "barGrowTime", &barGrowTime);
    field(parFloat, "equipBlurbFade", &equipBlurbFade);
    field(parInt, "shadowColor", &shadowColor);
    field(parBool, "textShadow", &textShadow);
    field(parBool, "barShadow", &barShadow);
    field(parInt, "shadowOffsetX", &shadowOffsetX);
    field(parInt, "shadowOffsetY", &shadowOffsetY);
    field(parInt, "barColor", &barColor);
    field(parInt, "barOffset", &barOffset);
    // Each car's values are tuned as "<car name>.<field>", so two cars of the same name would
    // share their field names. The fields point straight into m_cars.
    for (int i = 0; i < m_carCount; ++i) {
        Car&        car = m_cars[i];
        char        member[datParser::kNameSize];
        const auto  add = [&](int type, const char* key, void* address) {
            std::snprintf(member, sizeof member, "%s.%s", car.name.c_str(), key);
            field(type, member, address);
        };
        add(parFloat, "carSpeed", &car.carSpeed);
        add(parFloat, "carHandling", &car.carHandling);
        add(parFloat, "carAcceleration", &car.carAcceleration);
        add(parInt, "carNitros", &car.carNitros);
        add(parInt, "equipmentIndex", &car.equipmentIndex);
    }
}

// Appends a car with default statistics and returns false when the list is full. An id is not
// checked for duplicates; CarRecord finds the first car that has it.
bool vlFeCarStats::AddCar(const char* name, int id)
{
    if (m_carCount >= kMaxCars) {
        coreErrorf("vlFeCarStats::AddCar: '%s' refused: %d cars at most", name, kMaxCars);
        return false;
    }
    m_cars[m_carCount] = Car{};
    m_cars[m_carCount].name = name;
    m_cars[m_carCount].id = id;
    ++m_carCount;
    return true;
}

// The order of calls fixes each entry's index, and a car's tuned equipmentIndex refers to that
// index. Adding an entry in the middle therefore shifts the equipment of cars tuned to later ones.
bool vlFeCarStats::AddEquipment(const char* key)
{
    if (m_equipmentCount >= kMaxEquipment) {
        coreErrorf("vlFeCarStats::AddEquipment: '%s' refused: %d entries at most", key, kMaxEquipment);
        return false;
    }
    Equipment& entry = m_equipment[m_equipmentCount++];
    entry.key = key;
    if (std::strcmp(key, "none") != 0) {
        char name[96];
        std::snprintf(name, sizeof name, "ui_logo_%s", key);
        entry.logo = gfxGetTexture(name, false, true);
        std::snprintf(name, sizeof name, "equip_%s_string", key);
        entry.text = Text(name);
    }
    return true;
}

void vlFeCarStats::SetFlow(vlUiFlowControl* flow) { m_flow = flow; }
void vlFeCarStats::SetVehicleDisplay(vlUiVehicle3d* display) { m_display = display; }

// Null for an id that was not added, including the -1 that stands for no car.
const vlFeCarStats::Car* vlFeCarStats::CarRecord(int car) const
{
    for (int i = 0; i < m_carCount; ++i)
        if (m_cars[i].id == car)
            return &m_cars[i];
    return nullptr;
}

// Goes by shownCar, so the logo follows the car as of the last completed Update. The texture stays
// owned by this object; callers must not release it.
gfxTexture* vlFeCarStats::GetLogoTexture() const
{
    const Car* record = hidden || shownCar == -1 ? nullptr : CarRecord(shownCar);
    const int  index = record ? record->equipmentIndex : 0;
    return index > 0 && index < m_equipmentCount ? m_equipment[index].logo : nullptr;
}

// The car is the key of the display's current icon, the same number AddCar received as id; -1
// means none.
int vlFeCarStats::CurrentCar() const
{
    if (!m_display || m_display->GetCurrentIcon() < 0)
        return -1;
    return m_display->GetIcon(m_display->GetCurrentIcon()).key;
}

// Both the main selection and the flow's current group must point at the car row; either one
// moving away turns the panel off.
bool vlFeCarStats::IsOn() const
{
    const vlUiFlowControl::SelectionGroup* group = m_flow ? m_flow->GetCurrentGroup() : nullptr;
    return m_mainSelection && m_mainSelection->GetInt() == 1 && group && group->GetId() == kCarRowGroup;
}

// The states hold start times rather than counted frames, so time goes on running while a disabled
// or invisible panel skips its steps.
void vlFeCarStats::Update()
{
    uiVisual::Update();
    if (!IsEnabled() || !IsVisible())
        return;
    const float now = uiNow();
    const bool  on = IsOn();
    const int   car = CurrentCar();
    StepPanel(now, on, on && !hidden);
    StepBars(now, car);
    // The text starts when the panel is fully in, but a fade-out already begun is carried through
    // after the panel leaves that state. Once hidden, it waits here for the panel to be in again.
    if ((on && panelState == kIn) || blurbState == kBlurbOut)
        StepBlurb(now, car);
    // Has to come last: the steps above need the previous car to see the change.
    shownCar = car;
}

void vlFeCarStats::StepPanel(float now, bool on, bool shown)
{
    switch (panelState) {
    case kOut:
        if (on) {
            panelState = kDelay;
            panelStart = now;
        }
        break;
    case kDelay:
        // The wait does not look at the selection again; if that has moved away meanwhile, the
        // fade-in state turns the panel back out.
        if ((now - panelStart) / fadeDelay > 1.0f) {
            panelState = kFadingIn;
            barStart = now;
            panelAlpha = 0.0f;
            // Both arrays are cleared so that the bars grow from empty. StepBars runs next in this
            // same frame and, if the car has just changed, copies m_bars over m_barFrom, which
            // would bring old lengths back.
            std::fill(std::begin(m_barFrom), std::end(m_barFrom), 0.0f);
            std::fill(std::begin(m_bars), std::end(m_bars), 0.0f);
            blurbAlpha = 0.0f;
            panelStart = now;
        }
        break;
    case kFadingIn:
    case kSlowIn: {
        const float t = (now - panelStart) / fadeLength * (panelState == kSlowIn ? 0.5f : 1.0f);
        if (!shown) {
            panelState = kFadingOut;
            // Backdates the start so the fade-out takes over at the present alpha. At t = 0.3 the
            // start lies 0.7 of fadeLength back, and the fade-out computes 1 - 0.7 = 0.3.
            panelStart = now - (1.0f - t) * fadeLength;
        } else if (t > 1.0f) {
            panelState = kIn;
            panelAlpha = 1.0f;
        } else {
            panelAlpha = std::max(t, 0.0f);
        }
        break;
    }
    case kIn:
        if (!shown) {
            barStart = now;
            // Bars caught while growing carry on from their present length under the restarted
            // clock instead of jumping.
            std::copy(std::begin(m_bars), std::end(m_bars), std::begin(m_barFrom));
            panelStart = now;
            panelState = kFadingOut;
            if (blurbState == kBlurbIn) {
                blurbState = kBlurbOut;
                // The same mirroring for the text: a quarter faded in means the fade-out starts
                // three quarters through, at alpha 0.25. Fully shown text is left alone and fades
                // with the panel.
                blurbStart = now - (1.0f - (now - blurbStart) / equipBlurbFade) * equipBlurbFade;
            }
        }
        break;
    case kFadingOut: {
        const float t = 1.0f - (now - panelStart) / fadeLength;
        // The fade-out runs to its end before a returning selection is considered. The cap at 1
        // covers a start time that mirroring has placed slightly in the future.
        if (t >= 0.0f) {
            panelAlpha = std::min(t, 1.0f);
        } else if (shown) {
            panelState = kSlowOut;
            blurbState = kBlurbHidden;
            panelStart = now - (1.0f - t) * fadeLength * 0.5f;
        } else {
            panelState = kOut;
            blurbState = kBlurbHidden;
            panelStart = now;
            panelAlpha = 0.0f;
            std::fill(std::begin(m_bars), std::end(m_bars), 0.0f);
            blurbAlpha = 0.0f;
        }
        break;
    }
    case kSlowOut: {
        const float t = 1.0f - (now - panelStart) / fadeLength * 0.5f;
        if (shown) {
            panelState = kSlowIn;
            panelStart = now - (1.0f - t) * fadeLength;
        } else if (t >= 0.0f) {
            panelAlpha = std::min(t, 1.0f);
        } else {
            panelState = kSlowIn;
            panelAlpha = 0.0f;
            panelStart = now;
        }
        break;
    }
    default: break;
    }
}

// While the car stays the same, eases bars and nitro count towards its values; on the frame it
// changes, just records where they start from. An unknown car has targets of 0, so its bars shrink
// away.
void vlFeCarStats::StepBars(float now, int car)
{
    if (car == shownCar) {
        const float u = std::clamp((now - barStart) / barGrowTime, 0.0f, 1.0f);
        const float e = SinEase(u);
        const Car*  record = car == -1 ? nullptr : CarRecord(car);
        const float targets[kBars] = {record ? record->carSpeed : 0.0f, record ? record->carHandling : 0.0f,
                                      record ? record->carAcceleration : 0.0f};
        for (int i = 0; i < kBars; ++i)
            m_bars[i] = m_barFrom[i] + (targets[i] - m_barFrom[i]) * e;
        // The number fades out and in again while it changes, and is swapped at the halfway point
        // where its alpha is 0. At u = 0.25 the alpha is 0.5. Equal counts skip the dip.
        nitroAlpha = nitroFrom != nitroTarget ? 1.0f - Pulse(u) : 1.0f;
        nitroShown = u >= 0.5f ? nitroTarget : nitroFrom;
        return;
    }
    barStart = now;
    std::copy(std::begin(m_bars), std::end(m_bars), std::begin(m_barFrom));
    nitroFrom = nitroTarget;
    // With no car the old target stays, so the number holds still. The unlock is read at the
    // moment of the change; until abilities are unlocked every car counts 0 nitros.
    if (car != -1) {
        const Car* record = CarRecord(car);
        nitroTarget = record && AbilitiesUnlocked() ? record->carNitros : 0;
    }
    // Coming from no car there is no earlier number to fade from, so the new one appears without a
    // dip.
    if (shownCar == -1)
        nitroFrom = nitroTarget;
}

// Runs the equipment text through in, shown, out and hidden. On a change of car the old text first
// fades out, and blurbCar keeps naming the old car until restart picks the new one.
void vlFeCarStats::StepBlurb(float now, int car)
{
    const float t = (now - blurbStart) / equipBlurbFade;
    const auto  restart = [&] {
        blurbState = kBlurbIn;
        blurbCar = car;
        blurbAlpha = 0.0f;
        blurbStart = now;
    };
    if (car != shownCar) {
        switch (blurbState) {
        case kBlurbIn:
            blurbState = kBlurbOut;
            // Reverses a fade-in from its present alpha, as StepPanel does.
            blurbStart = now - (1.0f - t) * equipBlurbFade;
            break;
        case kBlurbHidden:
            if (shownCar != -1)
                restart();
            break;
        case kBlurbShown:
            blurbState = kBlurbOut;
            blurbStart = now;
            break;
        default: break;
        }
        return;
    }
    switch (blurbState) {
    case kBlurbIn:
        if (t > 1.0f) {
            blurbState = kBlurbShown;
            blurbAlpha = 1.0f;
        } else {
            blurbAlpha = std::max(t, 0.0f);
        }
        break;
    case kBlurbOut:
        if (1.0f - t < 0.0f) {
            blurbState = kBlurbHidden;
            blurbAlpha = 0.0f;
        } else {
            blurbAlpha = std::min(1.0f - t, 1.0f);
        }
        break;
    // Reached after a fade-out has ended, or on the frame after the first car appears; the text of
    // the car now current begins here.
    case kBlurbHidden:
        if (shownCar != -1)
            restart();
        break;
    default: break;
    }
}

void vlFeCarStats::DoRendering()
{
    if (!IsVisible() || panelState == kOut || panelState == kDelay || !font)
        return;
    const vlFeColors* colors = vlFeFindColors();
    std::int32_t      widths[4] = {}, heights[4] = {};
    std::int32_t      column = 0;
    static const std::uint16_t kEmpty[1] = {0};
    const std::uint16_t* labels[4];
    // A missing label becomes an empty string, so its line still has its place. The widest label
    // sets the column, which lines all the bars up at one x.
    for (int i = 0; i < 4; ++i) {
        labels[i] = m_labels[i] ? m_labels[i] : kEmpty;
        font->GetTextSize(&widths[i], &heights[i], labels[i], textScaleX, textScaleY, nullptr);
        column = std::max(column, widths[i]);
    }
    // Lines top to bottom: speed, acceleration, handling, nitros.
    const int order[4] = {kSpeed, kAcceleration, kHandling, kNitros};
    int       lineY[4] = {};
    int       y = m_y;
    for (int line = 0; line < 4; ++line) {
        // Stored by label, not by line, so later code can ask for the y of kHandling without
        // knowing the drawing order.
        lineY[order[line]] = y;
        y += heights[order[line]] + lineSpacing;
    }
    const auto labelX = [&](int label) {
        const int spare = column - widths[label];
        // 1 centres, 2 aligns right, anything else left. A 60-wide label in a column of 100 moves
        // by 20 or 40.
        return m_x + (lineJustification == 1 ? spare / 2 : lineJustification == 2 ? spare : 0);
    };
    const int barX = m_x + column + columnSpacing;

    std::uint16_t nitro[16];
    char          digits[16];
    const int     length = std::snprintf(digits, sizeof digits, "%d", nitroShown);
    // Widens the digits to the 16-bit text the font draws; going up to and including length copies
    // the terminating zero too.
    for (int i = 0; i <= length; ++i)
        nitro[i] = static_cast<std::uint8_t>(digits[i]);
    // Uses blurbCar rather than shownCar, so text that is fading out still belongs to the car it
    // was started for.
    const Car* blurbRecord = CarRecord(blurbCar);
    int        equipment = blurbRecord ? blurbRecord->equipmentIndex : 0;
    if (equipment < 0 || equipment >= m_equipmentCount)
        equipment = 0;
    const std::uint16_t* blurb = equipment >= 1 && blurbState != kBlurbHidden ? m_equipment[equipment].text : nullptr;

    // Takes the smaller alpha instead of the product, so overlapping fades don't darken each
    // other: panel 0.5 and number 0.8 give 0.5, not 0.4.
    const float nitroTextAlpha = std::min(panelAlpha, nitroAlpha) * textOpacity;
    const float blurbTextAlpha = std::min(panelAlpha, blurbAlpha) * textOpacity;
    const auto  draw = [&](const std::uint16_t* text, int x, int yy, std::uint32_t colour) {
        txtDrawParams params;
        params.scaleX = textScaleX;
        params.scaleY = textScaleY;
        params.colour = colour;
        font->Draw(static_cast<float>(x), static_cast<float>(yy), text, textScaleX, textScaleY, &params, false, nullptr);
    };
    const auto drawTexts = [&](int dx, int dy, int colourIndex, float alphaScale) {
        for (int i = 0; i < 4; ++i)
            draw(labels[i], labelX(i) + dx, lineY[i] + dy, Colour(colors, colourIndex, textOpacity * panelAlpha * alphaScale));
        draw(nitro, barX + dx, lineY[kNitros] + dy, Colour(colors, colourIndex, nitroTextAlpha * alphaScale));
        if (blurb)
            draw(blurb, m_x + equipOffsetX + dx, m_y + equipOffsetY + dy, Colour(colors, colourIndex, blurbTextAlpha * alphaScale));
    };
    // The shadow pass goes first so the text proper covers it; the bars below keep the same order.
    if (textShadow)
        drawTexts(shadowOffsetX, shadowOffsetY, shadowColor, 1.0f);
    drawTexts(0, 0, kTextColor, 1.0f);

    // The texts above need no bar texture, so a failed load costs just the bars.
    if (!statsBarTexture)
        return;
    gfxSetTexture(statsBarTexture);
    // m_bars runs speed, handling, acceleration, unlike the lines on screen; this table finds each
    // bar's line.
    const int  barLabels[kBars] = {kSpeed, kHandling, kAcceleration};
    const auto drawBars = [&](int dx, int dy, std::uint32_t colour) {
        for (int i = 0; i < kBars; ++i) {
            const int label = barLabels[i];
            // Centres the bar on its label's height before barOffset is applied: a 12-high bar on
            // a 20-high label starts 4 below the line's top.
            const int top = lineY[label] + barOffset - (maxBarHeight - heights[label]) / 2 + dy;
            const int length = static_cast<int>(static_cast<float>(maxBarWidth) * m_bars[i]);
            // Cuts the texture by the same fraction as the bar, so growing uncovers it rather than
            // stretching it. At 0.25, a 200-wide bar draws 50 pixels from 32 texels of a 128-wide
            // texture.
            const int texels = static_cast<int>(static_cast<float>(statsBarTexture->width) * m_bars[i]);
            gfxDrawRect2D(static_cast<float>(barX + dx), static_cast<float>(top), static_cast<float>(barX + dx + length),
                          static_cast<float>(top + maxBarHeight), 0.0f, 0.0f, static_cast<float>(texels),
                          static_cast<float>(statsBarTexture->height), colour, 0.0f);
        }
    };
    if (barShadow)
        drawBars(shadowOffsetX, shadowOffsetY, Colour(colors, shadowColor, barOpacity * panelAlpha));
    drawBars(0, 0, Colour(colors, barColor, barOpacity * panelAlpha));
}
