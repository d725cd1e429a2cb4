// Runs one update against a message-only window and records what the worker
// posts, freeing each travelling buffer as the real window does and taking
// the progress board when told of news.
#pragma once
#include <winsock2.h>  // before windows.h, as the engine needs
#include <windows.h>

#include <string>
#include <vector>

#include "ProgressBoard.h"
#include "support/MessageRecorder.h"

class OrvoClientUpdater;

struct PostedMessage
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string text;  // copy of the buffer the message carried, if any
    ProgressBoard::Figures figures;  // news of the board: what it held when taken
};

enum class UpdateOutcome
{
    Done,   // the done message arrived
    Error,  // an error message arrived and no done message
    None,   // neither
};

class UpdateDriver
{
public:
    // takeReports false: the board's news is never taken, as by a window
    // that has not looked yet.
    explicit UpdateDriver(bool takeReports = true);
    ~UpdateDriver();
    UpdateDriver(const UpdateDriver&) = delete;
    UpdateDriver& operator=(const UpdateDriver&) = delete;

    // Init, then pumps messages until the worker has ended, letting go of
    // the folder once the done message came. A worker that outlives
    // timeoutMs gives None.
    UpdateOutcome Run(OrvoClientUpdater& updater, const char* updateUrl, const char* appPath,
                      DWORD timeoutMs = 120000);
    const std::vector<PostedMessage>& Messages() const { return m_messages; }
    std::vector<PostedMessage> Of(UINT message) const;

private:
    MessageRecorder m_recorder;
    std::vector<PostedMessage> m_messages;
    bool m_done = false;
    bool m_takeReports;
    ProgressBoard* m_board = nullptr;  // the running update's, during Run
};

const char* OutcomeName(UpdateOutcome outcome);
