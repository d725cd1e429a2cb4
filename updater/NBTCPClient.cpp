#include "NBTCPClient.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "FsPath.h"
#include "HeldFiles.h"
#include "HttpResponseHead.h"
#include "LocalFiles.h"
#include "Md5.h"
#include "RequestDeadline.h"

namespace {

// Large receives with a large socket buffer keep a loopback or LAN download
// from paying one system round trip per few kilobytes.
const int kBlockSize = 256 * 1024;
const int kReceiveBuffer = 4 * 1024 * 1024;
// Blocks in flight between receiving and the writer thread.
const size_t kWriterBlocks = 16;
const int kMaxRedirects = 5;

// 307 and 308 keep the method, which for a GET changes nothing.
bool IsRedirect(int status)
{
    return (status >= 300 && status <= 305) || status == 307 || status == 308;
}

}  // namespace

std::string LocalTimeStamp()
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    char text[32];
    snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    return text;
}

// Where a response body goes.
class CNBTCPClient::BodySink {
public:
    virtual ~BodySink() = default;
    // Called once the head has come, with the body's length (-1: not told):
    // 0 to go on, or an HttpResult.
    virtual int Begin(long long length) = 0;
    // Where the next receive of up to size bytes goes; size may shrink, never to 0.
    virtual char* Space(int& size) = 0;
    // The first size bytes of the last Space arrived: 0, or an HttpResult
    // when they cannot be kept.
    virtual int Commit(int size) = 0;
    // True once the sink takes nothing more: the rest of the body is not read.
    virtual bool Full() const { return false; }
    // Called after the last byte: 0 or an HttpResult.
    virtual int End() = 0;

    // Copies length bytes in (what comes once it is full is dropped): 0 or an HttpResult.
    int Write(const char* data, int length)
    {
        while (length > 0 && !Full()) {
            int n = length;
            char* into = Space(n);  // may shrink n
            memcpy(into, data, n);
            if (int rc = Commit(n)) return rc;
            data += n;
            length -= n;
        }
        return 0;
    }
};

// The body into the caller's buffer, one byte of which stays free for the
// terminator. A whole body must fit; a head keeps what fits and stops there.
class CNBTCPClient::MemorySink : public BodySink {
public:
    MemorySink(CNBTCPClient& client, char* buffer, int size, bool head)
        : m_client(client), m_buffer(buffer), m_size(size), m_head(head)
    {}
    int Begin(long long length) override
    {
        if (!m_head && length >= m_size) {
            m_client.LogError("body of %lld bytes does not fit a buffer of %d", length, m_size);
            return kHttpTooLarge;
        }
        return 0;
    }
    char* Space(int& size) override
    {
        // A whole body not told in advance that turns out too large reaches
        // into the terminator's byte, which tells.
        const int room = (m_head ? m_size - 1 : m_size) - m_used;
        if (size > room) size = room;
        return m_buffer + m_used;
    }
    int Commit(int size) override
    {
        m_used += size;
        if (m_used < m_size) return 0;
        m_client.LogError("body of more than %d bytes does not fit a buffer of %d", m_used - 1, m_size);
        return kHttpTooLarge;
    }
    bool Full() const override { return m_head && m_used >= m_size - 1; }
    int End() override
    {
        m_buffer[m_used] = 0;
        return 0;
    }
    int Kept() const { return m_used; }

private:
    CNBTCPClient& m_client;
    char* m_buffer;
    int m_size;
    bool m_head;
    int m_used = 0;
};

