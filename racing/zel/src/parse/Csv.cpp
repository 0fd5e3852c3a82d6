/*
 * Loads a table in two passes over one stream. The first reads the header line, takes the column
 * names and counts the lines left; the second rewinds, passes over the header again and fills one
 * array of cells sized from that count. Split cuts fields in place inside the line buffer, so
 * names and cells are copied before the next line overwrites them. Free relies on the row and
 * column counts to find the texts it must release.
 */
#include "racing/zel/src/parse/Csv.h"

#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/dat/StringDup.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/New.h"

#include <cstring>
#include <memory>

namespace {

// Cuts the line at "#" and at its end.
void StripComment(char* line)
{
    if (char* hash = std::strchr(line, '#'))
        *hash = '\0';
}

// Splits a line into at most `limit` fields. A field starts after characters below the space
// and ends at "," or at such a character; every field followed by "," is kept (empty ones too),
// a last field only when it is not empty.
int Split(char* line, char** fields, int limit)
{
    // "a,,b" gives three fields, the middle one empty, while "a,b," gives two. Spaces are kept,
    // since only characters below the space are passed over.
    int count = 0;
    char* p = line;
    while (count < limit) {
        while (*p && static_cast<unsigned char>(*p) < ' ')
            ++p;
        char* start = p;
        while (*p && *p != ',' && static_cast<unsigned char>(*p) >= ' ')
            ++p;
        const bool comma = *p == ',';
        if (!comma && start == p)
            break;
        if (*p)
            *p++ = '\0';
        fields[count++] = start;
        if (!comma)
            break;
    }
    return count;
}

bool ReadLine(Stream* stream, char* buffer, int size)
{
    if (stream->Gets(buffer, size) <= 0)
        return false;
    std::size_t length = std::strlen(buffer);
    // Strips both line-end styles, so a carriage return never ends up in the last cell.
    while (length && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r'))
        buffer[--length] = '\0';
    return true;
}

} // namespace

// The name array stays the caller's, but the texts put in it belong to the table. A line buffer of
// at least 2 holds one character and its terminator.
csvTable::csvTable(int maxColumns, int lineSize, char** columnNames)
    : m_maxColumns(maxColumns), m_lineSize(lineSize > 2 ? lineSize : 2), m_names(columnNames)
{
}

csvTable::~csvTable() { Free(); }

bool csvTable::Load(const char* folder, const char* name, bool skip, int linesToSkip)
{
    Free();
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream* stream = assets ? assets->Open(folder, name, "csv", false, true) : nullptr;
    if (!stream)
        return false;
    std::unique_ptr<char[]> line(new ("csv.cpp", __LINE__) char[m_lineSize]);
    std::unique_ptr<char*[]> fields(new ("csv.cpp", __LINE__) char*[m_maxColumns > 0 ? m_maxColumns : 1]);

    // With `skip` set and `linesToSkip` 2, three lines are read and the third, left in the buffer,
    // is the header. Without `skip` the number is ignored.
    const int headerLines = skip ? linesToSkip + 1 : 1;
    auto readHeader = [&] {
        bool ok = true;
        for (int i = 0; i < headerLines && ok; ++i)
            ok = ReadLine(stream, line.get(), m_lineSize);
        return ok;
    };
    if (!readHeader()) {
        stream->Close();
        return true;   // an empty table
    }
    StripComment(line.get());
    m_columns = Split(line.get(), fields.get(), m_maxColumns);
    for (int c = 0; c < m_columns; ++c)
        m_names[c] = coreStrDup(fields[c], "csv.cpp", __LINE__);

    // An upper bound for the rows: lines that turn out to hold no cell are counted as well.
    int lines = 0;
    while (ReadLine(stream, line.get(), m_lineSize))
        ++lines;
    stream->Seek(0);
    readHeader();

    if (m_columns > 0 && lines > 0) {
        m_cells = new ("csv.cpp", __LINE__) char*[std::size_t(lines) * m_columns];
        // Cells that a short row does not reach stay null, which Free can delete like the others.
        std::memset(m_cells, 0, sizeof(char*) * lines * m_columns);
    }
    while (m_rows < lines && ReadLine(stream, line.get(), m_lineSize)) {
        StripComment(line.get());
        const int count = Split(line.get(), fields.get(), m_columns);
        // The row index moves only for lines with cells. With no columns, Split returns 0 here, so
        // the unallocated array is not touched.
        if (count == 0)
            continue;
        for (int c = 0; c < count; ++c)
            m_cells[m_rows * m_columns + c] = coreStrDup(fields[c], "csv.cpp", __LINE__);
        ++m_rows;
    }
    stream->Close();
    return true;
}

void csvTable::Free()
{
    // Runs before the counts are reset, as both loops depend on them. A second call finds nothing
    // to free.
    for (int c = 0; c < m_columns; ++c) {
        delete[] m_names[c];
        m_names[c] = nullptr;
    }
    if (m_cells) {
        for (int i = 0; i < m_rows * m_columns; ++i)
            delete[] m_cells[i];
        delete[] m_cells;
        m_cells = nullptr;
    }
    m_columns = m_rows = 0;
}

// Null means out of range or a cell the row did not reach. Rows lie end to end: with 4 columns,
// row 2, column 1 is index 9.
const char* csvTable::Cell(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return nullptr;
    return m_cells[row * m_columns + column];
}

const char* csvTable::ColumnName(int column) const
{
    return column >= 0 && column < m_columns ? m_names[column] : nullptr;
}
