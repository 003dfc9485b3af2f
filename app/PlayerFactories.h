// The computer players the program offers: the factories that make them by kind, in the order
// the user interface asks them.
#pragma once

#include "engine/players/MivorelPlayer.h"

class UserInterface;

// Appends the engine, modem, GTP, mirror and library player factories and a plain one to the user
// interface's list. The library players answer from the games of the library tab; the engine's
// players show their search on views made by makeView (none without it).
void AddPlayerFactories(UserInterface& ui, PlayerViewMaker makeView = nullptr);
