// The database password: a salted, slow hash kept in the file, never the password itself.
//
// The file holds at most one row in
//   nestiva_password(salt BLOB NOT NULL, hash BLOB NOT NULL, rounds INTEGER NOT NULL)
// with hash = PBKDF2-HMAC-SHA256(UTF-8 password, salt, rounds), 32 bytes. A file without the
// table (or without a row) has no password.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace ado {

using Bytes = std::vector<unsigned char>;

// The hash stored for a password; the creation tool and the open check both use it.
Bytes PasswordHash(const Bytes& salt, std::string_view password, int rounds);

// Sets (or, for an empty password, removes) the password of an open database, with a fresh
// random salt. Throws EngineError.
void SetDatabasePassword(sqlite3* db, std::string_view password);

// True when the password opens the database: it matches the stored hash, or the file has no
// password. Never writes. Throws EngineError when the file cannot be read.
bool CheckDatabasePassword(sqlite3* db, std::string_view password);

}  // namespace ado
