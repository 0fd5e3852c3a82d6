/*
 * Tries to mount a zip archive for each value of one option, in order. A failure costs only that
 * archive, and a later success doesn't clear the name kept for the caller.
 */
#include "racing/zel/src/startup/ArchiveMount.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/ZipFile.h"
#include "racing/zel/src/memory/New.h"

const char* zipMountArchives()
{
    const char* failed = nullptr;
    if (argIsSet("logopen"))
        zipFile::SetLogOpens(true);
    const int count = argGetCount("archive");
    for (int i = 0; i < count; ++i) {
        const char* name = nullptr;
        argGetString("archive", i, &name);
        auto* archive = new ("autoinit.c", 22) zipFile;
        if (!archive->MountDefault(name)) {
            coreErrorf("Failed to load archive '%s'", name);
            // Only an archive that failed is deleted; a mounted one outlives this loop, as later
            // opens read from it.
            delete archive;
            if (!failed)
                failed = name;
            continue;
        }
        datAssetManager::SetBasePath("");
    }
    return failed;
}
