/*
 * Rebuilds the text from the key on each call, without context.
 */
#include "rpg/core/text/LocalizedText.h"

#include "rpg/core/text/LocalizedStrings.h"

void CLocalizedText::Localize()
{
    m_text = m_key;
    GetLocalizedStringTable().Translate(m_text, nullptr);
}
