// SendHttpRequest over libcurl or CQuickHttp, the update check and version comparison.
#include "net/HttpRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <string>

#include "foundation/NarrowString.h"
#include "foundation/Options.h"
#include "library/Progress.h"
#include "net/QuickHttp.h"

namespace {

// Fetches a short text over HTTP, and reads, prints and compares four-part version numbers. A
// request is handed to one of two clients chosen by an option, and both block the caller until the
// request ends or a time-out passes. Text and error message come back through the same result, so
// the returned bool must be checked before the text is used. Fetching, parsing and comparing are
// separate steps that the caller joins, and the functions here keep no state between calls.
WideString Utf8(const std::string& text) { return WideString(NarrowString(text.c_str()), 65001); }

// libcurl may call this many times for one reply, so the room left is worked out from what answer
// already holds. With 1,000 bytes stored and 100 arriving, 24 are appended and 0 is returned. A
// piece that fits exactly is accepted in full, and the transfer stops only if more follows.
size_t KeepFirstBytes(char* bytes, size_t size, size_t count, void* user)
{
    auto& answer = *static_cast<std::string*>(user);
    size_t n = size * count;
    size_t room = MaxCurlAnswer - answer.size();
    answer.append(bytes, std::min(n, room));
    // Returning less than was given ends the transfer: the rest is not wanted.
    return n <= room ? n : 0;
}

void Step(ProgressDialog* progress, int step)
{
    if (progress)
        progress->SetProgress(step, 10, 0);
}

bool CurlRequest(const std::string& url, WideString& result, ProgressDialog* progress, const HttpTimeouts& timeouts)
{
    Step(progress, 1);
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
    {
        result = Utf8("curl_easy_init failed");
        return false;
    }
    std::string answer;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, "Mivorel");
    // Keeps libcurl from using signals for its time-outs, which would act on the whole process and
    // not just on the calling thread.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connect.count()));
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts.total.count()));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, KeepFirstBytes);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer);
    // libcurl keeps only the pointer to this list, so the list has to live until the transfer is
    // over.
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(curl_slist_append(nullptr, "Cache-Control: no-cache"),
                                                               curl_slist_free_all);
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    Step(progress, 2);
    CURLcode code = curl_easy_perform(curl.get());
    // Stopping at the size limit shows up as a write error. A full answer tells that wanted stop
    // from a real failure, so a 5,000-byte page still succeeds with its first 1,024 bytes.
    bool cutShort = code == CURLE_WRITE_ERROR && answer.size() == MaxCurlAnswer;
    // Whatever went wrong (a reply without a status line among it), this request failed, and
    // only this one: the next one tries libcurl again.
    if (code != CURLE_OK && !cutShort)
    {
        result = Utf8("InternetOpenUrl failed: error=" + std::to_string(static_cast<int>(code)));
        return false;
    }
    // Only a 200 reply carries the text asked for; any other is a page about the failure.
    long status = 0;
    // An error page such as a 404 still ends with CURLE_OK, so the status has to be asked for
    // separately. Redirects are not followed either, and a 301 therefore fails here.
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status != 200)
    {
        result = Utf8("HTTP status " + std::to_string(status));
        return false;
    }
    Step(progress, 10);
    result = Utf8(answer);
    return true;
}

class MwHttpNotify : public IQuickHttpNotify
{
public:
    void OnError(const std::string& message) override
    {
        failed = true;
        error = message;
    }
    void OnComplete() override { completed = true; }

    bool completed = false;
    bool failed = false;
    std::string error;
};

bool OwnClientRequest(const std::string& url, WideString& result, ProgressDialog* progress, const HttpTimeouts& timeouts)
{
    // Declared before client, so that both are destroyed after it and stay valid for as long as it
    // exists.
    MwHttpNotify notify;
    std::string data;
    CQuickHttp client(notify, url, data, timeouts.total);
    client.Start();
    client.Wait(timeouts.total, progress);
    if (notify.completed)
    {
        if (data.empty())
            return false;
        result = Utf8(data);
        return true;
    }
    result = Utf8(notify.error);
    return false;
}

} // namespace

bool SendHttpRequest(const WideString& url, WideString& result, ProgressDialog* progress, const HttpTimeouts& timeouts)
{
    std::string address = NarrowString(url, 65001).Data();
    if (GetOption(Opt::WinSockHttpRequest) != 0)
        return OwnClientRequest(address, result, progress, timeouts);
    return CurlRequest(address, result, progress, timeouts);
}

const char* VersionFileAddress()
{
    return MIVOREL_VERSION_ADDRESS;
}

// True means only that a text was fetched, not that it holds a version or a newer one.
bool CheckForUpdate(WideString& result, ProgressDialog* progress)
{
    if (*VersionFileAddress() == 0)
        return false;
    return SendHttpRequest(Utf8(VersionFileAddress()), result, progress);
}

// Leaves version untouched on failure, since the numbers are gathered in parts first. "1.2"
// followed by a line break gives 1, 2, 0, 0, while "1" alone or "1.2.3.4.5" is refused.
bool ReadVersionText(const WideString& text, int version[4])
{
    int parts[4] = {0, 0, 0, 0};
    int pos = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (i > 0 && (pos >= text.Length() || text[pos] != u'.'))
        {
            if (i < 2)
                return false;
            break;
        }
        if (i > 0)
            ++pos;
        if (pos >= text.Length() || text[pos] < u'0' || text[pos] > u'9')
        {
            if (i < 2)
                return false;
            break;
        }
        long long value = 0;
        // The cap is applied at each digit, so value never exceeds 10,000,009 before it is cut and
        // a long run of digits cannot overflow, yet is still consumed whole.
        for (; pos < text.Length() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos)
            value = std::min<long long>(value * 10 + (text[pos] - u'0'), 1000000);
        parts[i] = static_cast<int>(value);
    }
    // The version stands alone: a page that merely starts with one is not a version file.
    while (pos < text.Length() && (text[pos] == u' ' || text[pos] == u'\t' || text[pos] == u'\r' || text[pos] == u'\n'))
        ++pos;
    if (pos != text.Length())
        return false;
    std::copy(parts, parts + 4, version);
    return true;
}

WideString VersionText(const int version[4])
{
    WideString text;
    const int shown = version[3] != 0 ? 4 : version[2] != 0 ? 3 : 2;
    for (int i = 0; i < shown; ++i)
    {
        if (i > 0)
            text += u'.';
        text.AppendInt(version[i]);
    }
    return text;
}

bool IsNewerVersion(const int a[4], const int b[4])
{
    // The arguments are swapped because the call tests whether its first range is the smaller.
    // Numbers are compared, not text, so 1.10 is newer than 1.9, and equal versions give false.
    return std::lexicographical_compare(b, b + 4, a, a + 4);
}
