/*
 * Keeps kernel objects in a table of slots and turns slot numbers into handles and back. Adding
 * fills the first empty slot, closing empties it again, and waiting looks the object up and calls
 * its own Wait. One mutex guards the table, but not the objects.
 */
#include "platform/win32/system/handles/KernelObject.h"

#include "platform/win32/system/LastError.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace {

std::mutex                                 g_lock;
std::vector<std::unique_ptr<KernelObject>> g_objects;   // slot i is handle (i + 1) * 4

std::size_t SlotOf(HANDLE handle)
{
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value == 0 || value % 4 != 0)
        return SIZE_MAX;
    // Handle 4 is slot 0 and 8 is slot 1; the SIZE_MAX above fails every caller's bounds check.
    return value / 4 - 1;
}

} // namespace

DWORD KernelObject::Wait(DWORD) { return WAIT_FAILED; }

HANDLE AddKernelObject(std::unique_ptr<KernelObject> object)
{
    std::lock_guard guard(g_lock);
    std::size_t slot = 0;
    while (slot < g_objects.size() && g_objects[slot])
        ++slot;
    if (slot == g_objects.size())
        g_objects.emplace_back();
    g_objects[slot] = std::move(object);
    return reinterpret_cast<HANDLE>((slot + 1) * 4);
}

KernelObject* FindKernelObject(HANDLE handle)
{
    std::lock_guard guard(g_lock);
    const std::size_t slot = SlotOf(handle);
    return slot < g_objects.size() ? g_objects[slot].get() : nullptr;
}

BOOL CloseHandle(HANDLE handle)
{
    // A destructor may thus close other handles without locking the mutex twice.
    std::unique_ptr<KernelObject> doomed;   // destroyed outside the lock
    {
        std::lock_guard guard(g_lock);
        const std::size_t slot = SlotOf(handle);
        if (slot < g_objects.size())
            doomed = std::move(g_objects[slot]);
    }
    if (!doomed) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    KernelObject* object = FindKernelObject(handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    // Runs without the table's lock, so a long wait does not hold up other threads' handles.
    return object->Wait(milliseconds);
}