// Hands the body to the writer thread in whole blocks; the writer makes the
// temporary file, writes and digests it. A file once begun must be handed on.
class CNBTCPClient::FileSink : public BodySink {
public:
    FileSink(CDownloadWriter& writer, const char* temp) : m_writer(writer), m_temp(temp) {}
    ~FileSink() override
    {
        if (m_block) m_writer.Release(m_block);
    }
    int Begin(long long) override
    {
        m_file = m_writer.Begin(m_temp);
        return 0;
    }
    char* Space(int& size) override
    {
        if (!m_block) m_block = m_writer.Acquire();
        int room = int(m_writer.BlockSize() - m_used);
        if (size > room) size = room;
        return m_block + m_used;
    }
    int Commit(int size) override
    {
        m_used += size;
        if (size_t(m_used) == m_writer.BlockSize()) Flush();
        return m_writer.Failed(m_file) ? kHttpFileFail : 0;
    }
    int End() override
    {
        Flush();
        m_writer.End(m_file);
        m_ended = true;
        return 0;
    }
    bool Started() const { return m_file != nullptr; }
    // Ends the file if need be and hands it on.
    CDownloadWriter::Ticket Hand()
    {
        if (!m_ended) End();
        return std::move(m_file);
    }

private:
    void Flush()
    {
        if (m_block && m_used) m_writer.Submit(m_file, m_block, size_t(m_used));
        else if (m_block) m_writer.Release(m_block);
        m_block = nullptr;
        m_used = 0;
    }

    CDownloadWriter& m_writer;
    const char* m_temp;
    CDownloadWriter::Ticket m_file;
    char* m_block = nullptr;
    int m_used = 0;
    bool m_ended = false;
};

CNBTCPClient::CNBTCPClient() : m_block(kBlockSize) {}

CNBTCPClient::~CNBTCPClient()
{
    Close();
    if (m_wsaStarted) WSACleanup();
}

int CNBTCPClient::StoreLastError()
{
    m_lastError = WSAGetLastError();
    return m_lastError;
}

int CNBTCPClient::FailureCode(long long result) const
{
    switch (result) {
    case kHttpBadStatus: return m_status;
    case kHttpNoLength: return ERROR_INVALID_DATA;
    case kHttpTooLarge: return ERROR_INSUFFICIENT_BUFFER;
    default: return m_lastError;
    }
}

long long CNBTCPClient::Fail(long long result, int error)
{
    m_lastError = error;
    return result;
}

int CNBTCPClient::Init(int timeoutSeconds)
{
    if (!m_wsaStarted) {
        WSADATA data;
        // WSAStartup gives its error instead of setting it.
        if (int error = WSAStartup(MAKEWORD(2, 2), &data)) return int(Fail(0, error));
        m_wsaStarted = true;
        if (data.wVersion != MAKEWORD(2, 2)) return int(Fail(0, WSAVERNOTSUPPORTED));
    }
    Close();
    m_requestSocket = false;
    if (!NewSocket()) return 0;
    m_timeout = timeoutSeconds;
    // A smaller buffer only slows receiving, so a refusal is not an error.
    setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&kReceiveBuffer), sizeof kReceiveBuffer);
    if (timeoutSeconds) {
        DWORD ms = DWORD(timeoutSeconds) * 1000;
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
        setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
    }
    return 1;
}

int CNBTCPClient::Connect(unsigned long address, unsigned short port)
{
    m_peer = {};
    m_peer.sin_family = AF_INET;
    m_peer.sin_port = htons(port);
    m_peer.sin_addr.s_addr = address;
    return ConnectToPeer();
}

int CNBTCPClient::ConnectToPeer()
{
    if (!ConnectWithin(m_timeout)) {
        LogError("TCPC connect fail %d", m_lastError);
        return -1;
    }
    m_connected = m_socket;
    OnConnected();
    return 1;
}

