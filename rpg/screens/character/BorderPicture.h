#pragma once
// CBorderPicture: a strip of the character pages' border art. It repeats the named picture of
// the frame list across its own rectangle (a horizontal border along its width, a vertical one
// down its height) and draws nothing when the data lacks the picture. It takes no input. Main
// thread only.

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/text/Str.h"
#include "rpg/windows/base/Window.h"

class CBorderPicture : public CJWindow {
public:
    CBorderPicture(CJWindow* parent, const char* pictureName);

    void Draw(COffsetClippedProxyFrame& frame) override;
    bool MouseDown(std::int32_t, POINT) override { return false; }

private:
    CStr       m_PictureName;
    SKeptIndex m_Picture;
};
