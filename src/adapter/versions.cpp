// The versions of an adapter's firmware, boot code and PHY. Only a Pellion's can change without a reboot.

#include "adapter/handlers.hpp"
#include "adapter/startup.hpp"
#include "firmware/controller.hpp"
#include "firmware/wire/additional_attributes.hpp"
#include "frame/firmware_versions.hpp"
#include "frame/handler.hpp"
#include "frame/host_facts.hpp"

namespace voka {
namespace {

using Additional = GET_CNTL_ADDITIONAL_ATTRIBUTES_PARAMS;

constexpr struct {
    const char* property;
    char (Additional::*field)[32];
} kBootCodes[] = {
    {"FCoEUniversalVersion", &Additional::fcoe_universal_bios_version},
    {"FCoEx86BIOSVersion", &Additional::fcoe_x86_bios_version},
    {"FCoEEFIVersion", &Additional::fcoe_efi_bios_version},
    {"FCoEFCODEVersion", &Additional::fcoe_fcode_version},
    {"UEFIBIOSVersion", &Additional::uefi_bios_version},
    {"UEFINICVersion", &Additional::uefi_nic_version},
    {"UEFIFCODEVersion", &Additional::uefi_fcode_version},
    {"UEFISCSIVersion", &Additional::uefi_iscsi_version},
    {"PXEBIOSVersion", &Additional::pxe_x86_bios_version},
};

/// The initial program load files that older firmware tells by number alone.
constexpr struct {
    Chip chip;
    unsigned first;
    unsigned last;
} kIplNumbers[] = {{Chip::vx3, 1, 113}, {Chip::zephrin, 256, 293}};

std::string ipl_file_name(Chip chip, const Additional& attributes) {
    if (std::string name = text_of(attributes.ipl_file_name); !name.empty()) return name;
    const unsigned number = attributes.ipl_file_number;
    for (const auto& known : kIplNumbers) {
        if (known.chip == chip && number >= known.first && number <= known.last) {
            return format("IPL%03u%X", number, attributes.ipl_file_version);
        }
    }
    return kNotAvailable;
}

void show_phy_versions(Node& adapter, Chip chip, const Additional& attributes) {
    const std::string version = text_of(attributes.ext_phy_version);
    const bool has_phy = chip != Chip::pellion && !version.empty();
    set_prop_val(adapter, "PHYFirmwareVersion", has_phy ? version : kNotAvailable);
    set_prop_val(adapter, "PHYConfigurationId", has_phy ? "0x" + text_of(attributes.ext_phy_crc_label) : kNotAvailable);
}

Status refresh_version(const Function& function, std::string_view name) {
    // Without an iSCSI function the controller attributes are not asked: the NIC driver tells the two firmware
    // versions, and the rest stays as discovery read it.
    if (function.is_nic()) {
        if (name == "ActiveFirmwareVersion") return VOKA_get_activefirmware_version(function);
        if (name == "FirmwareVersionOnFlash") return get_onflash_version(function);
        return kSuccess;
    }

    MGMT_CONTROLLER_ATTRIBUTES attributes;
    if (VOKA_get_cntr_attribs(function, attributes) != kSuccess) return kFailed;
    show_firmware_versions(*function.adapter, attributes.hba_attribs);
    return kSuccess;
}

}  // namespace

Status handle_vx_controller_properties(Node& property, Value& value, Operation) {
    const Chip chip = get_vx_type(property);
    if (chip == Chip::undetermined) return kFailed;
    if (chip != Chip::pellion && property.name() != "FirmwareVersionOnFlash") return answer_cached(property, value);

    const auto function = Function::about_adapter(property);
    if (!function || refresh_version(*function, property.name()) != kSuccess) {
        log_error("%s:Failed to get %s.\n", __func__, property.display_name().c_str());
        record_unless_said(VOKA_STATUS_FAILED);  // the NIC driver tells nothing more
        return kFailed;
    }
    return answer_cached(property, value);
}

Status VOKA_update_cntr_additional_attribs(Node& adapter) {
    const Chip chip = get_vx_type(adapter);
    const auto function = Function::about_adapter(adapter);
    if (!function || chip == Chip::undetermined) {
        log_error("%s:Failed to get the controller type.\n", __func__);
        return kFailed;
    }
    Additional attributes{};
    const Status status = ioctl_get_cnt_additional_attribs(*function, attributes);
    if (status != kSuccess) return status;

    for (const auto& [property, field] : kBootCodes) set_prop_val(adapter, property, text_of(attributes.*field));
    show_phy_versions(adapter, chip, attributes);
    return set_prop_val(adapter, "IPLFileName", ipl_file_name(chip, attributes));
}

Status handle_vx_controller_additional_properties(Node& property, Value& value, Operation) {
    const Chip chip = get_vx_type(property);
    if (chip == Chip::undetermined) return kFailed;
    if (chip == Chip::pellion && VOKA_update_cntr_additional_attribs(property.parent()) != kSuccess) {
        log_error("%s:Failed to get the additional controller attributes.\n", __func__);
        return fail(VOKA_STATUS_CNTR_ADDITIONAL_ATTRIBS_FAILED);
    }
    return answer_cached(property, value);
}

}  // namespace voka