bool CNBTCPClient::ConnectWithin(int seconds)
{
    const sockaddr* peer = reinterpret_cast<const sockaddr*>(&m_peer);
    if (!seconds && !m_requestSocket) {
        if (connect(m_socket, peer, sizeof m_peer) == 0) return true;
        StoreLastError();
        return false;
    }
    // A blocking connect waits as long as the system likes; a peer that
    // drops the handshake must not hold the update for minutes.
    u_long nonBlocking = 1;
    if (ioctlsocket(m_socket, FIONBIO, &nonBlocking) != 0) {
        StoreLastError();
        return false;
    }
    bool ok = connect(m_socket, peer, sizeof m_peer) == 0;
    if (!ok && WSAGetLastError() == WSAEWOULDBLOCK) {
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(m_socket, &writable);
        FD_SET(m_socket, &failed);
        timeval limit = {seconds, 0};
        int ready = select(0, nullptr, &writable, &failed, seconds ? &limit : nullptr);
        int error = 0;
        int size = sizeof error;
        if (ready == 0) error = WSAETIMEDOUT;
        else if (ready < 0) error = WSAGetLastError();
        // A connection made is writable; one refused is marked failed, with
        // its error kept by the socket.
        else if (FD_ISSET(m_socket, &failed) || !FD_ISSET(m_socket, &writable)) {
            if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0)
                error = WSAGetLastError();
            if (!error) error = WSAECONNREFUSED;
        }
        WSASetLastError(error);
        ok = error == 0;
    }
    if (!ok) {
        StoreLastError();
        return false;
    }
    if (m_requestSocket) return true;  // a request's receives wait through select
    u_long blocking = 0;
    if (ioctlsocket(m_socket, FIONBIO, &blocking) != 0) {
        StoreLastError();
        return false;
    }
    return true;
}

int CNBTCPClient::ConnectHost(const char* host, unsigned short port, bool resolve)
{
    if (!resolve) {
        unsigned long address = inet_addr(host);
        if (address == INADDR_NONE) {
            LogError("TCPC bad address %s", host);
            return int(Fail(-1, WSAHOST_NOT_FOUND));
        }
        return Connect(address, port);
    }
    hostent* entry = gethostbyname(host);
    if (!entry) {
        LogError("gethostbyname failed:%d", StoreLastError());
        return -1;
    }
    if (entry->h_addrtype != AF_INET || !entry->h_addr_list[0]) {
        LogError("gethostbyname not af_inet failed:%d", StoreLastError());
        return -1;
    }
    unsigned long address;
    memcpy(&address, entry->h_addr_list[0], sizeof address);
    return Connect(address, port);
}

int CNBTCPClient::Send(const char* data, int length)
{
    int sent = 0;
    while (sent < length) {
        int n = send(m_socket, data + sent, length - sent, 0);
        if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK && WaitWritable())
            continue;  // a request socket whose buffer is full
        if (n == SOCKET_ERROR) {
            LogError("TCPC send fail %d", StoreLastError());
            return -1;
        }
        sent += n;
    }
    OnSendDone();
    return sent;
}

int CNBTCPClient::Recv(char* buffer, int size)
{
    int n = recv(m_socket, buffer, size, 0);
    if (n == SOCKET_ERROR) {
        LogError("TCPC recv fail %d", StoreLastError());
        OnRecvError();
        return -1;
    }
    OnRecvOk();
    return n;
}

bool CNBTCPClient::NewSocket()
{
    // A program started later (the client) must not hold the connection
    // open. Made so at once, which spares a call; systems that do not know
    // the flag refuse it, and the socket is made inheritable and changed.
    SOCKET s = WSASocketW(AF_INET, SOCK_STREAM, 0, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET && WSAGetLastError() == WSAEINVAL) {
        s = socket(AF_INET, SOCK_STREAM, 0);
        if (s != INVALID_SOCKET) SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    }
    if (s == INVALID_SOCKET) {
        StoreLastError();
        return false;
    }
    {
        std::lock_guard<std::mutex> hold(m_socketLock);
        m_socket = s;
    }
    // Checked after publishing the socket: Abort either saw it or set the
    // flag before this read.
    if (m_aborted) {
        Close();
        WSASetLastError(WSAEINTR);
        StoreLastError();
        return false;
    }
    return true;
}

void CNBTCPClient::Abort()
{
    m_aborted = true;
    std::lock_guard<std::mutex> hold(m_socketLock);
    if (m_socket != INVALID_SOCKET) shutdown(m_socket, SD_BOTH);
}

int CNBTCPClient::Close()
{
    std::lock_guard<std::mutex> hold(m_socketLock);
    if (m_socket != INVALID_SOCKET) closesocket(m_socket);
    m_socket = INVALID_SOCKET;
    m_connected = INVALID_SOCKET;
    return 1;
}

int CNBTCPClient::Reconnect()
{
    Close();
    m_requestSocket = false;
    if (!NewSocket()) return 0;
    if (m_timeout) {
        DWORD ms = DWORD(m_timeout) * 1000;
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
    }
    return ConnectToPeer();
}

