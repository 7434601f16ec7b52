// The client agent's texts, one table for the whole program.
#pragma once

#include <string>

// The UTF-8 text of a string resource; empty for an id the table does not hold.
std::string LoadClientString(unsigned id);
