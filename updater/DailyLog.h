// One log file a day, "<folder>\<tag>YYYY-MM-DD.txt", each line
// "hh:mm:ss - message", in the first of the process's log folders where the
// day's file opens.
#pragma once
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

class DailyLog {
public:
    explicit DailyLog(const char* tag) : m_tag(tag) {}
    ~DailyLog();
    DailyLog(const DailyLog&) = delete;
    DailyLog& operator=(const DailyLog&) = delete;

    // The folders every log of this process tries, in this order, when it
    // opens a day's file; each is made (with its parent) when missing. Until
    // set, or set empty: the folder "log" beside the executable. A log
    // already open for the day stays where it is.
    static void SetFolders(std::vector<std::wstring> folders);

    // Appends one line (cut at 1023 bytes) and echoes it to standard output.
    // A file that cannot be opened in any folder loses the line. Safe from
    // any thread: the lines of several come whole, one after another.
    void Write(const char* message);

private:
    bool Open(int year, int month, int day);

    const char* m_tag;
    std::mutex m_lock;
    FILE* m_file = nullptr;
    int m_date = 0;  // YYYYMMDD of the open file
};
