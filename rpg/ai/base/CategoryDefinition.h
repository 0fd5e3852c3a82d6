#pragma once
// The category definitions (least form)
//
// The program-wide list of category definitions belongs to the AI subsystem: the name of entry
// i names category bit i of a layer part. The world needs only the names, to read and write
// "Categories/Category" and to look bits up by name; this least form is the list of names,
// empty until someone adds them. The AI subsystem completes it.

#include "rpg/core/text/StringList.h"

#include <cstdint>

CStringList& GetCategoryDefinitions();
// The bit of a category name; 0 when no category has that name.
std::uint32_t GetCategoryBit(const char* name);
