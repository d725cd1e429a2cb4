// What the engine does to local files beyond the single calls of FsPath:
// the client, the download writer and the swap share them.
#pragma once
#include <cstddef>
#include <cstdio>

// Bytes of a local path of the engine (UTF-8), its NUL included: the install
// folder, the manifest's copy, a target, its download and that download's
// backup must each fit. A longer one is refused (ERROR_FILENAME_EXCED_RANGE),
// never cut.
const size_t kPathSize = 256;

// Formats into out[size]; false when the text does not fit (out is then empty).
bool FormatBounded(char* out, size_t size, const char* format, ...)
    __attribute__((format(__MINGW_PRINTF_FORMAT, 3, 4)));

// True when something (a file or a folder) is at path.
bool FileExists(const char* path);

// Deletes a file, clearing its read-only mark first (a backup keeps the mark
// of the file it was renamed from). True when there was none; false when the
// file is still there.
bool RemoveFile(const char* path);

// Size of a regular file, -1 for anything else (a folder, a device, nothing).
long long GetFileSize(const char* path);

// Moves temp in as path, through backup when path is there (the old file is
// renamed to backup, then removed): 0, or the system's error with the old
// file back in place.
unsigned long MoveInThroughBackup(const char* path, const char* temp, const char* backup);
