// How the tactics manager joins the answers found with each colour to move into one two-sided
// BlockStatus code.
#pragma once

// Life answers (1 dead, 4 dead through ko, 13 alive, 14 alive through ko, 0 undecided) with
// the attacker to move and with the defender to move.
int CombineLifeAnswers(int attackFirst, int defendFirst);
// Escape results with Black and with White to move, for a block of colour defender.
int CombineEscapeAnswers(int blackFirst, int whiteFirst, int defender);
