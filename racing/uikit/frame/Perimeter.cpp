/*
 * Holds the frame's state as plain fields and pushes it to eleven images and nine labels. Building
 * creates both, a layout pass sizes the images from RenderWidth, and Update writes positions,
 * colours and visibility again, so the frame setters just store values that show at the next
 * Update. The image index ties the code together: the spec table, the start positions, the
 * placement table and the index tests for size and colour all rely on the same order. Labels exist
 * from the first build on, so label calls made before it do nothing.
 */
#include "racing/uikit/frame/Perimeter.h"

#include <cstdio>
#include <cstring>

#include "racing/uikit/menus/FlowControl.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/text/GfxText.h"
#include "racing/zel/src/ui/Image.h"

namespace {
struct ImageSpec {
    const char* suffix;
    const char* texture;
    int         priority;
};

// Row order matters: 0 to 4 are background pieces, 5 to 8 bars, 9 and 10 glows. ColourImages and
// LayoutImages test these indices directly, so a row inserted in the middle would shift the later
// images into the wrong group.
constexpr ImageSpec kImageSpecs[vlUiPerimeter::kImages] = {
    {"top_left", "ui_pc_bkg_toplft", 10},
    {"top_right", "ui_pc_bkg_topright", 10},
    {"top_left_ext", "ui_pc_bkg_toplft_ext", 10},
    {"bottom_left", "ui_pc_bkg_bottomlft", 10},
    {"bottom_right", "ui_pc_bkg_bottomright", 10},
    {"bar_top_left", "ui_pc_topbarleft", 5},
    {"bar_top_right", "ui_pc_topbarright", 5},
    {"bar_bottom_left", "ui_pc_lowerbar_left", 5},
    {"bar_bottom_right", "ui_pc_lowerbar_right", 5},
    {"glow_top", "ui_bkg_neonglow_top", 20},
    {"glow_bottom", "ui_bkg_neonglow_bottom", 20},
};

constexpr const char* kLabelFont = "navigator_largest";
constexpr const char* kLabelPrefix = "ButtonTexts";

void CopyColour(float* out, const float* colour) { std::memcpy(out, colour, 4 * sizeof(float)); }
}  // namespace

// A slot can still be empty if the set goes away before it is filled, hence the test. The
// references themselves are dropped after this body, when the array is destroyed.
vlUiPerimeter::ImageSet::~ImageSet()
{
    for (uiRef<uiImage>& image : images)
        if (image)
            image->Destroy();
}

vlUiPerimeter::vlUiPerimeter(const char* name, int priority, uiMaster* parent) : uiGroup(name, priority, parent)
{
    // The screen width replaces the header's default of 640 before any layout; the height is
    // wanted only as an argument for the call.
    int height = 0;
    gfxText().GetScreenSize(&RenderWidth, &height);
}

vlUiPerimeter::~vlUiPerimeter() = default;

// The last comparison lets a derived class that overrides just GetClassName answer to its own name
// as well.
bool vlUiPerimeter::IsA(const char* name) const
{
    return std::strcmp(name, "vlUiPerimeter") == 0 || std::strcmp(name, "uiGroup") == 0 ||
           std::strcmp(name, "uiGroupBase") == 0 || std::strcmp(name, GetClassName()) == 0;
}

void vlUiPerimeter::BuildContents()
{
    m_images = new ImageSet;
    const int half = RenderWidth / 2;
    // Starting places only: PlaceImages overwrites them at the first Update of the enabled, built
    // group.
    const int initialX[kImages] = {0, half, -half, 0, half, 0, half, 0, half, 0, half};
    const int initialY[kImages] = {0, 0, 0, 192, 192, 0, 0, 192, 192, 0, 0};
    for (int i = 0; i < kImages; ++i) {
        char name[128];
        std::snprintf(name, sizeof name, "%s-%s", GetName(), kImageSpecs[i].suffix);
        m_images->images[i] = new uiImage(name, kImageSpecs[i].texture, initialX[i], initialY[i], kImageSpecs[i].priority);
        m_images->images[i]->SetTuneInMaster(false);
    }
    // Must follow the loop, because LayoutImages dereferences every slot of the set.
    Relayout();
    // A rebuild replaces the labels, so texts and targets set earlier must be set again. All of
    // them receive the address of the same m_labelStyle.
    for (uiRef<vlUiButtonText>& label : m_labels)
        label = new vlUiButtonText(kLabelFont, &m_labelStyle);
}

// The labels stay, so GetButton still answers after this while GetImage returns null.
void vlUiPerimeter::UnbuildContents() { m_images.Reset(); }

void vlUiPerimeter::TuneLoaded()
{
    uiGroup::TuneLoaded();
    // The tune values may have changed RenderWidth, from which the scale and the image sizes are
    // derived.
    Relayout();
}

