#pragma once
// Shared by the tests that watch a program's window on a real X display: finding the window by
// title (and the process that made it), asking it to close as a window manager does, waiting for
// the program's exit code, and running one disabled test of this test program under xvfb-run.

#include "platform/win32/system/KernelObject.h"
#include "platform/win32/system/Launch.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <string>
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
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::strcmp(name, title) == 0 && (pid == 0 || XWindowProcess(display, children[i]) == pid))
                found = children[i];
            XFree(name);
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

// The exit code of the process once it ends within the time, else STILL_ACTIVE; closes its
// handles either way.
inline DWORD FinishProcess(PROCESS_INFORMATION& info, DWORD milliseconds)
{
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(info.hProcess, milliseconds) == WAIT_OBJECT_0)
        GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    return code;
}

// Runs the disabled test `filter` of this test program on a virtual X server, which must pass
// within five minutes; skips when xvfb-run is not installed.
inline void RunUnderXvfb(const char* filter)
{
    if (::access("/usr/bin/xvfb-run", X_OK) != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    std::string line = std::string("xvfb-run -a \"") + self + "\" --gtest_also_run_disabled_tests --gtest_filter=" + filter;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    EXPECT_EQ(FinishProcess(info, 300000), 0u);
}
