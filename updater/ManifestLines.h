// Splits the manifest into its lines. A line ends with LF, CR LF, or the end
// of the file; nothing else ends one, so a CR or NUL elsewhere stays in it.
// Lines are text of the system code page; a manifest that starts with the
// UTF-8 byte-order mark was saved as UTF-8, so the mark is dropped and its
// lines are given in the system code page too.
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

class CManifestLines {
public:
    // file is open at the first byte to read; it stays the caller's.
    explicit CManifestLines(FILE* file);

    // The next line without its end, false after the last one (a file that
    // ends with a line end has no empty line after it) or when the file cannot
    // be read on. A line longer than kManifestLineBuffer is given cut to that
    // length, the rest of it skipped.
    bool Next(std::string& line);
    // True when the lines ended because the file could not be read.
    bool ReadFailed() const;
    // The system's error of the failed read (ERROR_READ_FAULT when it gave none).
    DWORD ReadError() const { return m_readError; }
    // True when the last line given is not UTF-8 the system code page can
    // spell, in a manifest saved as UTF-8: it is given as it was read.
    bool Untranslatable() const { return m_untranslatable; }

private:
    bool Fill();
    // Drops a UTF-8 byte-order mark at the start of the first block.
    void TakeByteOrderMark();

    FILE* m_file;
    std::vector<char> m_block;
    size_t m_at = 0;
    size_t m_end = 0;
    bool m_started = false;
    bool m_utf8 = false;
    bool m_untranslatable = false;
    DWORD m_readError = 0;
};
