/*
 * Holds one static string; setters overwrite it, and each scope keeps a copy that its destructor
 * assigns back.
 */
#include "rpg/core/files/CurrentFileName.h"

namespace {

CStr& CurrentFileName()
{
    static CStr name("Program.EXE");
    return name;
}

}  // namespace

const CStr& GetCurrentFileName() { return CurrentFileName(); }
void SetCurrentFileName(const char* name) { CurrentFileName() = name ? name : ""; }

// The initializer copies the old text before the body replaces it.
CCurrentFileNameScope::CCurrentFileNameScope(const char* name) : m_previous(CurrentFileName())
{
    SetCurrentFileName(name);
}

CCurrentFileNameScope::CCurrentFileNameScope(const CStr& name) : m_previous(CurrentFileName())
{
    CurrentFileName() = name;
}

CCurrentFileNameScope::~CCurrentFileNameScope() { CurrentFileName() = m_previous; }
