// HTTP requests against raw servers of ours on 127.0.0.1: libcurl and the own client, their
// bounds, their errors and the switch to the own client; the version comparison.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <curl/curl.h>

#include <mutex>
#include <thread>

#include "LoopbackListener.h"
#include "NetTestSupport.h"
#include "WorkerTestPlayers.h"
#include "foundation/NarrowString.h"
#include "foundation/Options.h"
#include "net/HttpRequest.h"
#include "net/QuickHttp.h"

namespace {

// Answers every request with the same bytes and closes; a silent server keeps the
// connection open without a word until it is destroyed.
class RawHttpServer
{
public:
    explicit RawHttpServer(std::string answer, bool silent = false) : m_answer(std::move(answer)), m_silent(silent)
    {
        // The thread starts in the constructor's body, when the listener, the mutex and the other
        // members that Serve uses already exist.
        m_thread = std::thread([this] { Serve(); });
    }
    // Stopping the listener ends Accept, and shutting down the connected client ends a blocked
    // read. Without the second step the join would wait for ever on a silent server whose client
    // stays connected.
    ~RawHttpServer()
    {
        m_listen.Stop();
        {
            // Serve closes the client and resets m_client under the same lock, so the descriptor
            // cannot be closed, and its number reused, between the test and the shutdown.
            std::lock_guard lock(m_mutex);
            if (m_client >= 0)
                shutdown(m_client, SHUT_RDWR);
        }
        m_thread.join();
    }
    std::string Url(const std::string& path = "/version.txt") const
    {
        return "http://127.0.0.1:" + std::to_string(Port()) + path;
    }
    int Port() const { return m_listen.Port(); }
    std::string Request()
    {
        std::lock_guard lock(m_mutex);
        return m_request;
    }

private:
    // Serves one client at a time until Accept fails, which is how the destructor ends the thread.
    void Serve()
    {
        for (;;)
        {
            int client = m_listen.Accept();
            if (client < 0)
                return;
            {
                std::lock_guard lock(m_mutex);
                m_client = client;
            }
            std::string request;
            char buffer[4096];
            // A request ends at its first blank line. The search covers everything read so far
            // because the line breaks may arrive split over two reads.
            while (request.find("\r\n\r\n") == std::string::npos && request.find("\n\n") == std::string::npos)
            {
                ssize_t n = read(client, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(n));
            }
            {
                std::lock_guard lock(m_mutex);
                // The request is stored before the answer goes out, so a test that has received
                // its answer finds the matching request in Request().
                m_request = request;
            }
            if (m_silent)
                while (read(client, buffer, sizeof buffer) > 0) {}
            else
                SendAll(client, m_answer);
            std::lock_guard lock(m_mutex);
            close(client);
            m_client = -1;
        }
    }

    std::string m_answer;
    bool m_silent;
    LoopbackListener m_listen;
    int m_client = -1;
    std::string m_request;
    std::mutex m_mutex;
    std::thread m_thread;
};

// Letters repeating from a to z, so a shorter body is the beginning of a longer one. This lets a
// cut answer be compared with Body(limit), and lost or shifted bytes show up.
std::string Body(size_t length)
{
    std::string body;
    for (size_t i = 0; i < length; ++i)
        body += static_cast<char>('a' + i % 26);
    return body;
}

std::string Ok(const std::string& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size())
         + "\r\nConnection: close\r\n\r\n" + body;
}

// 65001 is the code page number of UTF-8.
std::string Narrow8(const WideString& text) { return NarrowString(text, 65001).Data(); }

class HttpRequestTest : public SgfTest
{
protected:
    void SetUp() override
    {
        SgfTest::SetUp();
        // libcurl follows the proxy variables: the requests must reach the loopback servers.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
        // Every test starts with libcurl; those for the own client switch over with UseOwnClient.
        m_options.push_back(std::make_unique<SgfOptionScope>(Opt::WinSockHttpRequest, 0));
        // Reports left from earlier are dropped, so a later check for none concerns this test
        // alone.
        TakeFailureReports();
    }
    void UseOwnClient() { SetOption(Opt::WinSockHttpRequest, 1); }
};

