#pragma once
// The gender names: the two values of every gender property, 0 "Male" and 1 "Female", as a list
// that list-reference properties read and write by name.
//
// Contract: built on first use; main thread only.

#include "rpg/core/text/StringList.h"

CStringList& GetGenderNames();
