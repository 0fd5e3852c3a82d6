#pragma once
// Shared by the tests that watch a program's window on a real X display: finding the window by
// title (and the process that made it), asking it to close as a window manager does, a private
// virtual X server, and running one disabled test of this test program on one.

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// The process that made a window, from the _NET_WM_PID property SDL sets; 0 when unknown.
inline unsigned long XWindowProcess(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, "_NET_WM_PID", True);
    if (property == None ||
        XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) != Success)
        return 0;
    unsigned long pid = 0;
    if (data && type == XA_CARDINAL && format == 32 && items == 1)
        pid = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return pid;
}

// The decorations field of the window's _MOTIF_WM_HINTS (1: the desktop frames it, 0: no
// frame), or -1 when the window has no such hints.
inline long XWindowDecorations(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", True);
    if (property == None ||
        XGetWindowProperty(display, window, property, 0, 5, False, AnyPropertyType, &type, &format, &items, &after, &data) != Success)
        return -1;
    long decorations = -1;
    if (data && format == 32 && items >= 3)
        decorations = reinterpret_cast<long*>(data)[2];
    if (data)
        XFree(data);
    return decorations;
}

// Looks below `parent` for a window named `title`, made by process `pid` unless that is 0
// (another program on the same display may have one of that name); 0 when there is none.
inline Window FindXWindowNamed(Display* display, Window parent, const char* title, unsigned long pid = 0)
{
    Window root = 0, parentOut = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        // The name's bytes as they stand: SDL names its message boxes in UTF8_STRING, which
        // XFetchName does not return.
        XTextProperty name{};
        if (XGetWMName(display, children[i], &name) && name.value) {
            if (name.format == 8 && std::strlen(title) == name.nitems &&
                std::memcmp(name.value, title, name.nitems) == 0 &&
                (pid == 0 || XWindowProcess(display, children[i]) == pid))
                found = children[i];
            XFree(name.value);
        }
        if (!found)
            found = FindXWindowNamed(display, children[i], title, pid);
    }
    if (children)
        XFree(children);
    return found;
}

// Sends the window manager's close (WM_DELETE_WINDOW) to the window.
inline void SendXWindowClose(Display* display, Window window)
{
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);
}

// A virtual X server of the test's own, on the first free display number, reachable only through
// its local socket. It counts as started only once it named its display, still runs and takes a
// connection; a test whose server did not start skips. The destructor stops it.
class CPrivateXServer {
public:
    CPrivateXServer()
    {
        int pipeFds[2];
        if (::access("/usr/bin/Xvfb", X_OK) != 0 || ::pipe(pipeFds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                    "1280x1024x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        // Xvfb writes its display number and a newline once it accepts connections; the wait has a
        // limit only so that a server that never answers cannot hold the test.
        std::string number;
        pollfd ready{pipeFds[0], POLLIN, 0};
        char c = 0;
        while (m_pid > 0 && number.size() < 8 && ::poll(&ready, 1, 120000) == 1 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipeFds[0]);
        const bool named = c == '\n' && !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
        if (!named || ::waitpid(m_pid, nullptr, WNOHANG) != 0)
            return;
        if (Display* display = XOpenDisplay((":" + number).c_str())) {
            XCloseDisplay(display);
            m_display = ":" + number;
        }
    }
    ~CPrivateXServer() { Stop(); }
    CPrivateXServer(const CPrivateXServer&)            = delete;
    CPrivateXServer& operator=(const CPrivateXServer&) = delete;

    // ":n", or empty when the server did not start.
    const std::string& DisplayName() const { return m_display; }
    void Stop()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t       m_pid = -1;
    std::string m_display;
};

// Sets an environment variable (a null value takes it away) for the life of the object, then puts
// back what was there.
class CScopedVariable {
public:
    CScopedVariable(const char* name, const char* value) : m_name(name)
    {
        const char* previous = std::getenv(name);
        m_bHad = previous != nullptr;
        if (m_bHad)
            m_previous = previous;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~CScopedVariable()
    {
        if (m_bHad)
            ::setenv(m_name.c_str(), m_previous.c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    CScopedVariable(const CScopedVariable&)            = delete;
    CScopedVariable& operator=(const CScopedVariable&) = delete;

private:
    std::string m_name, m_previous;
    bool        m_bHad = false;
};

// Runs the disabled test `filter` of this test program on a private X server; it must pass
// within five minutes. Skips when the server does not start.
inline void RunUnderXvfb(const char* filter)
{
    CPrivateXServer server;
    if (server.DisplayName().empty())
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    CStartedProgram test;
    {
        CScopedVariable display("DISPLAY", server.DisplayName().c_str());
        ASSERT_TRUE(test.Start(std::string("\"") + self + "\" --gtest_also_run_disabled_tests --gtest_filter=" + filter));
    }
    EXPECT_EQ(test.Finish(300000), 0u);
}
