// The engine modules' start-up registrations for the tests: the slots of modules that are not
// part of this library are filled with stand-in blocks of the real sizes, so the general
// motives, the EVAL block and the full-board motives land where a complete start-up puts them.
#pragma once

#include <string>

#include "engine/tactics/EngineRegistration.h"

// Installs the stand-ins and runs the registrations, once per process; true when they all
// succeeded.
bool StartTestRegistrations();

// Puts the stand-in of one module into its slot, for test programs that register the real
// hooks of the modules they link and stand-ins for the rest.
void InstallStandIn(EngineModule module);

// Every weight (index, name, value) and every motive (position, id, name), one per line.
std::string RegistrationDump();

// Drops the failure reports waiting in the process-wide queue; returns how many there were.
int DrainFailureReports();
