#pragma once

#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/firmware/boot_regions.hpp"
#include "sim/firmware/initiator.hpp"
#include "support/simulated_host.hpp"

namespace voka::test {

/// Paths and short cuts for the first iSCSI function of the first adapter.
class InitiatorSettings : public SimulatedHost {
protected:
    static inline const std::string kFunction = "Tarvex0/iSCSIPhysicalHBA0/";
    static inline const std::string kLhba = kFunction + "LogicalHBA0/";
    static inline const std::string kTarget = kLhba + "Target0/";
    static inline const std::string kDiscovery = kLhba + "Discovery/";
    static inline const std::string kPortal = kDiscovery + "SendTargetPortal0/";

    static inline const std::string kInitiatorOptions = kLhba + "InitiatorLoginOptions/";
    static inline const std::string kTargetOptions = kTarget + "TargetLoginOptions/";
    static inline const std::string kPortalOptions = kPortal + "SendTargetPortalLoginOptions/";

    static inline const std::string kTargetFile = "/etc/opt/voka/savetgt.txt";
    static inline const std::string kPortalFile = "/etc/opt/voka/savestp.txt";
    static inline const std::string kOptionsFile = "/etc/opt/voka/intr_logopts.txt";
    static inline const std::string kKey = "Tarvex0,iSCSIPhysicalHBA0,LogicalHBA0,";

    static inline const std::string kDisk0 = "iqn.2000-01.test:disk0";
    static inline const std::string kDisk1 = "iqn.2000-01.test:disk1";

    static sim::Initiator& initiator() { return adapter().iscsi().state<sim::Initiator>(); }
    static sim::Storage& storage() { return host().state<sim::Storage>(); }
    static auto& regions() { return adapter().port().state<sim::BootRegions>().images; }

    Outcome add_target(const std::string& name = kDisk0, const std::string& address = "192.0.2.10") const {
        return tree.run(kLhba + "AddTarget", {{"TargetName", name}, {"IPAddress", address}});
    }
    Outcome add_send_target_portal(const std::string& address = "192.0.2.10", const std::string& port = "3260") const {
        return tree.run(kDiscovery + "AddSendTargetPortal", {{"IPAddress", address}, {"PortNumber", port}});
    }
    Outcome delete_instance(const std::string& action, int number = 0) const {
        return tree.run(action, {{"InstanceNumber", std::to_string(number)}});
    }
    Outcome one_way_chap(const std::string& options, const std::string& name, const std::string& secret) const {
        return tree.run(options + "Authentication/ConfigureCHAP",
                        {{"AuthenticationMethod", "One-Way CHAP"}, {"TargetCHAPName", name}, {"TargetSecret", secret}});
    }

    /// The firmware's persistent logins that have no saved line, each as "target address:port qualifier".
    static std::vector<std::string> unsaved_logins() {
        const std::string file = sim::file_exists(kTargetFile) ? "\n" + sim::read_file(kTargetFile) : "";
        std::vector<std::string> unsaved;
        for (const sim::Session& login : initiator().sessions) {
            const std::string port = std::to_string(login.portal.port);
            const std::string qualifier = std::to_string(login.qualifier);
            const std::string key =
                kKey + login.target_name + "," + login.portal.address + "," + port + "," + qualifier;
            if (login.is_persistent() && !contains(file, "\n" + key + ",")) {
                unsaved.push_back(login.target_name + " " + login.portal.address + ":" + port + " " + qualifier);
            }
        }
        return unsaved;
    }

    /// Adds to `unsaved`, as each such command arrives and once it is done, the persistent logins that the firmware
    /// holds without their lines: what a process killed at that moment would leave.
    static void watch_logins(unsigned subsystem, unsigned opcode, std::vector<std::string>& unsaved) {
        const auto check = [&unsaved](const std::string& when) {
            for (const std::string& login : unsaved_logins()) unsaved.push_back(when + login);
        };
        replace(subsystem, opcode, [](sim::Request&) {}).where([check](const sim::Request&) {
            check("before: ");
            return false;
        });
        patch(subsystem, opcode, [check](sim::Request&) { check("after: "); });
    }

    /// A folder in the place of a temporary file makes every change to its saved file fail.
    static void block(const std::string& temporary_file) { sim::make_directories("/etc/opt/voka/" + temporary_file); }
    static bool is_private(const std::string& path) {
        using std::filesystem::perms;
        return std::filesystem::status(path).permissions() == (perms::owner_read | perms::owner_write);
    }
};

}  // namespace voka::test
