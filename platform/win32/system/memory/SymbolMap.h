#pragma once
// A linker-map-style symbol list of the running program, for crash reports.
//
// `WriteSymbolMap` reads the function symbols of the running program's own file (its ELF
// symbol table) and writes them as a text map: a "Publics by Value" heading, then one line per
// function in address order, " 0001:<offset>       <name>      <address> f   <object>", where
// the address is the run-time address (load bias added, so it matches the addresses on the
// stack of this process) in hexadecimal; data symbols follow under " 0002:". Names stay
// mangled (they hold no spaces); a symbol whose line would exceed 255 characters is left out.
// Answers false when the program's symbols cannot be read or the file cannot be written.

bool WriteSymbolMap(const char* mapPath);
