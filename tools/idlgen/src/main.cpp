// idlgen: turns one interface description into Lib.h, Lib_typeinfo.cpp, LibPtr.h and LibBases.h.
//   idlgen [-I DIR]... [--expect-name NAME] [--depfile FILE] -o OUTDIR DESCRIPTION.idl
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "lexer.h"
#include "parser.h"
#include "writers.h"

namespace {

int Usage() {
    std::cerr << "usage: idlgen [-I DIR]... [--expect-name NAME] [--depfile FILE] -o OUTDIR "
                 "DESCRIPTION.idl\n";
    return 2;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "idlgen: cannot write " << path << "\n";
        return false;
    }
    return true;
}

// Make-style dependency file: the outputs depend on every description read.
std::string DepfileText(const std::vector<std::string>& outputs,
                        const std::vector<std::string>& inputs) {
    auto escape = [](const std::string& path) {
        std::string escaped;
        for (char c : path) {
            if (c == ' ' || c == '#' || c == '\\') escaped += '\\';
            if (c == '$') escaped += '$';
            escaped += c;
        }
        return escaped;
    };
    std::string text;
    for (std::size_t i = 0; i < outputs.size(); ++i) text += (i ? " " : "") + escape(outputs[i]);
    text += ":";
    for (const auto& input : inputs) text += " " + escape(input);
    return text + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> searchDirs;
    std::string outputDir, input, expectedName, depfile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& target) {
            if (i + 1 >= argc) return false;
            target = argv[++i];
            return true;
        };
        if (arg == "-I") {
            std::string dir;
            if (!value(dir)) return Usage();
            searchDirs.push_back(dir);
        } else if (arg.rfind("-I", 0) == 0) {
            searchDirs.push_back(arg.substr(2));
        } else if (arg == "-o") {
            if (!value(outputDir)) return Usage();
        } else if (arg == "--expect-name") {
            if (!value(expectedName)) return Usage();
        } else if (arg == "--depfile") {
            if (!value(depfile)) return Usage();
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else if (input.empty()) {
            input = arg;
        } else {
            return Usage();
        }
    }
    if (input.empty() || outputDir.empty()) return Usage();

    try {
        std::vector<std::string> filesRead;
        auto description = idlgen::ParseDescriptionFile(input, searchDirs, &filesRead);
        if (!expectedName.empty() && description->name != expectedName)
            throw idlgen::IdlError(input, 1,
                                   "the build expects name \"" + expectedName +
                                       "\", the "
                                       "description gives \"" +
                                       description->name + "\"");
        const std::string base = outputDir + "/" + description->name;
        std::vector<std::string> outputs = {base + ".h", base + "_typeinfo.cpp", base + "Ptr.h",
                                            base + "Bases.h"};
        if (!WriteFile(outputs[0], idlgen::WriteHeader(*description)) ||
            !WriteFile(outputs[1], idlgen::WriteTypeInfo(*description)) ||
            !WriteFile(outputs[2], idlgen::WriteWrappers(*description)) ||
            !WriteFile(outputs[3], idlgen::WriteBases(*description)))
            return 1;
        if (!depfile.empty() && !WriteFile(depfile, DepfileText(outputs, filesRead))) return 1;
    } catch (const idlgen::IdlError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