int CNBTCPClient::SendFile(const char* path)
{
    return SendFileBlocks(path, 1024, 0);
}

int CNBTCPClient::SendFileThrottled(const char* path, int rateKBps)
{
    if (rateKBps < 1) {
        LogError("TCPC send %s bad rate %d", path, rateKBps);
        return -1;
    }
    long long block = (long long)rateKBps * 1024 / 20;
    return SendFileBlocks(path, int(block < kBlockSize ? block : kBlockSize), 50);
}

int CNBTCPClient::SendFileBlocks(const char* path, int blockSize, DWORD pauseMs)
{
    FILE* file = FsOpen(path, L"rb");
    if (!file) {
        LogError("TCPC send %s is NULL", path);
        return -1;
    }
    long long size = GetFileSize(path);
    if (size <= 0 || size > INT_MAX) {
        LogError("TCPC send %s len 0", path);
        fclose(file);
        return 0;
    }
    std::vector<char> block(blockSize);
    int whole = int(size / blockSize), rest = int(size % blockSize);
    for (int i = 0; i <= whole; ++i) {
        int n = i < whole ? blockSize : rest;
        if (n == 0) break;
        if (fread(block.data(), 1, n, file) != size_t(n) || Send(block.data(), n) < 0) {
            if (i < whole) LogError("TCPC send %s %d %d %d fail", path, int(size), i, blockSize);
            else LogError("TCPC send %s %d %d fail", path, int(size), rest);
            fclose(file);
            return -1;
        }
        if (pauseMs && i < whole) Sleep(pauseMs);
    }
    fclose(file);
    return int(size);
}

int CNBTCPClient::RecvFile(const char* path, int length)
{
    FILE* file = FsOpen(path, L"wb");
    if (!file) return 0;
    int received = 0;
    while (received < length) {
        int want = length - received < kBlockSize ? length - received : kBlockSize;
        int n = Recv(m_block.data(), want);
        if (n < 0) {
            LogError("TCPC recv file %s fail", path);
            fclose(file);
            return -1;
        }
        if (n == 0) break;
        fwrite(m_block.data(), 1, n, file);
        received += n;
    }
    fclose(file);
    return received;
}

int CNBTCPClient::OpenRequest(const HttpUrl& url)
{
    // Every request goes over a fresh connection. It stays non-blocking:
    // each receive waits through select, within the request's deadline, so
    // the socket needs no time-outs of its own (each option set is a call
    // that a large update pays per file).
    Close();
    if (!NewSocket()) {
        LogError("TCPC socket fail %d", m_lastError);
        return kHttpNetFail;
    }
    setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&kReceiveBuffer), sizeof kReceiveBuffer);
    m_requestSocket = true;
    if (ConnectHost(url.host.c_str(), (unsigned short)url.port, !url.numeric) != 1) return kHttpNetFail;
    char request[4096];
    if (!FormatBounded(request, sizeof request, "GET /%s HTTP/1.1\r\nHost: %s\r\nUser-Agent: OrvoNetwork\r\n\r\n",
                       EncodeRequestTarget(url.path).c_str(), url.HostHeader().c_str())) {
        LogError("TCPC request too long for %s", url.host.c_str());
        return int(Fail(kHttpNetFail, WSAENAMETOOLONG));
    }
    return Send(request, int(strlen(request))) < 0 ? kHttpNetFail : 1;
}

int CNBTCPClient::RecvWithin(const RequestDeadline& deadline, char* buffer, int size, bool tryFirst)
{
    if (m_aborted) {
        WSASetLastError(WSAEINTR);
        LogError("TCPC recv fail %d: aborted", StoreLastError());
        OnRecvError();
        return -1;
    }
    if (deadline.Limited()) {
        DWORD left = deadline.MsLeft();
        if (left == 0) {
            WSASetLastError(WSAETIMEDOUT);
            LogError("TCPC recv fail %d: the response is too slow", StoreLastError());
            OnRecvError();
            return -1;
        }
    }
    if (tryFirst) {
        // Bytes already there need no wait.
        int n = recv(m_socket, buffer, size, 0);
        if (n != SOCKET_ERROR) {
            OnRecvOk();
            return n;
        }
        if (WSAGetLastError() != WSAEWOULDBLOCK) {
            LogError("TCPC recv fail %d", StoreLastError());
            OnRecvError();
            return -1;
        }
    }
    if (!WaitReadable(deadline)) {
        LogError("TCPC recv fail %d", StoreLastError());
        OnRecvError();
        return -1;
    }
    return Recv(buffer, size);
}

