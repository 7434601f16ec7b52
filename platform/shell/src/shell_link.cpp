#include "shell/shell_link.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace shell {

namespace {

constexpr std::size_t kLargestEntry = 64 * 1024;

// The string escapes of a value: \s \n \t \r \\.
std::string Unescape(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        switch (next) {
            case 's':
                out += ' ';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                out += '\\';
                out += next;
        }
    }
    return out;
}

std::string Escape(const std::string& value) {
    std::string out;
    for (char c : value) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    const auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// A word needs quotes when it holds one of the reserved characters of Exec.
bool NeedsQuotes(const std::string& word) {
    if (word.empty()) return true;
    return word.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
}

}  // namespace

bool ShellLink::SplitExec(const std::string& exec, std::vector<std::string>& words) {
    words.clear();
    std::string word;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size() &&
                       std::string("\"`$\\").find(exec[i + 1]) != std::string::npos) {
                word += exec[++i];
            } else {
                word += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '"') {
            quoted = true;
        } else if (c == '%' && i + 1 < exec.size()) {
            // A field code stands for what a launcher would add: nothing here.
            if (exec[++i] == '%') word += '%';
        } else {
            word += c;
        }
    }
    if (quoted) return false;
    if (inWord) words.push_back(word);
    // A word that was only a field code is no word.
    std::erase_if(words, [](const std::string& w) { return w.empty(); });
    return true;
}

std::string ShellLink::ExecLine() const {
    std::vector<std::string> words{target_};
    words.insert(words.end(), arguments_.begin(), arguments_.end());
    std::string line;
    for (const std::string& word : words) {
        std::string quoted;
        for (char c : word) {
            if (c == '%') {
                quoted += "%%";
            } else if (NeedsQuotes(word) && std::string("\"`$\\").find(c) != std::string::npos) {
                quoted += '\\';
                quoted += c;
            } else {
                quoted += c;
            }
        }
        if (!line.empty()) line += ' ';
        line += NeedsQuotes(word) ? "\"" + quoted + "\"" : quoted;
    }
    return line;
}

bool ShellLink::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string content;
    content.resize(kLargestEntry + 1);
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<std::size_t>(in.gcount()));
    if (content.size() > kLargestEntry) return false;

    std::istringstream lines(content);
    std::string line, type, exec, folder, icon, comment, name;
    bool inEntry = false, seenGroup = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        if (trimmed[0] == '[') {
            // The entry is the first group of the file.
            if (seenGroup && inEntry) break;
            inEntry = !seenGroup && trimmed == "[Desktop Entry]";
            if (!inEntry) return false;
            seenGroup = true;
            continue;
        }
        if (!inEntry) return false;
        const auto equals = trimmed.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = Trim(trimmed.substr(0, equals));
        const std::string value = Unescape(Trim(trimmed.substr(equals + 1)));
        if (key == "Type") type = value;
        if (key == "Exec") exec = value;
        if (key == "Path") folder = value;
        if (key == "Icon") icon = value;
        if (key == "Comment") comment = value;
        if (key == "Name") name = value;
    }
    std::vector<std::string> words;
    if (!inEntry || type != "Application" || !SplitExec(exec, words) || words.empty()) return false;
    target_ = words.front();
    arguments_.assign(words.begin() + 1, words.end());
    folder_ = folder;
    icon_ = icon;
    iconIndex_ = 0;
    description_ = !comment.empty() ? comment : name;
    name_ = name;
    return true;
}

bool ShellLink::Save(const std::string& path) const {
    std::string name = !name_.empty()          ? name_
                       : !description_.empty() ? description_
                                               : std::filesystem::path(target_).stem().string();
    std::ostringstream entry;
    entry << "[Desktop Entry]\n"
          << "Type=Application\n"
          << "Name=" << Escape(name) << "\n"
          << "Exec=" << Escape(ExecLine()) << "\n";
    if (!folder_.empty()) entry << "Path=" << Escape(folder_) << "\n";
    if (!icon_.empty()) entry << "Icon=" << Escape(icon_) << "\n";
    if (!description_.empty()) entry << "Comment=" << Escape(description_) << "\n";
    const std::string bytes = entry.str();

    const std::string temporary = path + ".new";
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) return false;
    const bool written =
        ::write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
        ::fsync(file) == 0;
    ::close(file);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace shell
