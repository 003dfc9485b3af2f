// CQuickHttp: look-up, connect, one GET with a Host line, the bounded answer and its body.
#include "net/QuickHttp.h"

#include <asio.hpp>

#include <array>

#include "library/Progress.h"

namespace {

// The numbered error texts; 3 and 7 name the host.
std::string ErrorText(int number, const std::string& host)
{
    std::string text = "Error " + std::to_string(number) + ": ";
    switch (number)
    {
    // 3 is a URL that does not parse and 7 a failed look-up; 10 is an answer that is too long or
    // not accepted, and 11 a read error. Failures to connect (8) and to send (9) take the default
    // text.
    case 3: case 7:
        return text + "Mivorel could not locate the server " + host + ".";
    case 10: case 11:
        return text + "Mivorel had a problem downloading a file from the computer.";
    default:
        return text + "Mivorel was unable to open a connection.";
    }
}

} // namespace

// Cuts the text after the scheme at the first slash and then at the first colon: "h:8080/x" gives
// host "h", port 8080 and path "/x". Without a slash the path is "/". out is assigned only at the
// end, so a refused URL leaves it untouched.
bool ParseHttpUrl(const std::string& url, HttpUrl& out)
{
    const std::string scheme = "http://";
    if (url.compare(0, scheme.size(), scheme) != 0)
        return false;
    size_t slash = url.find('/', scheme.size());
    std::string authority = url.substr(scheme.size(), slash == std::string::npos ? std::string::npos : slash - scheme.size());
    HttpUrl parsed;
    parsed.path = slash == std::string::npos ? "/" : url.substr(slash);
    size_t colon = authority.find(':');
    parsed.host = authority.substr(0, colon);
    if (colon != std::string::npos)
    {
        std::string port = authority.substr(colon + 1);
        // Five digits at most keep std::stoi from overflowing; 99999 still converts and is then
        // refused by the range check.
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
            return false;
        parsed.port = std::stoi(port);
        if (parsed.port < 1 || parsed.port > 65535)
            return false;
    }
    // Host and path are pasted into the request text, where a blank or a line break would end the
    // request line or a header early.
    if (parsed.host.empty() || parsed.host.find_first_of(" \r\n\t") != std::string::npos
        || parsed.path.find_first_of(" \r\n\t") != std::string::npos)
        return false;
    out = parsed;
    return true;
}

// What the pending operations use: the handlers refer to request and buffer after Start has
// returned, so these cannot be locals. io is declared first because the resolver and the socket
// are built on it and must be destroyed before it.
struct CQuickHttp::Io
{
    asio::io_context io;
    asio::ip::tcp::resolver resolver{io};
    asio::ip::tcp::socket socket{io};
    std::string request;
    std::array<char, 16384> buffer{};
};

CQuickHttp::CQuickHttp(IQuickHttpNotify& notify, const std::string& url, std::string& data,
                       std::chrono::milliseconds timeout)
    : m_notify(notify), m_url(url), m_data(data), m_timeout(timeout)
{
}

CQuickHttp::~CQuickHttp() { Close(); }

