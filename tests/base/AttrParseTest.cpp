/*
 * Checks that AttrParseFlag accepts exactly the texts AttrParseInt accepts within the same bounds,
 * sets the flag to whether the number is non-zero, and leaves the flag untouched when it refuses.
 */
#include "support/LeakCheck.h"

#include "base/AttrParse.h"

#include <climits>

using namespace WUI;

using AttrParseTest = LeakChecked;

// A flag takes every number the integer reader takes, in the same bounds,
// and nothing else; a refused value leaves the flag as it was.
TEST_F(AttrParseTest, FlagTakesWhatTheIntegerReaderTakes)
{
    // kRefused means both readers return false. kOff and kOn give the flag value expected after an
    // accepted read.
    enum Outcome { kOff, kOn, kRefused };
    struct Case {
        const wchar_t* text;
        int low, high;
        Outcome outcome;
    } cases[] = {
        {L"0", INT_MIN, INT_MAX, kOff},
        {L"1", INT_MIN, INT_MAX, kOn},
        {L"2", INT_MIN, INT_MAX, kOn},
        {L"-1", INT_MIN, INT_MAX, kOn},
        {L"+0", INT_MIN, INT_MAX, kOff},
        {L" 1\t", INT_MIN, INT_MAX, kOn},
        {L"0x10", INT_MIN, INT_MAX, kOn},
        {L"0x0", INT_MIN, INT_MAX, kOff},
        {L"0xFFFFFFFF", INT_MIN, INT_MAX, kOn},
        {L"2147483647", INT_MIN, INT_MAX, kOn},
        {L"4294967296", INT_MIN, INT_MAX, kRefused},
        {nullptr, INT_MIN, INT_MAX, kRefused},
        {L"", INT_MIN, INT_MAX, kRefused},
        {L" ", INT_MIN, INT_MAX, kRefused},
        {L"true", INT_MIN, INT_MAX, kRefused},
        {L"yes", INT_MIN, INT_MAX, kRefused},
        {L"1x", INT_MIN, INT_MAX, kRefused},
        {L"1.0", INT_MIN, INT_MAX, kRefused},
        {L"0x", INT_MIN, INT_MAX, kRefused},
        {L"- 1", INT_MIN, INT_MAX, kRefused},
        // Bounded flags: only what the bounds let through.
        {L"1", 0, 1, kOn},
        {L"0", 0, 1, kOff},
        {L"2", 0, 1, kRefused},
        {L"-1", 0, 1, kRefused},
        {L"0x7FFF", 0, 0x7FFF, kOn},
        {L"32768", 0, 0x7FFF, kRefused},
    };
    for (const Case& c : cases) {
        // Label for failure messages, so that the null case is still named.
        const wchar_t* text = c.text ? c.text : L"(null)";
        int n = 0;
        // The integer reader is the reference: its verdict on the same text and bounds must match
        // the table.
        const bool intTaken = AttrParseInt(c.text, n, true, c.low, c.high);
        EXPECT_EQ(intTaken, c.outcome != kRefused) << text;
        // Each case runs from both starting values. A refused text must leave either value alone,
        // and an accepted one must overwrite either.
        for (const bool before : {false, true}) {
            bool flag = before;
            const bool taken = AttrParseFlag(c.text, flag, c.low, c.high);
            EXPECT_EQ(taken, c.outcome != kRefused) << text;
            EXPECT_EQ(flag, c.outcome == kRefused ? before : c.outcome == kOn) << text << " from " << before;
            // When the integer reader took the text, the flag must agree with its number. For
            // example, "0x10" reads as 16, which gives true.
            if (intTaken) {
                EXPECT_EQ(flag, n != 0) << text;
            }
        }
    }
}
