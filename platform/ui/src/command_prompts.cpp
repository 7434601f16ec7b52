/*
 * Keeps a prompt and a tip for each command id in one program-wide table; setting an id again
 * replaces both.
 */
#include "ui/command_prompts.h"

#include <map>
#include <utility>

namespace ui {

namespace {

std::map<UINT, std::pair<std::string, std::string>>& Prompts() {
    // Built at the first call, so it exists whenever a prompt is registered.
    static std::map<UINT, std::pair<std::string, std::string>> prompts;
    return prompts;
}

}  // namespace

void SetCommandPrompt(UINT id, const std::string& prompt, const std::string& tip) {
    Prompts()[id] = {prompt, tip};
}

std::string CommandPrompt(UINT id) {
    const auto found = Prompts().find(id);
    return found != Prompts().end() ? found->second.first : std::string();
}

std::string CommandTip(UINT id) {
    const auto found = Prompts().find(id);
    if (found == Prompts().end()) return {};
    // A command without a tip of its own shows its prompt.
    return found->second.second.empty() ? found->second.first : found->second.second;
}

}  // namespace ui
