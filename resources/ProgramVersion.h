// The program's version as a text of four numbers joined by dots ("2.0.0.0").
#pragma once

const char* ProgramVersionText();
