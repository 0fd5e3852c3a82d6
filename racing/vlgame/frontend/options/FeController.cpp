/*
 * Labels the buttons of a controller picture for a chosen layout and fades each label with its own
 * animation. SetConfiguration selects a row of kLabels and either writes the keys at once or
 * starts a blink on the labels that change. Update then moves the animations on, swaps a key at
 * the turn of its blink and applies colour, shadow, scale and visibility. One index i stands for
 * the same button in the names, the labels, the animations and the table's columns.
 */
#include "racing/vlgame/frontend/options/FeController.h"

#include <cstdio>
#include <cstring>

#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/ui/Text.h"

namespace {
constexpr int kMessageModeMultiplier = 45;
}  // namespace

const char* const vlFeController::kButtonNames[kButtons] = {
    "R1", "R2", "R3", "L1", "L2", "L3", "Up", "Down", "Left", "Right", "LeftStick", "RightStick",
    "X", "Triangle", "Square", "Circle", "Select", "Start",
};

// One row per layout, with columns in the order of kButtonNames. Rows 0 and 1 differ only in
// column 15, Circle: CNTRL_Handbrake against CNTRL_WeightTransfer. Each column needs a string,
// since SetConfiguration passes it to strcmp, which cannot take null.
const char* const vlFeController::kLabels[kLayouts][kButtons] = {
    {"CNTRL_Handbrake", "CNTRL_Nitro", "CNTRL_Horn_R3", "CNTRL_WeightTransfer", "CNTRL_LookBack", "CNTRL_Headlights_L3",
     "CNTRL_Map", "CNTRL_MinimapZoom", "CNTRL_MusicPrevious", "CNTRL_MusicNext", "CNTRL_Steering", "CNTRL_GasBrake",
     "CNTRL_Gas", "CNTRL_Camera", "CNTRL_Brake", "CNTRL_Handbrake", "CNTRL_Keyboard", "CNTRL_Pause"},
    {"CNTRL_Handbrake", "CNTRL_Nitro", "CNTRL_Horn_R3", "CNTRL_WeightTransfer", "CNTRL_LookBack", "CNTRL_Headlights_L3",
     "CNTRL_Map", "CNTRL_MinimapZoom", "CNTRL_MusicPrevious", "CNTRL_MusicNext", "CNTRL_Steering", "CNTRL_GasBrake",
     "CNTRL_Gas", "CNTRL_Camera", "CNTRL_Brake", "CNTRL_WeightTransfer", "CNTRL_Keyboard", "CNTRL_Pause"},
    {"CNTRL_Handbrake", "CNTRL_Gas", "CNTRL_Horn_R3", "CNTRL_Nitro", "CNTRL_Brake", "CNTRL_Headlights_L3",
     "CNTRL_Map", "CNTRL_MinimapZoom", "CNTRL_MusicPrevious", "CNTRL_MusicNext", "CNTRL_Steering", "CNTRL_GasBrake",
     "CNTRL_LookBack", "CNTRL_Camera", "CNTRL_Handbrake", "CNTRL_WeightTransfer", "CNTRL_Keyboard", "CNTRL_Pause"},
    {"CNTRL_Handbrake", "CNTRL_Upshift", "CNTRL_Nitro_R3", "CNTRL_WeightTransfer", "CNTRL_Downshift", "CNTRL_LookBack_L3",
     "CNTRL_Map", "CNTRL_MinimapZoom", "CNTRL_Headlights", "CNTRL_Horn", "CNTRL_Steering", "CNTRL_GasBrake",
     "CNTRL_Gas", "CNTRL_Camera", "CNTRL_Brake", "CNTRL_Handbrake", "CNTRL_Keyboard", "CNTRL_Pause"},
    {"CNTRL_Handbrake", "CNTRL_Upshift", "CNTRL_Nitro_R3", "CNTRL_WeightTransfer", "CNTRL_Downshift", "CNTRL_LookBack_L3",
     "CNTRL_Map", "CNTRL_MinimapZoom", "CNTRL_Headlights", "CNTRL_Horn", "CNTRL_Steering", "CNTRL_GasBrake",
     "CNTRL_Gas", "CNTRL_Camera", "CNTRL_Brake", "CNTRL_WeightTransfer", "CNTRL_Keyboard", "CNTRL_Pause"},
    {"CNTRL_Handbrake", "CNTRL_Gas", "CNTRL_Horn", "CNTRL_Nitro", "CNTRL_Brake", "CNTRL_Headlights",
     "CNTRL_Map", "CNTRL_MinimapZoom", "CNTRL_Camera", "CNTRL_MusicNext", "CNTRL_Steering", "CNTRL_GasBrake",
     "CNTRL_LookBack", "CNTRL_Upshift", "CNTRL_WeightTransfer", "CNTRL_Downshift", "CNTRL_Keyboard", "CNTRL_Pause"},
};