// A body longer than MaxCurlAnswer is cut and still counts as a success. HTTP/1.1 in the request
// line shows that libcurl sent it, since the own client writes HTTP/1.0. Here rfind with position
// 0 tests whether the text starts with the given words.
TEST_F(HttpRequestTest, LibcurlGivesTheFirstBytesOfALongAnswer)
{
    RawHttpServer server(Ok(Body(3000)));
    WideString result;
    ASSERT_TRUE(SendHttpRequest(Wide(server.Url()), result));
    EXPECT_EQ(Narrow8(result), Body(MaxCurlAnswer));
    EXPECT_EQ(server.Request().rfind("GET /version.txt HTTP/1.1\r\n", 0), 0u);
    EXPECT_EQ(GetOption(Opt::WinSockHttpRequest), 0);
}

TEST_F(HttpRequestTest, TheOwnClientGivesTheWholeBodyAndNamesItsHost)
{
    UseOwnClient();
    RawHttpServer server(Ok(Body(3000)));
    WideString result;
    ASSERT_TRUE(SendHttpRequest(Wide(server.Url()), result));
    EXPECT_EQ(Narrow8(result), Body(3000));
    std::string request = server.Request();
    EXPECT_EQ(request.rfind("GET /version.txt HTTP/1.0\r\n", 0), 0u) << request;
    // The Host line must carry the port as well, because the server does not listen on the default
    // port 80.
    EXPECT_NE(request.find("\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n"), std::string::npos) << request;
}

TEST_F(HttpRequestTest, TheOwnClientRefusesWhatItCannotTake)
{
    UseOwnClient();
    struct Case { std::string answer; const char* error; };
    // An error status, an answer that exceeds MaxAnswer once its status line is counted, and a
    // text without a status line all give error 10. A 200 reply with an empty body is a failure
    // too.
    const Case cases[] = {
        {"HTTP/1.1 404 Not Found\r\n\r\nno such file", "Error 10: "},
        {"HTTP/1.0 200 OK\r\n" + std::string(CQuickHttp::MaxAnswer, 'x'), "Error 10: "},
        {"2.8.3.7", "Error 10: "},
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", ""},
    };
    for (const Case& test : cases)
    {
        RawHttpServer server(test.answer);
        WideString result;
        EXPECT_FALSE(SendHttpRequest(Wide(server.Url()), result)) << test.answer.substr(0, 30);
        EXPECT_EQ(Narrow8(result).substr(0, std::string(test.error).size()), test.error) << test.answer.substr(0, 30);
    }
}

TEST_F(HttpRequestTest, AServerThatNeverAnswersEndsAfterTheTimeOutWithoutAnErrorText)
{
    UseOwnClient();
    RawHttpServer server("", true);
    HttpTimeouts timeouts;
    timeouts.total = std::chrono::milliseconds(250);
    // The result starts out filled so that the test can tell a cleared text from one that was
    // never touched.
    WideString result = Wide("unchanged");
    EXPECT_FALSE(SendHttpRequest(Wide(server.Url()), result, nullptr, timeouts));
    EXPECT_TRUE(result.IsEmpty());
}

// libcurl reports its own error number behind a fixed text, while the own client has numbered
// sentences: 8 when the connection fails, 3 when the URL names no host.
TEST_F(HttpRequestTest, ARefusedConnectionGivesTheNumberedErrorOfEachClient)
{
    std::string url = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/version.txt";
    WideString result;
    EXPECT_FALSE(SendHttpRequest(Wide(url), result));
    EXPECT_EQ(Narrow8(result), "InternetOpenUrl failed: error=" + std::to_string(CURLE_COULDNT_CONNECT));
    EXPECT_EQ(GetOption(Opt::WinSockHttpRequest), 0);

    UseOwnClient();
    EXPECT_FALSE(SendHttpRequest(Wide(url), result));
    EXPECT_EQ(Narrow8(result), "Error 8: Mivorel was unable to open a connection.");
    EXPECT_FALSE(SendHttpRequest(Wide("http://:80/version.txt"), result));
    EXPECT_EQ(Narrow8(result), "Error 3: Mivorel could not locate the server http://:80/version.txt.");
}