bool CNBTCPClient::WaitReadable(const RequestDeadline& deadline)
{
    return WaitForSocket(true, &deadline);
}

bool CNBTCPClient::WaitWritable()
{
    return WaitForSocket(false, nullptr);
}

bool CNBTCPClient::WaitForSocket(bool toRead, const RequestDeadline* deadline)
{
    // A blocking call is not woken by Abort everywhere: the wait runs in
    // slices, each ending early when the socket is ready (or the peer closes).
    const DWORD limit = m_timeout ? DWORD(m_timeout) * 1000 : INFINITE;
    const DWORD start = GetTickCount();
    for (;;) {
        if (m_aborted) {
            WSASetLastError(WSAEINTR);
            return false;
        }
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(m_socket, &ready);
        timeval slice = {0, 200 * 1000};
        if (select(0, toRead ? &ready : nullptr, toRead ? nullptr : &ready, nullptr, &slice) != 0)
            return true;  // ready, a close or an error: the call tells which
        const DWORD waited = GetTickCount() - start;
        if ((limit != INFINITE && waited >= limit) || (deadline && deadline->Limited() && deadline->MsLeft() == 0)) {
            WSASetLastError(WSAETIMEDOUT);
            return false;
        }
    }
}

long long CNBTCPClient::ReceiveResponse(BodySink& sink, bool toFile)
{
    RequestDeadline deadline(m_timeout, m_rateWindowMs);
    char* block = m_block.data();
    int have = 0;
    int headEnd = -1;
    m_status = 0;
    while ((headEnd = FindHeadEnd(block, have)) < 0) {
        if (have >= kMaxResponseHead) {
            LogError("response head larger than %d bytes", kMaxResponseHead);
            return Fail(kHttpNetFail, ERROR_INVALID_DATA);
        }
        int n = RecvWithin(deadline, block + have, kMaxResponseHead - have, have > 0);
        if (n <= 0) {
            // A server that closes before its head has dropped the connection.
            if (n == 0) m_lastError = WSAECONNRESET;
            if (toFile) LogError("HTTPGetRecvFile Error recv head %d", m_lastError);
            else LogError("recv buf failed ,error code is %d", m_lastError);
            return kHttpNetFail;
        }
        have += n;
    }
    m_status = ParseStatusCode(block, headEnd);
    // The error log holds errors: a success or a redirect is told in the info log.
    const char* statusLine = toFile ? "status code is %d" : "http status code is %d";
    if (m_status == 200 || IsRedirect(m_status)) Log(statusLine, m_status);
    else LogError(statusLine, m_status);
    if (IsRedirect(m_status)) {
        std::string location;
        memset(m_redirect, 0, sizeof m_redirect);
        if (FindHeaderValue(block, headEnd, "Location", location) && location.size() < sizeof m_redirect)
            memcpy(m_redirect, location.data(), location.size());
        return kHttpBadStatus;
    }
    if (m_status != 200) return kHttpBadStatus;
    const BodyFraming framing = ReadFraming(block, headEnd, toFile);
    if (framing.kind == BodyFraming::kUnusable) return kHttpNoLength;
    const long long length = framing.kind == BodyFraming::kLength ? framing.length : -1;
    deadline.AllowBody(length);
    int rc = sink.Begin(length);
    if (rc != 0) return rc;
    // The bytes after the head are the body's first.
    const long long received = framing.kind == BodyFraming::kChunked
                                   ? ReceiveChunkedBody(sink, deadline, block + headEnd, have - headEnd, toFile)
                                   : ReceivePlainBody(sink, deadline, block + headEnd, have - headEnd, length, toFile);
    if (received < 0) return received;
    rc = sink.End();
    return rc != 0 ? rc : received;
}

