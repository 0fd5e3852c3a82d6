/*
 * Checks run-length streams strictly and rewrites their values in place. WalkStream parses the
 * block and hands row starts, control bytes and value positions to a visitor: Checker ignores
 * them, AlphaRows tallies them against a second block, and Rewriter writes them back in the new
 * layout. RewriteRunLengthStream walks twice, first with Checker and then with Rewriter, because a
 * rewrite that stopped halfway could not be undone.
 */
#include "rpg/graphics2d/runlength/RunLengthRewrite.h"

#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/graphics2d/runlength/RunLengthStream.h"

#include <cstring>

namespace {

// Calls run(count, literal, valueOffset) for each run of each row; false when any row does not
// fit the block as the header describes.
template <class RunFunction>
bool WalkStream(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width, std::uint32_t height,
                std::uint32_t valueBytes, RunFunction& run)
{
    const std::uint32_t size    = RunLengthBlockSize(block);
    std::uint32_t       rowsEnd = RunLengthBlockHeader;
    for (std::uint32_t y = 0; y < height; ++y) {
        // Taken before StartRow, which in Rewriter overwrites this very entry with the new offset.
        // A gap after the previous row is accepted; an overlap is not.
        std::uint32_t offset = rows[y];
        if (offset < rowsEnd || offset > size)
            return false;
        if (!run.StartRow(y))
            return false;
        std::uint32_t pos = 0;
        while (pos < width) {
            if (offset >= size)
                return false;
            const std::uint8_t control = block[offset++];
            if (control & RunLengthSkipBit) {
                pos += control & RunLengthSkipMask;
                run.Control(control);
                continue;
            }
            const std::uint32_t count   = control & RunLengthCountMask;
            const bool          literal = (control & RunLengthLiteralBit) != 0;
            const std::uint32_t values  = literal ? count : 1;
            // An empty run is refused here, though WalkRunLengthRow steps over one. With 3-byte
            // values, control 0x43 needs 9 bytes and 0x05 needs 3. The subtraction cannot wrap, as
            // offset is at most size here.
            if (count == 0 || values * valueBytes > size - offset)
                return false;
            // Control comes before Values so that Rewriter lays the control byte down ahead of its
            // payload.
            run.Control(control);
            run.Values(offset, values);
            pos += count;
            offset += values * valueBytes;
        }
        // Overshooting fails too: at width 10, a skip of 8 and a run of 5 end at 13.
        if (pos != width)
            return false;
        rowsEnd = offset;
    }
    return true;
}

struct Checker {
    bool StartRow(std::uint32_t) { return true; }
    void Control(std::uint8_t) {}
    void Values(std::uint32_t, std::uint32_t) {}
};

// Visitor that compacts the block while WalkStream reads ahead of it in the same memory.
struct Rewriter {
    std::uint8_t*    m_pBlock;
    std::uint32_t*   m_pRows;
    std::uint32_t    m_inBytes;
    RunLengthRewrite m_rewrite;
    // Next byte to write. It starts past the size word and, after the last row, equals the new
    // total size.
    std::uint32_t    m_write = RunLengthBlockHeader;

    bool StartRow(std::uint32_t y)
    {
        m_pRows[y] = m_write;
        return true;
    }
    void Control(std::uint8_t control)
    {
        if (m_rewrite != RunLengthRewrite::ToAlpha)
            m_pBlock[m_write++] = control;
    }
    void Values(std::uint32_t offset, std::uint32_t count)
    {
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* p     = m_pBlock + offset + i * m_inBytes;
            // The channels are taken out first because output can overlap input. Under To24, a run
            // whose values start at offset 5 has its second value read from 9 but written from 8,
            // so green lands where blue was.
            const std::uint8_t  blue  = p[0], green = p[1], red = p[2];
            switch (m_rewrite) {
            case RunLengthRewrite::ToIndex:
                m_pBlock[m_write++] = ScreenInverseColorTable.FindNearestIndex(red, green, blue, 0, 256);
                break;
            case RunLengthRewrite::To16: {
                const std::uint16_t packed = PackRGB565(red, green, blue);
                // Copied bytewise because m_write may be odd.
                std::memcpy(m_pBlock + m_write, &packed, 2);
                m_write += 2;
                break;
            }
            case RunLengthRewrite::To24:
                m_pBlock[m_write++] = blue;
                m_pBlock[m_write++] = green;
                m_pBlock[m_write++] = red;
                break;
            // The fourth byte exists only in 4-byte values, which RewriteRunLengthStream insists
            // on for this case.
            case RunLengthRewrite::ToAlpha: m_pBlock[m_write++] = p[3]; break;
            }
        }
    }
};

}  // namespace

