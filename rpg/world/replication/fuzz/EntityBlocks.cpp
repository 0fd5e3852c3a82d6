// Feeds received messages to the entity block readers as the server's data: a run of messages on
// one stream (each prefixed here by a 16-bit length), each block making an entity of one of the
// five forms, a character, an overlay walker or an animated line, of the one model "Guard" (a one-frame "Idle" and a "Walk" of 8 directions of 8
// frames) in a data folder of the target's own, with the render effects' blocks that an animated
// entity's block nests. Whatever arrives, reading ends with an answer, never with the process's
// exit, and every entity made is a whole one that can be written again.
// Inputs up to 64 KiB: a run of messages, as the size check below.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/effects/RenderEffectBlockReaderObject.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/animated/EntityAnimatedLine.h"
#include "rpg/world/replication/CharacterBlockReaders.h"
#include "rpg/world/replication/EntityBlockFields.h"

#include "platform/win32/Backend.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace {

void AddSequence(CModel& model, const char* name, std::uint32_t frames, std::uint32_t rotations)
{
    auto* sequence = new CRotationSequence;
    sequence->ResetToDefaults();
    for (std::uint32_t i = 0; i < frames; ++i) {
        auto* frame = new CFrame;
        frame->Create(4, 2, 16);
        sequence->AppendFrame(frame);
    }
    sequence->SetRotationCount(rotations);
    model.AddSequence(name, sequence);
}

void WriteGuardModel()
{
    CModel model;
    model.ResetToDefaults();
    AddSequence(model, "Idle", 1, 1);
    AddSequence(model, "Walk", 64, 8);
    model.SetCompiledName("-Guard");
    CObjectFileStream stream;
    auto* buffer = new CFileBuf;
    stream.OpenOnBuffer(buffer, kOpenCreate | kOpenWrite, true);
    model.WriteBinary(stream);
    stream.FinishReferences();
    std::filesystem::create_directories("Data/Cache/Models");
    std::ofstream("Data/Cache/Models/Guard.mdl16", std::ios::binary)
        .write(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetSize());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    SetScreenBitsPerPixel(16);
    char pattern[] = "/tmp/rpg-entity-blocks-fuzz-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    std::filesystem::current_path(pattern);
    WriteGuardModel();
    MountArchives("Data", true, true);
    GetModelList().SetFolder("Models", "Models", 0);
    return 0;
}

namespace {

// Writes the entity just made again, then deletes it.
void EchoMadeEntity(CMessageBlock& echo)
{
    CLayerPart* part = CLayerPart::TakeLastCreatedPart();
    if (CEntityAnimated* entity = AsAnimatedEntity(part))
        entity->WriteToBlock(echo, true);
    else if (part && part->IsKindOf(CEntityAnimatedLine::GetStaticClassInfo()))
        part->WriteToBlock(echo, true);
    delete part;
}

// One message of the server, block by block as the view reader takes them; false when malformed.
bool ReadServerMessage(CMessageBlock& block, CMessageBlock& echo, const std::uint8_t* data, std::uint32_t size)
{
    block.Reset();
    block.AppendBytes(data, size);
    block.SetPeerInput(true);
    bool sound = true;
    try {
        while (sound && block.HasMoreData()) {
            block.ReadBlock();
            EchoMadeEntity(echo);
            sound = !block.WasShortRead();
        }
    } catch (const CMessageBlock::SMalformedMessage&) {
        EchoMadeEntity(echo);
        sound = false;
    }
    block.SetPeerInput(false);
    return sound;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    // The entity readers, the characters' and the line's readers, whose blocks nest the entity
    // fields, and the render effects' readers.
    std::vector<CBlockReader*> readers(GetEntityBlockReaders(), GetEntityBlockReaders() + kEntityBlockReaderCount);
    readers.push_back(&GetCharacterBlockReader());
    readers.push_back(&GetOverlayWalkingBlockReader());
    readers.push_back(&CEntityAnimatedLine::GetBlockReader());
    for (CBlockReader* reader : CBlockReader::GetRegistry())
        if (CRenderEffectBlockReaderObject::IsEffectReader(*reader)) readers.push_back(reader);
    CMessageBlock block;
    block.BuildReaderList(2, readers.data(), static_cast<std::uint32_t>(readers.size()));
    CMessageBlock echo;
    echo.BuildReaderList(2, readers.data(), static_cast<std::uint32_t>(readers.size()));
    while (size >= 2) {
        const std::size_t length = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
        if (!ReadServerMessage(block, echo, data + 2, static_cast<std::uint32_t>(length)))
            break;  // the server would be dropped here
        if (block.GetReadPosition() > block.GetSize()) std::abort();
        data += 2 + length;
        size -= 2 + length;
    }
    return 0;
}
