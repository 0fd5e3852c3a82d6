#pragma once
// CQurnStatBar (least form)
//
// The HUD's status bar, whose quick status decides whether characters show their multiplayer
// team badges. The HUD stage completes this; until then there is no stat bar.

class CQurnStatBar {
public:
    // The one stat bar, or null while the HUD shows none.
    static CQurnStatBar* GetInstance() { return nullptr; }
    bool IsQuickStatusShown() const { return false; }
};
