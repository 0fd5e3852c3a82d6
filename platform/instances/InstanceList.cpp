/*
 * Each access, reading included, runs through InstanceList::Update, which takes the lock, parses
 * the whole list, prunes it, lets the caller edit it and then replaces or removes the files. Read
 * is an Update whose edit changes nothing, so it too may write when pruning dropped something.
 * FormatInstanceList and ParseInstanceList must agree on the order and number base of every field.
 * The lock waits without a limit and belongs to one open of the file, so an edit that accessed the
 * same list again would wait for itself forever.
 */
#include "platform/instances/InstanceList.h"

#include "platform/win32/files/private/PrivateFolder.h"
#include "platform/win32/files/writing/ReplacingFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace {

// Keeps a name usable as one file name: anything but letters, digits, '.', '-' and '_'
// becomes '_'.
std::string FileNameFor(const std::string& name)
{
    std::string out = name.empty() ? std::string("_") : name;
    // Works on bytes, so "my game/2" becomes "my_game_2" and a letter of two UTF-8 bytes becomes
    // two underscores.
    for (char& c : out) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-' || c == '_';
        if (!plain)
            c = '_';
    }
    // These two hold only permitted characters and so pass the loop, but they name folders.
    if (out == "." || out == "..")
        out = "_";
    return out;
}

// Titles and paths are kept on one line.
std::string OneLine(std::string text)
{
    // A line break inside a title would end its entry, and the rest would be parsed as an entry of
    // its own.
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

std::string RestOfLine(std::istringstream& fields)
{
    std::string rest;
    std::getline(fields, rest);
    // Reading the last number stops before the space that separates it from the text. Just that
    // one is removed, so a title that starts with a space keeps it.
    if (!rest.empty() && rest.front() == ' ')
        rest.erase(0, 1);
    return rest;
}

// Opens a file of the list's folder: never through a link, never anything but a plain file (a
// pipe would hold the open up). -1 otherwise.
int OpenListFile(const std::string& path, int flags)
{
    // O_NONBLOCK lets the open of a pipe return at once, so that it can be turned away below. The
    // mode 0600 matters only when O_CREAT makes the file.
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat info {};
    // The check is made on the descriptor, so it concerns the very file that was opened, whatever
    // the path names by now. A plain file then goes back to blocking mode.
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
                    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Holds an exclusive lock from construction to destruction, waiting as long as another process has
// it. Callers must ask Held first: an empty path, or a file that cannot be opened or locked,
// leaves it without the lock.
class FileLock {
public:
    explicit FileLock(const std::string& path) : m_path(path)
    {
        // A holder that empties the list removes the lock file under the lock; one that opened
        // the file before then gets the lock on a file no longer named so, and opens afresh.
        while (!path.empty()) {
            m_fd = OpenListFile(path, O_RDWR | O_CREAT);
            if (m_fd < 0)
                return;
            // Ends the loop in two cases: locking failed, and Lock has already reset m_fd, or the
            // lock is on the file that the path still names.
            if (!Lock() || NamedSo())
                return;
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return m_fd >= 0; }
    // Removes the lock file while holding it.
    void RemoveFile() const { ::unlink(m_path.c_str()); }

private:
    bool Lock()
    {
        // A signal may interrupt the wait, which is then taken up again. Any other error gives up
        // and closes the file, so that Held answers false.
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
                return false;
            }
        }
        return true;
    }
    // Whether the path still names the file locked.
    bool NamedSo() const
    {
        // Device and inode together identify a file. If the path is gone, lstat fails and the
        // answer is false, which sends the constructor round again.
        struct stat held {}, named {};
        return ::fstat(m_fd, &held) == 0 && ::lstat(m_path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
               held.st_ino == named.st_ino;
    }

    std::string m_path;
    int         m_fd = -1;
};

// A file that cannot be opened reads as empty text, which parses to an empty list. That is the
// normal state before the first copy registers.
std::string ReadWholeFile(const std::string& path)
{
    const int fd = OpenListFile(path, O_RDONLY);
    if (fd < 0)
        return {};
    std::string text;
    char block[4096];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(block, static_cast<size_t>(got));
    }
    ::close(fd);
    return text;
}

// Drops entries of processes that are gone, with their windows and messages. True when
// anything was dropped.
bool Prune(InstanceListData& data)
{
    // Entries are only ever removed below, so comparing the totals is enough to notice a change.
    const size_t before = data.processes.size() + data.windows.size() + data.messages.size();
    // The id alone is not enough, since the system may give it to a later process. The identity
    // recorded at registration must match too.
    std::erase_if(data.processes, [](const InstanceEntry& entry) {
        const std::optional<ProcessIdentity> now = ReadProcessIdentity(entry.processId);
        return !now || !(*now == entry.identity);
    });
    // Looks in the processes already pruned, so it must be used after the step above.
    auto listed = [&data](DWORD processId) {
        return std::any_of(data.processes.begin(), data.processes.end(),
                           [processId](const InstanceEntry& entry) { return entry.processId == processId; });
    };
    std::erase_if(data.windows, [&](const InstanceWindow& window) { return !listed(window.processId); });
    std::erase_if(data.messages, [&](const PostedMessage& message) { return !listed(message.processId); });
    return data.processes.size() + data.windows.size() + data.messages.size() != before;
}

} // namespace

