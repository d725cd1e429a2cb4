// Raw file transfers over a listening socket made in the test itself.
#include <gtest/gtest.h>

#include <thread>

#include "LocalFiles.h"
#include "LoopbackListener.h"
#include "NBTCPClient.h"
#include "TestRelease.h"

namespace {

// Since 13 is odd, byte values repeat only every 256 positions, so a lost, doubled or shifted
// block changes the comparison.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = char(i * 13 + 5);
    return bytes;
}

}  // namespace

TEST(RawTransfer, SendFileSendsEveryByte)
{
    struct Case {
        size_t size;
        int rate;
    };
    const Case cases[] = {{5000, 0}, {2048, 0}, {10000, 64}};
    for (const Case& c : cases) {
        const std::string bytes = Pattern(c.size);
        WriteFileBytes("raw_send.bin", bytes);
        LoopbackListener listener;
        listener.ServeReceive();
        CNBTCPClient client;
        ASSERT_EQ(client.Init(2), 1);
        ASSERT_EQ(client.Connect(inet_addr("127.0.0.1"), listener.port), 1);
        DWORD start = GetTickCount();
        int sent = c.rate ? client.SendFileThrottled("raw_send.bin", c.rate) : client.SendFile("raw_send.bin");
        DWORD elapsed = GetTickCount() - start;
        EXPECT_EQ(sent, int(c.size));
        // Closing first ends the listener's receive, and Join then waits for it, so received is
        // complete when it is compared.
        client.Close();
        listener.Join();
        EXPECT_EQ(listener.received, bytes) << c.size;
        // 64 KB/s goes out in blocks of 3276 bytes with a pause after each whole one.
        if (c.rate) {
            // For 10000 bytes that is three whole blocks with 172 bytes left, so three pauses of
            // about 50 ms each (3276 of 65536 bytes a second); 140 leaves room for the coarse
            // GetTickCount clock.
            EXPECT_GE(elapsed, 140u);
        }
    }
}

TEST(RawTransfer, SendFileRefusesWhatItCannotSend)
{
    CNBTCPClient client;
    ASSERT_EQ(client.Init(1), 1);
    WriteFileBytes("raw_empty.bin", "");
    EXPECT_EQ(client.SendFile("raw_missing.bin"), -1);
    // The client never connects here, so only the empty file comes back as 0 bytes sent; the
    // throttled send of it at rate 0 and the one-byte file both give -1.
    EXPECT_EQ(client.SendFile("raw_empty.bin"), 0);
    EXPECT_EQ(client.SendFileThrottled("raw_empty.bin", 0), -1);
    WriteFileBytes("raw_one.bin", "x");
    EXPECT_EQ(client.SendFile("raw_one.bin"), -1);  // not connected
    EXPECT_EQ(GetFileSize("raw_one.bin"), 1);
    // A folder gives -1 just as a missing path does.
    EXPECT_EQ(GetFileSize("."), -1);
    EXPECT_EQ(GetFileSize("raw_missing.bin"), -1);
}

TEST(RawTransfer, RecvFileStopsAtTheLengthOrTheClose)
{
    struct Case {
        size_t sent;
        int length;
        int result;
    };
    // 8000 sent with a length of 5000 stops at 5000; 3000 sent with 5000 asked ends at the close
    // with 3000; nothing sent gives 0.
    const Case cases[] = {{8000, 5000, 5000}, {3000, 5000, 3000}, {0, 10, 0}};
    for (const Case& c : cases) {
        const std::string bytes = Pattern(c.sent);
        LoopbackListener listener;
        listener.ServeSend(bytes);
        CNBTCPClient client;
        ASSERT_EQ(client.Init(2), 1);
        ASSERT_EQ(client.Connect(inet_addr("127.0.0.1"), listener.port), 1);
        EXPECT_EQ(client.RecvFile("raw_recv.bin", c.length), c.result);
        // The file holds only the first result bytes, so nothing past the length is written.
        EXPECT_EQ(ReadFileBytes("raw_recv.bin"), bytes.substr(0, c.result));
        client.Close();
        listener.Join();
    }
}

TEST(RawTransfer, ReconnectReachesTheSamePeer)
{
    LoopbackListener listener;
    listener.ServeSend("first");
    CNBTCPClient client;
    ASSERT_EQ(client.Init(2), 1);
    ASSERT_EQ(client.Connect(inet_addr("127.0.0.1"), listener.port), 1);
    EXPECT_EQ(client.RecvFile("raw_recv.bin", 100), 5);
    listener.Join();
    // Reconnect takes no address, so it must reach the port given to Connect, which the listener
    // serves again.
    listener.ServeSend("second");
    ASSERT_EQ(client.Reconnect(), 1);
    EXPECT_TRUE(client.IsConnected());
    EXPECT_EQ(client.RecvFile("raw_recv.bin", 100), 6);
    // The second receive replaces the file rather than appending to "first".
    EXPECT_EQ(ReadFileBytes("raw_recv.bin"), "second");
}
