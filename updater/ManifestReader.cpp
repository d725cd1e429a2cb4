/*
 * Keeps a queue of parsed manifest lines, up to a window ahead of the caller, and starts a local
 * digest for each file line as it joins the queue. Next hands the lines out in order and takes one
 * digest result for each file line.
 */
#include "ManifestReader.h"

#include "FsPath.h"

// The window is four lines per thread, so a threads of 0 still gives a window of 4.
CManifestReader::CManifestReader(FILE* manifest, std::string localPrefix, unsigned threads)
    : m_lines(manifest),
      m_localPrefix(std::move(localPrefix)),
      m_window(4 * size_t(threads ? threads : 1)),
      m_digests(threads)
{}

void CManifestReader::ReadAhead()
{
    std::string text;
    while (!m_atEnd && m_ahead.size() < m_window) {
        if (!m_lines.Next(text)) {
            m_atEnd = true;
            break;
        }
        m_ahead.push_back(ParseManifestLine(text));
        // The manifest changed since it was checked: the loop refuses the line.
        if (m_lines.Untranslatable()) m_ahead.back().kind = ManifestKind::BadLine;
        if (m_ahead.back().kind == ManifestKind::File)
            m_digests.Add(m_localPrefix + Utf8FromSystem(m_ahead.back().path.c_str()));
    }
}

bool CManifestReader::Next(ManifestLine& line, CLocalDigests::Result& local)
{
    ReadAhead();
    if (m_ahead.empty()) return false;
    line = std::move(m_ahead.front());
    m_ahead.pop_front();
    // Add runs once per File line in read order, and Take runs once per File line in the same
    // order, so this order keeps each result paired with its line.
    local = line.kind == ManifestKind::File ? m_digests.Take() : CLocalDigests::Result();
    return true;
}
