// Every parser gets every text, and looks for the names that the seeds use.
#include <linux/ethtool.h>

#include <algorithm>
#include <cstring>

#include "fuzz/targets.hpp"
#include "host/distribution.hpp"
#include "host/drivers.hpp"
#include "host/ethtool.hpp"
#include "host/express_link.hpp"
#include "host/network.hpp"
#include "host/virtual_functions.hpp"
#include "iscsi/open_iscsi/listings.hpp"

namespace voka::fuzz {
namespace {

/// The text as the kernel's answer about a driver, cut or padded to its size.
DriverInfo driver_info_of(std::string_view text) {
    // Starts as zeros, so a short text leaves the remaining fields empty. A text that fills the
    // structure may leave its fields without a terminator, and the parser has to stop at each
    // field's end by itself.
    ethtool_drvinfo answer{};
    std::memcpy(&answer, text.data(), std::min(text.size(), sizeof answer));
    return DriverInfo::parse(answer);
}

bool is_host_report(std::string_view text) {
    // Filling an array calls every parser, where a chain of || would stop at the first that
    // understood the text. One true entry is enough for the whole report.
    const bool understood[] = {
        distribution_of(text) != kUnknownDistribution,
        lists_module(text, kMakersNicDriver),
        !ModuleInfo::parse(text).described_version.empty(),
        version_in_banner(text).starts_with("12."),
        driver_info_of(text).address.has_value(),
        LinkSettings::parse(text).speed_mbps.has_value(),
        parse_register_dump(text).size() >= 16,
        !ExpressLink::parse(text).width.empty(),
        std::ranges::count(parse_interface_names(text), "eth1") != 0,
        InterfaceConfig::parse(text).mtu != 0,
        !parse_gateway(text, "eth0").empty(),
        !parse_ipv6_gateway(text, "eth0").empty(),
        parse_boot_protocol(text) != BootProtocol::none,
        !parse_virtual_functions(text).empty(),
    };
    return std::ranges::count(understood, true) != 0;
}

/// Portals are compared and saved in their normal form, so that must be its own normal form.
void check(const Portal& portal) {
    require(Portal(portal.address(), portal.port_text()) == portal);
    // The result is dropped: the call is there so that making the record is tried with every
    // portal that a parser let through.
    portal.record();
}

bool is_iscsiadm_listing(std::string_view text) {
    // A listing that makes no sense gives no records, and then there is nothing to check. A portal
    // that changes when it is rebuilt throws from check() and ends the input as a finding.
    const DiscoveryListing listing = parse_discovery_listing(text);
    for (const auto& record : listing.records) check(record.portal.portal());
    for (const Portal& server : listing.isns_servers) check(server);

    const auto sessions = parse_sessions(text);
    for (const ListedSession& session : sessions) {
        check(session.current_portal.portal());
        check(session.persistent_portal.portal());
    }
    // The session counters and the SCSI identity are looked up under fixed keys, so a text counts
    // through them only if it uses session 1 or the address 3:0:0:1.
    const bool understood[] = {
        !listing.records.empty(),
        !sessions.empty(),
        !parse_node_record(text).empty(),
        !parse_node_records(text).empty(),
        parse_session_counters(text, "1").has_value(),
        parse_scsi_identity(text, "3:0:0:1").has_value(),
    };
    return std::ranges::count(understood, true) != 0;
}

}  // namespace

bool tool_output(ByteView input) {
    // Kept in a variable so that both groups of parsers run: written straight into the ||, one of
    // them could be skipped.
    const bool is_report = is_host_report(as_text(input));
    return is_iscsiadm_listing(as_text(input)) || is_report;
}

}  // namespace voka::fuzz
