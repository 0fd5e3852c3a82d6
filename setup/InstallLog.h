#pragma once
// The install log and the file list: one plain-text format for both.
//
// Shipped in the setup folder as "PcqUnInst.log", it lists the files to copy ("File Copy: "),
// to remove at uninstallation ("File Overwrite: ") and to delete from an older installation
// ("File Del: "). Copied into the install folder and extended with "Made Dir: " and
// "Shell Link: " lines, it is the log that a later setup or the uninstaller replays to undo
// the installation. Prefixes are matched case-sensitively at the start of a line; other lines
// are ignored. Lines are read in pieces of at most 511 characters, each with its trailing
// characters of code 32 or less removed.
//
// The log is outside input when replayed, so what it may delete is bounded: file names and
// patterns must name files directly in the folder in question (no separators, no drive, not
// "." or ".."); shortcuts must be ".lnk" files directly in a program group the log made, or in
// a Desktop or Startup folder, or in the install folder; folders must lie inside a Programs
// folder, and removing empty parents stops below it. Refused lines are reported on the
// debugger output and on standard error ("setup: refused ...") and skipped. Missing or unreadable files make every
// reader do nothing.

#include <functional>
#include <string>

// Opens for appending (creating it), writes the text and CR LF. Failures are ignored.
void AppendLogLine(const std::string& logPath, const std::string& text);
// Copies what the list's "File Copy: " lines name from the setup folder to the install folder.
void CopyFilesFromList(const std::string& listPath);
// Deletes the logged shortcuts, then removes the logged folders and their emptied parents.
void UndoLoggedLinksAndDirs(const std::string& logPath);
// Deletes from `folder` the files of the lines with `prefix` ("File Copy: ", "File Overwrite: ",
// "File Del: "), or of all three when `prefix` is empty.
void DeleteLoggedFiles(const std::string& logPath, const std::string& folder, const std::string& prefix);

// Calls `line` for each piece of the file as the log readers see them (511 characters at
// most, trailing characters of code 32 or less removed). False when the file cannot be opened.
bool ForEachLogLine(const std::string& path, const std::function<void(const std::string&)>& line);
