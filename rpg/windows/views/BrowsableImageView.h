#pragma once
// CWindowedBrowsableImage: a window showing one picture of a named resource (a preview made by
// the resource list's preview factory), centred in the window, that can slide to the next
// picture: the new one comes in from one side while the old one leaves on the other, along a
// quarter sine (fast first, easing out). A left press notifies the parent (code 0), so screens
// use it as a clickable picture that pages through a list. No background is drawn unless a
// caller sets a colour with alpha; no children are drawn. A slide of duration 0 ends at the next
// update. Main thread only.

#include "rpg/core/objects/resources/ResourcePreview.h"
#include "rpg/windows/base/Window.h"

#include <memory>

class CWindowedBrowsableImage : public CJWindow {
public:
    explicit CWindowedBrowsableImage(CJWindow* parent);
    // The picture of a list's entry, by index or by name, when the list has it.
    CWindowedBrowsableImage(CJWindow* parent, CVirtualArrayBase* list, ResourcePreviewFactory factory, std::uint32_t index);
    CWindowedBrowsableImage(CJWindow* parent, CVirtualArrayBase* list, ResourcePreviewFactory factory, const char* name);

    void Update(float elapsed) override;
    void Draw(COffsetClippedProxyFrame& frame) override;
    bool MouseDown(std::int32_t button, POINT point) override;
    bool OnHover(POINT point) override;

    // Takes the picture (null: none) and sizes the window to its bounds.
    void           SetImage(CResourcePreview* image);
    CResourcePreview* GetImage() const { return m_pImage.get(); }
    // The current picture starts to slide out towards direction (+1 or -1); the caller then sets
    // the new picture.
    void           StartSlide(float duration, std::int32_t direction);
    void           SetFixedPosition(std::int32_t x, std::int32_t y);
    void           SetHoverText(const char* text, bool floating);
    void           SetCentring(bool horizontally, bool vertically);
    void           SetClickable(bool on) { m_bClickable = on; }
    float          GetProgress() const { return m_fProgress; }
    // Where the current and the sliding-out picture are drawn now (window coordinates).
    POINT          GetImagePosition() const;
    POINT          GetPreviousPosition() const;

private:
    void MakeImage(CVirtualArrayBase* list, ResourcePreviewFactory factory, std::uint32_t index);
    // s: how far the slide has come, 0 .. the window's width.
    std::int32_t SlideDistance() const;

    std::unique_ptr<CResourcePreview> m_pImage;
    RECT                           m_bounds{};
    POINT                          m_imageOffset{};
    std::unique_ptr<CResourcePreview> m_pPrevious;
    POINT                          m_previousOffset{};
    float                          m_fProgress = 1.0f;
    float                          m_fSpeed = 0.0f;  // progress per second; 0 ends the slide at once
    std::int32_t                   m_nDirection = 1;
    CStr                           m_hoverText;
    bool                           m_bHoverFloating = true;
    bool                           m_bCentreVertically = true;
    bool                           m_bCentreHorizontally = true;
    POINT                          m_fixedPosition{};
    bool                           m_bUseFixedPosition = false;
    bool                           m_bClickable = true;
};
