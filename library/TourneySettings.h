// The settings of a tourney, a series of games between two programs: who plays whom, how many
// games, the time, the opening games and whether colours alternate. The tourney tab keeps it
// and writes it into the settings file; every tourney game asks it for its opening, its game
// settings and its time.
#pragma once

#include <memory>
#include <vector>

#include "board/GameSettings.h"
#include "commands/UserInterface.h"
#include "foundation/WideString.h"
#include "records/Node.h"

class XMLReader;
class XMLWriter;

class TourneySettings : public TourneySetup
{
public:
    // The range of the time factor; one read from the settings file is brought into it.
    static constexpr double MinTimeFactor = 0.01;
    static constexpr double MaxTimeFactor = 100;

    // From the options; the openings file is not read.
    TourneySettings();
    TourneySettings(int games, double timeFactor, const WideString& program, const WideString& opponent,
                    const WideString& openings, const WideString& comment, bool swapColors, int started);
    TourneySettings(const TourneySettings& other);
    TourneySettings& operator=(const TourneySettings& other);
    ~TourneySettings();

    // Reads the openings file into the opening games; an unreadable file leaves none.
    void ReadOpenings();
    // The opening of the next game; null without opening games.
    Node CurrentOpening() const;
    GameSettings GetGameSettings() const;
    int SecondsPerGame() const override;
    // Black unless colours alternate; then Black after an even number of games started.
    int FirstProgramColour() const override;

    // The tourney runner's view of the settings.
    std::unique_ptr<TourneySetup> CloneSetup() const override { return std::make_unique<TourneySettings>(*this); }
    int GamesToPlay() const override { return games; }
    int GamesStarted() const override { return started; }
    void SetGamesStarted(int count) override { started = count; }
    const WideString& FirstProgram() const override { return program; }
    const WideString& SecondProgram() const override { return opponent; }
    const WideString& GameComment() const override { return comment; }
    bool AddsColourLetter() const override { return colorLetter; }
    GameSettings NextGameSettings() const override { return GetGameSettings(); }
    Node NextStartPosition() const override { return CurrentOpening(); }
    const std::vector<Node>& OpeningGames() const { return m_openingGames; }

    void WriteXML(XMLWriter& writer) const;
    // Reads the current "tourney" element to its end.
    void ReadXML(XMLReader& reader);

    int games = 100;
    double timeFactor = 1.0;
    WideString program;
    WideString opponent;
    WideString openings;
    WideString comment;
    bool swapColors = false;
    int started = 0;
    // The game names get "B" or "W" for the first program's colour.
    bool colorLetter = false;

private:
    void DeleteGames();
    std::vector<Node> m_openingGames;
};
