#include "iscsi/open_iscsi/listings.hpp"

#include <algorithm>

#include "base/number.hpp"
#include "base/text.hpp"
#include "host/fields.hpp"

namespace voka {
namespace {

using Section = DiscoveryListing::Section;

constexpr std::pair<std::string_view, Section> kSections[] = {{"SENDTARGETS", Section::send_targets},
                                                              {"iSNS", Section::isns},
                                                              {"STATIC", Section::manual},
                                                              {"FIRMWARE", Section::firmware}};

struct Halves {
    std::string_view before;
    std::string_view after;
};

/// The trimmed texts on both sides of a position. Without a position, all the text comes before.
Halves cut_at(std::string_view text, std::size_t position) {
    if (position == text.npos) return {trim(text), ""};
    return {trim(text.substr(0, position)), trim(text.substr(position + 1))};
}

Halves cut(std::string_view text, char separator) {
    return cut_at(text, text.find(separator));
}

/// All of it but iscsiadm's own remark, so that a name with a blank is not mistaken for a shorter one.
std::string_view target_name_in(std::string_view value) {
    for (const std::string_view remark : {" (non-flash)", " (flash)"}) {
        if (value.ends_with(remark)) value.remove_suffix(remark.size());
    }
    return value;
}

void add_detail(ListedSession& session, std::string_view line) {
    if (const auto address = ScsiAddress::parse(line)) {
        session.devices.push_back({*address, ""});
    } else if (trim(line).starts_with("Attached scsi disk")) {
        if (!session.devices.empty()) session.devices.back().disk = word_after(line, "disk");
    } else if (const auto [label, value] = cut(line, ':'); !value.empty()) {
        session.settings.emplace(label, value);
    }
}

}  // namespace

std::optional<ListedPortal> ListedPortal::parse(std::string_view text) {
    const auto [endpoint, tag] = cut(text, ',');
    auto [address, port] = cut_at(endpoint, endpoint.rfind(':'));
    if (address.starts_with('[') && address.ends_with(']')) address = address.substr(1, address.size() - 2);
    if (address.empty() || !parse_number(port) || !parse_number(tag)) return std::nullopt;
    return ListedPortal{std::string(address), std::string(port), std::string(tag)};
}

std::string_view setting(const Settings& settings, std::string_view name) {
    const auto found = settings.find(name);
    return found != settings.end() ? std::string_view(found->second) : "";
}

DiscoveryListing parse_discovery_listing(std::string_view text) {
    DiscoveryListing listing;
    Section section = Section::send_targets;
    std::string target_name;
    std::optional<ListedPortal> portal;
    const auto all = lines(text);
    for (std::size_t number = 0; number < all.size(); ++number) {
        const std::string_view line = all[number];
        const auto [label, value] = cut(line, ':');
        if (const auto opened = section_opened_by(line)) {
            section = *opened;
            target_name.clear();
        } else if (label == "Target") {
            target_name = target_name_in(value);
            portal.reset();
        } else if (label == "Portal") {
            portal = ListedPortal::parse(value);
        } else if (label == "Iface Name" && !target_name.empty() && portal) {
            listing.records.push_back({section, target_name, *portal, std::string(value), number});
        } else if (label == "DiscoveryAddress" && section == Section::isns) {
            const auto [address, port] = cut(value, ',');
            if (!address.empty() && !port.empty()) listing.isns_servers.emplace_back(address, port);
        }
    }
    return listing;
}

std::optional<Section> section_opened_by(std::string_view line) {
    const std::string_view label = cut(line, ':').before;
    const auto* opened = std::ranges::find(kSections, label, &std::pair<std::string_view, Section>::first);
    if (opened == std::end(kSections)) return std::nullopt;
    return opened->second;
}

std::string marker_of(Section section) {
    const auto* named = std::ranges::find(kSections, section, &std::pair<std::string_view, Section>::second);
    return std::string(named->first) + ':';
}

std::optional<ScsiAddress> ScsiAddress::parse(std::string_view line) {
    constexpr std::string_view kHostPrefix = "scsi";
    const std::string plain = replace_all(line, ':', ' ');
    auto fields = words(plain);
    if (!fields.empty() && fields.front() == "Host") fields.erase(fields.begin());
    if (fields.size() != 7 || !fields[0].starts_with(kHostPrefix) || fields[1] != "Channel") return std::nullopt;

    const auto number = [](std::string_view field) { return static_cast<unsigned>(leading_int(field)); };
    return ScsiAddress{number(fields[0].substr(kHostPrefix.size())), number(fields[2]), number(fields[4]),
                       number(fields[6])};
}

std::string ScsiAddress::text() const {
    return format("%u:%u:%u:%u", host, channel, id, lun);
}

std::vector<ListedSession> parse_sessions(std::string_view text) {
    // A target and a portal are named once for all their sessions, each of which begins with its iface.
    std::vector<ListedSession> sessions;
    ListedSession heading;
    bool in_session = false;
    for (const std::string_view line : lines(text)) {
        const auto [label, value] = cut(line, ':');
        if (label == "Target") {
            heading = {.target_name = std::string(target_name_in(value))};
            in_session = false;
        } else if (label == "Current Portal") {
            heading.current_portal = ListedPortal::parse(value).value_or(ListedPortal{});
        } else if (label == "Persistent Portal") {
            heading.persistent_portal = ListedPortal::parse(value).value_or(ListedPortal{});
        } else if (label == "Iface Name") {
            heading.iface = value;
            sessions.push_back(heading);
            in_session = true;
        } else if (in_session) {
            add_detail(sessions.back(), line);
        }
    }
    return sessions;
}

Settings parse_node_record(std::string_view text) {
    Settings record;
    for (const std::string_view line : lines(text)) {
        const auto [key, value] = cut(line, '=');
        if (key.starts_with("node.")) record.emplace(key.substr(key.rfind('.') + 1), value);
    }
    return record;
}

std::string_view ListedNodeRecord::value(std::string_view key) const {
    for (auto setting = settings.rbegin(); setting != settings.rend(); ++setting) {
        if (setting->first == key) return setting->second;
    }
    return {};
}

std::vector<ListedNodeRecord> parse_node_records(std::string_view text) {
    std::vector<ListedNodeRecord> records;
    for (const std::string_view line : lines(text)) {
        if (line.starts_with("# BEGIN RECORD")) {
            records.emplace_back();
            continue;
        }
        if (records.empty()) continue;
        if (line.starts_with("# END RECORD")) {
            records.back().ended = true;
            continue;
        }
        const std::size_t equals = line.find(" = ");
        if (equals != std::string_view::npos)
            records.back().settings.emplace_back(line.substr(0, equals), line.substr(equals + 3));
    }
    return records;
}

std::optional<Settings> parse_session_counters(std::string_view text, std::string_view sid) {
    std::optional<Settings> counters;
    for (const std::string_view line : lines(text)) {
        if (line.starts_with("Stats for session")) {
            if (counters) break;
            if (word_after(line, "[sid:") == sid) counters.emplace();
        } else if (counters) {
            const auto [label, value] = cut(line, ':');
            counters->emplace(label, value);
        }
    }
    return counters;
}

std::optional<ScsiIdentity> parse_scsi_identity(std::string_view text, std::string_view address) {
    const auto all = lines(text);
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        const auto listed = ScsiAddress::parse(all[i]);
        if (!listed || listed->text() != address) continue;
        return ScsiIdentity{std::string(word_after(all[i + 1], "Vendor:")),
                            std::string(word_after(all[i + 1], "Model:"))};
    }
    return std::nullopt;
}

}  // namespace voka
