#pragma once
// CResourcePreview
//
// A small drawable stand-in for one entry of a resource list (a frame, a font, a sequence, a
// model) that may animate: the browsable-image window shows them, and the screens that show a
// model alive own one. A list offers a factory that makes them; the subsystem that owns a list's
// kind implements its previews.
//
// Contract: the owner list is borrowed and must outlive the preview. Main thread only.

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CFrameInterface;
class CVirtualArrayBase;

class CResourcePreview {
public:
    // The list and the entry the preview shows when a list's factory made it, else null and 0.
    explicit CResourcePreview(CVirtualArrayBase* list = nullptr, std::uint32_t index = 0) : m_pList(list), m_nIndex(index) {}
    virtual ~CResourcePreview() = default;
    CResourcePreview(const CResourcePreview&)            = delete;
    CResourcePreview& operator=(const CResourcePreview&) = delete;

    virtual void Draw(CFrameInterface* destination, const POINT* at) = 0;
    // Animated previews advance; still ones do nothing.
    virtual void Update(float) {}
    // The rectangle the drawing covers, relative to the draw position. Animated previews may
    // step through their pictures to measure it.
    virtual void GetRect(RECT* out) = 0;

    CVirtualArrayBase* GetList() const { return m_pList; }
    std::uint32_t      GetIndex() const { return m_nIndex; }

private:
    CVirtualArrayBase* m_pList;  // borrowed
    std::uint32_t      m_nIndex;
};

// Makes the preview of entry `index` of a list; the caller owns it.
using ResourcePreviewFactory = CResourcePreview* (*)(CVirtualArrayBase* list, std::uint32_t index);
