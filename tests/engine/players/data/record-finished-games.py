#!/usr/bin/env python3
"""Plays GNU Go against itself to two passes and writes the game as SGF, the source of the
gnugo-SIZE-seedN.sgf records.

    record-finished-games.py SIZE SEED LEVEL > gnugo-SIZE-seedSEED.sgf

The game opens with four random moves seeded by SEED (GNU Go alone would repeat its game),
then GNU Go (--seed SEED, Chinese rules, komi 7.5) plays both sides at LEVEL. A game that GNU
Go resigns writes nothing and exits with an error."""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '../../../support'))
from gnugo_gtp import Gtp  # noqa: E402

LETTERS = 'abcdefghijklmnopqrs'
GTP_COLUMNS = 'ABCDEFGHJKLMNOPQRST'


def sgf_point(vertex, size):
    if vertex.upper() == 'PASS':
        return ''
    column = GTP_COLUMNS.index(vertex[0].upper())
    row = size - int(vertex[1:])
    return LETTERS[column] + LETTERS[row]


def main():
    size, seed, level = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(seed)
    gtp = Gtp(['--chinese-rules', '--level', str(level), '--seed', str(seed)])
    gtp.send('boardsize %d' % size)
    gtp.send('clear_board')
    gtp.send('komi 7.5')
    colour = 'black'
    moves = []
    passes = 0
    while passes < 2 and len(moves) < 3 * size * size:
        if len(moves) < 4:
            while True:
                vertex = GTP_COLUMNS[rng.randrange(size)] + str(rng.randrange(size) + 1)
                try:
                    gtp.send('play %s %s' % (colour, vertex))
                    break
                except RuntimeError:
                    pass
        else:
            vertex = gtp.send('genmove ' + colour)
            if vertex.lower() == 'resign':
                sys.exit('GNU Go resigned')
        passes = passes + 1 if vertex.upper() == 'PASS' else 0
        moves.append(';%s[%s]' % ('B' if colour == 'black' else 'W', sgf_point(vertex, size)))
        colour = 'white' if colour == 'black' else 'black'
    score = gtp.send('final_score')
    gtp.close()
    print('(;GM[1]FF[4]SZ[%d]KM[7.5]RU[Chinese]RE[%s]GC[GNU Go level %d against itself, seed %d]' % (
        size, score, level, seed))
    for i in range(0, len(moves), 10):
        print(''.join(moves[i:i + 10]))
    print(')')


if __name__ == '__main__':
    main()
