// Shared set-up of the display tests: the options registered over a settings store in a
// temporary folder (the XDG folders point there too), and positions from ASCII diagrams.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestOptions.h"
#include "display/ViewData.h"

class DisplayTest : public ::testing::Test
{
protected:
    void SetUp() override { m_options = std::make_unique<TestOptions>(); }
    void TearDown() override { m_options.reset(); }

    std::string Folder() const { return m_options->Folder(); }

private:
    std::unique_ptr<TestOptions> m_options;
};

// Fills data from a diagram of the board's rows, top row (point row 1) first: '.' an empty point, 'X' a
// black stone, 'O' a white stone; blanks between points are ignored. Every point of the
// board is shown.
void SetPosition(ViewData& data, const char* diagram);

// The point at Go coordinates ("C4": column letter without I, row number counted from the
// bottom) on a board of size n.
int At(const char* coordinates, int n);

// A UTF-16 literal as UTF-8, for messages.
std::string U8String(const char16_t* text);
