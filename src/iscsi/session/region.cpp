#include "iscsi/session/region.hpp"

#include <algorithm>

#include "base/text.hpp"

namespace voka {
namespace {

constexpr std::size_t kAlignment = 4;

struct ChapValues {
    ByteView name;
    ByteView secret;
};

std::optional<ChapValues> chap_values(std::string_view name, u16 name_length, ByteView secret, u16 secret_length) {
    // A boot entry has one byte for each length.
    const auto whole_name = text_bytes(name).first(UINT8_MAX).slice(0, name_length);
    const auto whole_secret = secret.slice(0, secret_length);
    if (!whole_name || !whole_secret) return std::nullopt;
    return ChapValues{*whole_name, *whole_secret};
}

const MGMT_AUTH_METHOD_FORMAT& authentication_of(const MGMT_SESSION_INFO& info) {
    return info.conn_list.negotiated_login_options.auth_data;
}

std::optional<ChapValues> target_chap(const MGMT_SESSION_INFO& info) {
    if (authentication_of(info).auth_method_type != kAuthMethodChap) return ChapValues{};
    const MGMT_CHAP_FORMAT& chap = authentication_of(info).chap;
    return chap_values({chap.target_chap_name, sizeof chap.target_chap_name}, chap.target_chap_name_length,
                       chap.target_secret, chap.target_secret_length);
}

std::optional<ChapValues> initiator_chap(const MGMT_SESSION_INFO& info) {
    if (!is_mutual_chap(info)) return ChapValues{};
    const MGMT_CHAP_FORMAT& chap = authentication_of(info).chap;
    return chap_values({chap.intr_chap_name, sizeof chap.intr_chap_name}, chap.intr_chap_name_length, chap.intr_secret,
                       chap.intr_secret_length);
}

BootChap chap_kind(const MGMT_SESSION_INFO& info) {
    const MGMT_AUTH_METHOD_FORMAT& authentication = authentication_of(info);
    if (authentication.auth_method_type != kAuthMethodChap) return BootChap::none;
    if (authentication.chap.flags == kOneWayChapFlags) return BootChap::one_way;
    return authentication.chap.flags == kMutualChapFlags ? BootChap::mutual : BootChap::none;
}

std::optional<BootIpVersion> version_of(const IP_ADDRESS_FORMAT& address) {
    if (address.IPType == kIpTypeV4) return BootIpVersion::v4;
    if (address.IPType == kIpTypeV6) return BootIpVersion::v6;
    return std::nullopt;
}

std::size_t address_size(BootIpVersion version) {
    return version == BootIpVersion::v4 ? sizeof(Ipv4) : sizeof(Ipv6);
}

u8 length_of(ByteView bytes) {
    return static_cast<u8>(bytes.size());
}

void append_entry(Buffer& image, const RegionEntry& entry) {
    append(image, GENERIC_ISCSI_TYPE_LEN{entry.type, static_cast<u16>(entry.value.size())});
    append_bytes(image, entry.value);
}

RegionEntry entry_in_use(u8 type, ByteView content) {
    RegionEntry entry{type, {kTlvInUse}};
    append_bytes(entry.value, content);
    return entry;
}

}  // namespace

std::optional<Region> Region::parse(ByteView image) {
    const auto header = image.read<ISCSI_OBJ_RGN_HEADER>();
    const auto area = header ? image.slice(sizeof *header, header->length) : std::nullopt;
    if (!area) return std::nullopt;

    Region region{*header, {}};
    for (ByteView rest = *area; !rest.empty();) {
        const auto head = rest.read<GENERIC_ISCSI_TYPE_LEN>();
        const auto value = head ? rest.slice(sizeof *head, head->length) : std::nullopt;
        if (!value) return std::nullopt;
        if (head->type != kPadTlv) region.entries.push_back({head->type, Buffer(value->begin(), value->end())});
        rest = rest.from(sizeof *head + value->size());
    }
    return region;
}

Buffer Region::image() const {
    Buffer bytes(sizeof header);
    for (const RegionEntry& entry : entries) append_entry(bytes, entry);
    if (bytes.size() % kAlignment != 0) {
        const std::size_t excess = (bytes.size() + sizeof(GENERIC_ISCSI_TYPE_LEN)) % kAlignment;
        append_entry(bytes, {kPadTlv, Buffer((kAlignment - excess) % kAlignment)});
    }
    ISCSI_OBJ_RGN_HEADER updated = header;
    updated.length = static_cast<u32>(bytes.size() - sizeof header);
    store(bytes, 0, updated);
    return bytes;
}

bool is_mutual_chap(const MGMT_SESSION_INFO& info) {
    return chap_kind(info) == BootChap::mutual;
}

std::optional<RegionEntry> VOKA_create_TLV(const MGMT_SESSION_INFO& info) {
    const MGMT_CONN_INFO& connection = info.conn_list;
    const auto version = version_of(connection.dest_ipaddr);
    const auto target = target_chap(info);
    const auto initiator = initiator_chap(info);
    if (!version || !target || !initiator) return std::nullopt;

    const std::string name = text_of(info.target_name);
    RegionEntry entry{kBootTargetTlv, {}};
    Buffer& value = entry.value;
    append(value, ISCSI_TGT_BOOT_TLV{
                      .chap_auth = chap_kind(info),
                      .isid_qualifier = info.isid.qualifier.value(),
                      .header_digest = connection.negotiated_login_options.header_digest,
                      .data_digest = connection.negotiated_login_options.data_digest,
                      .tcp_port_tlv = connection.dest_port,
                      .ip_ver = *version,
                      .tgt_iscsi_iqn_name_len = length_of(text_bytes(name)),
                      .tgt_chap_id_len = length_of(target->name),
                      .tgt_chap_secret_len = length_of(target->secret),
                  });
    append_bytes(value, ByteView(connection.dest_ipaddr.IPAddress).first(address_size(*version)));
    append_bytes(value, text_bytes(name));
    append_bytes(value, target->name);
    append_bytes(value, target->secret);
    append(value, length_of(initiator->name));
    append(value, length_of(initiator->secret));
    append_bytes(value, initiator->name);
    append_bytes(value, initiator->secret);
    return entry;
}

std::optional<std::vector<RegionEntry>> initiator_chap_entries(const MGMT_SESSION_INFO& info) {
    const auto chap = initiator_chap(info);
    if (!chap) return std::nullopt;
    return std::vector{entry_in_use(kChapNameTlv, chap->name), entry_in_use(kChapSecretTlv, chap->secret)};
}

bool is_boot_entry(const RegionEntry& entry) {
    return entry.type == kBootTargetTlv || entry.type == kSecondBootTargetTlv;
}

bool is_chap_entry(const RegionEntry& entry) {
    return entry.type == kChapNameTlv || entry.type == kChapSecretTlv;
}

std::optional<bool> boots_from(const RegionEntry& entry, const MGMT_SESSION_INFO& info) {
    const u32 mark = entry.type == kBootTargetTlv ? kSessionBootTarget : kSessionSecondBootTarget;
    if (!is_boot_entry(entry) || (info.session_flags & mark) == 0) return false;

    const ByteView value(entry.value);
    const auto head = value.read<ISCSI_TGT_BOOT_TLV>();
    if (!head) return std::nullopt;
    const std::size_t size = address_size(head->ip_ver);
    const auto address = value.slice(sizeof *head, size);
    const auto name = value.slice(sizeof *head + size, head->tgt_iscsi_iqn_name_len);
    if (!address || !name) return std::nullopt;

    const IP_ADDRESS_FORMAT& destination = info.conn_list.dest_ipaddr;
    return iequals(text_of(*name), text_of(info.target_name)) &&
           head->isid_qualifier.value() == info.isid.qualifier.value() && head->ip_ver == version_of(destination) &&
           std::ranges::equal(*address, ByteView(destination.IPAddress).first(size));
}

}  // namespace voka
