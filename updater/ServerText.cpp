#include "ServerText.h"

#include <windows.h>

#include <cstring>

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

// Length of the UTF-8 sequence a lead byte begins; 0 for a byte that
// cannot begin one.
size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// length without a UTF-8 sequence begun in the last three bytes and not finished.
size_t WholeUtf8(const char* text, size_t length)
{
    for (size_t back = 1; back <= 3 && back <= length; ++back) {
        const unsigned char c = (unsigned char)text[length - back];
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: its lead lies further back
        const size_t need = SequenceLength(c);
        return need > back ? length - back : length;
    }
    return length;
}

// length without a lead byte of the system code page left alone at its end.
size_t WholeCodePage(const char* text, size_t length)
{
    size_t at = 0;
    while (at < length) {
        const size_t step = IsDBCSLeadByteEx(CP_ACP, (BYTE)text[at]) ? 2 : 1;
        if (at + step > length) return at;
        at += step;
    }
    return length;
}

std::wstring Widen(UINT codePage, DWORD flags, const char* text, size_t length)
{
    if (length == 0) return std::wstring();
    const int n = MultiByteToWideChar(codePage, flags, text, int(length), nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(codePage, flags, text, int(length), &wide[0], n);
    return wide;
}

bool IsUtf8(const char* text, size_t length)
{
    return length == 0 || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, int(length), nullptr, 0) > 0;
}

}  // namespace

std::wstring DecodeServerText(const char* text, size_t length, bool cut)
{
    if (!text) return std::wstring();
    const bool marked = length >= 3 && memcmp(text, kByteOrderMark, 3) == 0;
    if (marked) {
        text += 3;
        length -= 3;
    }
    const size_t whole = cut ? WholeUtf8(text, length) : length;
    // A marked text is UTF-8 even with a wrong byte in it (shown as U+FFFD).
    if (marked || IsUtf8(text, whole)) return Widen(CP_UTF8, 0, text, whole);
    return Widen(CP_ACP, 0, text, cut ? WholeCodePage(text, length) : length);
}
