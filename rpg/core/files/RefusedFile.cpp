/*
 * Inserting into a static set both tests and records a path, so its later problems are not
 * printed.
 */
#include "rpg/core/files/RefusedFile.h"

#include <cstdio>
#include <set>
#include <string>

void ReportRefusedFile(const char* path, const char* problem)
{
    static std::set<std::string> reported;
    if (path == nullptr || path[0] == '\0' || !reported.insert(path).second)
        return;
    std::fprintf(stderr, "Cannot use the game file \"%s\": %s\n", path, problem);
    std::fflush(stderr);
}
