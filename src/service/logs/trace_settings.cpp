// What the firmware traces: for each of its modules and outputs a level, and the ports and PCI functions of interest.
#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>

#include "frame/handler.hpp"
#include "service/handlers.hpp"
#include "service/logs/trace_configuration.hpp"
#include "service/startup.hpp"

namespace voka {
namespace {

constexpr Named kLoggingTypes[] = {{0, "synchronous"}, {1, "asynchronous"}};
constexpr Named kSupportedModes[] = {{0x1, "UART"}, {0x2, "RAM"}};
constexpr Named kModes[] = {{0, "UART"}, {1, "RAM"}, {2, "NVRAM"}, {3, "TFTP"}};
constexpr char kAllModes[] = "ALL";

/// A module that claims more modes than there are is not a module record.
constexpr std::size_t kMaxModes = std::size(kModes);
constexpr std::size_t kShownModes = 2;

constexpr char kHexPrefix[] = "0x";
/// A function mask of 15 or 16 digits is taken as it is, so that the default of all ones can be set again.
constexpr std::size_t kLongFunctionMask = 17;

// ---- Showing ----

void show_capabilities(Node& group, const EXT_FAT_CONFIG_PARAMS& capabilities) {
    const std::string modes = names_of_bits(kSupportedModes, capabilities.supported_modes);
    set_prop_val(group, "MaxLogEntries", capabilities.max_log_entries);
    set_prop_val(group, "LogEntrySize", capabilities.log_entry_size);
    set_prop_val(group, "LoggingType", name_of(kLoggingTypes, capabilities.logging_type, "Unknown"));
    set_prop_val(group, "MaxLoggingFunctions", capabilities.max_logging_functions);
    set_prop_val(group, "MaxLoggingPorts", capabilities.max_logging_ports);
    set_prop_val(group, "SupportedModes", modes.empty() ? "Unknown" : modes);
}

void show_module(Node& module, const EXT_FAT_MODULE& record) {
    const std::string name = text_of(record.module_str);
    set_prop_val(module, "ModuleString", name);
    set_prop_val(module, "ModuleId", record.module_id);
}

void show_settings(Node& mode, const EXT_FAT_MODE& record, const char* mask_prefix) {
    set_prop_val(mode, "TraceLevel", record.trace_level);
    set_prop_val(mode, "PortMask", format("%s%x", mask_prefix, record.port_mask.value()));
    set_prop_val(mode, "PCIFunctionMask", format("%s%" PRIx64, mask_prefix, record.function_mask.value()));
}

void show_mode(Node& mode, const EXT_FAT_MODE& record, const char* mask_prefix) {
    if (const char* name = name_of(kModes, record.mode, nullptr)) set_prop_val(mode, "Mode", name);
    show_settings(mode, record, mask_prefix);
}

constexpr char kStartReader[] = "VOKA_extfat_modules";
constexpr char kMaskSetter[] = "set_extfat_data";

Status add_modes(Node& module, std::span<const EXT_FAT_MODE> records) {
    for (const EXT_FAT_MODE& record : records.first(std::min(records.size(), kShownModes))) {
        Node* mode = initialize_ExtFATMode(module);
        if (mode == nullptr) {
            log_error("%s:initialize_ExtFATMode failed\n", kStartReader);
            return kFailed;
        }
        log_debug("%s:pdebug_mode->mode = %d and j = %d\n", kStartReader, record.mode, mode->instance());
        show_mode(*mode, record, kHexPrefix);
    }
    return kSuccess;
}

/// Calls `visit(instance, record)` for each instance of a type below `parent` that has a record at its position.
template <class Records, class Visitor>
void for_each_shown(Node& parent, std::string_view type, const Records& records, const Visitor& visit) {
    for (Node& instance : instances(parent, type)) {
        if (instance.instance() < std::ssize(records)) visit(instance, records[instance.instance()]);
    }
}

// ---- One setting ----

std::nullopt_t invalid(std::string_view message) {
    fail(VOKA_STATUS_INVALID_VALUE, message);
    return std::nullopt;
}

std::optional<u64> parse_mask(std::string_view text) {
    constexpr char kNotHexadecimal[] = "Invalid value. Value should be in hex-decimal format.";
    const std::string_view prefix = kHexPrefix;
    if (!iequals(text.substr(0, prefix.size()), prefix)) return invalid(kNotHexadecimal);

    u64 mask = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + prefix.size(), end, mask, 16);
    if (stop != end) return invalid("Invalid value. The valid values are 0-9, a-f and A-F.");
    if (error != std::errc()) return invalid(kNotHexadecimal);
    return mask;
}

bool fits(u64 mask, int bit_count) {
    return bit_count >= 64 || mask >> std::max(bit_count, 0) == 0;
}

int limit_of(Node& property, std::string_view name) {
    return leading_int(cached(*enclosing(property, "ExtFATData"), name));
}

std::optional<u64> parse_port_mask(Node& property, std::string_view text) {
    const auto mask = parse_mask(text);
    if (!mask) return std::nullopt;
    const int ports = limit_of(property, "MaxLoggingPorts");
    log_debug("%s:portmask = %d and ports = %d\n", kMaskSetter, static_cast<int>(*mask), ports);
    log_debug("%s:val = %d\n", kMaskSetter, (1 << std::clamp(ports, 0, 16)) - 1);
    if (fits(*mask, ports) && *mask <= UINT16_MAX) return mask;
    return invalid("Invalid value. Please check MaxLoggingPorts property for valid PortMask.");
}

std::optional<u64> parse_function_mask(Node& property, std::string_view text) {
    const auto mask = parse_mask(text);
    if (!mask) return std::nullopt;
    const int functions = limit_of(property, "MaxLoggingFunctions");
    log_debug("%s:functions = %d\n", kMaskSetter, functions);
    log_debug("%s:val = %16.0f and func_mask = %lld\n", kMaskSetter, std::ldexp(1.0, functions) - 1,
              static_cast<long long>(*mask));
    if (text.size() >= kLongFunctionMask || fits(*mask, functions)) return mask;
    return invalid("Invalid value. Please check MaxLoggingFunctions property for valid PCIFunctionMask.");
}

std::optional<u64> checked_level(std::optional<int> level) {
    if (!level) return std::nullopt;
    if (*level < 0 || static_cast<u32>(*level) > kTraceLevelDisabled) {
        return invalid(message_of(VOKA_STATUS_INVALID_VALUE));
    }
    return *level;
}

struct Setting {
    std::string_view name;
    std::optional<u64> (*parse)(Node& property, std::string_view text);
    void (*store)(EXT_FAT_MODE& record, u64 number);
};

constexpr Setting kSettings[] = {
    {"TraceLevel", [](Node& property, std::string_view text) { return checked_level(integer_of(property, text)); },
     [](EXT_FAT_MODE& record, u64 level) { record.trace_level = static_cast<u32>(level); }},
    {"PortMask", parse_port_mask, [](EXT_FAT_MODE& record, u64 mask) { record.port_mask = static_cast<u16>(mask); }},
    {"PCIFunctionMask", parse_function_mask, [](EXT_FAT_MODE& record, u64 mask) { record.function_mask = mask; }},
};

Status get_extfat_data(const Function& function, Node& mode) {
    TraceConfiguration configuration;
    if (const Status status = configuration.read(function, ExtFatParameterType::current); status != kSuccess) {
        return status;
    }
    if (const EXT_FAT_MODE* record = configuration.record_of(mode)) show_settings(mode, *record, kHexPrefix);
    return kSuccess;
}

Status set_extfat_data(const Function& function, Node& property, std::string_view text) {
    const auto* setting = std::ranges::find(kSettings, property.name(), &Setting::name);
    const auto number = setting != std::end(kSettings) ? setting->parse(property, text) : std::nullopt;
    if (!number) return kFailed;

    TraceConfiguration configuration;
    if (const Status status = configuration.read(function, ExtFatParameterType::current); status != kSuccess) {
        return status;
    }
    EXT_FAT_MODE* record = configuration.record_of(property.parent());
    if (record == nullptr) return fail(VOKA_STATUS_SET_EXTFAT_CAPABILTES);
    setting->store(*record, *number);
    return configuration.write(function);
}

// ---- All modules at once ----

/// The name of the mode that a call chooses; kAllModes; or none.
std::string_view chosen_modes(const Call& call) {
    const bool uart = iequals(call["UARTMode"], "Yes");
    const bool ram = iequals(call["RAMMode"], "Yes");
    if ((uart && ram) || (!call.given("UARTMode") && !call.given("RAMMode"))) return kAllModes;
    if (uart) return "UART";
    return ram ? "RAM" : "";
}

void update_trace_level_for_mode(Node& group, std::string_view name, TraceConfiguration& configuration, u32 level) {
    for_each_shown(group, "ExtFATModule", configuration.modules(), [&](Node& module, const TraceModule& shown) {
        for_each_shown(module, "ExtFATMode", shown.modes, [&](Node& mode, EXT_FAT_MODE& record) {
            if (name == kAllModes || iequals(cached(mode, "Mode"), name)) record.trace_level = level;
        });
    });
}

Status set_extfat_modes(const Call& call, u32 level) {
    const auto function = Function::of_adapter(call.context);
    if (!function) return kFailed;
    if (iequals(call["UARTMode"], "No") && iequals(call["RAMMode"], "No")) return kSuccess;

    TraceConfiguration configuration;
    if (configuration.read(*function, ExtFatParameterType::current) != kSuccess) return kFailed;
    if (const std::string_view modes = chosen_modes(call); !modes.empty()) {
        update_trace_level_for_mode(call.context, modes, configuration, level);
    }
    const Status status = configuration.write(*function);
    if (status != kSuccess) log_error("%s:Failed\n", __func__);
    return status;
}

}  // namespace

