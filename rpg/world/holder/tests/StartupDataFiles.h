#pragma once
// Compiled data files that the session's start-up reads, written for tests: a frame record and
// a one-frame cursor sequence, each at 16 bits, at a path below the file system's root.

#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/sequences/Sequence.h"

#include <gtest/gtest.h>

inline void WriteFrameFile(const char* path, const CFrame& frame)
{
    CFileStream record;
    ASSERT_TRUE(record.Open(path, kOpenCreate | kOpenWrite | kOpenMakeFolders)) << path;
    frame.WriteFrameRecord(&record);
    record.Close();
}

inline void WriteCursorFile(const char* path)
{
    CSequence cursor;
    cursor.ResetToDefaults();
    auto* frame = new CFrame;
    frame->Create(8, 8, 16);
    const CColor white(255, 255, 255, 255);
    frame->Fill(&white);
    cursor.AppendFrame(frame);
    CFileStream file;
    ASSERT_TRUE(file.Open(path, kOpenCreate | kOpenWrite | kOpenMakeFolders)) << path;
    cursor.WriteBinary(file);
    file.Close();
}
