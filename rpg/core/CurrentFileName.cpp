/*
 * Keeps the name in a function-local static, built on first use; a null name is stored as empty
 * text.
 */
#include "rpg/core/CurrentFileName.h"

#include "rpg/core/Str.h"

namespace {

CStr& CurrentFileName()
{
    static CStr name("Program.EXE");
    return name;
}

}  // namespace

const CStr& GetCurrentFileName() { return CurrentFileName(); }
void SetCurrentFileName(const char* name) { CurrentFileName() = name ? name : ""; }
