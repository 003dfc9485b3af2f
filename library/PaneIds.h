// The pane ids of the main window. A games tab's display flags hold the bit 1 << id of each pane
// it shows; the frame lays out the panes by the same ids. Some panes carry two names: the one
// the settings file uses (Score, Tree) and the one the window uses (ScoreGraph, MoveTree).
#pragma once

namespace Pane {
enum : int
{
    CommandBar = 0, PaneToggles = 1, Files = 3, Games = 4, Players = 5, Score = 6, ScoreGraph = 6,
    Tree = 7, MoveTree = 7, Search = 8, Lookahead = 8, BlackRow = 9, WhiteRow = 10, Time = 11, TimeLeft = 11,
    Navigation = 12, Tools = 13, Board = 14, Comment = 15, Find = 16, View = 17, Mark = 18, Annotate = 19,
    Diagram = 20, Library = 21, Rotate = 22, ToolsHead = 23, Problems = 24, Playing = 25, Scoring = 26,
    Engine = 27, Tactics = 28, Translation = 29, Input = 30, Output = 31, Chat = 31, Guessing = 32,
    Empty = 33, Count = 34,
};
}
