#include "sim/model/tool.hpp"

#include <set>

namespace voka::sim {
namespace {

std::string_view take_word(std::string_view& text) {
    const std::string_view word = text.substr(0, text.find(' '));
    text.remove_prefix(word.size() == text.size() ? word.size() : word.size() + 1);
    return word;
}

}  // namespace

bool ToolRun::matches(std::string_view pattern) const {
    for (const std::string& word : words) {
        if (pattern.empty()) return false;
        const std::string_view wanted = take_word(pattern);
        if (wanted == "...") return true;
        if (wanted != "*" && wanted != word) return false;
    }
    return pattern.empty() || pattern == "...";
}

std::string ToolRun::line() const {
    std::string joined = words.front();
    for (std::size_t i = 1; i < words.size(); ++i) joined.append(" ").append(words[i]);
    return joined;
}

void dispatch(ToolRun& run) {
    const ToolRow* chosen = nullptr;
    for (const ToolRow& row : Tools::rows())
        if (run.matches(row.pattern) && (chosen == nullptr || row.pattern.size() > chosen->pattern.size()))
            chosen = &row;
    if (chosen == nullptr) return run.run_real_tool();
    chosen->handler(run);
}

std::vector<std::string> tool_names() {
    // These need no stand-in, but tests want to see and to fail their runs too.
    std::set<std::string> names{"ifconfig", "iscsiadm", "lspci", "route"};
    for (ToolRow row : Tools::rows()) names.emplace(take_word(row.pattern));
    return {names.begin(), names.end()};
}

}  // namespace voka::sim
