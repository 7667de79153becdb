// The files in which settings outlast the process.
#pragma once

#include "host/saved_file.hpp"

namespace voka {

inline constexpr char kConfigDirectory[] = "/etc/opt/voka/";

// The iSCSI initiators' files hold CHAP secrets.
inline constexpr SavedFile kSavedTargets{"/etc/opt/voka/savetgt.txt", "/etc/opt/voka/temp_tgt.txt", SavedFile::kSecret};
inline constexpr SavedFile kSavedPortals{"/etc/opt/voka/savestp.txt", "/etc/opt/voka/temp_stp.txt", SavedFile::kSecret};
inline constexpr SavedFile kSavedLoginOptions{"/etc/opt/voka/intr_logopts.txt", "/etc/opt/voka/temp_logopts.txt",
                                              SavedFile::kSecret};

// The comma-separated fields of their lines.
inline constexpr std::size_t kSavedTargetFields = 19;
inline constexpr std::size_t kSavedPortalFields = 15;
inline constexpr std::size_t kSavedLoginOptionFields = 12;

/// The layout for the next boot, while clients edit it. Every start writes it anew from the firmware.
inline constexpr SavedFile kConfiguredProfiles{"/etc/opt/voka/config_prof.txt", "/etc/opt/voka/temp_cprof.txt",
                                               SavedFile::kPublic};

}  // namespace voka
