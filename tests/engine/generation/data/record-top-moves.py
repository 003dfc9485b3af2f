#!/usr/bin/env python3
"""Records mid-game positions of GNU Go self-play games with GNU Go's top moves for the side
to play, one position a line: SZ, PL, the stones as AB and AW and the top moves in C.

    record-top-moves.py SIZE GAMES SNAPSHOT... > file

Each game opens with four random moves (seeded by the game's number), then GNU Go plays
both sides at level 1; at each snapshot move number the position and the answer of
top_moves_black or top_moves_white are written."""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '../../../support'))
from gnugo_gtp import Gtp  # noqa: E402

LETTERS = 'abcdefghijklmnopqrs'
GTP_COLUMNS = 'ABCDEFGHJKLMNOPQRST'


def sgf_point(vertex, size):
    column = GTP_COLUMNS.index(vertex[0].upper())
    row = size - int(vertex[1:])
    return LETTERS[column] + LETTERS[row]


def main():
    size = int(sys.argv[1])
    games = int(sys.argv[2])
    snapshots = sorted(int(a) for a in sys.argv[3:])
    for game in range(1, games + 1):
        rng = random.Random(game)
        gtp = Gtp(['--level', '1', '--seed', str(game)])
        gtp.send('boardsize %d' % size)
        gtp.send('clear_board')
        colour = 'black'
        moves = 0
        passes = 0
        for snapshot in snapshots:
            while moves < snapshot and passes < 2:
                if moves < 4:
                    while True:
                        vertex = GTP_COLUMNS[rng.randrange(size)] + str(rng.randrange(size) + 1)
                        try:
                            gtp.send('play %s %s' % (colour, vertex))
                            break
                        except RuntimeError:
                            pass
                    passes = 0
                else:
                    vertex = gtp.send('genmove ' + colour)
                    passes = passes + 1 if vertex.upper() == 'PASS' else 0
                colour = 'white' if colour == 'black' else 'black'
                moves += 1
            if passes >= 2:
                break
            black = gtp.send('list_stones black').split()
            white = gtp.send('list_stones white').split()
            top = gtp.send('top_moves_' + colour).split()[0::2]
            if not top:
                continue
            print('(;GM[1]FF[4]SZ[%d]PL[%s]C[top %s; game %d after %d moves]AB%sAW%s)' % (
                size, 'B' if colour == 'black' else 'W', ' '.join(top), game, moves,
                ''.join('[%s]' % sgf_point(v, size) for v in black),
                ''.join('[%s]' % sgf_point(v, size) for v in white)))
            sys.stdout.flush()
        gtp.close()


if __name__ == '__main__':
    main()
