/*
 * Builds the alignment name table once, on the first call, from rows that close with an all-null
 * entry.
 */
#include "rpg/windows/JustificationNames.h"

namespace {

constexpr SEnumNameRow JustificationRows[] = {
    {0, "Justify Left", nullptr},
    {1, "Justify Center", nullptr},
    {2, "Justify Right", nullptr},
    {0, nullptr, nullptr},
};

}  // namespace

CEnumNameTable& GetJustificationNames()
{
    static CEnumNameTable names(JustificationRows);
    return names;
}
