/*
 * Collects settings and writes them to one file in a single update, so the file is locked and
 * replaced at most once per Commit. Names and values are held as UTF-8 until Commit converts and
 * checks them. This batch only sets keys; it has no deletions.
 */
#include "profile/profile_batch.h"

#include <optional>

#include "profile/private_profile.h"
#include "profile/profile_error.h"
#include "profile/profile_file.h"
#include "profile/profile_struct.h"
#include "text/gbk.h"

namespace profile {
namespace {

bool HasBreak(const std::string& text) { return text.find_first_of("\r\n") != text.npos; }

// Emptiness is tested before front(), which needs at least one character. The value may hold '=',
// because a line is split at its first one.
bool Writable(const std::string& section, const std::string& key, const std::string& value) {
    return !section.empty() && !HasBreak(section) && section.find(']') == section.npos &&
           !key.empty() && !HasBreak(key) && key.find('=') == key.npos && key.front() != '[' &&
           key.front() != ';' && !HasBreak(value);
}

}  // namespace

void ProfileWriteBatch::WriteString(const std::string& section, const std::string& key,
                                    const std::string& value) {
    entries_.push_back({section, key, value});
}

void ProfileWriteBatch::WriteStruct(const std::string& section, const std::string& key,
                                    const void* record, std::size_t size) {
    // Encoding at once means the record need not outlive this call.
    entries_.push_back({section, key, EncodeProfileStruct(record, size)});
}

bool ProfileWriteBatch::Commit(const char* file) const {
    if (!file) return false;
    struct Gbk {
        std::string section, key, value;
    };
    std::vector<Gbk> gbk;
    for (const auto& e : entries_) {
        auto section = text::TryGbkFromUtf8(e.section);
        auto key = text::TryGbkFromUtf8(e.key);
        auto value = text::TryGbkFromUtf8(e.value);
        if (!section || !key || !value || !Writable(*section, *key, *value)) {
            ReportProfileProblem(std::string(file) + " [" + e.section + "] " + e.key +
                                 ": not written, the name or value cannot be stored");
            // An entry that cannot be stored is reported and left out, while the others are still
            // written; it does not turn the result to false.
            continue;
        }
        gbk.push_back({std::move(*section), std::move(*key), std::move(*value)});
    }
    try {
        ProfileFile(file).Update([&](ProfileDocument& d) {
            // Entries run in the order they were added, so the last one for a key wins.
            for (const auto& e : gbk) d.Set(e.section, e.key, e.value);
        });
        return true;
    } catch (const ProfileError& e) {
        ReportProfileProblem(std::string(e.what()) + "; nothing was written");
        return false;
    }
}

}  // namespace profile
