#include "DailyLog.h"

#include <windows.h>

#include <cstring>

#include "FsPath.h"

namespace {

// Standard output gets each line in one write: the C runtime writes an
// unbuffered character device (a console, or the null device a program
// started under Wine often has) a character at a time, asking the console
// mode before each, which costs a large update more than its downloads.
void Echo(const char* text, size_t length)
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    if (out && out != INVALID_HANDLE_VALUE) WriteFile(out, text, DWORD(length), &written, nullptr);
}

struct LogFolders {
    std::mutex lock;
    std::vector<std::wstring> folders;
};

LogFolders& Folders()
{
    static LogFolders folders;
    return folders;
}

std::vector<std::wstring> CurrentFolders()
{
    LogFolders& all = Folders();
    std::lock_guard<std::mutex> hold(all.lock);
    if (!all.folders.empty()) return all.folders;
    // The executable's folder may lie outside the system code page.
    const std::wstring folder = ExecutableFolderW();
    if (folder.empty()) return {};
    return {folder + L"\\log"};
}

// The folder and its parent, as the player's own log folder may need.
void MakeFolder(const std::wstring& folder)
{
    if (CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() != ERROR_PATH_NOT_FOUND) return;
    const size_t cut = folder.find_last_of(L'\\');
    if (cut != std::wstring::npos) CreateDirectoryW(folder.substr(0, cut).c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
}

}  // namespace

void DailyLog::SetFolders(std::vector<std::wstring> folders)
{
    LogFolders& all = Folders();
    std::lock_guard<std::mutex> hold(all.lock);
    all.folders = std::move(folders);
}

DailyLog::~DailyLog()
{
    if (m_file) fclose(m_file);
}

bool DailyLog::Open(int year, int month, int day)
{
    int date = year * 10000 + month * 100 + day;
    if (m_file && date == m_date) return true;
    if (m_file) fclose(m_file);
    m_file = nullptr;
    char name[64];
    snprintf(name, sizeof name, "\\%s%04d-%02d-%02d.txt", m_tag, year, month, day);
    for (const std::wstring& folder : CurrentFolders()) {
        MakeFolder(folder);
        const std::string path = Utf8FromWide(folder.c_str()) + name;
        // Kept open for the day: opening it for every line slows a large update.
        m_file = FsOpen(path.c_str(), L"a");
        if (!m_file) continue;
        Echo((path + "\n").c_str(), path.size() + 1);
        break;
    }
    m_date = date;
    return m_file != nullptr;
}

void DailyLog::Write(const char* message)
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    char line[1024];
    int n = snprintf(line, sizeof line, "%02d:%02d:%02d - %s\n", t.wHour, t.wMinute, t.wSecond, message);
    if (n < 0 || size_t(n) >= sizeof line) line[sizeof line - 2] = '\n';  // a cut line still ends its line
    std::lock_guard<std::mutex> hold(m_lock);
    Echo(line, strlen(line));
    if (!Open(t.wYear, t.wMonth, t.wDay)) return;
    fputs(line, m_file);
    fflush(m_file);  // nothing is lost when the process is ended
}
