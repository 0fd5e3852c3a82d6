#pragma once
// Splits one line of comma-separated values into fixed-size fields, as the subtitle files and
// the front end's tables are read.
//
// Contract: a field ends at a comma outside double quotes; each double quote toggles quoting and
// is dropped; the line ends at NUL, line feed or carriage return. Each field keeps at most
// fieldSize - 1 characters and is NUL-terminated; fields the line does not reach are left as
// they were (callers clear them first). `fields` points to fieldCount buffers of fieldSize bytes.

void SplitCsvLine(const char* line, int fieldCount, int fieldSize, char* const* fields);
