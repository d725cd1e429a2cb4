// A body past 4 GiB, made up by the server as it sends it: a test of its
// own, as it streams and digests gigabytes, run beside the others.
#include <gtest/gtest.h>

#include "NBTCPClient.h"  // winsock2.h before windows.h

#include "LocalFiles.h"
#include "TestRelease.h"

namespace {

class ProgressClient : public CNBTCPClient {
public:
    void OnProgress(long long total, long long received) override
    {
        if (received < last.second || (last.first != -2 && total != last.first)) ordered = false;
        last = {total, received};
    }
    std::pair<long long, long long> last{-2, 0};
    bool ordered = true;  // one total, and received never going back
};

// Removes the download whatever the test's outcome.
struct FileGuard {
    std::string path;
    ~FileGuard() { DeleteFileA(path.c_str()); }
};

}  // namespace

TEST(BigBody, AFileOver4GiBArrivesWholeAndChecked)
{
    // Past 2^32, and not a whole number of the server's blocks.
    const long long size = (4LL << 30) + (3 << 20) + 5;
    const std::string rule = " " + std::to_string(size);
    TestRelease release("big");
    release.AddBehaviour("big.bin generate" + rule);
    release.AddBehaviour("big.md5 generate_md5" + rule);
    ProgressClient client;
    // The server works the digest out on its own, in several seconds.
    ASSERT_EQ(client.Init(120), 1);
    char digest[64] = {};
    ASSERT_EQ(client.HTTPGet(release.Url("big.md5").c_str(), digest, sizeof digest), 32);
    ASSERT_EQ(client.Init(6), 1);  // the launcher's own time-out

    FileGuard guard{release.InstallDir() + "/big.bin"};
    const DWORD start = GetTickCount();
    EXPECT_EQ(client.HTTPGetFile(release.Url("big.bin").c_str(), release.InstallDir().c_str(), nullptr, digest, 1),
              size);
    printf("%lld bytes in %lu ms\n", size, GetTickCount() - start);
    EXPECT_EQ(GetFileSize(guard.path.c_str()), size);
    EXPECT_EQ(client.last, std::make_pair(size, size));
    EXPECT_TRUE(client.ordered);
    EXPECT_TRUE(FindFiles(release.InstallDir(), ".orvobak").empty());
}
