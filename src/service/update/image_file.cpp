#include "service/update/image_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "base/log.hpp"
#include "base/text.hpp"
#include "host/file.hpp"
#include "service/update/image.hpp"

namespace voka {
namespace {

/// Many times any adapter's flash. A disk image that was named by mistake must not fill the host's memory.
constexpr off_t kMaxImageSize = 256 << 20;

bool make_room(Buffer& contents, off_t size) {
    try {
        if (size <= kMaxImageSize) contents.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return size <= kMaxImageSize;
}

}  // namespace

Status read_image_file(const std::string& path, Buffer& contents, const char* reader) {
    // Without O_NONBLOCK, opening a pipe would wait for a writer.
    const auto file = FileDescriptor::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    struct stat facts {};
    if (!file || fstat(file.get(), &facts) != 0 || !S_ISREG(facts.st_mode)) return VOKA_STATUS_FILE_NOT_FOUND;
    if (reader != nullptr) log_info("%s: filesize = %d\n", reader, static_cast<int>(facts.st_size));
    if (!make_room(contents, facts.st_size)) {
        if (reader != nullptr) log_error("%s: Cannot allocate memory\n", reader);
        return VOKA_STATUS_INSUFFICIENT_BUFFER;
    }

    for (std::span<u8> rest = contents; !rest.empty();) {
        const ssize_t count = TEMP_FAILURE_RETRY(read(file.get(), rest.data(), rest.size()));
        if (count <= 0) return VOKA_STATUS_FILE_NOT_FOUND;
        rest = rest.subspan(count);
    }
    return kSuccess;
}

Status process_pellion_flash(const std::string& path, Buffer& contents) {
    const Status status = read_image_file(path, contents, __func__);
    if (status != kSuccess) return fail(status);
    if (process_obj_file(contents)) return kSuccess;
    log_error("%s: Failed to process obj file\n", __func__);
    return fail(VOKA_STATUS_INVALID_IMAGE_FORMAT);
}

}  // namespace voka
