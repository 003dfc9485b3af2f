#!/usr/bin/env python3
"""Makes the finished games of the counting table: GNU Go plays itself until both sides pass.

Each game is written as finished-<size>-<level>-<seed>.sgf beside this script, with the rules
the count is to use (Chinese: area counting; Japanese: territory counting). Games whose file exists
are kept: delete a file to renew it; the test reads the files and asks GNU Go for the count each run.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '../../../support'))
from gnugo_gtp import Gtp  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

# size, level, seed, rules
GAMES = [
    (9, 1, 1, "Chinese"), (9, 1, 2, "Japanese"), (9, 2, 3, "Chinese"), (9, 2, 4, "Japanese"),
    (9, 3, 5, "Chinese"), (9, 3, 6, "Japanese"), (9, 4, 7, "Chinese"), (9, 5, 8, "Japanese"),
    (19, 1, 15, "Chinese"), (19, 1, 12, "Japanese"), (19, 2, 16, "Chinese"), (19, 3, 14, "Japanese"),
    (13, 2, 111, "Japanese"), (19, 3, 123, "Japanese"),
    # A seki in the upper left; a lone stone inside the opponent's area (two games).
    (9, 3, 433, "Chinese"), (9, 3, 207, "Chinese"), (9, 3, 306, "Japanese"),
]


def sgf_point(vertex, size):
    letters = "ABCDEFGHJKLMNOPQRST"
    column = letters.index(vertex[0].upper())
    row = size - int(vertex[1:])
    return "abcdefghijklmnopqrs"[column] + "abcdefghijklmnopqrs"[row]


def play(size, level, seed, rules):
    gtp = Gtp(["--level", str(level), "--seed", str(seed)] + (["--chinese-rules"] if rules == "Chinese" else []))
    gtp.send("boardsize %d" % size)
    gtp.send("clear_board")
    gtp.send("komi 6.5")
    moves = []
    colour = "B"
    passes = 0
    while passes < 2 and len(moves) < size * size * 3:
        vertex = gtp.send("genmove " + ("black" if colour == "B" else "white"))
        if vertex.lower() == "resign":
            gtp.close()
            return None
        if vertex.lower() == "pass":
            passes += 1
            moves.append(";%s[]" % colour)
        else:
            passes = 0
            moves.append(";%s[%s]" % (colour, sgf_point(vertex, size)))
        colour = "W" if colour == "B" else "B"
    gtp.close()
    if passes < 2:
        return None
    return "(;GM[1]FF[4]SZ[%d]KM[6.5]RU[%s]PB[GNU Go %d]PW[GNU Go %d]\n%s)\n" % (
        size, rules, level, level, "\n".join(moves))


def main():
    for size, level, seed, rules in GAMES:
        name = "finished-%d-%d-%d.sgf" % (size, level, seed)
        if os.path.exists(os.path.join(HERE, name)):
            continue
        text = play(size, level, seed, rules)
        if text is None:
            print(name, "did not end by two passes", file=sys.stderr)
            continue
        with open(os.path.join(HERE, name), "w") as out:
            out.write(text)
        print(name)


if __name__ == "__main__":
    main()
