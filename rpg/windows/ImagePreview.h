#pragma once
// CImagePreview
//
// The pictures that the browsable-image window shows (views/BrowsableImageView.h): a small
// drawable stand-in for one entry of a list (a frame, a font, a sequence) that may animate. A
// list offers a factory that makes them; the 2D graphics implements the previews of its lists.

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CFrameInterface;
class CVirtualArrayBase;

class CImagePreview {
public:
    // The list and the entry the preview shows when a list's factory made it, else null and 0.
    explicit CImagePreview(CVirtualArrayBase* list = nullptr, std::uint32_t index = 0) : m_pList(list), m_nIndex(index) {}
    virtual ~CImagePreview() = default;
    CImagePreview(const CImagePreview&)            = delete;
    CImagePreview& operator=(const CImagePreview&) = delete;

    virtual void Draw(CFrameInterface* destination, const POINT* at) = 0;
    // Animated previews advance; still ones do nothing.
    virtual void Update(float) {}
    virtual void GetRect(RECT* out) const = 0;

    CVirtualArrayBase* GetList() const { return m_pList; }
    std::uint32_t      GetIndex() const { return m_nIndex; }

private:
    CVirtualArrayBase* m_pList;  // borrowed
    std::uint32_t      m_nIndex;
};

// Makes the preview of entry `index` of a list; the caller owns it.
using ImagePreviewFactory = CImagePreview* (*)(CVirtualArrayBase* list, std::uint32_t index);