// Each animation is given the same ButtonAnim that RegisterTuneFields exposes, so the buttons
// share one set of parameters.
vlFeController::vlFeController(const char* name, int priority)
    : uiGroup(name, priority), m_animations(kButtons, vlFeShowHideAnim(&ButtonAnim))
{
}

vlFeController::~vlFeController() = default;

bool vlFeController::IsA(const char* name) const { return std::strcmp(name, "vlFeController") == 0 || uiGroup::IsA(name); }

void vlFeController::BuildContents()
{
    // The labels are created without a layout key; SetConfiguration or a later blink in Update
    // supplies it.
    for (int i = 0; i < kButtons; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "button_%s", kButtonNames[i]);
        m_labels[i] = new uiTranslatedText(name, "", 0, 0, 0);
        m_animations[i].SetParams(&ButtonAnim);
    }
}

void vlFeController::UnbuildContents()
{
    for (auto& label : m_labels) {
        if (label && !(label->GetFlags() & kDestroyed))
            label->Destroy();
        // Leaves the reference null, which Update and SetConfiguration test for, so both can still
        // be called after the contents are gone.
        label.Reset();
    }
}

void vlFeController::RegisterTuneFields(datParser& parser)
{
    uiGroup::RegisterTuneFields(parser);
    // Update reads the colours, scale and offsets afresh each time, so newly loaded values show
    // without rebuilding the labels.
    parser.AddField(parVector4, "TextColor", TextColor);
    parser.AddField(parVector4, "ShadowColor", ShadowColor);
    parser.AddField(parFloat, "mTextScale", &mTextScale);
    parser.AddField(parInt, "ShadowOffsetX", &ShadowOffsetX);
    parser.AddField(parInt, "ShadowOffsetY", &ShadowOffsetY);
    ButtonAnim.AddFields(parser, "ButtonAnim");
}

void vlFeController::SetConfiguration(int layout, bool immediately)
{
    // The layout indexes kLabels directly. A value out of range is reported and leaves both the
    // current and the previous layout as they were.
    if (layout < 0 || layout >= kLayouts) {
        coreErrorf("vlFeController::SetConfiguration - layout %d is not one of the %d", layout, kLayouts);
        return;
    }
    // The old layout has to be saved before it is overwritten, because the loop compares the two
    // rows. Setting the same layout again without `immediately` finds no difference and starts no
    // blink.
    m_previousLayout = m_layout;
    m_layout = layout;
    for (int i = 0; i < kButtons; ++i) {
        if (immediately) {
            // Before BuildContents the labels are null, so the call records the layout but writes
            // no key.
            if (m_labels[i])
                m_labels[i]->SetKey(kLabels[layout][i]);
        } else if (std::strcmp(kLabels[layout][i], kLabels[m_previousLayout][i]) != 0) {
            // The old text stays until the blink turns. Going from layout 0 to 1 blinks only
            // Circle.
            m_animations[i].BlinkOut();
        }
    }
}

void vlFeController::ShowAll()
{
    for (auto& animation : m_animations)
        animation.ShowAfterDelay();
}

void vlFeController::HideAll()
{
    for (auto& animation : m_animations)
        animation.Hide(false);
}

bool vlFeController::IsAnimating() const
{
    for (const auto& animation : m_animations)
        if (animation.IsAnimating())
            return true;
    return false;
}

void vlFeController::Update()
{
    // While the group is disabled the animations stand still and the labels keep their last look;
    // the base update below still runs.
    if (IsEnabled()) {
        vlFeColor m;
        if (const vlFeColors* colors = vlFeFindColors())
            m = colors->GetColor(kMessageModeMultiplier, false);
        for (int i = 0; i < kButtons; ++i) {
            vlFeShowHideAnim& animation = m_animations[i];
            animation.Update();
            uiTranslatedText* label = m_labels[i].Get();
            if (!label)
                continue;
            // Has to follow animation.Update(), which moves the blink on. The key comes from
            // m_layout at this moment, so after two quick changes the label shows the latest
            // layout.
            if (animation.HasBlinkTurned())
                label->SetKey(kLabels[m_layout][i]);
            // The level scales all four channels, alpha included: a text channel of 0.8 at level
            // 0.5 with a multiplier of 1 gives 0.4. The shadow uses the same level and so fades
            // together with its text.
            const float l = animation.GetLevel();
            label->SetBlendColorRGBA(TextColor[0] * l * m.r, TextColor[1] * l * m.g, TextColor[2] * l * m.b, TextColor[3] * l * m.a);
            label->SetShadowEnabled(true);
            label->SetShadowColorRGBA(ShadowColor[0] * l * m.r, ShadowColor[1] * l * m.g, ShadowColor[2] * l * m.b,
                                      ShadowColor[3] * l * m.a);
            label->SetShadowOffset(ShadowOffsetX, ShadowOffsetY);
            label->SetScale(mTextScale, mTextScale);
            // Only a level of exactly 0 hides the label; any other level keeps it visible during a
            // fade.
            label->SetVisible(l != 0.0f);
        }
    }
    uiGroup::Update();
}
