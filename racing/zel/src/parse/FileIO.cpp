/*
 * Builds a new parser for each load or save, has AddFields fill it, and runs it on the object's
 * file.
 */
#include "racing/zel/src/parse/FileIO.h"

#include "racing/zel/src/dat/StringDup.h"
#include "racing/zel/src/parse/Parser.h"

parFileIO::~parFileIO() { delete[] m_name; }

void parFileIO::SetName(const char* name)
{
    // Copied before the old name is freed, so the object's own GetName result may be passed in.
    char* copy = coreStrDup(name, "fileio.cpp", 135);
    delete[] m_name;
    m_name = copy;
}

void parFileIO::AddFields(datParser&) {}

bool parFileIO::Load()
{
    const char* name = m_name ? m_name : "default";
    datParser parser(GetClassName());
    AddFields(parser);
    const bool read = parser.Load(GetDirectory(), name, GetClassName());
    PostLoad();
    return read;
}

bool parFileIO::Save(bool binary)
{
    const char* name = m_name ? m_name : "default";
    PreSave();
    datParser parser(GetClassName());
    AddFields(parser);
    return parser.Save(GetDirectory(), name, GetClassName(), binary);
}
