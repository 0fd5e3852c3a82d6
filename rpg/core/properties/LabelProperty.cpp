/*
 * Passes zero offset and size, and keeps the shown text.
 */
#include "rpg/core/properties/LabelProperty.h"

CLabelProperty::CLabelProperty(const char* name, const char* labelText) : CProperty(name, nullptr, 0, 0, 1), m_text(labelText) {}
