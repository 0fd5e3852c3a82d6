/*
 * Holds the program-wide sequence list, built on the first call.
 */
#include "rpg/models/SequenceList.h"

CSequenceList& GetSequenceList()
{
    static CSequenceList list;
    return list;
}
