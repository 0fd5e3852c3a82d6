#pragma once
// CAutoMapWindow (least form): the automap that the button bar's AutoMap button opens and closes.
// Until the map screens draw the explored map into it, it is an empty framed window over the
// screen above the lower HUD. Its end reports to the button bar, which releases its AutoMap
// button. Main thread only.

#include "rpg/windows/frames/FramedWindow.h"

#include <cstdint>

class CAutoMapWindow : public CJFramedWindow {
public:
    static constexpr std::int32_t kWidth = 800;
    static constexpr std::int32_t kHeight = 436;

    explicit CAutoMapWindow(CJWindow* parent);
    ~CAutoMapWindow() override;
};
