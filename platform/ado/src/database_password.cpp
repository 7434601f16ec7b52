/*
 * Keeps a salted PBKDF2 hash of the database password in a table inside the database and checks a
 * given password against it. SetDatabasePassword replaces the stored row; CheckDatabasePassword
 * repeats the hash with the row's own salt and round count and compares the results. A missing or
 * empty table means that no password is set. SQLite failures and a damaged row are thrown as
 * EngineError, whereas a wrong password is a plain false.
 */
#include "ado/database_password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include "ado/engine_error.h"

namespace ado {

namespace {

// Slow enough that a stolen file does not give up its password to a quick search.
constexpr int kRounds = 100000;
constexpr int kSaltBytes = 16;
// The output size of SHA-256. Rows whose hash has another length are refused as damaged.
constexpr int kHashBytes = 32;

[[noreturn]] void Fail(sqlite3* db, const char* what) {
    throw EngineError(sqlite3_extended_errcode(db), std::string(what) + ": " + sqlite3_errmsg(db));
}

void Run(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(db, "database password");
}

bool HasPasswordTable(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                           "name = 'nestiva_password'",
                           -1, &stmt, nullptr) != SQLITE_OK)
        Fail(db, "reading the database");
    int rc = sqlite3_step(stmt);
    bool found = rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) > 0;
    // Finalized before the error test, so the statement is released on both paths; SQLite keeps a
    // failed step's error on the connection for Fail.
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) Fail(db, "reading the database");
    return found;
}

}  // namespace

// Deterministic: the same salt, password and rounds give the same 32 bytes, which is what checking
// relies on.
Bytes PasswordHash(const Bytes& salt, std::string_view password, int rounds) {
    Bytes hash(kHashBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), rounds, EVP_sha256(), kHashBytes,
                          hash.data()) != 1)
        throw EngineError(SQLITE_ERROR, "password hash failed");
    return hash;
}

void SetDatabasePassword(sqlite3* db, std::string_view password) {
    Run(db,
        "CREATE TABLE IF NOT EXISTS nestiva_password("
        "salt BLOB NOT NULL, hash BLOB NOT NULL, rounds INTEGER NOT NULL)");
    // Removes the old row first, so setting a password again does not add a second one.
    Run(db, "DELETE FROM nestiva_password");
    // An empty password stops here with the table left empty, which CheckDatabasePassword accepts
    // as no password.
    if (password.empty()) return;

    Bytes salt(kSaltBytes);
    if (RAND_bytes(salt.data(), kSaltBytes) != 1)
        throw EngineError(SQLITE_ERROR, "no random salt for the password");
    Bytes hash = PasswordHash(salt, password, kRounds);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO nestiva_password(salt, hash, rounds) VALUES(?,?,?)", -1,
                           &stmt, nullptr) != SQLITE_OK)
        Fail(db, "database password");
    sqlite3_bind_blob(stmt, 1, salt.data(), kSaltBytes, SQLITE_TRANSIENT);
    sqlite3_bind_blob(stmt, 2, hash.data(), kHashBytes, SQLITE_TRANSIENT);
    // Stored with the row, so a later change of kRounds affects new passwords while existing rows
    // still verify with their own count.
    sqlite3_bind_int(stmt, 3, kRounds);
    int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) Fail(db, "database password");
}

bool CheckDatabasePassword(sqlite3* db, std::string_view password) {
    if (!HasPasswordTable(db)) return true;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT salt, hash, rounds FROM nestiva_password", -1, &stmt,
                           nullptr) != SQLITE_OK)
        Fail(db, "reading the database password");
    bool matches = true;  // a table without a row: no password
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto saltData = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, 0));
        // Copied out of the row, because SQLite's blob pointers are valid only until the next step
        // or finalize.
        Bytes salt(saltData, saltData + sqlite3_column_bytes(stmt, 0));
        auto stored = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, 1));
        int storedSize = sqlite3_column_bytes(stmt, 1);
        int rounds = sqlite3_column_int(stmt, 2);
        // Must come before the comparison, which reads kHashBytes bytes from the stored blob
        // whatever its real length.
        if (rounds <= 0 || storedSize != kHashBytes) {
            sqlite3_finalize(stmt);
            throw EngineError(SQLITE_CORRUPT, "the database password entry is damaged");
        }
        Bytes hash = PasswordHash(salt, password, rounds);
        // Takes the same time wherever the first difference lies, so timing does not tell how much
        // of the hash agreed.
        matches = CRYPTO_memcmp(hash.data(), stored, kHashBytes) == 0;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) Fail(db, "reading the database password");
    return matches;
}

}  // namespace ado
