// The table that scores our reading against GNU Go's: each answer of ours is right, open
// (unknown) or wrong; wrong answers are split into those given without search, ko where GNU
// Go reads a clean result or the other way round, and the rest. Also the question set of
// GNU Go's games (data/reading-games.sgf with data/reading-games-answers.txt, made by
// scripts/make-reading-questions), whose answers are recorded so that no GNU Go is needed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/tactics/BlockStatus.h"

struct ReadingRow
{
    int asked = 0;
    int right = 0;
    int open = 0;
    int wrongStatic = 0;
    int wrongKo = 0;   // ko where GNU Go reads a clean result, or clean where it reads a ko
    int wrongOther = 0;
    int theirsOpen = 0; // GNU Go gave no answer we can compare (owl without result)
    // Of the ko answers, those where GNU Go reads an outright result.
    int koWhereOutright = 0;
    // Wrong answers to questions whose GNU Go answer is disputed (see ReadingTableScore): not
    // counted as wrong, listed on their own.
    int disputed = 0;
    // Wrong answers that the targets die (are captured, outright or by ko) where GNU Go says
    // they live: for the life search, kills of living groups.
    int deathWhereTheyLive = 0;
    // Verdicts given without search, and open answers given without search (a verdict of
    // death withheld), split by whether GNU Go agrees with the verdict held back.
    int staticRight = 0;
    int withheldRight = 0;
    int withheldOther = 0;
    std::vector<std::string> wrong;
    std::vector<std::string> disputedAnswers;
    int Wrong() const { return wrongStatic + wrongKo + wrongOther; }
};

inline bool ReadingTableIsKo(int ours)
{
    return ours == STATUS_CAPTURED_KO || ours == STATUS_KO_OR_CAPTURED || ours == STATUS_KO_OR_ESCAPED
        || ours == STATUS_ESCAPED_KO;
}

// GNU Go's code: 0 the mover fails, 1 it succeeds outright, 2 and 3 by ko. ours is the
// BlockStatus code with the mover first; attacking: the mover is the attacker. atZeroNodes:
// ours was given (or withheld) without search. disputed: GNU Go's answer to the question is
// held to be wrong, or its result lies far beyond the search's budget; a wrong answer to it
// scores 'd'. Answers how it scored: 'r' right, 'o' open, 'w' wrong, '-' GNU Go without answer.
inline char ReadingTableScore(ReadingRow& row, int ours, bool atZeroNodes, int theirs, bool attacking,
                              const std::string& where, bool disputed = false)
{
    ++row.asked;
    if (theirs < 0 || theirs > 3)
    {
        ++row.theirsOpen;
        return '-';
    }
    if (ours == STATUS_UNKNOWN)
    {
        ++row.open;
        // The verdict given without search is death: the attacker succeeds, the owner fails.
        if (atZeroNodes)
            ++((theirs != 0) == attacking ? row.withheldRight : row.withheldOther);
        return 'o';
    }
    const bool oursKo = ReadingTableIsKo(ours);
    const bool theirsKo = theirs >= 2;
    // Whether the mover succeeds, by ko or outright.
    bool oursSucceeds = attacking ? ours != STATUS_ESCAPED && ours != STATUS_SEKI : ours != STATUS_CAPTURED;
    if (ours == STATUS_SEKI)
        oursSucceeds = !attacking;
    const bool theirsSucceeds = theirs != 0;
    if (oursSucceeds == theirsSucceeds && oursKo == theirsKo)
    {
        ++row.right;
        if (atZeroNodes)
            ++row.staticRight;
        return 'r';
    }
    const std::string question = where + (attacking ? " attacker first" : " owner first") + ": ours "
                                 + std::to_string(ours) + ", GNU Go " + std::to_string(theirs);
    if (disputed)
    {
        ++row.disputed;
        row.disputedAnswers.push_back(question);
        return 'd';
    }
    if (oursSucceeds == attacking && theirsSucceeds != attacking)
        ++row.deathWhereTheyLive;
    if (oursKo && !theirsKo)
        ++row.koWhereOutright;
    std::string kind;
    if (atZeroNodes)
    {
        ++row.wrongStatic;
        kind = "without search";
    }
    else if (oursSucceeds == theirsSucceeds || oursKo || theirsKo)
    {
        ++row.wrongKo;
        kind = "ko";
    }
    else
    {
        ++row.wrongOther;
        kind = "searched";
    }
    row.wrong.push_back(question + " (" + kind + ")");
    return 'w';
}

inline void ReadingTablePrint(const char* name, const ReadingRow& row)
{
    std::printf("%-30s asked %4d  right %4d  open %4d  wrong %3d (without search %d, ko %d, searched %d; "
                "dies where GNU Go lives %d; ko where GNU Go reads outright %d)  disputed %d  GNU Go without "
                "answer %d;  without search: right %d, withheld %d (of them right %d)\n",
                name, row.asked, row.right, row.open, row.Wrong(), row.wrongStatic, row.wrongKo, row.wrongOther,
                row.deathWhereTheyLive, row.koWhereOutright, row.disputed, row.theirsOpen, row.staticRight,
                row.withheldRight + row.withheldOther, row.withheldRight);
    for (const std::string& w : row.wrong)
        std::printf("    %s\n", w.c_str());
    for (const std::string& d : row.disputedAnswers)
        std::printf("    disputed: %s\n", d.c_str());
}

// One recorded question: GNU Go's answer to command ("attack", "defend", "owl_attack",
// "owl_defend") on the block or dragon at vertex of position (from 1), with the dragon's
// stones for the life questions.
struct ReadingQuestion
{
    int position = 0;
    std::string command;
    std::string vertex;
    int theirs = -1;
    std::string where; // corner, side or centre
    std::vector<std::string> dragon;

    bool IsLife() const { return command.rfind("owl_", 0) == 0; }
    bool Attacking() const { return command == "attack" || command == "owl_attack"; }
};

inline std::vector<ReadingQuestion> ReadReadingQuestions(const std::string& path)
{
    std::vector<ReadingQuestion> questions;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        ReadingQuestion q;
        if (!(words >> q.position >> q.command >> q.vertex >> q.theirs >> q.where))
            continue;
        std::string stone;
        while (words >> stone)
            q.dragon.push_back(stone);
        questions.push_back(q);
    }
    return questions;
}

// With MIVOREL_READING_ANSWERS naming a directory, the file there in which a table test writes
// every answer, one a line, so that two builds can be compared answer by answer; else closed.
inline void OpenReadingAnswers(std::ofstream& out, const std::string& table)
{
    if (const char* directory = std::getenv("MIVOREL_READING_ANSWERS"))
        out.open(std::string(directory) + "/" + table + ".txt");
}
