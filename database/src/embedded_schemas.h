// The schema files, built into the library so that an installed tool needs no source tree.
#pragma once

#include <optional>
#include <string_view>

namespace database {

// The text of a schema file by its name ("Control.sql"); nothing for an unknown name.
std::optional<std::string_view> EmbeddedSchemaFile(std::string_view fileName);

}  // namespace database
