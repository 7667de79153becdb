/*
 * Reads the link speed and width of a PCI slot out of lspci's verbose text.
 */
#include "host/express_link.hpp"

#include "base/text.hpp"
#include "host/fields.hpp"
#include "host/tool.hpp"

namespace voka {

ExpressLink ExpressLink::parse(std::string_view output) {
    std::string_view status;
    for (const std::string_view line : lines(output)) {
        // The last matching line wins; without one, status stays empty for both searches below.
        if (is_one_of(first_word(line), {"LnkSta:", "Link:"})) status = line;
    }
    return {std::string(word_after(status, "Speed")), std::string(word_after(status, "Width"))};
}

ExpressLink ExpressLink::of(const std::string& slot) {
    return parse(query_output({"lspci", "-s", slot, "-vvv"}));
}

}  // namespace voka
