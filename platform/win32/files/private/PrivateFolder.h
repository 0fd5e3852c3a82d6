#pragma once
// The folder where the platform layers keep one user's private files: named-mutex lock files,
// the lists of running copies, and the registry and Windows folder of a user without a home;
// and the user's configuration folder, where they keep them otherwise.
//
// It is $XDG_RUNTIME_DIR, else "platform-<uid>" in the shared temporary folder ($TMPDIR, else
// /tmp), created owner-only when missing. A folder is taken only when it is a real folder (not
// a symbolic link), owned by this user and closed to group and others: a folder that another
// user made, or may write to, would let them swap this user's files for links to anything this
// user can write. Files in it are opened with O_NOFOLLOW all the same. Thread-safe.

#include <string>

// The user's home folder: $HOME, else the password database's entry; empty when neither has one.
std::string UserHomeFolder();

// "<name>" in the user's configuration folder: $XDG_CONFIG_HOME, else ".config" in the home
// folder ($HOME, else the password database's entry), else, for a user without a home, in the
// private folder. Not created. Empty text when none can be had.
std::string UserConfigFolder(const std::string& name);

// The private folder, or, with `name`, its sub-folder of that name (created owner-only when
// missing, checked the same way). Empty text when no private folder can be had.
std::string PrivateUserFolder(const std::string& name = {});

// Whether `folder` is a private folder of this user as above (not a link, ours, mode 0?00).
bool IsPrivateFolder(const std::string& folder);

// `folder` itself, made owner-only when it is missing and `make` is set; empty text when it is
// not a private folder of this user.
std::string TakePrivateFolder(const std::string& folder, bool make);

// A new folder "<parent>/<prefix>" plus six random characters (`parent` a Windows path),
// created exclusively and owner-only (mkdtemp): no one else made it first or can enter it, so
// what this user puts there cannot be swapped. Answers its Linux path, or empty text when none
// could be made.
std::string MakePrivateFolderIn(const std::string& parent, const std::string& prefix);
