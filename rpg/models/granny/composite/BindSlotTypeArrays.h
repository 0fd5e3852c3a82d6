#pragma once
// BindArraysToSlotTypes: the composite-character classes keep their parent's slot arrays but
// index them by character slot type (one render slot per equipment slot type): each named
// inherited array property of the class descriptor gets the slot type list as the names of its
// entries and the description flags 3. A name the descriptor lacks is skipped.

#include <initializer_list>

class CClassInfo;

void BindArraysToSlotTypes(CClassInfo& info, std::initializer_list<const char*> names);