std::string InstanceListFolder()
{
    // A variable that is set but empty counts as not set.
    if (const char* set = std::getenv("PLATFORM_INSTANCES_DIR"); set && *set) {
        ::mkdir(set, 0700);
        return set;
    }
    return PrivateUserFolder("platform-instances");
}

InstanceList::InstanceList(const std::string& name)
{
    const std::string folder = InstanceListFolder();
    // The paths stay empty, so FileLock never holds and Update answers false before it touches a
    // file.
    if (folder.empty())
        return;  // no private folder: every access fails, nothing is written
    const std::string base = folder + "/" + FileNameFor(name);
    m_lockPath = base + ".lock";
    m_listPath = base + ".list";
}

bool InstanceList::Update(const std::function<bool(InstanceListData&)>& change) const
{
    // Declared first so that it is released last: reading, editing and writing all happen under
    // one lock, and no other copy's change is lost in between.
    FileLock lock(m_lockPath);
    if (!lock.Held())
        return false;
    InstanceListData data = ParseInstanceList(ReadWholeFile(m_listPath));
    // Pruning comes before the edit, so that `change` counts and sees live copies only.
    const bool pruned = Prune(data);
    const bool changed = change(data);
    // The last copy gone takes its files with it.
    if (data.processes.empty() && data.windows.empty() && data.messages.empty()) {
        // A list that was never written is no failure. The lock file goes last, while still
        // locked, so a process waiting for it finds the path changed and opens a new one.
        const bool removed = ::unlink(m_listPath.c_str()) == 0 || errno == ENOENT;
        lock.RemoveFile();
        return removed;
    }
    if (!pruned && !changed)
        return true;
    const std::string text = FormatInstanceList(data);
    // Replacing puts a new file under the list's name. That is why the lock is on a separate file:
    // a lock on the list would stay with the old one.
    return ReplaceFileContents(m_listPath, text.data(), text.size(), 0600);
}

InstanceListData InstanceList::Read() const
{
    InstanceListData snapshot;
    // If the lock cannot be had, the lambda never runs and the snapshot stays empty.
    Update([&snapshot](InstanceListData& data) {
        snapshot = data;
        return false;
    });
    return snapshot;
}

std::string FormatInstanceList(const InstanceListData& data)
{
    std::ostringstream out;
    for (const InstanceEntry& entry : data.processes)
        out << "P " << entry.processId << ' ' << entry.identity.startTime << ' ' << entry.identity.device << ' '
            << entry.identity.inode << ' ' << OneLine(entry.executable) << '\n';
    // The base returns to decimal after the style, or the next process id would be written in hex.
    // The title comes last because it may contain spaces.
    for (const InstanceWindow& window : data.windows)
        out << "W " << window.processId << ' ' << window.windowId << ' ' << (window.owned ? 1 : 0) << ' '
            << std::hex << window.exStyle << std::dec << ' ' << OneLine(window.title) << '\n';
    for (const PostedMessage& message : data.messages)
        out << "M " << message.processId << ' ' << message.windowId << ' ' << message.message << ' '
            << message.wParam << ' ' << message.lParam << '\n';
    return out.str();
}

InstanceListData ParseInstanceList(const std::string& text)
{
    InstanceListData data;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "P") {
            InstanceEntry entry;
            // An entry is added only when all four numbers were read. "P 42 100 8 77 /opt/my game"
            // gives process 42 and the path "/opt/my game", while "P 42 x" adds nothing.
            if (fields >> entry.processId >> entry.identity.startTime >> entry.identity.device >> entry.identity.inode) {
                entry.executable = RestOfLine(fields);
                data.processes.push_back(std::move(entry));
            }
        } else if (kind == "W") {
            InstanceWindow window;
            int owned = 0;
            // The style is read in hex to match the writer: "100" means 256.
            if (fields >> window.processId >> window.windowId >> owned >> std::hex >> window.exStyle >> std::dec) {
                window.owned = owned != 0;
                window.title = RestOfLine(fields);
                data.windows.push_back(std::move(window));
            }
        } else if (kind == "M") {
            PostedMessage message;
            if (fields >> message.processId >> message.windowId >> message.message >> message.wParam >> message.lParam)
                data.messages.push_back(message);
        }
    }
    return data;
}
