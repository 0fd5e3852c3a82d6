#pragma once
// Windows wildcards, as folder searches (`FindFirstFileA`) match file names with them.
//
// `MatchesWindowsWildcard` compares one name (no folder part) with one pattern, without regard
// to case (ASCII). '*' matches any run of characters and '?' exactly one; every other character,
// '[', ']' and '\' included, is itself. Two DOS rules are kept: a '*' just before a '.' cannot run
// past the name's last dot, and a '.' followed by a wildcard or ending the pattern also matches
// the end of the name. So "*.*" matches every name, with or without a dot, "*." only names
// without an extension, and "*.txt" not "a.txt.bak". Thread-safe (no state); null matches nothing.

bool MatchesWindowsWildcard(const char* pattern, const char* name);
