/*
 * Holds the settings of a series of games and answers what the next game needs from them. The
 * openings file is read into game trees that each object owns; the number of games started then
 * picks the tree, and with alternating colours also the side of the first program. Board settings
 * and playing time come from the picked tree, with fixed values when there is none. The XML form
 * stores the file name, not the trees, so loading the settings reads the openings file again.
 */
#include "library/TourneySettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "foundation/Options.h"
#include "foundation/XmlReader.h"
#include "foundation/XmlWriter.h"
#include "records/GameRecord.h"
#include "records/SgfReader.h"

// No opening games exist after this constructor, even when the option names a file, until
// ReadOpenings is called.
TourneySettings::TourneySettings()
    : games(GetOption(Opt::TourneyNumGames)), timeFactor(GetDoubleOption(Opt::TourneyTimeFactor)),
      program(GetStringOption(Opt::TourneyProgram)), opponent(GetStringOption(Opt::TourneyOpponent)),
      openings(GetStringOption(Opt::TourneyStartPos)), comment(GetStringOption(Opt::TourneyComment)),
      swapColors(GetOption(Opt::TourneySwapColors) != 0)
{
}

TourneySettings::TourneySettings(int games, double timeFactor, const WideString& program, const WideString& opponent,
                                 const WideString& openings, const WideString& comment, bool swapColors, int started)
    : games(games), timeFactor(timeFactor), program(program), opponent(opponent), openings(openings),
      comment(comment), swapColors(swapColors), started(started)
{
    ReadOpenings();
}

TourneySettings::TourneySettings(const TourneySettings& other)
    : games(other.games), timeFactor(other.timeFactor), program(other.program), opponent(other.opponent),
      openings(other.openings), comment(other.comment), swapColors(other.swapColors), started(other.started),
      colorLetter(other.colorLetter)
{
    // Each object deletes its trees on destruction, so the copy needs trees of its own; shared
    // handles would be deleted twice.
    for (Node root : other.m_openingGames)
        m_openingGames.push_back(root.CopySubtree());
}

TourneySettings& TourneySettings::operator=(const TourneySettings& other)
{
    // The copy is complete before anything here changes, which also makes self-assignment work.
    // The swaps hand the old trees to the local copy, whose destructor deletes them.
    TourneySettings copy(other);
    std::swap(games, copy.games);
    std::swap(timeFactor, copy.timeFactor);
    program.Swap(copy.program);
    opponent.Swap(copy.opponent);
    openings.Swap(copy.openings);
    comment.Swap(copy.comment);
    std::swap(swapColors, copy.swapColors);
    std::swap(started, copy.started);
    std::swap(colorLetter, copy.colorLetter);
    m_openingGames.swap(copy.m_openingGames);
    return *this;
}

TourneySettings::~TourneySettings()
{
    DeleteGames();
}

void TourneySettings::DeleteGames()
{
    // Clearing the vector alone would drop the handles and leave the trees behind.
    for (Node root : m_openingGames)
        root.DeleteTree();
    m_openingGames.clear();
}

void TourneySettings::ReadOpenings()
{
    // The old trees go first, so an empty file name ends with no opening games rather than those
    // of the previous file.
    DeleteGames();
    if (openings.IsEmpty())
        return;
    GameFileReader reader(openings, GameFileStream::Read, true);
    CellList read;
    bool legacy = false;
    ReadGameFile(reader, read, legacy, nullptr, false, nullptr);
    for (uint32_t handle : read)
        m_openingGames.push_back(Node(handle));
}

Node TourneySettings::CurrentOpening() const
{
    if (m_openingGames.empty())
        return Node();
    // With alternating colours two games in a row share an opening, one for each colour. Three
    // openings give 0, 0, 1, 1, 2, 2 for started 0 to 5, and started 6 wraps round to 0.
    int k = swapColors ? started / 2 : started;
    return m_openingGames[static_cast<size_t>(k) % m_openingGames.size()];
}

GameSettings TourneySettings::GetGameSettings() const
{
    Node opening = CurrentOpening();
    return opening ? ReadGameSettings(opening) : GameSettings(19, 0, 6.5, 0);
}

int TourneySettings::FirstProgramColour() const
{
    // The parity matches the halving in CurrentOpening: the even game of a pair gives the first
    // program Black, the odd one White.
    return swapColors && started % 2 != 0 ? WHITE : BLACK;
}

int TourneySettings::SecondsPerGame() const
{
    // Used as it stands when there is no opening; an opening replaces it by its own time or by one
    // that suits its board size.
    int minutes = 60;
    if (Node opening = CurrentOpening())
    {
        int milliseconds = 0;
        int size = 19;
        if (opening.QueryIntProp(Prop::TM, milliseconds) && milliseconds > 0)
            minutes = milliseconds / 60000;
        else
        {
            opening.QueryIntProp(Prop::SZ, size);
            // A 13 x 13 board gets 30 minutes; with a time factor of 0.5 that makes 900 seconds.
            minutes = size <= 9 ? 15 : size <= 11 ? 20 : size <= 13 ? 30 : size <= 15 ? 40 : size <= 17 ? 50 : 60;
        }
    }
    // A long TM and a large factor stay within the seconds an int holds.
    const double seconds = static_cast<double>(minutes) * 60 * timeFactor;
    // Written as a negation so that a NaN, which fails every comparison, also ends here.
    if (!(seconds > 0))
        return 0;
    // Converting a double beyond the range of int is undefined, so the limit is tested before the
    // cast.
    return seconds >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(seconds);
}

// The attribute names must match those in ReadXML, which gives a missing number or flag its
// default.
void TourneySettings::WriteXML(XMLWriter& writer) const
{
    XMLElement element("tourney", writer);
    writer.WriteAttribute("games", games);
    writer.WriteAttribute("time", timeFactor, 2);
    writer.WriteAttribute("program", program);
    writer.WriteAttribute("opponent", opponent);
    writer.WriteAttribute("openings", openings);
    writer.WriteAttribute("comment", comment);
    writer.WriteAttribute("swapcolors", swapColors);
    writer.WriteAttribute("started", started);
    writer.WriteAttribute("colorletter", colorLetter);
}

void TourneySettings::ReadXML(XMLReader& reader)
{
    games = reader.GetIntAttribute("games", 0);
    // A hand-edited file may hold any number: the factor keeps to the dialog's range.
    timeFactor = reader.GetDoubleAttribute("time", 1.0);
    // The clamp below cannot mend a NaN, and an infinite factor becomes 1.0 here instead of the
    // upper limit.
    if (!std::isfinite(timeFactor))
        timeFactor = 1.0;
    timeFactor = std::clamp(timeFactor, MinTimeFactor, MaxTimeFactor);
    program = reader.GetAttribute("program");
    opponent = reader.GetAttribute("opponent");
    openings = reader.GetAttribute("openings");
    comment = reader.GetAttribute("comment");
    swapColors = reader.GetBoolAttribute("swapcolors", false);
    started = reader.GetIntAttribute("started", 0);
    colorLetter = reader.GetBoolAttribute("colorletter", false);
    // Needs the file name read above, and replaces the trees of the earlier settings.
    ReadOpenings();
    // Nothing inside the element is used; the loop only moves the reader past it, after the
    // attributes have been taken.
    while (reader.NextElement("tourney"))
        ;
}
