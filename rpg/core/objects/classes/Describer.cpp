/*
 * Keeps three lists of callbacks and puts a question about an object to one of them, in order,
 * until a callback answers. Saving and checking for existence ask their own list first and fall
 * back on the path GetObjectSourceFileName finds.
 */
#include "rpg/core/objects/classes/Describer.h"

#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/streams/TextObjectWriter.h"
#include "rpg/core/text/Str.h"

namespace {

CPooledArray<FileNameDescriber>& Describers()
{
    // Built on the first call, so a registration made while another translation unit's statics are
    // being constructed still finds a ready list.
    static CPooledArray<FileNameDescriber> registry;
    return registry;
}

CPooledArray<SaveHandler>& SaveHandlers()
{
    static CPooledArray<SaveHandler> registry;
    return registry;
}

CPooledArray<ExistenceChecker>& ExistenceCheckers()
{
    static CPooledArray<ExistenceChecker> registry;
    return registry;
}

} // namespace

void RegisterFileNameDescriber(FileNameDescriber describer) { Describers().Append(describer); }

void RegisterSaveHandler(SaveHandler handler) { SaveHandlers().Append(handler); }

void RegisterExistenceChecker(ExistenceChecker checker) { ExistenceCheckers().Append(checker); }

bool GetObjectSourceFileName(CObject* object, CStr& path)
{
    for (const FileNameDescriber describer : Describers())
        if (describer(object, path)) return true;
    return false;
}

bool SaveObjectToSourceFile(CObject* object)
{
    for (const SaveHandler handler : SaveHandlers()) {
        bool result = false;
        // The return value says whether the handler took the object, result whether the save
        // worked: a handler that takes it and fails ends the search with false.
        if (handler(object, result)) return result;
    }
    CStr path;
    return object && GetObjectSourceFileName(object, path) && SaveObjectToFile(*object, path.GetCString(), 0);
}

bool ObjectSourceFileExists(CObject* object)
{
    for (const ExistenceChecker checker : ExistenceCheckers()) {
        bool result = false;
        if (checker(object, result)) return result;
    }
    CStr path;
    // An object that no describer knows counts as existing; false needs a named file that is
    // absent.
    return !GetObjectSourceFileName(object, path) || FileExists(path.GetCString(), 0);
}
