// What the tests of profiles, channels and SR-IOV share.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <system_error>
#include <vector>

#include "sim/firmware/profiles.hpp"
#include "sim/machine/files.hpp"
#include "sim/machine/namespaces.hpp"
#include "support/simulated_host.hpp"

namespace voka::test {

inline const std::string kProfiles = "Tarvex0/ProfileManagement/";
inline const std::string kActive = kProfiles + "ActiveProfile/";
inline const std::string kConfigured = kProfiles + "ConfiguredProfile/";
inline constexpr char kProfileFile[] = "/etc/opt/voka/config_prof.txt";

inline constexpr unsigned kGetProfile = 164;
inline constexpr unsigned kSetProfile = 165;

/// Where the n-th descriptor begins, in an answer to kGetProfile and in a request of kSetProfile.
constexpr std::size_t answered(std::size_t n) {
    return 4 + 88 * n;
}
constexpr std::size_t sent(std::size_t n) {
    return 8 + 88 * n;
}

using Texts = std::vector<std::string>;

class ProfileFixture : public SimulatedHost {
public:
    static sim::Profiles& profiles(unsigned index = 0) { return adapter(index).state<sim::Profiles>(); }

    /// The configured-profile file stays as it is, but the folder has no room for another block: no rewrite succeeds.
    static void fill_config_directory() {
        const std::string lines = sim::read_file(kProfileFile);
        sim::limit_space("/etc/opt/voka", 4 * 4096);
        sim::write_file(kProfileFile, lines);
        try {
            sim::write_file("/etc/opt/voka/filler", std::string(4 * 4096, 'x'));
        } catch (const std::system_error&) {
            return;  // full
        }
        FAIL() << "the folder is not full";
    }

    /// One property of every instance of the group type at the end of `path`.
    Texts column(const std::string& path, const std::string& property) const {
        Texts values;
        for (const int instance : tree.instances(path)) {
            values.push_back(tree.get(path + std::to_string(instance) + "/" + property));
        }
        return values;
    }
};

}  // namespace voka::test
