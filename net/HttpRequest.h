// Fetching one small text over HTTP (the newest version number): libcurl normally, the own
// client CQuickHttp when option 244 WinSockHttpRequest is set. Either takes only a 200 reply;
// a failed request fails that request alone and changes no option.
#pragma once

#include <chrono>

#include "foundation/WideString.h"

class ProgressDialog;

struct HttpTimeouts
{
    std::chrono::milliseconds connect{5000};
    // The whole request, name look-up included.
    std::chrono::milliseconds total{10000};
};

// The most bytes of an answer that libcurl reads.
constexpr size_t MaxCurlAnswer = 1024;

// On success result is the answer's text (with libcurl its first 1,024 bytes); on failure an
// error text, empty when the own client's request did not end in time.
bool SendHttpRequest(const WideString& url, WideString& result, ProgressDialog* progress = nullptr,
                     const HttpTimeouts& timeouts = HttpTimeouts());

// The address of the version file, a setting of the build; empty when the program has no
// release site, and then nothing is fetched.
const char* VersionFileAddress();
// Fetches the version file of the program's web site; false without an address.
bool CheckForUpdate(WideString& result, ProgressDialog* progress);

// Reads a version text "a.b[.c[.d]]" into four numbers (each at most 1,000,000); false unless
// the first two and the point between them are there and nothing but blanks and line breaks
// follows the version.
bool ReadVersionText(const WideString& text, int version[4]);
// The version as "a.b", with c and d when they are not 0.
WideString VersionText(const int version[4]);
// True when version a is newer than version b: the first number that differs decides.
bool IsNewerVersion(const int a[4], const int b[4]);
