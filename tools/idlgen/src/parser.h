// Reads a description and the descriptions it imports, and checks them whole: every error is
// an IdlError naming the file and line.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model.h"

namespace idlgen {

// Finds and parses an imported description; `from` and `line` are where the import stands.
using ImportLoader = std::function<std::unique_ptr<Description>(const std::string& name,
                                                                const std::string& from, int line)>;

std::unique_ptr<Description> ParseDescription(const std::string& file, const std::string& text,
                                              const ImportLoader& loadImport);

// Parses a file; imports are looked for beside it, then in searchDirs. Every file read is
// appended to filesRead (for the build's dependency file).
std::unique_ptr<Description> ParseDescriptionFile(const std::string& path,
                                                  const std::vector<std::string>& searchDirs,
                                                  std::vector<std::string>* filesRead);

}  // namespace idlgen