// Only queues the look-up. Each handler starts the next step, and no handler runs until Wait
// drives the io_context.
void CQuickHttp::Start()
{
    if (!ParseHttpUrl(m_url, m_parsed))
    {
        // A failed parse leaves the host empty, so the whole URL takes its place in the error
        // text.
        m_parsed.host = m_url;
        Fail(3);
        return;
    }
    m_io = std::make_unique<Io>();
    Io& io = *m_io;
    // A bare request line fails with virtual hosts: say which host and which version.
    std::string host = m_parsed.host + (m_parsed.port == 80 ? "" : ":" + std::to_string(m_parsed.port));
    // HTTP/1.0 with "Connection: close" asks the server to mark the end of the answer by closing,
    // which is why the read loop takes eof as completion and looks at no length header.
    io.request = "GET " + m_parsed.path + " HTTP/1.0\r\nHost: " + host
               + "\r\nUser-Agent: Mivorel\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n";
    io.resolver.async_resolve(m_parsed.host, std::to_string(m_parsed.port),
        [this, &io](const std::error_code& error, asio::ip::tcp::resolver::results_type endpoints) {
            if (error)
                return Fail(7);
            asio::async_connect(io.socket, endpoints, [this, &io](const std::error_code& error, const asio::ip::tcp::endpoint&) {
                if (error)
                    return Fail(8);
                asio::async_write(io.socket, asio::buffer(io.request), [this, &io](const std::error_code& error, size_t) {
                    if (error)
                        return Fail(9);
                    // The pending read keeps the loop alive; the loop itself holds only a weak
                    // reference, so it is freed once no read is pending.
                    auto readMore = std::make_shared<std::function<void()>>();
                    std::weak_ptr<std::function<void()>> loop = readMore;
                    *readMore = [this, &io, loop] {
                        auto readMore = loop.lock();
                        if (!readMore)
                            return;
                        io.socket.async_read_some(asio::buffer(io.buffer), [this, &io, readMore](const std::error_code& error, size_t n) {
                            if (error == asio::error::eof)
                                return Complete();
                            if (error)
                                return Fail(11);
                            // Tested before appending, so m_answer stays within MaxAnswer; an
                            // answer of exactly that size is still accepted.
                            if (m_answer.size() + n > MaxAnswer)
                                return Fail(10);
                            m_answer.append(io.buffer.data(), n);
                            m_notify.OnData(n);
                            (*readMore)();
                        });
                    };
                    (*readMore)();
                });
            });
        });
}

// Splits the timeout into 50 slices, so 10 seconds run as slices of 200 ms with a progress step
// before each. Close stops the io_context, which ends the current slice early. Without an Io, as
// after a URL that does not parse, the loop is skipped and m_done alone decides.
bool CQuickHttp::Wait(std::chrono::milliseconds timeout, ProgressDialog* progress)
{
    constexpr int Steps = 50;
    for (int step = 1; step <= Steps && !m_done && m_io; ++step)
    {
        if (progress)
            progress->SetProgress(step, Steps, 0);
        m_io->io.run_for(timeout / Steps);
    }
    return m_done;
}

void CQuickHttp::Complete()
{
    // Only a 200 answer counts; its body follows the blank line after the headers.
    size_t end = m_answer.find("\r\n\r\n");
    // skip is the length of the separator found, so that the body starts right behind it; a pair
    // of bare line feeds counts only when there is no CRLF pair.
    size_t skip = 4;
    if (end == std::string::npos)
    {
        end = m_answer.find("\n\n");
        skip = 2;
    }
    bool ok = m_answer.compare(0, 5, "HTTP/") == 0 && end != std::string::npos;
    // A missing blank gives npos, which fails the test against end. The character behind the code
    // must end the number: "200 OK" passes, "2000" does not.
    size_t space = m_answer.find(' ');
    ok = ok && space < end && m_answer.compare(space + 1, 3, "200") == 0
         && (m_answer[space + 4] == ' ' || m_answer[space + 4] == '\r' || m_answer[space + 4] == '\n');
    if (!ok)
        return Fail(10);
    // The body is added to what the caller's string already holds, and before OnComplete, so the
    // callback can read it. Close still uses this object afterwards, so the callback must not
    // destroy it.
    m_data.append(m_answer, end + skip, std::string::npos);
    m_done = true;
    m_notify.OnComplete();
    Close();
}

void CQuickHttp::Fail(int number)
{
    // Set before the callback, so that IsDone is already true inside OnError.
    m_done = true;
    m_notify.OnError(ErrorText(number, m_parsed.host));
    Close();
}

void CQuickHttp::Close()
{
    // m_io is stopped but not freed, because Complete and Fail get here from handlers that its
    // io_context is still running. Repeated calls do no harm, and without an Io there is nothing
    // to stop.
    if (!m_io)
        return;
    std::error_code ignored;
    m_io->resolver.cancel();
    m_io->socket.close(ignored);
    m_io->io.stop();
}