bool CheckRunLengthStream(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width,
                          std::uint32_t height, std::uint32_t inBytes)
{
    Checker check;
    return block != nullptr && rows != nullptr && WalkStream(block, rows, width, height, inBytes, check);
}

bool CheckRunLengthAlphaStream(const std::uint8_t* alphaBlock, const std::uint32_t* alphaRows,
                               const std::uint8_t* colourBlock, const std::uint32_t* colourRows, std::uint32_t width,
                               std::uint32_t height, std::uint32_t colourBytes)
{
    if (alphaBlock == nullptr || alphaRows == nullptr ||
        !CheckRunLengthStream(colourBlock, colourRows, width, height, colourBytes))
        return false;
    // Counts the values of each colour row and checks the alpha row that goes with it.
    struct AlphaRows {
        const std::uint32_t* m_pRows;
        std::uint32_t        m_size;
        std::uint32_t        m_end = RunLengthBlockHeader;  // end of the previous alpha row
        std::uint32_t        m_row = 0;
        bool                 m_ok  = true;

        bool Close()
        {
            // Before the first row m_end is just the header size and there is no row to judge.
            if (m_row > 0 && m_end > m_size)
                m_ok = false;
            return m_ok;
        }
        bool StartRow(std::uint32_t y)
        {
            // Closes the previous row first, since its length is known only once its colour runs
            // have been counted.
            if (!Close() || m_pRows[y] < m_end || m_pRows[y] > m_size)
                return m_ok = false;
            m_end = m_pRows[y];
            m_row = y + 1;
            return true;
        }
        void Control(std::uint8_t) {}
        // One alpha byte per stored value, not per pixel: a literal run of 5 and a repeat run of
        // 10 add 6.
        void Values(std::uint32_t, std::uint32_t count) { m_end += count; }
    } alpha{alphaRows, RunLengthBlockSize(alphaBlock)};
    // StartRow closes only the row before it, so the last row needs this final Close.
    return WalkStream(colourBlock, colourRows, width, height, colourBytes, alpha) && alpha.Close();
}

bool RewriteRunLengthStream(std::uint8_t* block, std::uint32_t* rows, std::uint32_t width, std::uint32_t height,
                            std::uint32_t inBytes, RunLengthRewrite rewrite)
{
    if (block == nullptr || rows == nullptr || (inBytes != 3 && inBytes != 4) ||
        (inBytes != 4 && (rewrite == RunLengthRewrite::ToAlpha || rewrite == RunLengthRewrite::To24)))
        return false;
    if (!CheckRunLengthStream(block, rows, width, height, inBytes))
        return false;
    // The rows were checked to lie in order without overlap, so each write lands at or behind
    // the value it comes from.
    Rewriter rewriter{block, rows, inBytes, rewrite};
    // The result needs no test: this walk reads the same input that just passed, as writes never
    // reach bytes still to be read.
    WalkStream(block, rows, width, height, inBytes, rewriter);
    // Stored last, once the final size is known. The block is not reallocated, so bytes beyond the
    // new size are left over.
    std::memcpy(block, &rewriter.m_write, 4);
    return true;
}
