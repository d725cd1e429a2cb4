// Splits the manifest into its lines. A line ends with LF, CR LF, or the end
// of the file; nothing else ends one, so a CR or NUL elsewhere stays in it.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

class CManifestLines
{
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

private:
    bool Fill();

    FILE* m_file;
    std::vector<char> m_block;
    size_t m_at = 0;
    size_t m_end = 0;
};
