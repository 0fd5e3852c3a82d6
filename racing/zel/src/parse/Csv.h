#pragma once
// csvTable: a comma-separated table read through the asset manager ("<folder>/<name>.csv").
//
// The caller sets the maximum number of columns and the line buffer size and provides the
// column-name array (at least the maximum size). The header line names the columns; every
// other line with at least one cell is a row. "#" starts a comment. Cells are owned texts
// (empty cells are empty texts) freed by Free. Main thread only.

class csvTable {
public:
    csvTable(int maxColumns, int lineSize, char** columnNames);
    ~csvTable();
    csvTable(const csvTable&) = delete;
    csvTable& operator=(const csvTable&) = delete;

    bool Load(const char* folder, const char* name, bool skip = false, int linesToSkip = 0);
    void Free();

    int         Columns() const { return m_columns; }
    int         Rows() const { return m_rows; }
    const char* Cell(int row, int column) const;
    const char* ColumnName(int column) const;

private:
    int    m_maxColumns;
    int    m_lineSize;
    char** m_names;  // owned
    char** m_cells = nullptr;  // owned
    int    m_columns = 0;
    int    m_rows = 0;
};
