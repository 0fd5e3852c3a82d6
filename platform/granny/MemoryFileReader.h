#pragma once
// A file reader that serves one byte image as every file the runtime opens, for tests, fuzz
// targets and content tools. The bytes belong to the caller and must outlive the reads.
// Main thread only.
#include "platform/granny/Granny.h"

#include <cstddef>
#include <cstdint>

// The image served from now on; null: no file opens.
void SetGrannyMemoryFile(const std::uint8_t* data, std::size_t size);
// For GrannySetDefaultFileReaderOpenCallback.
granny_file_reader* OpenGrannyMemoryFileReader(const char* sourceFile, granny_int32 sourceLine, const char* fileName);