BodyFraming CNBTCPClient::ReadFraming(const char* head, int length, bool toFile)
{
    std::string lengthText;
    // Every length line, so that lengths told differently show in the log.
    if (FindHeaderList(head, length, "Content-Length", lengthText))
        Log("get content length buf %.20s", lengthText.c_str());
    const BodyFraming framing = GetBodyFraming(head, length);
    if (framing.kind == BodyFraming::kUnusable)
        LogError(
            toFile ? "HTTPGetRecvFile Error get contentlength fail,contentlength is %d" : "get content length fail %d",
            kHttpNoLength);
    return framing;
}

long long CNBTCPClient::ReceivePlainBody(BodySink& sink, RequestDeadline& deadline, const char* early, int earlyCount,
                                         long long length, bool toFile)
{
    const bool untilClose = length < 0;
    // Bytes past the announced length are not the body's.
    long long received = !untilClose && earlyCount > length ? length : earlyCount;
    if (received > 0) {
        if (int rc = sink.Write(early, int(received))) return rc;
    }
    deadline.BodyReceived(received);
    if (toFile) OnProgress(length, received);
    bool closed = false;
    while ((untilClose || received < length) && !sink.Full()) {
        int want = kBlockSize;
        if (!untilClose && length - received < want) want = int(length - received);
        char* into = sink.Space(want);
        int n = RecvWithin(deadline, into, want, true);
        if (n == 0 && untilClose) {
            closed = true;  // the server's close ends the body
            break;
        }
        if (n <= 0) {
            if (n == 0) m_lastError = WSAECONNRESET;  // closed before the length it told
            LogError(toFile ? "HTTPGetRecvFile Error recv body %d" : "recv body failed %d", m_lastError);
            if (n == 0) LogError("peer closed after %lld of %lld bytes", received, length);
            return kHttpNetFail;
        }
        if (int rc = sink.Commit(n)) return rc;
        received += n;
        deadline.BodyReceived(received);
        if (toFile) OnProgress(length, received);
    }
    if (closed) {
        // A cut body is told from a whole one only by its digest, where it has one.
        Log("body of %lld bytes ended by the server's close", received);
        if (toFile) OnProgress(received, received);
    }
    return received;
}

long long CNBTCPClient::ReceiveChunkedBody(BodySink& sink, RequestDeadline& deadline, const char* early, int earlyCount,
                                           bool toFile)
{
    ChunkedBody chunks;
    const char* data = early;
    int count = earlyCount;
    long long wire = 0;  // the rate is the connection's, chunk framing included
    for (;;) {
        if (int rc = TakeChunks(chunks, sink, data, count)) return rc;
        wire += count;
        deadline.BodyReceived(wire);
        if (chunks.Error()) {
            LogError("chunked body malformed after %lld bytes: %s", chunks.DataLength(), chunks.Error());
            return Fail(kHttpNetFail, ERROR_INVALID_DATA);
        }
        if (chunks.Done() || sink.Full()) break;
        if (toFile) OnProgress(-1, chunks.DataLength());
        // What came with the head is taken: the block is free again.
        count = RecvWithin(deadline, m_block.data(), kBlockSize, true);
        if (count <= 0) {
            if (count == 0) m_lastError = WSAECONNRESET;  // closed before the last chunk
            LogError(toFile ? "HTTPGetRecvFile Error recv body %d" : "recv body failed %d", m_lastError);
            if (count == 0) LogError("peer closed before the last chunk, after %lld bytes", chunks.DataLength());
            return kHttpNetFail;
        }
        data = m_block.data();
    }
    if (toFile) OnProgress(chunks.DataLength(), chunks.DataLength());
    return chunks.DataLength();
}

int CNBTCPClient::TakeChunks(ChunkedBody& chunks, BodySink& sink, const char* data, int count)
{
    while (count > 0 && !chunks.Done() && !chunks.Error() && !sink.Full()) {
        const char* run = nullptr;
        size_t runLength = 0;
        const size_t taken = chunks.Take(data, size_t(count), &run, &runLength);
        if (runLength) {
            if (int rc = sink.Write(run, int(runLength))) return rc;
        }
        data += taken;
        count -= int(taken);
    }
    return 0;
}

