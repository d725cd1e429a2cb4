/*
 * Parses plain-http URLs, resolves redirect targets against the current URL and percent-encodes
 * paths for a request line. ResolveRedirect hands absolute targets to ParseHttpUrl and otherwise
 * changes only the path, and both encoders escape through AppendEscaped.
 */
#include "HttpUrl.h"

#include <cctype>
#include <cstdlib>

namespace {

// prefix must be lowercase, as only text's bytes are lowered: "HTTP" matches "http", not the other
// way round.
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() || tolower((unsigned char)text[i]) != prefix[i]) return false;
    return true;
}

bool ParsePort(const std::string& digits, int& port)
{
    // Five digits at most keep atoi far from overflow; "00080" passes as 80, while "0" and "70000"
    // fail the range check.
    if (digits.empty() || digits.size() > 5) return false;
    for (char c : digits)
        if (!isdigit((unsigned char)c)) return false;
    port = atoi(digits.c_str());
    return port >= 1 && port <= 65535;
}

void AppendEscaped(std::string& out, unsigned char c)
{
    static const char hex[] = "0123456789ABCDEF";
    out += '%';
    // High nibble first, in uppercase hex: a blank (0x20) gives "%20".
    out += hex[c >> 4];
    out += hex[c & 15];
}

}  // namespace

std::string HttpUrl::ToString() const
{
    return "http://" + host + ":" + std::to_string(port) + "/" + path;
}

std::string HttpUrl::HostHeader() const
{
    return port == 80 ? host : host + ":" + std::to_string(port);
}

bool ParseHttpUrl(const std::string& text, HttpUrl& out)
{
    std::string rest = text;
    size_t scheme = rest.find("://");
    if (scheme != std::string::npos) {
        if (scheme != 4 || !StartsWithNoCase(rest, "http")) return false;
        rest = rest.substr(scheme + 3);
    }
    size_t slash = rest.find('/');
    std::string hostPart = rest.substr(0, slash);
    HttpUrl url;
    url.path = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    size_t colon = hostPart.find(':');
    if (colon != std::string::npos) {
        if (!ParsePort(hostPart.substr(colon + 1), url.port)) return false;
        hostPart.resize(colon);
    }
    // Checked after the port is cut off, so the limit covers the host alone.
    if (hostPart.empty() || hostPart.size() > 255) return false;
    url.numeric = true;
    for (char c : hostPart) {
        if (c <= ' ' || c == '@') return false;
        if (!isdigit((unsigned char)c) && c != '.') url.numeric = false;
    }
    url.host = hostPart;
    out = url;
    return true;
}

bool ResolveRedirect(const HttpUrl& current, const std::string& location, HttpUrl& out)
{
    // The fragment is the client's own: it never goes to a server.
    const std::string target = location.substr(0, location.find('#'));
    if (target.empty()) return false;
    // A scheme stands before any "/", "?" or "#"; a "://" later on is part of
    // a relative target's query.
    size_t scheme = target.find("://");
    if (scheme != std::string::npos && scheme < target.find_first_of("/?#"))
        return ParseHttpUrl(target, out) && StartsWithNoCase(target, "http://");
    // A "//host/x" target takes the http scheme.
    if (target.compare(0, 2, "//") == 0) return ParseHttpUrl("http:" + target, out);
    HttpUrl url = current;
    if (target[0] == '/') {
        url.path = target.substr(1);
    } else {
        // From path "a/b.txt", target "c.txt" gives "a/c.txt"; from "b.txt", with no slash, it
        // gives "c.txt".
        size_t dir = current.path.rfind('/');
        url.path = (dir == std::string::npos ? std::string() : current.path.substr(0, dir + 1)) + target;
    }
    out = url;
    return true;
}

std::string EncodeUrlPath(const std::string& path)
{
    std::string out;
    for (unsigned char c : path) {
        if (isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') out += char(c);
        else AppendEscaped(out, c);
    }
    return out;
}

std::string EncodeRequestTarget(const std::string& path)
{
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = path[i];
        // A "%" with two hex digits after it is kept; a "%" near the end or before "zz" becomes
        // "%25".
        const bool escape = c == '%' && i + 2 < path.size() && isxdigit((unsigned char)path[i + 1]) &&
                            isxdigit((unsigned char)path[i + 2]);
        if (c > ' ' && c < 0x7F && (c != '%' || escape)) out += char(c);
        else AppendEscaped(out, c);
    }
    return out;
}