// With libcurl as with the own client only a 200 reply gives its text; whatever fails (a
// reply without a status line, an error page, a scheme libcurl does not know) fails that
// request alone, reported to no one but the caller, and the next one uses libcurl again.
TEST_F(HttpRequestTest, LibcurlTakesOnlyA200ReplyAndAFailureSwitchesNothingOff)
{
    struct Case { const char* what; std::string answer; const char* error; };
    // The 404 page holds a readable version number on purpose: if the body of an error page were
    // passed on, a caller would take it for a real answer. Only the start of each error is
    // compared, as the first one ends in a libcurl number.
    const Case cases[] = {
        {"no status line", "2.8.3.7\n", "InternetOpenUrl failed: error="},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 7\r\nConnection: close\r\n\r\n2.8.3.7", "HTTP status 404"},
        {"server error", "HTTP/1.1 500 Oops\r\nContent-Length: 3\r\nConnection: close\r\n\r\n9.9", "HTTP status 500"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        RawHttpServer server(test.answer);
        WideString result;
        EXPECT_FALSE(SendHttpRequest(Wide(server.Url()), result));
        EXPECT_EQ(Narrow8(result).rfind(test.error, 0), 0u) << Narrow8(result);
        EXPECT_EQ(GetOption(Opt::WinSockHttpRequest), 0);
    }
    WideString result;
    EXPECT_FALSE(SendHttpRequest(Wide("gopherx://127.0.0.1/version.txt"), result));
    EXPECT_EQ(GetOption(Opt::WinSockHttpRequest), 0);
    EXPECT_TRUE(TakeFailureReports().empty());

    // This request follows the failures in the same test, and its HTTP/1.1 line proves that
    // libcurl is still the client in use.
    RawHttpServer server(Ok("2.8.3.7\n"));
    ASSERT_TRUE(SendHttpRequest(Wide(server.Url()), result));
    EXPECT_EQ(Narrow8(result), "2.8.3.7\n");
    EXPECT_EQ(server.Request().rfind("GET /version.txt HTTP/1.1\r\n", 0), 0u);
}

// A missing port means 80 and a missing path means "/". Refused are a port above 65535, one with
// other characters or without digits, another scheme, and a path with a space or line break, which
// would break up the request line.
TEST(HttpUrlTest, HostPortAndPathComeFromTheUrl)
{
    struct Case { const char* url; bool ok; const char* host; int port; const char* path; };
    const Case cases[] = {
        {"http://www.example.org:8080/files/version.txt", true, "www.example.org", 8080, "/files/version.txt"},
        {"http://www.example.org/version.txt", true, "www.example.org", 80, "/version.txt"},
        {"http://www.example.org", true, "www.example.org", 80, "/"},
        {"http://host:99999/x", false, "", 0, ""},
        {"http://host:80x/x", false, "", 0, ""},
        {"http://host:/x", false, "", 0, ""},
        {"https://host/x", false, "", 0, ""},
        {"http://host/a b\r\nHost: evil", false, "", 0, ""},
    };
    for (const Case& test : cases)
    {
        HttpUrl url;
        ASSERT_EQ(ParseHttpUrl(test.url, url), test.ok) << test.url;
        // For a refused URL only the return value counts; the fields are not looked at.
        if (!test.ok)
            continue;
        EXPECT_EQ(url.host, test.host);
        EXPECT_EQ(url.port, test.port);
        EXPECT_EQ(url.path, test.path);
    }
}

TEST(VersionTextTest, NewerVersionsCompareNumberByNumber)
{
    const int current[4] = {2, 8, 3, 6};
    struct Case { const char* text; bool read; bool newer; };
    const Case cases[] = {
        {"2.8.3.7", true, true},
        {"2.8.3.6", true, false},
        {"2.8.2.9", true, false},
        {"3.0", true, true},
        {"2.9", true, true},
        {"1.8.4.0", true, false},
        {"2.7.9.9", true, false},
        {"2.8.4", true, true},
        {"2.8.3.6\r\n", true, false},
        {"2", false, false},
        {"2.", false, false},
        {"", false, false},
        {"<html>", false, false},
        {"99999999999999.0", true, true},
        {"99.0<html><body>Not Found</body></html>", false, false},
        {"2.9 beta", false, false},
    };
    for (const Case& test : cases)
    {
        int version[4] = {-1, -1, -1, -1};
        ASSERT_EQ(ReadVersionText(Wide(test.text), version), test.read) << test.text;
        if (test.read)
        {
            EXPECT_EQ(IsNewerVersion(version, current), test.newer) << test.text;
        }
    }    // What the update dialog shows is the version read, bounded, never the text around it.
    int version[4] = {};
    ASSERT_TRUE(ReadVersionText(Wide("99999999999999.0\n"), version));
    // The huge first number is held at 1000000 instead of overflowing an int, and the text shows
    // two numbers, as they were given.
    EXPECT_EQ(Narrow8(VersionText(version)), "1000000.0");
    ASSERT_TRUE(ReadVersionText(Wide("2.8.0.7"), version));
    // A zero between other numbers is kept, so the text has all four.
    EXPECT_EQ(Narrow8(VersionText(version)), "2.8.0.7");
}

} // namespace
