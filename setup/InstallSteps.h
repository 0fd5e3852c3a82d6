#pragma once
// The installation proper, in one fixed order: undo an earlier installation's shortcuts and
// groups, copy the product's files, turn the file list into the install log, make the program
// group and the shortcuts, write the registry entries, and let the product import an options
// file. Asks nothing and shows no progress; reads and normalises `SetupState`.

// Answers 0; or 1, having written nothing, when a shell folder it would write into is not
// named in the registry, or when the install folder cannot be made or written (a message box
// says which).
int InstallFiles();
