// One line of the server's manifest "updater.txt": "path|field".
#pragma once
#include <string>

enum class ManifestKind {
    Folder,   // field "0"
    Delete,   // field "-"
    File,     // field of 32 lowercase hexadecimal digits: the file's digest
    NoBar,    // no "|": the line cannot be read
    BadLine,  // any other field, or a path that is empty, longer than
              // kMaxManifestPath or holds a CR or NUL: the line cannot be read
};

struct ManifestLine {
    ManifestKind kind = ManifestKind::NoBar;
    std::string path;    // text before the first "|"; what was read when there is none
    std::string digest;  // File lines only
};

// Manifest lines are kept to this many bytes; a longer one cannot be a line
// of the manifest, and is read cut.
const size_t kManifestLineBuffer = 2048;

// Manifest paths hold at most this many characters.
const size_t kMaxManifestPath = 255;

// text is one line without its end (CR LF, LF or the end of the file); NUL
// bytes count as the characters they are.
ManifestLine ParseManifestLine(const std::string& text);

// True for a path that names something inside the install folder: not empty,
// at most kMaxManifestPath characters, relative, no drive or ":", no segment
// of dots and blanks only (".", "..", "...") and no device name ("CON",
// "nul.txt", "COM1") as a segment; nor a file of the launcher's own: no last
// segment ending in ".orvobak", no segment ".orvobak" (the swap's hold), and
// not "updater.txt" or "del.bat" in the folder itself (any letter case).
bool IsSafeManifestPath(const std::string& path);
