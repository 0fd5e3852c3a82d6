#pragma once
// A read-only FILE whose contents change when it is rewound: the first reading gives `before`,
// every reading after a seek to the start gives `after`. It stands for a file that another
// program rewrites while this one reads it twice.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/types.h>
#include <utility>

class ChangingFile {
public:
    ChangingFile(std::string before, std::string after) : m_before(std::move(before)), m_after(std::move(after)) {}
    ChangingFile(const ChangingFile&) = delete;
    ChangingFile& operator=(const ChangingFile&) = delete;

    // Opens a FILE over this object, which must outlive it; the caller closes it.
    std::FILE* Open() { return fopencookie(this, "r", {Read, nullptr, Seek, nullptr}); }

private:
    static ssize_t Read(void* cookie, char* buffer, std::size_t size)
    {
        auto* self = static_cast<ChangingFile*>(cookie);
        const std::string& text = self->m_rewound ? self->m_after : self->m_before;
        const std::size_t n = self->m_position < text.size() ? std::min(size, text.size() - self->m_position) : 0;
        std::memcpy(buffer, text.data() + self->m_position, n);
        self->m_position += n;
        return static_cast<ssize_t>(n);
    }
    static int Seek(void* cookie, off64_t* offset, int whence)
    {
        auto* self = static_cast<ChangingFile*>(cookie);
        if (whence != SEEK_SET || *offset != 0)
            return -1;
        self->m_rewound = true;
        self->m_position = 0;
        return 0;
    }

    std::string m_before, m_after;
    std::size_t m_position = 0;
    bool        m_rewound = false;
};
