// CQuickHttp: the program's own minimal HTTP client over asio, for systems where libcurl
// fails. One GET per object; the answer is bounded and only a 200 answer's body counts.
// Runs on the calling thread: Wait runs the client's own events and nothing else.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

class ProgressDialog;

class IQuickHttpNotify
{
public:
    virtual ~IQuickHttpNotify() = default;
    virtual void OnError(const std::string& message) = 0;
    virtual void OnComplete() = 0;
    virtual void OnData(size_t count) { (void)count; }
};

// "http://host[:port]/path": false when the URL is not of that form or the port is not a
// number from 1 to 65535.
struct HttpUrl
{
    std::string host;
    int port = 80;
    std::string path = "/";
};
bool ParseHttpUrl(const std::string& url, HttpUrl& out);

class CQuickHttp
{
public:
    // The most bytes of an answer, headers included; a longer answer fails.
    static constexpr size_t MaxAnswer = 1 << 20;

    // data receives the body of the answer.
    CQuickHttp(IQuickHttpNotify& notify, const std::string& url, std::string& data, std::chrono::milliseconds timeout);
    virtual ~CQuickHttp();
    CQuickHttp(const CQuickHttp&) = delete;
    CQuickHttp& operator=(const CQuickHttp&) = delete;

    void Start();
    // Runs the request for at most timeout, telling progress in 50 steps; true when it ended
    // (completed or failed).
    bool Wait(std::chrono::milliseconds timeout, ProgressDialog* progress);
    void Close();
    bool IsDone() const { return m_done; }

private:
    struct Io;
    void Fail(int number);
    void Complete();

    IQuickHttpNotify& m_notify;
    std::string m_url;
    HttpUrl m_parsed;
    std::string& m_data;
    std::chrono::milliseconds m_timeout;
    std::unique_ptr<Io> m_io;
    std::string m_answer;
    bool m_done = false;
};
