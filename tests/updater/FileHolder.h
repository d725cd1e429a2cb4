// Another program holding a file without sharing (file_holder.exe, beside
// the test), as a scanner or the running client does.
#pragma once
#include <windows.h>

#include <string>

#include "base/WinHandles.h"

class FileHolder {
public:
    // Starts the holder on path (UTF-8) for ms milliseconds (0: until this
    // object ends it) and waits until it holds the file. Valid() is false
    // when it could not.
    FileHolder(const std::string& path, DWORD ms);
    // Ends a holder still running.
    ~FileHolder();
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

    bool Valid() const { return m_held; }

private:
    WUI::UniqueHandle m_process;
    bool m_held = false;
};
