#pragma once
// CJCreditsControl: scrolls a credits file (CreditsList.h) through its area, optionally in a
// sunken frame over the window's background colour. CJCreditsWindow: the small "Credits"
// window, a replacing window holding a framed credits control and a " DONE " button that closes
// it (Enter and Escape press it). Main thread only.

#include "rpg/windows/credits/CreditsList.h"
#include "rpg/windows/frames/ReplacingWindow.h"

#include <memory>

class CJButton;

class CJCreditsControl : public CJWindow {
public:
    CJCreditsControl(CJWindow* parent, bool framed, const char* fileName);

    void Draw(COffsetClippedProxyFrame& frame) override;

    const CJCreditsList& GetList() const { return *m_pList; }

private:
    std::unique_ptr<CJCreditsList> m_pList;
    bool                           m_bFramed;
};

class CJCreditsWindow : public CJReplacingWindow {
public:
    CJCreditsWindow(CJWindow* parent, const char* fileName);

    void NotifyParent(CJWindow* sender, std::int32_t code) override;

    CJCreditsControl* GetCredits() const { return m_pCredits; }
    CJButton*         GetDoneButton() const { return m_pDone; }

private:
    CJCreditsControl* m_pCredits = nullptr;  // owned: a child
    CJButton*         m_pDone = nullptr;     // owned: a child
};