Status VOKA_extfat_modules(Node& adapter) {
    const Chip chip = get_vx_type(adapter);
    if (chip == Chip::pellion) return fail(VOKA_STATUS_NOT_SUPPORTED_FOR_PELLION);
    const auto function = Function::of_adapter(adapter);
    if (chip == Chip::undetermined || !function) return kFailed;

    TraceConfiguration defaults;
    const Status status = defaults.read(*function, ExtFatParameterType::defaults);
    log_debug("%s:status of ioctl_get_extfat_capabilites = %d\n", __func__, status);
    if (status != kSuccess) return status;
    Node& group = subgroup(adapter, "ExtFATData");
    const EXT_FAT_CONFIG_PARAMS capabilities = defaults.capabilities();
    log_debug("%s:supported_modes = %d\n", __func__, capabilities.supported_modes.value());
    log_debug("%s:num_modules = %d\n", __func__, capabilities.num_modules.value());
    show_capabilities(group, capabilities);
    set_prop_val(group, "NumberOfModules", capabilities.num_modules);

    for (const TraceModule& record : defaults.modules()) {
        Node* module = initialize_ExtFATModule(group);
        if (module == nullptr) {
            log_error("%s:initialize EXTFATModule failed\n", __func__);
            return kFailed;
        }
        log_debug("%s:module_str = %s and module_id = %d\n", __func__,
                  printable(text_of(record.header.module_str)).c_str(), record.header.module_id.value());
        show_module(*module, record.header);
        if (record.header.num_modes > kMaxModes) break;
        log_debug("%s:mode_count = %d\n", __func__, record.header.num_modes.value());
        if (record.modes.empty()) break;
        if (add_modes(*module, record.modes) != kSuccess) return kFailed;
    }
    return kSuccess;
}

