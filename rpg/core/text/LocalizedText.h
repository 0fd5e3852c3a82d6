#pragma once
// CLocalizedText
//
// The member of a localized string property: the English key, which files, saved games and
// messages carry, and the text translated through the localized string table, which the game
// shows. Localizing copies the key into the text and lets the table replace it by the key's
// translation (the key itself when the table lacks it). Main thread only.

#include "rpg/core/text/Str.h"

class CLocalizedText {
public:
    CLocalizedText() = default;

    const CStr& GetKey() const  { return m_key; }
    const CStr& GetText() const { return m_text; }
    void        Localize();

    CStr m_key;
    CStr m_text;
};
