/*
 * Converts text between UTF-8, UTF-16 and the system ANSI code page, and wraps Win32 file calls so
 * that callers pass UTF-8 paths. Conversions give an empty result on null, empty or failing input.
 * The ANSI direction also fails when a character has no exact ANSI form. The file also finds the
 * running executable's path and folder, and expands paths to full form.
 */
#include "FsPath.h"

#include <vector>

namespace {

std::wstring Widen(UINT codePage, const char* text)
{
    if (!text || !*text) return std::wstring();
    // With a length of -1 the count includes the terminator, which is popped after the second
    // call.
    int n = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(codePage, 0, text, -1, &out[0], n);
    out.pop_back();
    return out;
}

}  // namespace

std::wstring WideFromUtf8(const char* text)
{
    return Widen(CP_UTF8, text);
}

std::string Utf8FromWide(const wchar_t* text)
{
    if (!text || !*text) return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
    out.pop_back();
    return out;
}

std::string Utf8FromSystem(const char* text)
{
    return Utf8FromWide(Widen(CP_ACP, text).c_str());
}

std::string SystemFromUtf8(const char* text)
{
    const std::wstring wide = WideFromUtf8(text);
    BOOL lost = FALSE;
    int n = wide.empty()
                ? 0
                : WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, nullptr, 0, nullptr, &lost);
    // With WC_NO_BEST_FIT_CHARS, a character that would turn into a look-alike or the default
    // character sets lost, and the result is empty rather than a different name.
    if (n <= 0 || lost) return std::string();
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, &out[0], n, nullptr, nullptr);
    out.pop_back();
    return out;
}

bool SystemFromUtf8Exact(const std::string& utf8, std::string& out)
{
    bool ascii = true;
    for (char c : utf8) ascii = ascii && (unsigned char)c < 0x80;
    // Pure ASCII, empty text included, is the same in UTF-8 and ANSI, so it passes unchanged.
    if (ascii) {
        out = utf8;
        return true;
    }
    const int wideLength =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
    if (wideLength <= 0) return false;
    std::wstring wide(size_t(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), &wide[0], wideLength);
    BOOL lost = FALSE;
    const int n =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, nullptr, 0, nullptr, &lost);
    if (n <= 0 || lost) return false;
    std::string spelled(size_t(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, &spelled[0], n, nullptr, nullptr);
    out = std::move(spelled);
    return true;
}

std::wstring ExecutablePathW()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0) return std::wstring();
        // A truncated path returns n equal to the buffer size. The buffer doubles from 260 up to
        // 33280 characters; truncation at that size gives an empty result.
        if (n < path.size()) return std::wstring(path.data(), n);
        if (path.size() >= 32768) return std::wstring();
        path.resize(path.size() * 2);
    }
}

std::wstring ExecutableFolderW()
{
    const std::wstring full = ExecutablePathW();
    size_t cut = full.find_last_of(L'\\');
    // A path with no backslash gives an empty folder.
    return cut == std::wstring::npos ? std::wstring() : full.substr(0, cut);
}

FILE* FsOpen(const char* path, const wchar_t* mode)
{
    return _wfopen(WideFromUtf8(path).c_str(), mode);
}

bool FsMove(const char* from, const char* to, DWORD flags)
{
    return MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), flags) != 0;
}

bool FsDelete(const char* path)
{
    return DeleteFileW(WideFromUtf8(path).c_str()) != 0;
}

DWORD FsAttributes(const char* path)
{
    return GetFileAttributesW(WideFromUtf8(path).c_str());
}

bool FsSetAttributes(const char* path, DWORD attributes)
{
    return SetFileAttributesW(WideFromUtf8(path).c_str(), attributes) != 0;
}

bool FsCreateFolder(const char* path)
{
    return CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr) != 0;
}

HANDLE FsCreateFile(const char* path, DWORD access, DWORD share, DWORD disposition, DWORD flags)
{
    return CreateFileW(WideFromUtf8(path).c_str(), access, share, nullptr, disposition, flags, nullptr);
}

std::wstring FsFullPath(const std::wstring& path)
{
    // The first call gives the size including the terminator; a successful second call returns the
    // length without it, which must be below n. For example, n = 10 gives got = 9. Any failure
    // returns the path unchanged.
    DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::vector<wchar_t> full(n);
    DWORD got = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    return got > 0 && got < n ? std::wstring(full.data(), got) : path;
}

std::wstring FsFullPath(const char* path)
{
    return FsFullPath(WideFromUtf8(path));
}
