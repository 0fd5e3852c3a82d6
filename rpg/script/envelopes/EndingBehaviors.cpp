/*
 * Builds the name table of the ending behaviours on the first call and returns that same table
 * from then on.
 */
#include "rpg/script/envelopes/EndingBehaviors.h"

#include "rpg/core/arrays/EnumNameTable.h"

CEnumNameTable& GetEndingBehaviorNames()
{
    // The rows follow the order of the enum values, and the row with a null name closes the list.
    static const SEnumNameRow rows[] = {
        {kStopAtEnd, "Stop at end", nullptr},
        {kRestartFromBeginning, "Restart from beginning", nullptr},
        {kReverseDirection, "Reverse Direction", nullptr},
        {0, nullptr, nullptr},
    };
    static CEnumNameTable names(rows);
    return names;
}
