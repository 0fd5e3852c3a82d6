#pragma once
// parFileIO: the base of every tunable object, which reads and writes its own tune file.
//
// The file is "<directory>/<name>.<class name>" through the asset manager: the directory from
// GetDirectory ("tune"), the name the instance file name (or "default"), the extension the
// class name. A missing file is no error: PostLoad still runs and the defaults stay. The
// object owns its instance name. Main thread only.

class datParser;

class parFileIO {
public:
    parFileIO() = default;
    virtual ~parFileIO();
    parFileIO(const parFileIO&) = delete;
    parFileIO& operator=(const parFileIO&) = delete;

    // Writes the text form (or the binary form when asked); false when it cannot be created.
    virtual bool Save(bool binary = false);
    // Answers whether the file was read; PostLoad runs either way.
    virtual bool Load();
    virtual void AddFields(datParser& parser);
    virtual void PostLoad() {}
    virtual void PreSave() {}
    virtual const char* GetDirectory() const { return "tune"; }
    virtual const char* GetClassName() const { return "parFileIO"; }

    void        SetName(const char* name);
    const char* GetName() const { return m_name; }

private:
    char* m_name = nullptr;  // owned
};
