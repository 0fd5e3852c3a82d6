#pragma once
// CLocalizedCaption
//
// A text that the game shows, written in English in the program and translated at start-up. Its
// text starts as its English key; a caption with a non-empty text registers itself (with an
// optional context note that tells translators, and the look-up, which use of a short text is
// meant), and loading the localized string table replaces the text of every registered caption
// whose key the table holds. Everywhere else a caption is its CStr.
//
// Contract: the key and context texts are not owned and must live as long as the caption (they
// are string literals). Captions are meant to be static objects; one constructed after the table
// was loaded keeps its English text. A caption leaves the register when it is destroyed, so one
// made for a moment is harmless, though it is never translated. Main thread only.

#include "rpg/core/text/Str.h"

class CLocalizedCaption : public CStr {
public:
    CLocalizedCaption(const char* key, const char* context = nullptr, int unused = 0);
    CLocalizedCaption(const CLocalizedCaption&) = delete;
    CLocalizedCaption& operator=(const CLocalizedCaption&) = delete;
    ~CLocalizedCaption();

    const char* GetKey() const { return m_pszKey; }

private:
    const char* m_pszKey;  // borrowed: static text
};

// One registered caption and its context (null or empty for most).
struct CLocalizedCaptionEntry {
    CLocalizedCaption* m_pCaption;  // borrowed: a caption takes its entry out when destroyed
    const char*        m_pszContext;  // borrowed: static text
};

// Every registered caption, in registration order.
int                           GetLocalizedCaptionCount();
const CLocalizedCaptionEntry& GetLocalizedCaptionEntry(int index);
