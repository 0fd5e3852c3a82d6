#pragma once
// Our skeletal runtime, offering the calls QURN's Granny wrapper makes. Its files (".GR2") hold
// glTF 2.0 binary (GLB) with embedded buffers only; see README.md for what a model and an
// animation are in such a file.
//
// Ownership: a granny_file owns everything reached through its file info until GrannyFreeFile.
// File readers belong to whoever opened them. Bad input: a file that is not a valid GLB, names
// an outside buffer or image, or whose accessors, indices, joints or images do not fit their
// data is not read: GrannyReadEntireFile answers null after an error message to the log
// callback. Main thread only.
#include <cstdint>

using granny_int32 = std::int32_t;

struct granny_file;
struct granny_file_info {
    granny_int32 ModelCount;
    granny_int32 AnimationCount;
    const char*  ArtToolName;  // the glTF asset's "extras" text "art", empty when none
};

struct granny_file_reader;
using granny_close_file_reader_callback = void (*)(const char* sourceFile, granny_int32 sourceLine,
                                                   granny_file_reader* reader);
using granny_read_at_most_callback = granny_int32 (*)(const char* sourceFile, granny_int32 sourceLine,
                                                      granny_file_reader* reader, granny_int32 filePosition,
                                                      granny_int32 byteCount, void* buffer);
using granny_open_file_reader_callback = granny_file_reader* (*)(const char* sourceFile, granny_int32 sourceLine,
                                                                 const char* fileName);

// The header every reader record starts with; filled by GrannyInitializeFileReader.
struct granny_file_reader {
    const char*                       SourceFileName;
    granny_int32                      SourceLineNumber;
    granny_close_file_reader_callback CloseFileReaderCallback;
    granny_read_at_most_callback      ReadAtMostCallback;
};

void GrannyInitializeFileReader(const char* sourceFile, granny_int32 sourceLine,
                                granny_close_file_reader_callback close, granny_read_at_most_callback read,
                                granny_file_reader* reader);
// Detaches a reader from the runtime before its owner frees it.
void GrannyUnlinkFileReader(granny_file_reader* reader);
// The callback that opens files for GrannyReadEntireFile; the runtime's own reads the disk.
granny_open_file_reader_callback GrannyGetDefaultFileReaderOpenCallback();
void GrannySetDefaultFileReaderOpenCallback(granny_open_file_reader_callback callback);

// Message types of the log callback.
enum granny_log_message_type : granny_int32 {
    GrannyIgnoredLogMessage = 0,
    GrannyNoteLogMessage = 1,
    GrannyWarningLogMessage = 2,
    GrannyErrorLogMessage = 3,
};
using granny_log_function = void (*)(granny_log_message_type type, granny_int32 origin, const char* message,
                                     void* userData);
struct granny_log_callback {
    granny_log_function Function;
    void*               UserData;
};
void GrannySetLogCallback(const granny_log_callback* callback);

// Reads and checks a whole file through the default reader; null when it cannot be read.
granny_file*      GrannyReadEntireFile(const char* fileName);
granny_file_info* GrannyGetFileInfo(granny_file* file);
// Sections 1 and 5 hold the mesh and texture source data; once freed they are not read again.
void GrannyFreeFileSection(granny_file* file, granny_int32 section);
void GrannyFreeFile(granny_file* file);

// The largest ".GR2" file read, in bytes.
constexpr granny_int32 kGrannyMaxFileBytes = 64 << 20;
