/*
 * Local-file helpers over UTF-8 paths: existence, bounded formatting, deletion, size, and a swap
 * that keeps the old file until the new one is in.
 */
#include "LocalFiles.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>

#include "FsPath.h"

bool FileExists(const char* path)
{
    return FsAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool FormatBounded(char* out, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = vsnprintf(out, size, format, args);
    va_end(args);
    // vsnprintf returns the length it wanted, so n equal to size means the NUL was cut: "abc"
    // needs size 4.
    if (n < 0 || size_t(n) >= size) {
        if (size) out[0] = 0;
        return false;
    }
    return true;
}

bool RemoveFile(const char* path)
{
    DWORD attributes = FsAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    if (attributes & FILE_ATTRIBUTE_READONLY) FsSetAttributes(path, attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
    return FsDelete(path);
}

long long GetFileSize(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (!GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return -1;
    return (long long)info.nFileSizeHigh << 32 | info.nFileSizeLow;
}

unsigned long MoveInThroughBackup(const char* path, const char* temp, const char* backup)
{
    const bool hadOld = FileExists(path);
    // An existing backup is overwritten.
    if (hadOld && !FsMove(path, backup, MOVEFILE_REPLACE_EXISTING)) return GetLastError();
    if (!FsMove(temp, path, 0)) {
        const DWORD error = GetLastError();
        // Puts the old file back; the first error is the one returned.
        if (hadOld) FsMove(backup, path, 0);
        return error;
    }
    // A backup that cannot be removed still gives 0.
    if (hadOld) RemoveFile(backup);
    return 0;
}
