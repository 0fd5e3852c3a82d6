#pragma once
// vlUiPerimeter: the frame the PC front end draws around its screens. A top and a bottom band of
// background pieces, thin bars along them and two neon glows (11 images, made when the group
// builds and released when it unbuilds), and a row of kButtons clickable button labels. A
// screen slides the bands by the four positions, colours them, and sets the labels and where
// their clicks go; a label under the mouse is highlighted and a left click on it calls its
// handler on its target.
//
// Contract: main thread only. Label indices outside 0..kButtons-1 are ignored; label texts are
// cut to vlUiButtonText::kLabelSize - 1 characters. A click goes only to a target that still
// exists in the current root and receives events.

#include <cstdint>

#include "racing/uikit/widgets/ButtonText.h"
#include "racing/zel/src/ui/Group.h"

class uiImage;

class vlUiPerimeter : public uiGroup {
public:
    static constexpr int kButtons = 9;
    static constexpr int kImages = 11;

    // The frame images; releasing the set releases them.
    class ImageSet : public datRefCount {
    public:
        ImageSet() = default;
        ~ImageSet() override;
        ImageSet(const ImageSet&) = delete;
        ImageSet& operator=(const ImageSet&) = delete;
        void ReleaseRef() { Release(); }

        uiRef<uiImage> images[kImages];
    };

    explicit vlUiPerimeter(const char* name = "Perimeter", int priority = 0, uiMaster* parent = nullptr);
    ~vlUiPerimeter() override;

    void Update() override;
    void TuneLoaded() override;
    void RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlUiPerimeter"; }
    bool        IsA(const char* name) const override;
    void BuildContents() override;
    void UnbuildContents() override;
    virtual void SetButtonText(int i, const std::uint16_t* text, bool ignored, uiWidget* target, std::uint32_t eventId,
                               uiHandler handler);
    // Label i shows `text`, looked up in the string table when `isKey`; clicks go to target.
    virtual void SetButton(int i, const char* text, bool isKey, uiWidget* target, std::uint32_t eventId,
                           uiHandler handler);

    void ClearButtons();
    void ShowButtons();
    void HideButtons();
    // Label i shown or hidden, fading over the labels' show-or-hide length when `animate`.
    void SetButtonState(int i, bool shown, bool animate);
    void SetButtonPosition(int i, const vlUiButtonPosition& position);
    void Relayout();

    void SetColor(const float colour[4]);
    void SetBarColor(const float colour[4]);
    void SetGlowColor(const float colour[4]);
    void SetButtonTextColor(const float colour[4]);
    void SetTopBarOpacity(float opacity) { m_topBarOpacity = opacity; }
    void SetBottomBarOpacity(float opacity) { BottomBarOpacity = opacity; }
    void SetTopPos(float x, float y);
    void SetBottomPos(float x, float y);
    void SetFrameVisible(bool on) { m_frameVisible = on; }
    // Set before the tune file is read: which field groups it may change.
    void SetRegisterFields(bool positions, bool colours);

    vlUiButtonText* GetButton(int i) const;
    uiImage*        GetImage(int i) const;
    int             GetRenderWidth() const { return RenderWidth; }
    float           GetScale() const { return m_scale; }

private:
    void LayoutImages();
    void PlaceImages();
    void ColourImages();

    uiRef<ImageSet>       m_images;
    float                 TopPosX = -256.0f;
    float                 TopPosY = -40.0f;
    float                 BottomPosX = 0.0f;
    float                 BottomPosY = 207.0f;
    float                 Color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float                 BarColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float                 GlowColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float                 m_topBarOpacity = 1.0f;
    float                 BottomBarOpacity = 1.0f;
    std::int32_t          TopBarOffsetY = -30;
    std::int32_t          BottomBarOffsetY = 30;
    std::int32_t          TopGlowOffsetY = 0;
    std::int32_t          BottomGlowOffsetY = 0;
    float                 m_scale = 1.0f;
    bool                  m_frameVisible = true;
    std::int32_t          RenderWidth = 640;
    uiRef<vlUiButtonText> m_labels[kButtons];
    vlUiButtonTextStyle   m_labelStyle;
    bool                  m_registerPositions = true;
    bool                  m_registerColours = true;
};
