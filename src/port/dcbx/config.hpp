// A port's DCBX configuration, which is read whole, changed, and written back whole.
#pragma once

#include <string>

#include "firmware/wire/dcbx.hpp"
#include "frame/function.hpp"

namespace voka {

/// One view, and the version in which it was read. What version 0 lacks is zero.
struct DcbxConfig : DCBX_GET_DCBX_CFG_PARAMS_V1 {
    HeaderVersion version;
};

/// The view that a group below DCBX shows.
DcbxView view_of(const Node& group);

/// The command's status; nothing is recorded, since a caller may still fall back.
Status read_dcbx(const Function& function, DcbxView view, HeaderVersion version, DcbxConfig& config);

/// Logs a failed read for `caller` and records 101. Returns `status`.
Status dcbx_read_failed(const char* caller, Status status);

/// Writes the administrator's view in the version in which it was read. The command's status, with 102 recorded;
/// the failure is logged for `caller` unless that is null.
Status write_dcbx(const Function& function, const DcbxConfig& config, const char* caller);

/// Whether a set of the property changes the administrator's view. A replayed save may hold read-only properties,
/// of any view: such a set writes the view back as it was read.
bool changes_setting(const Node& property);

// A bitmap has bit p for priority p.
u8 bitmap_of(const PrioritySet& priorities);
PrioritySet priorities_of(u8 bitmap);
/// The priorities of one priority group.
u8 members_of(const DCBX_FEATURES& features, unsigned priority_group);
/// "0x18"
std::string hex_text(u32 number);

/// Caches those of Enabled, Advertise, Willing, Synced and Error that the group has, from a feature's state word.
void show_flags(Node& group, u32 state);
/// Sets the flag that `property` shows. Returns 1, with 6 recorded, for a value other than "Yes" or "No".
Status change_flag(le32& state, const Node& property, std::string_view value);

}  // namespace voka