bool CNBTCPClient::NextHop(HttpUrl& url, int& hops)
{
    if (!IsRedirect(m_status)) return false;
    if (++hops > kMaxRedirects) {
        LogError("too many redirects at %s", url.ToString().c_str());
        return false;
    }
    HttpUrl next;
    if (!ResolveRedirect(url, m_redirect, next)) {
        LogError("redirect %d without a usable Location: %s", m_status, m_redirect);
        return false;
    }
    url = next;
    return true;
}

int CNBTCPClient::HTTPGet(const char* url, char* buffer, int size)
{
    return GetIntoMemory(url, buffer, size, false);
}

int CNBTCPClient::HTTPGetHead(const char* url, char* buffer, int size)
{
    return GetIntoMemory(url, buffer, size, true);
}

int CNBTCPClient::GetIntoMemory(const char* url, char* buffer, int size, bool head)
{
    HttpUrl target;
    if (!url || !ParseHttpUrl(url, target) || !buffer || size <= 0) {
        LogError("bad url %s", url ? url : "");
        return int(Fail(kHttpNetFail, ERROR_INVALID_DATA));
    }
    buffer[0] = 0;
    int hops = 0;
    for (;;) {
        int rc = OpenRequest(target);
        if (rc < 0) return rc;
        rc = HTTPGetRecv(buffer, size, head);
        if (rc != kHttpBadStatus || !NextHop(target, hops)) return rc;
    }
}

int CNBTCPClient::HTTPGetRecv(char* buffer, int size, bool head)
{
    MemorySink sink(*this, buffer, size, head);
    const long long rc = ReceiveResponse(sink, false);
    return rc < 0 ? int(rc) : sink.Kept();
}

long long CNBTCPClient::HTTPGetFile(const char* url, const char* folder, const char* name, const char* md5,
                                    int replaceMode)
{
    FileDownload download;
    long long rc = FetchFile(url, folder, name, md5, download);
    return rc < 0 ? rc : FinishFile(download, replaceMode);
}

long long CNBTCPClient::FetchFile(const char* url, const char* folder, const char* name, const char* md5,
                                  FileDownload& download)
{
    HttpUrl target;
    if (!url || !ParseHttpUrl(url, target)) {
        LogError("bad url %s", url ? url : "");
        return Fail(kHttpNetFail, ERROR_INVALID_DATA);
    }
    // The name comes from the URL asked for, not from where it redirects.
    std::string fileName;
    if (name) {
        fileName = name;
    } else {
        size_t slash = target.path.rfind('/');
        fileName = slash == std::string::npos ? target.path : target.path.substr(slash + 1);
        if (fileName.empty()) fileName = LocalTimeStamp();
    }
    char path[kPathSize];
    if (!FormatBounded(path, sizeof path, "%s/%s", folder, fileName.c_str())) {
        LogError("path too long: %s/%s", folder, fileName.c_str());
        return Fail(kHttpFileFail, ERROR_FILENAME_EXCED_RANGE);
    }
    int hops = 0;
    for (;;) {
        long long rc = OpenRequest(target);
        if (rc < 0) return rc;
        rc = HTTPGetRecvFile(path, md5, download);
        if (rc != kHttpBadStatus || !NextHop(target, hops)) return rc;
    }
}

long long CNBTCPClient::HTTPGetRecvFile(const char* path, const char* md5, FileDownload& download)
{
    char temp[kPathSize];
    if (!FormatBounded(temp, sizeof temp, "%s_%s.orvobak", path, LocalTimeStamp().c_str())) {
        LogError("path too long: %s", path);
        return Fail(kHttpFileFail, ERROR_FILENAME_EXCED_RANGE);
    }
    if (!m_writer) m_writer = std::make_shared<CDownloadWriter>(kBlockSize, kWriterBlocks);
    FileSink sink(*m_writer, temp);
    long long rc = ReceiveResponse(sink, true);
    if (!sink.Started()) return rc;
    FileDownload received{path, temp, md5 ? md5 : "", rc, m_writer, sink.Hand()};
    if (rc >= 0) {
        download = std::move(received);
        return rc;
    }
    // A failure of the writer's own is told by its outcome.
    if (rc == kHttpFileFail) return FinishFile(received, 0);
    DiscardFile(received);
    return rc;
}

