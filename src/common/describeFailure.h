#pragma once

#include <string>

// The report line for the failure being handled; call it only inside a catch
// block. The frame barrier and the program's outermost handler tell the same
// four kinds apart with the same texts.
std::string describeCurrentFailure();

// The failure's own message, for a result handed back to game code: the
// engine's text without its throw site, else the report line above.
std::string messageOfCurrentFailure();
