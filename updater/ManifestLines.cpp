#include "ManifestLines.h"

#include <cstring>

#include "FsPath.h"
#include "ManifestLine.h"

namespace {

const size_t kBlockSize = 64 * 1024;

}  // namespace

CManifestLines::CManifestLines(FILE* file) : m_file(file), m_block(kBlockSize) {}

bool CManifestLines::Fill()
{
    m_at = 0;
    m_end = fread(m_block.data(), 1, m_block.size(), m_file);
    if (m_end < m_block.size() && ferror(m_file) && !m_readError) {
        const DWORD error = GetLastError();
        m_readError = error ? error : ERROR_READ_FAULT;
    }
    if (!m_started) {
        m_started = true;
        TakeByteOrderMark();
    }
    return m_at < m_end;
}

void CManifestLines::TakeByteOrderMark()
{
    static const char kMark[] = "\xEF\xBB\xBF";
    // A mark cut by a short first read would be a manifest of three bytes at most.
    if (m_end >= 3 && memcmp(m_block.data(), kMark, 3) == 0) {
        m_at = 3;
        m_utf8 = true;
    }
}

bool CManifestLines::Next(std::string& line)
{
    line.clear();
    bool any = false;
    for (;;) {
        if (m_at == m_end && !Fill()) break;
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
    if (!line.empty() && line.back() == '\r') line.pop_back();
    m_untranslatable = false;
    if (any && m_utf8) {
        std::string spelled;
        m_untranslatable = !SystemFromUtf8Exact(line, spelled);
        if (!m_untranslatable) line = std::move(spelled);
    }
    return any;
}

bool CManifestLines::ReadFailed() const
{
    return ferror(m_file) != 0;
}
