// A shell link as the programs use it: target, arguments, working folder, icon location and
// description, kept in a link file. Here a link file holds a desktop entry (the freedesktop
// form, type Application); a file that is not one cannot be loaded.
//
// (1) The target is the first word of Exec, the arguments the words after it, unquoted by the
//     desktop entry's rules; field codes (%f, %U, ...) are dropped, "%%" is a percent sign.
// (2) Save writes the whole entry to a file beside the link and renames it into place.
#pragma once

#include <string>
#include <vector>

namespace shell {

class ShellLink {
public:
    // (1): false when the file cannot be read or holds no desktop entry of an application.
    bool Load(const std::string& path);
    // (2): false when it could not be written.
    bool Save(const std::string& path) const;

    const std::string& GetPath() const { return target_; }
    void SetPath(std::string target) { target_ = std::move(target); }
    const std::vector<std::string>& GetArguments() const { return arguments_; }
    void SetArguments(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }
    const std::string& GetWorkingDirectory() const { return folder_; }
    void SetWorkingDirectory(std::string folder) { folder_ = std::move(folder); }
    // A theme icon's name or an icon file; the index of the icon in that file.
    const std::string& GetIconLocation(int* index = nullptr) const {
        if (index != nullptr) *index = iconIndex_;
        return icon_;
    }
    void SetIconLocation(std::string icon, int index) {
        icon_ = std::move(icon);
        iconIndex_ = index;
    }
    const std::string& GetDescription() const { return description_; }
    void SetDescription(std::string description) { description_ = std::move(description); }

    // The Exec value of the entry: target and arguments quoted where they need it.
    std::string ExecLine() const;
    // (1): the words of an Exec value, or none when its quoting is broken.
    static bool SplitExec(const std::string& exec, std::vector<std::string>& words);

private:
    std::string target_;
    std::vector<std::string> arguments_;
    std::string folder_;
    std::string icon_;
    int iconIndex_ = 0;
    std::string description_;
    std::string name_;
};

}  // namespace shell
