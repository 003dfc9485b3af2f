#!/usr/bin/env python3
"""Makes library-games.sgf, the 19x19 games of the library matching window test.

Most games open with the same four moves (Black Q16, White D4, Black D16, White R14: an
approach to Black's upper right stone), so that the position after move 4 occurs in several
of them; a few open differently and never reach it. Black's fifth move is drawn from a few
answers to the approach (one of them elsewhere on the board), seeded by the game's number;
from there GNU Go plays both sides at level 1 until move 40, and its score estimate gives
the result. The players come from a small pool, so that a player has several games.

    make-library-games.py > library-games.sgf
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '../../support'))
from gnugo_gtp import Gtp  # noqa: E402

LETTERS = 'abcdefghijklmnopqrs'
GTP_COLUMNS = 'ABCDEFGHJKLMNOPQRST'
SHARED_OPENING = ['pd', 'dp', 'dd', 'qf']
OTHER_OPENINGS = [['pd', 'dp', 'dd', 'qc'], ['qd', 'dp', 'dd', 'pp'], ['pp', 'dd', 'dp', 'pd']]
FIFTH_MOVES = ['nd', 'nd', 'of', 'qh', 'qe', 'jj']
PLAYERS = ['Aoki', 'Baba', 'Chiba', 'Doi', 'Endo']
SHARED_GAMES = 10
MOVES = 40


def to_gtp(sgf):
    return GTP_COLUMNS[LETTERS.index(sgf[0])] + str(19 - LETTERS.index(sgf[1]))


def to_sgf(vertex):
    column = GTP_COLUMNS.index(vertex[0].upper())
    row = 19 - int(vertex[1:])
    return LETTERS[column] + LETTERS[row]


def play_game(number, opening):
    gtp = Gtp(['--level', '1', '--seed', str(100 + number)])
    gtp.send('boardsize 19')
    gtp.send('clear_board')
    gtp.send('komi 6.5')
    moves = []
    for i, move in enumerate(opening):
        colour = 'black' if i % 2 == 0 else 'white'
        gtp.send('play %s %s' % (colour, to_gtp(move)))
        moves.append(move)
    while len(moves) < MOVES:
        colour = 'black' if len(moves) % 2 == 0 else 'white'
        vertex = gtp.send('genmove ' + colour)
        if vertex.upper() in ('PASS', 'RESIGN'):
            break
        moves.append(to_sgf(vertex))
    score = gtp.send('estimate_score').split()[0]
    gtp.close()
    return moves, score


def record(number, moves, score):
    rng = random.Random(number)
    black, white = rng.sample(PLAYERS, 2)
    text = '(;GM[1]FF[4]SZ[19]KM[6.5]GN[Game %d]PB[%s]PW[%s]DT[%d]RE[%s]\n' % (
        number, black, white, 1990 + number, score)
    for i, move in enumerate(moves):
        text += ';%s[%s]' % ('B' if i % 2 == 0 else 'W', move)
        if i % 10 == 9:
            text += '\n'
    return text + ')\n'


def main():
    out = []
    for number in range(1, SHARED_GAMES + 1):
        opening = SHARED_OPENING + [FIFTH_MOVES[random.Random(number).randrange(len(FIFTH_MOVES))]]
        out.append(record(number, *play_game(number, opening)))
    for k, opening in enumerate(OTHER_OPENINGS):
        number = SHARED_GAMES + 1 + k
        out.append(record(number, *play_game(number, opening)))
    sys.stdout.write(''.join(out))


if __name__ == '__main__':
    main()
