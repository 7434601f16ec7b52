// nestiva-dbcreate: makes the database files of a program folder, or one file of a kind.
//
//   nestiva-dbcreate [--missing] [--password-file F] FOLDER
//   nestiva-dbcreate --file KIND PATH [--password-file F]
//
// The database password comes from the first line of F ("-" reads standard input), else from
// the environment variable NESTIVA_DB_PASSWORD, else there is none. It is never taken from the
// command line, where other users of the machine could read it.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "database/database.h"

namespace {

constexpr const char* kPasswordVariable = "NESTIVA_DB_PASSWORD";

// Returns the exit status for wrong use, so callers can write return Usage(). The help option
// prints the same text but exits with 0.
int Usage() {
    std::cerr << "usage: nestiva-dbcreate [--missing] [--password-file F] FOLDER\n"
                 "       nestiva-dbcreate --file KIND PATH [--password-file F]\n"
                 "KIND is one of Control, Business, Member, Commodity, Stat, TL_Trans.\n"
                 "The password is the first line of F (- for standard input), else "
              << kPasswordVariable << ", else none.\n";
    return 2;
}

// stat follows symbolic links, so a link to a folder is accepted as one.
bool IsDirectory(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Gives nullopt only when the file cannot be opened. An empty file or first line gives an empty
// string, which main takes as the answer without turning to the environment.
std::optional<std::string> ReadPassword(const std::string& file) {
    std::string line;
    if (file == "-") {
        std::getline(std::cin, line);
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << "nestiva-dbcreate: " << file << ": cannot read the password file\n";
            return std::nullopt;
        }
        std::getline(in, line);
    }
    // A file with Windows line ends leaves a CR after getline, which would otherwise become part
    // of the password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Without --missing nothing is made when any file exists, so a half-made folder never results.
int CreateFolder(const std::string& folder, bool missingOnly, const std::string& password) {
    if (!IsDirectory(folder)) {
        std::cerr << "nestiva-dbcreate: " << folder << ": no such folder\n";
        return 1;
    }
    // Looks at every path first and creates afterwards, so an existing file is found before
    // anything is written.
    std::vector<database::KindInfo> toMake;
    for (const database::KindInfo& info : database::AllKinds()) {
        std::string path = folder + "/" + std::string(info.relativePath);
        struct stat status;
        // lstat does not follow links, so even a symbolic link that leads nowhere counts as
        // existing.
        if (lstat(path.c_str(), &status) == 0) {
            if (!missingOnly) {
                std::cerr << "nestiva-dbcreate: " << path
                          << " exists; nothing made (use --missing to make only the others)\n";
                return 1;
            }
            std::cout << "kept " << info.relativePath << "\n";
        } else {
            toMake.push_back(info);
        }
    }
    for (const database::KindInfo& info : toMake) {
        std::string relative(info.relativePath);
        // Takes the part before the first slash: "Database/Business.mdb" gives "Database". A
        // relative path with more than one folder level would need more than this single mkdir.
        std::string directory = folder + "/" + relative.substr(0, relative.find('/'));
        // An existing folder is expected, since several kinds share Database.
        if (mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST) {
            std::cerr << "nestiva-dbcreate: " << directory << ": " << std::strerror(errno) << "\n";
            return 1;
        }
        database::CreateDatabase(info.kind, folder + "/" + relative, password);
        std::cout << "created " << info.relativePath << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool missingOnly = false;
    std::optional<std::string> passwordFile;
    std::optional<std::string> kindName;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--missing") {
            missingOnly = true;
        } else if (arg == "--password-file" && i + 1 < args.size()) {
            // Steps over the value so that it is not read as an argument of its own. As the last
            // argument the option has no value, fails the condition and falls through to the usage
            // message.
            passwordFile = args[++i];
        } else if (arg == "--file" && i + 1 < args.size()) {
            kindName = args[++i];
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else if (arg.rfind("--", 0) == 0) {
            return Usage();
        } else {
            // Anything without a leading "--" lands here, apart from -h, so a single dash does not
            // make an option.
            positional.push_back(arg);
        }
    }
    // The one positional argument is the folder, or the file to make when --file names a kind.
    // --missing has a meaning for a folder only.
    if (positional.size() != 1 || (kindName && missingOnly)) return Usage();

    std::string password;
    if (passwordFile) {
        auto read = ReadPassword(*passwordFile);
        // An unreadable password file ends the run. Falling back to the environment or to no
        // password would make a database other than the one asked for.
        if (!read) return 1;
        password = *read;
    } else if (const char* variable = std::getenv(kPasswordVariable)) {
        password = variable;
    }

    // CreateDatabase reports failure by throwing CreateError, also from within CreateFolder; here
    // it becomes a message and status 1.
    try {
        if (!kindName) return CreateFolder(positional[0], missingOnly, password);
        auto kind = database::KindFromName(*kindName);
        if (!kind) {
            std::cerr << "nestiva-dbcreate: " << *kindName << ": no such kind of database\n";
            return Usage();
        }
        database::CreateDatabase(*kind, positional[0], password);
        std::cout << "created " << positional[0] << "\n";
        return 0;
    } catch (const database::CreateError& error) {
        std::cerr << "nestiva-dbcreate: " << error.what() << "\n";
        return 1;
    }
}
