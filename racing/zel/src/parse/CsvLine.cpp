/*
 * Copies a line in one pass into the caller's buffers, with a quote flag deciding whether a comma
 * ends the field.
 */
#include "racing/zel/src/parse/CsvLine.h"

void SplitCsvLine(const char* line, int fieldCount, int fieldSize, char* const* fields) {
    if (fieldCount <= 0 || fieldSize <= 0)
        return;
    int field = 0, length = 0;
    bool quoted = false;
    fields[0][0] = '\0';
    for (const char* p = line;; ++p) {
        const char c = *p;
        if (c == '\0' || c == '\n' || c == '\r')
            break;
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c == ',' && !quoted) {
            if (++field == fieldCount)
                return;
            length = 0;
            fields[field][0] = '\0';
            continue;
        }
        // Characters beyond the limit are passed over: with a fieldSize of 4, abcdef is kept as
        // abc.
        if (length < fieldSize - 1) {
            fields[field][length++] = c;
            fields[field][length] = '\0';
        }
    }
}
