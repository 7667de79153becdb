// The firmware's dump components, and its command line, which answers through the same command.
#include "service/dump/firmware_dump.hpp"

#include "frame/handler.hpp"
#include "service/handlers.hpp"

namespace voka {
namespace {

using SegmentCommand = IOCTL_LOWLEVEL_GET_COREDUMP_SEGMENT_PARAMS;
using ComponentProperties = IOCTL_LOWLEVEL_GET_COREDUMP_COMPONENT_PROPERTIES_PARAMS;
using SegmentProperties = IOCTL_LOWLEVEL_GET_COREDUMP_SEGMENT_PROPERTIES_PARAMS;

/// Whatever number of components the firmware reports.
constexpr u32 kFirmwareComponents[] = {2, 3};

// More than this is a damaged answer, which would keep the adapter locked for hours.
constexpr u32 kMaxSegments = 4096;
constexpr u32 kMaxInstances = 4096;
constexpr u32 kMaxSegmentLength = 256 * 1024 * 1024;

constexpr u32 kCliComponent = 3;
constexpr u32 kCliSegment = 0xFFFFFFFF;
constexpr u32 kCliTextNotSupported = 0x00030004;
constexpr std::size_t kCliPayloadSize = 65000;

constexpr char kDumpAction[] = "do_RetrieveTessaraCoreDump";
constexpr char kCliAction[] = "do_RetrieveFwCliData";

/// The piece lies in `payload`, and is cut to it.
std::optional<SegmentPiece> request_piece(const Mailbox& mailbox, const SegmentCommand::Request& request,
                                          std::span<u8> payload) {
    store(payload, 0, request);

    // The logout has the same opcode, and one of its refusals maps to success.
    const Reply reply = VOKA_IssueIOCTL(mailbox, ioctl_get_coredump_seg, payload);
    if (status_of(reply) != kSuccess || reply.status != 0) return std::nullopt;

    const ByteView answer(payload);
    const auto header = answer.read_padded<SegmentCommand::Response>();
    return SegmentPiece{header.segment_status, answer.from(sizeof header).first(header.length)};
}

Status VOKA_get_coredump_comp_props(const Mailbox& mailbox, u32 component_id, ComponentProperties::Response& answer) {
    log_debug("%s:comp_id = %d\n", __func__, component_id);
    const Status status = ioctl_get_coredump_comp_props(mailbox, ComponentProperties::Request{component_id}, answer);
    if (status != kSuccess || (answer.component_status == 0 && answer.num_segments > kMaxSegments)) {
        return fail(VOKA_STATUS_GET_COREDUMP_COMP_PROPS_FAILED);
    }
    log_debug("%s:max_segment = %d component_status = %d\n", __func__, answer.num_segments.value(),
              answer.component_status.value());
    return kSuccess;
}

Status VOKA_get_coredump_seg_props(const Mailbox& mailbox, const SegmentProperties::Request& request,
                                   SegmentProperties::Response& answer) {
    if (ioctl_get_coredump_seg_props(mailbox, request, answer) != kSuccess) {
        return fail(VOKA_STATUS_GET_COREDUMP_SEG_PROPS_FAILED);
    }
    log_debug("%s:low_version = %d high_version = %d\n", __func__, answer.low_version, answer.high_version);
    log_debug("%s:max_seg_instance=%d seg_status=%d max_seg_length=%d\n", __func__, answer.max_instance.value(),
              answer.segment_status.value(), answer.max_length.value());

    const bool plausible = answer.max_instance < kMaxInstances && answer.max_length <= kMaxSegmentLength;
    return plausible || answer.segment_status != 0 ? kSuccess : fail(VOKA_STATUS_GET_COREDUMP_SEG_PROPS_FAILED);
}

void write_instances(DumpFile& dump, const Mailbox& describer, Segment segment, const PieceReader& read_piece) {
    SegmentProperties::Response properties{};
    if (VOKA_get_coredump_seg_props(describer, {segment.component_id, segment.segment_id}, properties) != kSuccess) {
        return dump.mark_incomplete();
    }
    if (properties.segment_status != 0) return;
    log_debug("%s:max_seg_instance = %d\n", kDumpAction, properties.max_instance.value());

    segment.length = properties.max_length;
    segment.low_version = properties.low_version;
    segment.high_version = properties.high_version;
    for (; segment.instance <= properties.max_instance; ++segment.instance) {
        VOKA_write_each_segment_data(dump, segment, read_piece);
    }
}

/// A failure leaves no file that could pass for the whole output.
Status save_output(const std::string& path, ByteView output) {
    auto file = OutputFile::create(path);
    if (!file) {
        log_error("%s:Failed to open a file in write mode\n", kCliAction);
        return fail(VOKA_STATUS_INVALID_FILE_PATH_NAME);
    }
    if (file->write(output) && file->finish()) return kSuccess;
    OutputFile::discard(path);
    return fail(VOKA_STATUS_INVALID_FILE_PATH_NAME);
}

}  // namespace

PieceReader firmware_pieces(const Mailbox& function_zero, std::string function_number) {
    Buffer buffer(sizeof(SegmentCommand::Response) + kDumpPieceSize);
    return [mailbox = function_zero, number = std::move(function_number), payload = std::move(buffer)](
               const Segment& segment, Piece piece) mutable {
        log_piece_request("VOKA_get_coredump_segment", &number, segment, piece, 0);
        const SegmentCommand::Request request{segment.component_id, segment.segment_id, segment.instance,
                                              piece.offset,         piece.count,        0};
        store(payload, sizeof request, le32{0});  // no byte code, where the last answer's data lie
        return request_piece(mailbox, request, payload);
    };
}

void write_firmware_components(DumpFile& dump, const Mailbox& describer, const Mailbox& supplier,
                               const std::string& function_number) {
    const PieceReader read_piece = firmware_pieces(supplier, function_number);
    for (const u32 component_id : kFirmwareComponents) {
        ComponentProperties::Response component{};
        if (VOKA_get_coredump_comp_props(describer, component_id, component) != kSuccess) {
            dump.mark_incomplete();
        } else if (component.component_status == 0) {
            for (u32 id = 0; id < component.num_segments; ++id) {
                write_instances(dump, describer, {component_id, id}, read_piece);
            }
        }
    }
}

Status do_RetrieveFwCliData(Call& call) {
    if (vm_flag) {
        log_error("%s:Failed to Retrieve FWCli dump on SR-IOV related virtual function.\n", __func__);
        return fail(VOKA_STATUS_FAILED);
    }
    if (get_vx_type(call.context) == Chip::pellion) {
        log_error("%s:On this adapter Retrieve FWCli dump is not supported.\n", __func__);
        return fail(VOKA_STATUS_FAILED);
    }

    const std::string& path = call["CliOutputFileName"];
    const std::string& text = call["FWCliString"];
    OutputFile::discard(path);
    log_debug("%s:params[0] = %s params[1] = %s and strlen(params[1]) = %d\n", __func__, printable(path).c_str(),
              printable(text).c_str(), static_cast<int>(text.size()));
    const auto function = Function::about_adapter(call.context);
    if (!function) return fail(VOKA_STATUS_FAILED);

    const SegmentCommand::Request request{
        kCliComponent, kCliSegment, 0, 0, kDumpPieceSize, static_cast<u32>(text.size())};
    Buffer payload(kCliPayloadSize);
    store_bytes(payload, sizeof request, text_bytes(text));
    log_piece_request(__func__, nullptr, {kCliComponent, kCliSegment}, {0, kDumpPieceSize},
                      static_cast<u32>(text.size()));
    const auto output = request_piece(*function, request, payload);
    if (!output) {
        log_error("%s:Failed to get CoreDump segment.\n", __func__);
        return fail(VOKA_STATUS_GET_SEGMENT_FAILED);
    }
    log_debug("%s:seg_status = %d seg_length = %d\n", __func__, output->segment_status,
              static_cast<int>(output->data.size()));
    if (output->segment_status == kCliTextNotSupported) {
        log_error("%s:Invalid FWCli String.\n", __func__);
        return record(VOKA_STATUS_INVALID_FWCLISTRING);
    }
    if (output->segment_status != 0) {
        log_error("%s:FWCli dump failed with segment_status = %d\n", __func__, output->segment_status);
        return fail(VOKA_STATUS_GET_SEGMENT_FAILED);
    }
    return save_output(path, output->data);
}

}  // namespace voka
