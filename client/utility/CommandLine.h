// A Windows command line split into its arguments as a program started by it would see them:
// white space separates arguments outside double quotes; 2n backslashes before a quote give n
// backslashes and the quote delimits, 2n+1 give n and a literal quote; other backslashes are
// themselves. The first argument ends at the first space or quote pair, backslashes literal.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> SplitCommandLine(const std::string& line);
