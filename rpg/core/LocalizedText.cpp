/*
 * Starts again from the key each time, so a repeated call does not translate already translated
 * text.
 */
#include "rpg/core/LocalizedText.h"

#include "rpg/core/LocalizedStrings.h"

void CLocalizedText::Localize()
{
    m_text = m_key;
    GetLocalizedStringTable().Translate(m_text, nullptr);
}
