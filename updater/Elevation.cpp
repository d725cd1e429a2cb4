/*
 * Holds the elevation decisions: it reads this process's token, chooses how a run ends, and builds
 * the elevated copy's arguments from the current command line.
 */
#include "Elevation.h"

#include "LauncherOptions.h"
#include "base/WinHandles.h"

namespace {

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

}  // namespace

bool IsProcessElevated()
{
    HANDLE token = nullptr;
    // A token that cannot be read counts as elevated, so no request for rights follows.
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return true;
    WUI::UniqueHandle owned(token);
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    if (!GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size)) return true;
    return elevation.TokenIsElevated != 0;
}

RunEnd DecideRunEnd(const RunOutcome& outcome)
{
    if (outcome.done) return outcome.elevatedCopy ? RunEnd::EndCopy : RunEnd::StartClient;
    const bool mayAsk = !outcome.elevated && !outcome.elevatedCopy && !outcome.asked;
    return outcome.error == ERROR_ACCESS_DENIED && mayAsk ? RunEnd::AskForRights : RunEnd::ShowError;
}

std::wstring ElevatedCopyParameters(const wchar_t* commandLine)
{
    const std::wstring text = commandLine ? commandLine : L"";
    size_t at = 0;
    // Example: "\"C:\a b\x.exe\"  -f " stops after the closing quote, skips the blanks and trims
    // the end, so the arguments are "-f" and the result is "-f " followed by the marker.
    if (!text.empty() && text[0] == L'"') {
        const size_t close = text.find(L'"', 1);
        // A quote that is never closed makes the whole line the program, leaving no arguments.
        at = close == std::wstring::npos ? text.size() : close + 1;
    } else {
        while (at < text.size() && !IsBlank(text[at])) ++at;
    }
    while (at < text.size() && IsBlank(text[at])) ++at;
    std::wstring arguments = text.substr(at);
    while (!arguments.empty() && IsBlank(arguments.back())) arguments.pop_back();
    // With no arguments, the marker alone is returned, with no leading blank.
    return arguments.empty() ? kElevatedCopyMarker : arguments + L" " + kElevatedCopyMarker;
}
