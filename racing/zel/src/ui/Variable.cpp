/*
 * Holds one value, an integer or a text, and reports changes to event handlers. Commands that
 * arrive as events and direct calls of the setters meet in ApplyInt and ApplyString, which
 * compare, store and then post. The setters first fill a payload the element owns, so both routes
 * hand listeners the same kind of data.
 */
#include "racing/zel/src/ui/Variable.h"

#include <cstring>

uiVariable::uiVariable(const char* name, int textCapacity, uiMaster* parent)
    : uiWidget(name, parent, true, true), m_text(textCapacity), m_intPayload(new IntegerEventData),
      m_textPayload(new ASCIIStringEventData)
{
}

uiVariable::~uiVariable() = default;

bool uiVariable::IsA(const char* name) const { return std::strcmp(name, "uiVariable") == 0 || uiWidget::IsA(name); }

void uiVariable::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    if (IsEnabled()) {
        switch (id) {
        case uiEvent::kSetInt:
            if (auto* value = uiPayloadAs<IntegerEventData>(payload))
                ApplyInt(*value);
            return;
        case uiEvent::kSetString:
            if (auto* text = uiPayloadAs<ASCIIStringEventData>(payload))
                ApplyString(*text);
            return;
        case uiEvent::kClearVariable: Clear(); return;
        default: break;
        }
    }
    // A disabled variable skips its own commands, but the base still gets the event, so kEnable
    // can switch it on again.
    uiWidget::HandleEvent(sender, id, payload);
}

void uiVariable::SetInt(std::int32_t value)
{
    m_intPayload->value = value;
    ApplyInt(*m_intPayload);
}

void uiVariable::SetString(const char* text)
{
    m_textPayload->text = text ? text : "";
    ApplyString(*m_textPayload);
}

void uiVariable::Clear()
{
    if (m_type == kNone)
        return;
    // Only the type changes; m_int and m_text keep their contents. Setting 5, clearing and setting
    // 5 again therefore posts kIntChanged twice, as the type no longer matches.
    m_type = kNone;
    PostEvent(uiEvent::kVariableCleared);
}

void uiVariable::ApplyInt(IntegerEventData& payload)
{
    if (m_type == kInteger && payload.value == m_int)
        return;
    m_type = kInteger;
    m_int = payload.value;
    PostEvent(uiEvent::kIntChanged, &payload);
}

void uiVariable::ApplyString(ASCIIStringEventData& payload)
{
    const char* text = payload.text ? payload.text : "";
    if (m_type == kText && std::strcmp(text, m_text.Get()) == 0)
        return;
    m_text.Set(text);
    m_type = kText;
    PostEvent(uiEvent::kStringChanged, &payload);
}
