// Shared set-up of the display tests: the options registered over a settings store in a
// temporary folder (the XDG folders point there too), and positions from ASCII diagrams.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/ViewData.h"
#include "foundation/Options.h"
#include "platform/SettingsStore.h"

class DisplayTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Folder() const { return m_folder; }

private:
    std::string m_folder;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<MivorelOptions> m_options;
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
