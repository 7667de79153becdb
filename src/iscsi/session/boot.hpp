// The session from which the host boots. The firmware marks it, and a Zephrin also keeps it in flash.
#pragma once

#include "tree/node.hpp"

namespace voka {

/// Asks the firmware; false when that fails.
bool is_boot_session(Node& session);

/// Marks the session in the firmware only, not in flash, and shows the mark. Returns 0, or 1 with the last status
/// 85 or 258.
Status set_boot_mark(Node& session);

/// Takes back a mark that set_boot_mark() gave, in the firmware only: the session's entry in flash is not touched.
Status take_back_boot_mark(Node& session);

/// Gives a boot session whose login stays its mark back, in the firmware and in flash, after a refusal took it off.
/// The client learns of the refusal that called for this, not of its repair; a failed repair is logged under
/// `routine`.
void restore_boot_mark(Node& session, const char* routine);

/// Takes the mark off a boot session, and on a Zephrin its entry out of flash. Returns 0, or 1 (with the last
/// status 307 for flash). Its log lines name `routine`, on whose behalf it runs.
Status clear_boot_mark(Node& session, const char* routine);

/// On a Zephrin, makes the session the one boot target in flash. Returns 0, or 1 with the last status 306.
Status write_boot_entry(Node& session);

/// 1, with the last status 44, when a session of this iSCSIPhysicalHBA is a boot session; else 0.
Status check_for_boot_session(Node& iscsi_phba);

}  // namespace voka