void vlUiPerimeter::Relayout()
{
    // The factor is 1/512, so a width of 640 gives a scale of 1.25.
    m_scale = static_cast<float>(RenderWidth) * 0.001953125f;
    LayoutImages();
}

void vlUiPerimeter::LayoutImages()
{
    // Relayout can run while no images exist, for instance from TuneLoaded before the build; then
    // the scale alone changes.
    if (!m_images)
        return;
    for (int i = 0; i < kImages; ++i) {
        uiImage* image = m_images->images[i].Get();
        int      width = RenderWidth / 2;
        float    factor = 1.0f;
        // The glows are wider, and their factor cancels the extra width: at RenderWidth 640 with a
        // 256 x 128 texture, an ordinary piece becomes 320 x 160, image 9 becomes 960 x 160 and
        // image 10 becomes 640 x 160.
        if (i == 9) {
            width = static_cast<int>(static_cast<float>(RenderWidth) * 1.5f);
            factor = 1.0f / 3.0f;
        } else if (i == 10) {
            width = RenderWidth;
            factor = 0.5f;
        }
        int textureWidth = 0, textureHeight = 0;
        // Without a known texture size the image keeps its display size; the width test also
        // prevents a division by zero.
        if (image->GetTextureSize(&textureWidth, &textureHeight) && textureWidth > 0) {
            const float height = static_cast<float>(width) / static_cast<float>(textureWidth) *
                                 static_cast<float>(textureHeight) * factor;
            image->SetDisplaySize(width, static_cast<int>(height));
        }
        image->SetTuneInMaster(false);
    }
}

// Needs m_images, which Update checks first.
void vlUiPerimeter::PlaceImages()
{
    const int half = RenderWidth / 2;
    const int topX = static_cast<int>(TopPosX), topY = static_cast<int>(TopPosY);
    const int bottomX = static_cast<int>(BottomPosX), bottomY = static_cast<int>(BottomPosY);
    // With the defaults and RenderWidth 640, the 320 wide top pieces start at -256, 64 and 384 and
    // so join edge to edge. The bars take a fixed x and follow their band only vertically: the top
    // bar sits at -40 - 30 = -70.
    const int places[kImages][2] = {
        {topX + half, topY},
        {topX + RenderWidth, topY},
        {topX, topY},
        {bottomX, bottomY},
        {bottomX + half, bottomY},
        {0, topY + TopBarOffsetY},
        {half, topY + TopBarOffsetY},
        {0, bottomY + BottomBarOffsetY},
        {half, bottomY + BottomBarOffsetY},
        {topX, topY + TopGlowOffsetY},
        {bottomX, bottomY + BottomGlowOffsetY},
    };
    for (int i = 0; i < kImages; ++i)
        m_images->images[i]->SetPositionXY(places[i][0], places[i][1]);
}

void vlUiPerimeter::ColourImages()
{
    for (int i = 0; i < kImages; ++i) {
        const float* colour = i < 5 ? Color : i < 9 ? BarColor : GlowColor;
        // The opacity is applied to a local copy, so it does not build up from frame to frame: a
        // BarColor alpha of 0.8 at opacity 0.5 gives 0.4 each time.
        float        alpha = colour[3];
        if (i == 5 || i == 6)
            alpha *= m_topBarOpacity;
        else if (i == 7 || i == 8)
            alpha *= BottomBarOpacity;
        uiImage* image = m_images->images[i].Get();
        image->SetBlendColorRGBA(colour[0], colour[1], colour[2], alpha);
        image->SetVisible(m_frameVisible);
    }
}

void vlUiPerimeter::Update()
{
    // The label loop dereferences without a null test, so it depends on the group being built.
    if (IsEnabled() && IsBuilt()) {
        const vlUiMouse* mouse = vlUiMouse::GetInstance();
        const int        mouseX = mouse ? mouse->GetX() : 0, mouseY = mouse ? mouse->GetY() : 0;
        // True only in the frame where bit 0 goes from clear to set, so holding the button down
        // clicks once.
        const bool       leftWentDown = (ioMouse().buttons & 1) && !(ioMouse().previous & 1);
        if (m_images) {
            PlaceImages();
            ColourImages();
        }
        for (uiRef<vlUiButtonText>& label : m_labels) {
            label->Update();
            // Cleared first, so that a label the mouse has left loses its highlight.
            label->SetHighlighted(false);
            if (mouse && label->HasTarget() && label->HitTest(mouseX, mouseY)) {
                label->SetHighlighted(true);
                if (leftWentDown)
                    label->Click(this);
            }
        }
    }
    uiGroup::Update();
}

