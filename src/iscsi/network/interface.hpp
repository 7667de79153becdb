// The commands that IPv4 and IPv6 configuration share.
#pragma once

#include <optional>

#include "firmware/wire/interface.hpp"
#include "frame/handler.hpp"

namespace voka {

/// The first network interface of an iSCSI function: the only one that the library configures.
class Interface {
public:
    Interface(const Function& owner, u32 handle) : function(owner), found_(handle) {}

    /// Asks the firmware. Nothing, with the last status 98, when it does not answer; the caller logs that.
    static std::optional<Interface> find(const Function& function);
    /// What the TCPIPConfiguration at or above `node` remembers; nothing when the interface was never found.
    static std::optional<Interface> remembered(Node& node);

    /// The firmware's handle of the interface. One that is remembered is read from the group's record at each use:
    /// every read of the group's values refreshes that record in place, and a firmware that has been reset gives the
    /// interface a new handle.
    u32 handle() const { return record_ != nullptr ? record_->interface_handle : found_; }

    /// The interface with its addresses of one type; nothing, with the last status 99. The caller logs that.
    std::optional<GET_IF_INFO_PARAMS> information(u8 ip_type) const;

    /// Adds or deletes an address, and gives the firmware's verdict on it; nothing, with the last status 122. The
    /// caller logs a failure, in its own words.
    std::optional<u32> modify_address(u32 action, u8 ip_type, const IpBytes& address, const IpBytes& mask = {}) const;

    /// Starts DHCP, or IPv6's automatic assignment. A failure is 1, with the status that the firmware's answer maps
    /// to, else 135, whatever the last status was.
    Status start_assignment(u8 ip_type) const;
    /// Ends it. A failure is 1, with the last status 123.
    Status release_assignment(u8 ip_type) const;
    /// Asks the firmware for the handle of a remembered interface again, and keeps it in the group's record: a reset
    /// of the function between two commands gives the interface a new one. The last status stays as it was.
    void refresh() const;

    Function function;

private:
    u32 found_;
    NodeHandle* record_ = nullptr;
};

/// Zeros when there is no gateway; nothing, with the last status 133, when it cannot be read. The caller logs that.
std::optional<IpBytes> read_default_gateway(const Function& function, u8 ip_type);

/// A failure is 1, with the last status 132; the caller logs it, in its own words.
Status modify_default_gateway(const Function& function, u32 action, const IP_ADDRESS_FORMAT& gateway);

/// Ends a change whose new setting the firmware refused after the change had taken the old one off (the firmware
/// may need it gone first): `put_back` gives the interface back what the change took. The last status stays the
/// refusal's, whether or not the firmware takes the old setting back. Returns 1.
template <typename PutBack>
Status put_back_after_refusal(PutBack put_back) {
    const KeptStatus refusal;
    put_back();
    refusal.put_back();
    return kFailed;
}

/// The same for a change of the interface, which the firmware may have refused because it gave the interface a new
/// handle meanwhile: the interface's own setting goes back under the handle of now.
template <typename PutBack>
Status put_back_after_refusal(const Interface& interface, PutBack put_back) {
    interface.refresh();
    return put_back_after_refusal(put_back);
}

}  // namespace voka
