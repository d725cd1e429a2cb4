#include "ManifestLines.h"

#include <cstring>

#include "ManifestLine.h"

namespace {

const size_t kBlockSize = 64 * 1024;

} // namespace

CManifestLines::CManifestLines(FILE* file) : m_file(file), m_block(kBlockSize) {}

bool CManifestLines::Fill()
{
    m_at = 0;
    m_end = fread(m_block.data(), 1, m_block.size(), m_file);
    return m_end > 0;
}

bool CManifestLines::Next(std::string& line)
{
    line.clear();
    bool any = false;
    for (;;) {
        if (m_at == m_end && !Fill())
            break;
        any = true;
        const char* start = m_block.data() + m_at;
        const char* lf = static_cast<const char*>(memchr(start, '\n', m_end - m_at));
        const size_t n = lf ? size_t(lf - start) : m_end - m_at;
        if (line.size() < kManifestLineBuffer)
            line.append(start, n < kManifestLineBuffer - line.size() ? n : kManifestLineBuffer - line.size());
        m_at += n;
        if (lf) {
            ++m_at;
            break;
        }
    }
    // A CR before the LF, or before the end of the file, is part of the end.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

bool CManifestLines::ReadFailed() const { return ferror(m_file) != 0; }
