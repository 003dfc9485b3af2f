// The dialogs of play on a Go server: a match request (sent, or received and to be accepted),
// a player's statistics with the user's relation to the player, and the player to chat with.
// They send nothing themselves; the caller fetches the data and sends the server commands.
#pragma once

#include <cstdint>
#include <functional>

#include "dialogs/MivorelDialog.h"

class MatchRequestDialog : public MivorelDialogImpl<MatchRequestDialog>
{
public:
    static constexpr int IDD = 274;
    static constexpr int MatchStones = 25;

    // colour: 1 black, 2 white, else none chosen.
    MatchRequestDialog(UserInterface& owner, bool incoming, int colour, const WideString& ownName,
                       const WideString& opponentName, const WideString& opponentRating,
                       const WideString& opponentCountry, int boardSize, int mainTime, int byoyomiTime, int stones,
                       bool autoMatch);

    uint8_t incoming;
    int boardSize;
    WideString sizeText;
    int mainTime;              // minutes
    int byoyomiTime;           // minutes
    int stones;                // byo-yomi stones
    int initialStones;
    int colourIndex;           // 0 white, 1 black, -1 none
    int colour;                // 1 black, 2 white
    WideString ownName;
    WideString opponentName;
    WideString opponentRating;
    WideString opponentCountry;
    uint8_t autoMatch;
    int modeIndex;             // 0 automatch, 1 match
    // What "Player Info" does with the opponent's name (the caller shows the player's
    // statistics); the dialog stays open.
    std::function<void(const WideString& name)> showPlayerInfo;

protected:
    void LayoutDialog() override;
    bool OnInitDialog() override;
    void EnableControls() override;
    void Exchange(ExchangeList& list) override;
    bool Apply() override;

private:
    void OnMode(bool direct);
};

class PlayerInfoDialog : public MivorelDialogImpl<PlayerInfoDialog>
{
public:
    static constexpr int IDD = 276;
    static constexpr int MatchButton = 2430;

    // showMatch: offer "Match..." (which ends the dialog with MatchButton).
    PlayerInfoDialog(UserInterface& owner, bool showMatch) : MivorelDialogImpl(owner), showMatch(showMatch) {}

    int relation = 1;          // 0 friend, 1 neutral, 2 ignored
    int ratedGames = 0;
    int wins = 0;
    int losses = 0;
    WideString name;
    WideString rating;
    WideString rank;
    WideString registered;
    WideString access;
    WideString email;
    WideString country;
    WideString language;
    WideString info;
    WideString defaults;
    uint8_t showMatch;

protected:
    void LayoutDialog() override;
    bool OnInitDialog() override;
    void Exchange(ExchangeList& list) override;
};

// The name of the player to chat with. A name that would change the server command it goes
// into (blanks, control characters) is refused.
class ChatPlayerDialog : public MivorelDialogImpl<ChatPlayerDialog>
{
public:
    static constexpr int IDD = 282;
    ChatPlayerDialog(UserInterface& owner, const WideString& name) : MivorelDialogImpl(owner), name(name) {}

    WideString name;

protected:
    void LayoutDialog() override;
    void Exchange(ExchangeList& list) override;
    bool Apply() override;
};

// True when the name is one word of printable characters (or empty).
bool IsServerPlayerName(const WideString& name);
