#pragma once
// CBorrowedLine
//
// The line buffer of a body or block being read from a text object file. Bodies and blocks nest,
// so the buffers are lent from a stack of spares and given back when the reader is done: reading
// a file allocates line buffers only for its deepest level, not for every object or array. A
// buffer that a very long line grew is not kept. Main thread only.

#include "rpg/core/text/Str.h"

#include <utility>
#include <vector>

class CBorrowedLine {
public:
    CBorrowedLine() : m_line(TakeSpare()) {}
    ~CBorrowedLine()
    {
        if (m_line.GetCapacity() <= kLargestKept) Spares().push_back(std::move(m_line));
    }
    CBorrowedLine(const CBorrowedLine&) = delete;
    CBorrowedLine& operator=(const CBorrowedLine&) = delete;

    CStr& Get() { return m_line; }

private:
    static constexpr int kFirstCapacity = 120;
    static constexpr int kLargestKept   = 4096;

    static std::vector<CStr>& Spares()
    {
        static std::vector<CStr> spares;
        return spares;
    }
    static CStr TakeSpare()
    {
        std::vector<CStr>& spares = Spares();
        CStr line;
        if (spares.empty()) {
            line.Reserve(kFirstCapacity);
        } else {
            line = std::move(spares.back());
            spares.pop_back();
        }
        return line;
    }

    CStr m_line;
};
