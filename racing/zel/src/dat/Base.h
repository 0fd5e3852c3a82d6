#pragma once
// Root classes: datBase (a virtual destructor, so engine objects can be deleted through it)
// and datRefCount (counted references; Release deletes the object when the count returns to
// 0). The count starts at 0. Not thread-safe.

class datBase {
public:
    virtual ~datBase() = default;
};

class datRefCount : public datBase {
public:
    virtual int AddRef() { return ++m_count; }
    virtual int Release()
    {
        if (--m_count > 0)
            return m_count;
        delete this;
        return 0;
    }
    int RefCount() const { return m_count; }

private:
    int m_count = 0;
};
