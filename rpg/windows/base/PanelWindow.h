#pragma once
// CJPanelWindow (least form): a plain window that groups controls on a page; it draws nothing
// of its own but its children. This least form routes input and answers the hover query as a
// plain window does (see rpg/README.md). Main thread only.

#include "rpg/windows/base/Window.h"

class CJPanelWindow : public CJWindow {
public:
    explicit CJPanelWindow(CJWindow* parent, const char* name = "") : CJWindow(parent, name) {}
};