long long CNBTCPClient::FinishFile(FileDownload& download, int replaceMode)
{
    CDownloadWriter::Outcome outcome = download.writer->Wait(download.file);
    download.file.reset();
    const char* path = download.path.c_str();
    const char* temp = download.temp.c_str();
    switch (outcome.step) {
    case CDownloadWriter::Outcome::kWritten: break;
    case CDownloadWriter::Outcome::kCreateFailed:
        LogError("HTTPGetRecvFile fail to fopen %lu %s", outcome.error, temp);
        m_lastError = int(outcome.error);  // shown with the failure, as a socket's error is
        return kHttpFileFail;
    default:
        LogError("HTTPGetRecvFile fail to write %s: %lu", temp, outcome.error);
        m_lastError = int(outcome.error);
        return kHttpFileFail;
    }
    if (!download.md5.empty() && download.md5 != outcome.digest) {
        LogError("Download update file %s MD5 not match %s, %s", path, download.md5.c_str(), outcome.digest);
        RemoveFile(temp);
        return Fail(kHttpNetFail, ERROR_CRC);
    }
    if (replaceMode == 0) {
        RecordPending(path, temp);
        return download.length;
    }
    int swap = SwapInNow(path, temp);
    if (swap < 0) RemoveFile(temp);
    return swap < 0 ? swap : download.length;
}

void CNBTCPClient::DiscardFile(FileDownload& download)
{
    if (!download.file) return;
    download.writer->Wait(download.file);
    download.file.reset();
    RemoveFile(download.temp.c_str());
}

bool CNBTCPClient::IsWritten(const FileDownload& download) const
{
    return !download.file || download.writer->Done(download.file);
}

void CNBTCPClient::RecordPending(const char* path, const char* temp)
{
    std::string superseded = m_pending.Add(path, temp);
    if (!superseded.empty()) RemoveFile(superseded.c_str());
}

int CNBTCPClient::SwapInNow(const char* path, const char* temp)
{
    char backup[kPathSize];
    if (!FormatBounded(backup, sizeof backup, "%s.orvobak", temp)) {
        LogError("path too long: %s", temp);
        return int(Fail(kHttpFileFail, ERROR_FILENAME_EXCED_RANGE));
    }
    // A file held for a moment (a scanner's look at the new download, or at
    // the old file) is tried again for a few seconds.
    CHeldWait wait;
    DWORD error;
    while ((error = MoveInThroughBackup(path, temp, backup)) != 0 && IsHeldError(error) && !m_aborted && wait.Next()) {
    }
    if (error == 0) return 0;
    LogError("cannot move %s in as %s: %lu", temp, path, error);
    return int(Fail(kHttpFileFail, int(error)));
}

bool CNBTCPClient::GetFileMD5(const char* path, char* out)
{
    FileDigest result = DigestFile(path, out);
    if (result == FileDigest::Missing || result == FileDigest::CannotOpen) LogError("file %s is NULL", path);
    else if (result == FileDigest::ReadFailed) LogError("file %s read fail", path);
    return result == FileDigest::Ok;
}

void CNBTCPClient::OnFileName(const char* name)
{
    printf("%s\n", name);
}

void CNBTCPClient::OnProgress(long long total, long long received)
{
    printf("maxlen %lld, recvlen %lld\n", total, received);
}

void CNBTCPClient::Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteLog(m_infoLog, format, args);
    va_end(args);
}

void CNBTCPClient::LogError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteLog(m_errorLog, format, args);
    va_end(args);
}

void CNBTCPClient::WriteLog(DailyLog& log, const char* format, va_list args)
{
    char message[2048];
    vsnprintf(message, sizeof message, format, args);  // a longer message is cut
    log.Write(message);
}
