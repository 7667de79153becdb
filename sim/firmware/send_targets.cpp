// SendTargets through a discovery session, and the rest of an answer that did not fit.
#include <algorithm>
#include <span>

#include "sim/firmware/initiator.hpp"
#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

constexpr std::string_view kKey = "SendTargets=";
constexpr unsigned kInvalidSession = 31;

/// What the portal answered last.
struct Offered {
    std::vector<KnownTarget> targets{};
};

/// Answers with as many whole entries as fit, and says so when that is not all.
void put_targets(Request& request, std::span<const KnownTarget> targets) {
    std::size_t offset = 4;
    std::size_t count = 0;
    for (const KnownTarget& target : targets) {
        // An entry takes 228 bytes and 32 for each portal, and a target without portals still
        // takes the room of one. The first target with one portal ends at 264, the second at 524.
        const std::size_t end = offset + 228 + 32 * std::max<std::size_t>(1, target.portals.size());
        if (end <= request.payload.size()) {
            request.answer.put_u32(0, ++count);
            request.answer.put_u32(offset, target.portals.size());
            request.answer.put_text(offset + 4, 224, target.name);
            for (std::size_t entry = offset + 228; const Portal& portal : target.portals) {
                portal.put(request.answer, entry, entry + 24);
                request.answer.put_u32(entry + 28, portal.group_tag);
                entry += 32;
            }
        }
        // Advances even past entries that were left out, so that the size reported at the end
        // covers the whole list.
        offset = end;
    }
    request.needs(offset);
}

void send_targets(Request& request) {
    const Session* session = request.function().state<Initiator>().find(request.payload.u32(0));
    if (session == nullptr || !session->is_discovery() || !session->is_open()) return request.fail(kInvalidSession);
    const std::string key = request.payload.text(8, 256);
    if (request.payload.u32(4) != 1 || !key.starts_with(kKey)) return request.fail(kIllegalField);

    const std::string wanted = key.substr(kKey.size());
    std::vector<KnownTarget>& offered = request.function().state<Offered>().targets;
    // Cleared only after the checks, so a refused request keeps the list that more_targets serves.
    offered.clear();
    for (const ScsiTarget& target : request.host().state<Storage>().targets) {
        if (target.listens_at(session->portal) && (wanted == "All" || wanted == target.name)) {
            offered.push_back({target.name, target.portals});
        }
    }
    put_targets(request, offered);
}

void more_targets(Request& request) {
    const std::span<const KnownTarget> offered = request.function().state<Offered>().targets;
    const std::size_t first = request.payload.u16(0);
    // An index equal to the size is accepted and gives an empty list. The count is then cut to
    // what remains: of 5 targets, index 3 and count 10 give 2.
    if (first > offered.size() || request.payload.u32(4) != 2) return request.fail(kIllegalField);
    put_targets(request, offered.subspan(first, std::min<std::size_t>(request.payload.u16(2), offered.size() - first)));
}

const Commands kCommands{
    {6, 33, 0, at_least(264), send_targets},
    {6, 34, 0, at_least(12), more_targets},
};

}  // namespace
}  // namespace voka::sim
