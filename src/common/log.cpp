#include "common/log.h"

#include <iostream>

void logLine(std::string_view line) { std::cout << line << std::endl; }

void logFailure(std::string_view report) { std::cerr << report << std::endl; }

void logUnflushed(std::string_view text) { std::cout << text; }
