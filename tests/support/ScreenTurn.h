// Screenshots of tests that run side by side take turns at the top of the
// shared display.
#pragma once

#include <windows.h>

// Held while a test raises its window and reads the screen. The turn is a
// folder in the Unix /tmp, which every Wine prefix sees (a named mutex would
// hold only within one prefix's server); a turn older than 30 s is taken as
// left by a test that died holding it. Gives up after 30 s and goes on
// without a turn.
class ScreenTurn {
public:
    ScreenTurn();
    ~ScreenTurn() { End(); }
    ScreenTurn(const ScreenTurn&) = delete;
    ScreenTurn& operator=(const ScreenTurn&) = delete;
    // Lets the next test go before this one's picture is saved.
    void End();

private:
    bool m_held = false;
};
