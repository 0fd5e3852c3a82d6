// Files, file readers and the log of the skeletal runtime.
#include "platform/granny/Granny.h"
#include "platform/granny/internal/GrannyDocument.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

// Info holds pointers into the vectors and the string of the document beside it, so they are valid
// just as long as this object, and those vectors must not grow once info is filled.
struct granny_file {
    GrannyDocument   document;
    granny_file_info info{};
};

namespace {

granny_log_callback g_log{};

// The runtime's own reader: the disk, through stdio.
struct DiskReader {
    // Must stay the first member: callers get the address of header, and ReadDisk and CloseDisk
    // cast it back to the whole DiskReader.
    granny_file_reader header;
    std::FILE*         file;
};

granny_int32 ReadDisk(const char*, granny_int32, granny_file_reader* reader, granny_int32 position, granny_int32 count,
                      void* buffer)
{
    auto* disk = reinterpret_cast<DiskReader*>(reader);
    // Seeking before each read makes position absolute, so reads need no order. A failed seek
    // gives 0 bytes, which ReadAll takes as the end of the file.
    if (position < 0 || count < 0 || std::fseek(disk->file, position, SEEK_SET) != 0) return 0;
    return static_cast<granny_int32>(std::fread(buffer, 1, static_cast<std::size_t>(count), disk->file));
}

void CloseDisk(const char*, granny_int32, granny_file_reader* reader)
{
    auto* disk = reinterpret_cast<DiskReader*>(reader);
    std::fclose(disk->file);
    delete disk;
}

granny_file_reader* OpenDisk(const char* sourceFile, granny_int32 sourceLine, const char* fileName)
{
    std::FILE* file = fileName ? std::fopen(fileName, "rb") : nullptr;
    if (!file) return nullptr;
    auto* disk = new DiskReader{{}, file};
    GrannyInitializeFileReader(sourceFile, sourceLine, &CloseDisk, &ReadDisk, &disk->header);
    return &disk->header;
}

granny_open_file_reader_callback g_open = &OpenDisk;

// Every byte the reader gives, up to the largest file taken; false past that.
bool ReadAll(granny_file_reader* reader, std::vector<std::uint8_t>& bytes)
{
    constexpr granny_int32 kChunk = 1 << 16;
    for (;;) {
        const std::size_t at = bytes.size();
        if (at > static_cast<std::size_t>(kGrannyMaxFileBytes)) return false;
        // Grows by a full chunk, then trims to what arrived. 150,000 bytes come as 65,536, 65,536
        // and 18,928, and the short third read ends the loop; exactly 65,536 bytes need a second
        // read that gives 0. A reader must therefore not return short before the end.
        bytes.resize(at + kChunk);
        const granny_int32 got =
            reader->ReadAtMostCallback(__FILE__, __LINE__, reader, static_cast<granny_int32>(at), kChunk, bytes.data() + at);
        bytes.resize(at + static_cast<std::size_t>(got > 0 ? got : 0));
        if (got < kChunk) return true;
    }
}

}  // namespace

void GrannyLog(granny_log_message_type type, const char* message)
{
    if (g_log.Function) g_log.Function(type, 0, message, g_log.UserData);
}

void GrannyInitializeFileReader(const char* sourceFile, granny_int32 sourceLine, granny_close_file_reader_callback close,
                                granny_read_at_most_callback read, granny_file_reader* reader)
{
    reader->SourceFileName = sourceFile;
    reader->SourceLineNumber = sourceLine;
    reader->CloseFileReaderCallback = close;
    reader->ReadAtMostCallback = read;
}

void GrannyUnlinkFileReader(granny_file_reader*) {}  // the runtime keeps no list of readers

granny_open_file_reader_callback GrannyGetDefaultFileReaderOpenCallback() { return g_open; }

void GrannySetDefaultFileReaderOpenCallback(granny_open_file_reader_callback callback)
{
    // Null brings back the disk reader, so g_open can be called without a test.
    g_open = callback ? callback : &OpenDisk;
}

// The struct is copied, so the caller's may go away, but what its UserData points to must last.
// Null silences the log.
void GrannySetLogCallback(const granny_log_callback* callback) { g_log = callback ? *callback : granny_log_callback{}; }

granny_file* GrannyReadEntireFile(const char* fileName)
{
    granny_file_reader* reader = g_open(__FILE__, __LINE__, fileName);
    if (!reader) return nullptr;
    std::vector<std::uint8_t> bytes;
    const bool whole = ReadAll(reader, bytes);
    // Closed before the bytes are parsed, so the failure return below leaves no reader open.
    reader->CloseFileReaderCallback(__FILE__, __LINE__, reader);
    auto file = std::make_unique<granny_file>();
    std::string error = whole ? std::string() : "file too large";
    // A file cut off by the size limit is not parsed, which keeps the text already in error.
    if (!whole || !ReadGrannyDocument(bytes.data(), bytes.size(), file->document, error)) {
        const std::string message = std::string("File \"") + (fileName ? fileName : "") + "\" is not usable: " + error;
        GrannyLog(GrannyErrorLogMessage, message.c_str());
        return nullptr;
    }
    // Pointers are taken only now, when the parse has filled the document in place on the heap;
    // release() hands over the same object, so they stay good.
    GrannyDocument& document = file->document;
    granny_file_info& info = file->info;
    info.ModelCount = static_cast<granny_int32>(document.modelPointers.size());
    info.Models = document.modelPointers.data();
    info.AnimationCount = static_cast<granny_int32>(document.animationPointers.size());
    info.Animations = document.animationPointers.data();
    info.TextureCount = static_cast<granny_int32>(document.texturePointers.size());
    info.Textures = document.texturePointers.data();
    info.VertexDataCount = static_cast<granny_int32>(document.meshes.size());
    info.ArtToolName = document.artToolName.c_str();
    return file.release();
}

granny_file_info* GrannyGetFileInfo(granny_file* file) { return file ? &file->info : nullptr; }

void GrannyFreeFileSection(granny_file* file, granny_int32 section)
{
    if (!file) return;
    GrannyDocument& document = file->document;
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    // GrannyGetMeshVertices then returns null for rigid meshes.
    if (section == GrannyStandardRigidVertexSection)
        for (auto& mesh : document.meshes) std::vector<GrannyRigidVertex>().swap(mesh->rigidVertices);
    if (section == GrannyStandardTextureSection) {
        for (std::vector<std::uint8_t>& pixels : document.pixels) std::vector<std::uint8_t>().swap(pixels);
        // Null makes GrannyCopyTextureImage refuse the level once the pixels are gone.
        for (granny_texture_mip_level& level : document.mipLevels) level.PixelBytes = nullptr;
    }
}

void GrannyFreeFile(granny_file* file) { delete file; }
