// What the window tests share: one wx application for the test process on the X display
// (the tests run under Xvfb), a fixture that skips a window test without a display (and fails
// it when CI is set), fails it for every wx assertion, and screenshots of windows taken from
// the X server with ImageMagick's import.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

class wxWindow;

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the event loop until nothing is pending (paints, sizes, idle events).
    static void Settle();
    // Saves the window's screen rectangle as a PNG file; false when that failed.
    static bool Screenshot(wxWindow& window, const std::string& path);
};

// The wx assertions seen since the last call.
std::vector<std::string> TakeWxAssertions();
