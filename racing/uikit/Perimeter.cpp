/*
 * Stores what each perimeter button shows and triggers; an index outside the bar is ignored or
 * reads as empty.
 */
#include "racing/uikit/Perimeter.h"

#include <cstring>

vlUiPerimeter::vlUiPerimeter(const char* name, int priority, uiMaster* parent) : uiGroup(name, priority, parent) {}

bool vlUiPerimeter::IsA(const char* name) const { return std::strcmp(name, "vlUiPerimeter") == 0 || uiGroup::IsA(name); }

void vlUiPerimeter::SetButton(int i, const char* text, bool isKey, uiWidget* target, std::uint32_t eventId,
                              uiHandler handler)
{
    if (i < 0 || i >= kButtons)
        return;
    Button& button = m_buttons[i];
    // Writes at most kLabelSize - 1 characters and pads with zeros, so the last byte keeps its
    // initial zero and ends the text.
    std::strncpy(button.text, text ? text : "", kLabelSize - 1);
    button.isKey = isKey;
    // Keeps the target's id, not a pointer that could outlive the widget.
    button.targetId = target ? target->GetNameId() : 0;
    button.eventId = eventId;
    button.handler = handler;
}

const char* vlUiPerimeter::GetButtonText(int i) const { return i >= 0 && i < kButtons ? m_buttons[i].text : ""; }

bool vlUiPerimeter::IsButtonKey(int i) const { return i >= 0 && i < kButtons && m_buttons[i].isKey; }
