#pragma once
// Starting programs: from the program's path and an argument list, never through a shell, so
// no text on the command line is ever interpreted.

#include <string>
#include <vector>

// Starts `program` with `arguments`; with `wait`, returns when it has ended. False when it
// could not be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, bool wait);
