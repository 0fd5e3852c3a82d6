#pragma once
// Pseudo paths of stream devices
//
// A device (usually a CFileBuf) can be handed to code that only takes paths: MakeDevicePath
// names it "~CFileBuf 0x" + 8 upper-case hex digits + "/" + a name, and CFileStream::Open on
// that path takes the device instead of opening a file.
//
// Contract: the 8 digits are the 4 bytes of a 32-bit handle in memory order (least significant
// first), not an address: the handle is looked up in a table of the devices named so far and
// still alive, so a path from outside can never make the program use an arbitrary address. A
// name resolves until a stream takes the device (TakeDevicePath) or the device is destroyed;
// then it fails like a missing file. Main thread only.

class CFileDevice;
class CStr;

void         MakeDevicePath(CFileDevice* device, CStr& out, const char* name);
CFileDevice* ParseDevicePath(const char* path); // the named live device, or null
CFileDevice* TakeDevicePath(const char* path);  // as ParseDevicePath, and the name stops resolving
void         ReleaseDevicePath(const char* path); // destroys the named device (a path never opened)
void         ForgetDevicePath(CFileDevice* device); // called by a device's destructor
