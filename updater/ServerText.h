// Texts the server sends for the window ("notice.txt", "version.txt"):
// publishers' editors save UTF-8, older ones the system code page.
#pragma once
#include <cstddef>
#include <string>

// The text of length bytes as the window shows it: UTF-8 when it starts with
// the UTF-8 byte-order mark (dropped) or is valid UTF-8, else text of the
// system code page. cut: the text may have been cut at its bound, so a
// character begun at its end and not finished is dropped. An empty text
// gives an empty one.
std::wstring DecodeServerText(const char* text, size_t length, bool cut);
