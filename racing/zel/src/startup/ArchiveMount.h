#pragma once
// zipMountArchives: mounts every archive the option archive names, in order, as the read-only
// default (the asset base path becomes empty after a successful mount), and turns on logging
// of opens for the option logopen. A failed mount is reported and skipped; the result is the
// name of the first archive that failed (an option value, valid while the options are), or null.
// Main thread only.

const char* zipMountArchives();
