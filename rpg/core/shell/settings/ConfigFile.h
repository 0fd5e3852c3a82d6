#pragma once
// Configuration files
//
// Typed reads and writes of INI settings over the private-profile calls, and the names of the
// game's configuration file. A file name is handed to those calls unchanged: a name with a
// folder part (".\Config.INI") lies relative to the current folder, a bare name ("VarnholdCD.INI")
// in the Windows folder, which stays writable when the current folder is not.
//
// Contract: reads give the default when the file, section or key is missing; a section name
// loses its leading whitespace; every write first clears the read-only attribute of the file
// that it writes. Nothing shows a message. Main thread only.

#include <cstddef>

class CStr;

int   IniGetInt(const char* file, const char* section, const char* key, int defaultValue);
void  IniWriteInt(const char* file, const char* section, const char* key, int value);
float IniGetFloat(const char* file, const char* section, const char* key, float defaultValue);  // the default for NaN, infinity
void  IniWriteFloat(const char* file, const char* section, const char* key, float value);
// The buffer's text is the default and receives the result (at most size - 1 characters).
void  IniGetString(const char* file, const char* section, const char* key, char* buffer, size_t size);
void  IniWriteString(const char* file, const char* section, const char* key, const char* text);

// Removes what a rewrite of the settings file left when the program was killed during it (the
// rewrite's temporary beside the file). Called at start, before the settings are written.
void RemoveUnfinishedConfigWrites(const char* file);

// ".\Config.INI", the name until start-up chooses one.
const char* GetDefaultConfigFileName();
// ".\\<title>.CFG" in the current folder when a file can be created there, else "<title>CD.INI".
CStr GetConfigFileName(const char* title, bool writable);
