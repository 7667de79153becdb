// The LUNs of the software route: the SCSI devices that the host has attached for a target's sessions.
#include <filesystem>

#include "frame/handler.hpp"
#include "host/distribution.hpp"
#include "iscsi/lun/scsi.hpp"
#include "iscsi/open_iscsi/mirror.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

constexpr char kInitializeLuns[] = "VOKA_op_initialize_luns";

/// The unit of a block device's size in sysfs, whatever its block size.
constexpr u64 kSectorSize = 512;

/// The iscsiadm of this one distribution names no disks, so sysfs must.
bool disks_come_from_sysfs() {
    constexpr int kDistribution = 16;
    return find_os_distribution() == kDistribution;
}

/// "3:0:0:1"; nothing for a name that is no SCSI disk's.
std::optional<std::string> sysfs_address_of(const std::string& disk) {
    std::error_code error;
    const auto link = std::filesystem::read_symlink("/sys/block/" + disk + "/device", error);
    if (error || link.filename().empty()) return std::nullopt;
    return link.filename();
}

void add_lun(Node& target, const std::string& disk, std::optional<unsigned> number) {
    Node* lun = initialize_LUN(target);
    if (lun == nullptr) return log_error("Failed to initialize LUN.\n");
    set_prop_val(*lun, "LUNNumber", format("000000000000%02x00", number.value_or(lun->instance())));
    if (!disk.empty()) set_prop_val(*lun, "LUNName", disk);
}

/// Only disks become LUNs here, and they are numbered as they come.
void add_luns_from_sysfs(Node& target, const std::vector<AttachedDevice>& devices) {
    std::map<std::string, std::string> disks_by_address;
    for (const std::string& disk : list_directory("/sys/block")) {
        const auto address = disk.starts_with("sd") ? sysfs_address_of(disk) : std::nullopt;
        if (address) disks_by_address[*address] = disk;
    }
    for (const AttachedDevice& device : devices) {
        const std::string address = device.address.text();
        log_debug("%s:tmp = %s\n", kInitializeLuns, address.c_str());
        const auto found = disks_by_address.find(address);
        if (found != disks_by_address.end()) add_lun(target, found->second, std::nullopt);
    }
}

Status add_luns(Node& target, const ListedSession& running) {
    const auto listed = read_whole_session(kInitializeLuns, running);
    if (!listed) return kFailed;
    if (disks_come_from_sysfs()) {
        add_luns_from_sysfs(target, listed->session.devices);
    } else {
        for (const AttachedDevice& device : listed->session.devices) add_lun(target, device.disk, device.address.lun);
    }
    return kSuccess;
}

/// The host sees the disks of a boot session only once open-iscsi has taken it over from the firmware.
Status add_boot_luns(Node& session) {
    if (!iequals(cached(session, "SessionStatus"), "Open")) return kSuccess;
    log_debug("%s: cmd = %s\n", kInitializeLuns, "iscsiadm -m fw -l");
    if (const int status = run_iscsiadm_unlogged({"-m", "fw", "-l"}); status != 0) {
        log_error("%s: sys_status = %d. Failed to login to the fw targets from iscsiadm.\n", kInitializeLuns, status);
    }
    const SessionSnapshot snapshot(kInitializeLuns);
    const ListedSession* running = snapshot.find(session);
    if (running == nullptr) {
        log_error("%s:iscsiadm cmd failed with status = %d\n", kInitializeLuns, snapshot.exit_status());
        return kFailed;
    }
    log_debug("%s: isid = %s\n", kInitializeLuns, running->sid().c_str());
    return add_luns(session.parent(), *running);
}

/// Empty when the disk belongs to no session; nothing when that cannot be told.
std::optional<std::string> address_of(const std::string& disk) {
    if (disks_come_from_sysfs()) return sysfs_address_of(disk);
    const ToolResult listing = query_iscsiadm("VOKA_op_get_lun_props", {"-m", "session", "-P3"});
    if (!listing.ok()) return std::nullopt;
    for (const ListedSession& session : parse_sessions(listing.output)) {
        const auto device = std::ranges::find(session.devices, disk, &AttachedDevice::disk);
        if (device != session.devices.end() && !disk.empty()) return device->address.text();
    }
    return "";
}

std::optional<std::string> read_disk_attribute(const char* routine, Node& lun, const char* name) {
    auto value = read_attribute("/sys/block/" + cached(lun, "LUNName") + "/" + name);
    if (!value) log_info("%s:Failed to open file.\n", routine);
    return value;
}

}  // namespace

Status VOKA_op_initialize_luns(Node& session, const SessionSnapshot& snapshot) {
    if (get_first_instance(session, "Connection") == nullptr) return kFailed;
    if (iequals(cached(session, "iSCSIBoot"), "True")) return add_boot_luns(session);
    log_debug("%s:isid = %s\n", __func__, cached(session, "ISID").c_str());
    // A session that open-iscsi no longer runs has no devices to list.
    const ListedSession* running = snapshot.find(session);
    return running != nullptr ? add_luns(session.parent(), *running) : kFailed;
}

Status VOKA_op_get_all_luns(Node& target, Node* only_session) {
    purge_nodes_within(target, "LUN");
    const Instances sessions = only_session != nullptr ? Instances{*only_session} : instances(target, "Session");
    if (sessions.empty()) return VOKA_STATUS_SESSION_NOT_FOUND;

    const SessionSnapshot snapshot(kInitializeLuns);
    Status status = kSuccess;
    for (Node& session : sessions) {
        if (VOKA_op_initialize_luns(session, snapshot) != kSuccess) status = kFailed;
    }
    if (only_session != nullptr) log_debug("%s:status = %d\n", __func__, status);
    return status;
}

Status rescan_op_target(Node& target) {
    return run_iscsiadm("do_ReScanLUNS", {"-m", "node", "-T", name_of_target(target), "--rescan"});
}

Status VOKA_get_LUNSize(Node& lun) {
    const auto sectors = read_disk_attribute(__func__, lun, "size");
    if (!sectors) return kFailed;
    const auto count = static_cast<u64>(leading_number(*sectors));
    log_debug("%s:size_long = %lld  size = %lld\n", __func__, static_cast<long long>(count * kSectorSize),
              static_cast<long long>(count));
    return set_prop_val(lun, "LUNSize", capacity_text(count * kSectorSize));
}

Status VOKA_get_BlockSize(Node& lun) {
    const auto size = read_disk_attribute(__func__, lun, "queue/physical_block_size");
    return size ? set_prop_val(lun, "BlockSize", *size) : kFailed;
}

Status VOKA_op_get_lun_props(Node& lun) {
    set_prop_val(lun, "LUNSerialNumber", kNotAvailable);
    const auto address = address_of(cached(lun, "LUNName"));
    if (!address) return kFailed;
    if (address->empty()) return kSuccess;

    const auto devices = read_file("/proc/scsi/scsi");
    if (!devices) return kFailed;
    if (const auto identity = parse_scsi_identity(*devices, *address)) {
        set_prop_val(lun, "DeviceVendorName", identity->vendor);
        set_prop_val(lun, "DeviceModelNumber", identity->model);
    }
    return kSuccess;
}

}  // namespace voka