Status handle_current_mode_properties(Node& property, Value& value, Operation operation) {
    const auto function = Function::of_adapter(property);
    if (!function) return kFailed;
    if (operation == Operation::set) return set_extfat_data(*function, property, value);

    const Status status = get_extfat_data(*function, property.parent());
    return status == kSuccess ? answer_cached(property, value) : status;
}

Status do_EnableLoggingOnAllModules(Call& call) {
    const auto level = checked_level(call.integer("TraceLevel"));
    if (!level) return kFailed;
    return set_extfat_modes(call, static_cast<u32>(*level)) == kSuccess ? kSuccess : fail(VOKA_STATUS_ENABLELOGGING);
}

Status do_DisableLoggingOnAllModules(Call& call) {
    return set_extfat_modes(call, kTraceLevelDisabled) == kSuccess ? kSuccess : fail(VOKA_STATUS_DISABLELOGGING);
}

Status do_SetDefaultLoggingConfiguration(Call& call) {
    const auto function = Function::of_adapter(call.context);
    if (!function) return kFailed;

    TraceConfiguration defaults;
    Status status = defaults.read(*function, ExtFatParameterType::defaults);
    log_info("%s:status of ioctl_get_extfat_capabilites = %d\n", __func__, status);
    if (status == kSuccess) status = defaults.write(*function);
    if (status != kSuccess) return status;

    show_capabilities(call.context, defaults.capabilities());
    // The groups are made at the start only: those that could not be made then cannot show the defaults now.
    bool all_shown = get_first_instance(call.context, "ExtFATModule") != nullptr;
    for_each_shown(call.context, "ExtFATModule", defaults.modules(), [&](Node& module, const TraceModule& shown) {
        show_module(module, shown.header);
        if (!shown.modes.empty() && get_first_instance(module, "ExtFATMode") == nullptr) all_shown = false;
        for_each_shown(module, "ExtFATMode", shown.modes,
                       [](Node& mode, const EXT_FAT_MODE& record) { show_mode(mode, record, ""); });
    });
    // The firmware holds the defaults already; what failed is showing them, and that must not read as nothing.
    return all_shown ? kSuccess : fail(VOKA_STATUS_FAILED);
}

}  // namespace voka