void vlUiPerimeter::RegisterTuneFields(datParser& parser)
{
    uiGroup::RegisterTuneFields(parser);
    char name[datParser::kNameSize * 2];
    auto field = [&](int type, const char* member, void* address) {
        parser.AddField(type, FieldName(name, sizeof name, member), address);
    };
    field(parInt, "RenderWidth", &RenderWidth);
    // The flags are read here alone, so SetRegisterFields has no effect on fields already
    // registered. RenderWidth and the offsets are registered whatever the flags say.
    if (m_registerPositions) {
        field(parFloat, "TopPosX", &TopPosX);
        field(parFloat, "TopPosY", &TopPosY);
        field(parFloat, "BottomPosX", &BottomPosX);
        field(parFloat, "BottomPosY", &BottomPosY);
    }
    field(parInt, "TopBarOffsetY", &TopBarOffsetY);
    field(parInt, "BottomBarOffsetY", &BottomBarOffsetY);
    field(parInt, "TopGlowOffsetY", &TopGlowOffsetY);
    field(parInt, "BottomGlowOffsetY", &BottomGlowOffsetY);
    if (m_registerColours) {
        field(parVector4, "Color", Color);
        field(parVector4, "BarColor", BarColor);
        field(parVector4, "GlowColor", GlowColor);
        field(parFloat, "BottomBarOpacity", &BottomBarOpacity);
    }
    m_labelStyle.RegisterTuneFields(parser, kLabelPrefix);
}

// Null for an index out of range and also before the first build; the label methods below rely on
// this test.
vlUiButtonText* vlUiPerimeter::GetButton(int i) const { return i >= 0 && i < kButtons ? m_labels[i].Get() : nullptr; }

uiImage* vlUiPerimeter::GetImage(int i) const
{
    return m_images && i >= 0 && i < kImages ? m_images->images[i].Get() : nullptr;
}

void vlUiPerimeter::SetButtonText(int i, const std::uint16_t* text, bool, uiWidget* target, std::uint32_t eventId,
                                  uiHandler handler)
{
    if (vlUiButtonText* label = GetButton(i))
        label->SetLabel(text, true, target, eventId, handler);
}

void vlUiPerimeter::SetButton(int i, const char* text, bool isKey, uiWidget* target, std::uint32_t eventId,
                              uiHandler handler)
{
    vlUiButtonText* label = GetButton(i);
    if (!label)
        return;
    if (isKey)
        label->SetLabelFromTable(text, true, target, eventId, handler);
    else
        label->SetLabelAscii(text, true, target, eventId, handler);
}

void vlUiPerimeter::ClearButtons()
{
    for (uiRef<vlUiButtonText>& label : m_labels)
        if (label)
            label->Clear();
}

void vlUiPerimeter::ShowButtons()
{
    for (uiRef<vlUiButtonText>& label : m_labels)
        if (label)
            label->Show(false);
}

void vlUiPerimeter::HideButtons()
{
    for (uiRef<vlUiButtonText>& label : m_labels)
        if (label)
            label->Hide(false);
}

void vlUiPerimeter::SetButtonState(int i, bool shown, bool animate)
{
    vlUiButtonText* label = GetButton(i);
    if (!label)
        return;
    // Show and Hide take the opposite sense of `animate`: false requests the fade, which is also
    // what ShowButtons and HideButtons pass.
    if (shown)
        label->Show(!animate);
    else
        label->Hide(!animate);
}

void vlUiPerimeter::SetButtonPosition(int i, const vlUiButtonPosition& position)
{
    vlUiButtonText* label = GetButton(i);
    if (!label)
        return;
    // For a right-aligned label XPos is the right edge, so the box starts kBoxWidth to its left.
    const float x = position.RightAligned ? position.XPos - static_cast<float>(vlUiButtonText::kBoxWidth) : position.XPos;
    label->SetPosition(static_cast<int>(x), static_cast<int>(position.YPos), position.RightAligned ? 2 : 1);
}

void vlUiPerimeter::SetColor(const float colour[4]) { CopyColour(Color, colour); }
void vlUiPerimeter::SetBarColor(const float colour[4]) { CopyColour(BarColor, colour); }
void vlUiPerimeter::SetGlowColor(const float colour[4]) { CopyColour(GlowColor, colour); }
void vlUiPerimeter::SetButtonTextColor(const float colour[4]) { CopyColour(m_labelStyle.Color, colour); }

// Fractions are kept here and cut toward zero in PlaceImages, so -40.5 is drawn at -40 while a
// slow slide still adds up.
void vlUiPerimeter::SetTopPos(float x, float y)
{
    TopPosX = x;
    TopPosY = y;
}

void vlUiPerimeter::SetBottomPos(float x, float y)
{
    BottomPosX = x;
    BottomPosY = y;
}

void vlUiPerimeter::SetRegisterFields(bool positions, bool colours)
{
    m_registerPositions = positions;
    m_registerColours = colours;
}
