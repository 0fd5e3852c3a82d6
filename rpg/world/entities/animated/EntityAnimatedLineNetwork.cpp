// CEntityAnimatedLine: the network creation block. After the entity's complete fields come the
// two end points, each coordinate truncated to a signed 16-bit integer, then the middle and the
// outside colour as 16-bit 5-6-5 pixels.
#include "rpg/world/entities/animated/EntityAnimatedLine.h"

#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/replication/EntityBlockFields.h"
#include "rpg/world/replication/EntityFormReader.h"

namespace {

void ReadLine(CMessageBlock& block, CEntityAnimatedLine& line) { line.ReadFromBlock(block); }

CEntityFormReader<CEntityAnimatedLine> g_LineReader("CEntityAnimatedLineBlockReaderObject", &ReadLine);

std::uint16_t ToWire(float coordinate)
{
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<std::int32_t>(coordinate)));
}

CColor FromWire(std::uint16_t pixel)
{
    std::uint8_t bgr[3];
    ExpandPixel565(pixel, bgr);
    return CColor(bgr[2], bgr[1], bgr[0], 255);
}

}  // namespace

CBlockReader& CEntityAnimatedLine::GetBlockReader() { return g_LineReader; }

std::uint32_t CEntityAnimatedLine::WriteToBlock(CMessageBlock& block, bool withHeader)
{
    std::uint32_t written = 0;
    if (withHeader) {
        written = WriteChildrenToBlock(block);
        if (!block.BeginBlock(GetBlockReader(), 2)) return written;
    }
    WriteEntityCompleteFields(block, *this);
    for (const float coordinate : {m_Start.x, m_Start.y, m_End.x, m_End.y}) block.WriteU16(ToWire(coordinate));
    block.WriteU16(m_MiddleColor.GetPacked());
    block.WriteU16(m_OutsideColor.GetPacked());
    return written + 1;
}

void CEntityAnimatedLine::ReadFromBlock(CMessageBlock& block)
{
    ReadEntityCompleteFields(block, *this);
    std::uint16_t values[6] = {};
    bool whole = true;
    for (std::uint16_t& value : values) whole = block.ReadU16(value) && whole;
    // A peer's short block would leave a line at made-up ends.
    if (!whole || block.WasShortRead()) block.RejectMessage();
    SetColors(FromWire(values[4]), FromWire(values[5]));
    const auto coordinate = [&](int i) { return static_cast<float>(static_cast<std::int16_t>(values[i])); };
    SetLine(coordinate(0), coordinate(1), coordinate(2), coordinate(3));
}
