// The database files of a program folder and their creation from the schemas built into the
// library. The files keep the names the system uses; inside they are SQLite databases.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace database {

enum class DatabaseKind { Control, Business, Member, Commodity, Stat, TL_Trans };

struct KindInfo {
    DatabaseKind kind;
    std::string_view name;          // "Control", also the schema's file name without ".sql"
    std::string_view relativePath;  // "Database/Control.mdb", under the program folder
};

// Every kind, in the order an installation creates them.
std::span<const KindInfo> AllKinds();
const KindInfo& InfoOf(DatabaseKind kind);
// By name, compared case-insensitively; nothing for an unknown name.
std::optional<DatabaseKind> KindFromName(std::string_view name);

// Why a database could not be made; the message names the file and the cause.
class CreateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes a new database file of the kind at path: every table of its schema, empty, in WAL
// mode, and, when the password is not empty, the salted hash that an open is checked against.
// The file appears whole or not at all, and an existing file is never replaced: a path that
// exists throws CreateError and stays as it was.
void CreateDatabase(DatabaseKind kind, const std::string& path, const std::string& password);

}  // namespace database
