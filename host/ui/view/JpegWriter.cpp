/*
 * Compresses RGBA pixels with libjpeg and puts the result at the target path in one rename.
 * WriteJpeg checks the input, opens a uniquely named file beside the target and hands the stream
 * to Compress, which strips alpha row by row. libjpeg faults come back through OnError's long jump
 * and turn into a false answer with a reason; the temporary file is then removed.
 */
#include "host/ui/view/JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>

namespace kv::host {

namespace {

/// libjpeg's error manager, which must not end the process: a fault jumps back to the writer.
struct ErrorManager {
    // Must stay the first member: OnError casts libjpeg's pointer to this base back to the whole
    // ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->back, 1);
}

void Quiet(j_common_ptr, int) {}

/// Compresses into `file`. Plain C data only between setjmp and the jumps back to it.
bool Compress(std::FILE* file, int width, int height, const std::uint8_t* rgba, int quality,
              std::string* error) {
    jpeg_compress_struct info{};
    ErrorManager manager{};
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = OnError;
    manager.base.emit_message = Quiet;
    // Volatile because it changes after setjmp; otherwise its value after the jump would be
    // indeterminate. Null until allocated, so an early fault deletes nothing.
    std::uint8_t* volatile row = nullptr;
    if (setjmp(manager.back)) {
        jpeg_destroy_compress(&info);
        delete[] row;
        if (error)
            *error = manager.message;
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    row = new std::uint8_t[std::size_t(width) * 3];
    while (info.next_scanline < info.image_height) {
        // jpeg_write_scanlines advances next_scanline, which drives the loop. At width 2, row 1
        // starts at byte 8; its second pixel copies in[4..6] to row[3..5] and skips alpha in[7].
        const std::uint8_t* in = rgba + std::size_t(info.next_scanline) * width * 4;
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k)
                row[x * 3 + k] = in[x * 4 + k];
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    delete[] row;
    return true;
}

} // namespace

bool WriteJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
               int quality, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error)
            *error = message;
        return false;
    };
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * height * 4)
        return fail("the picture has no pixels");
    if (path.empty())
        return fail("no file name");
    // mkstemp overwrites the six X's in place, so this string then holds the real name. The same
    // folder keeps the rename within one file system.
    std::string temporary = path + ".XXXXXX";
    int handle = ::mkstemp(temporary.data());
    if (handle < 0)
        return fail("cannot write in the folder of " + path);
    // mkstemp makes the file private; a picture gets the permissions any new file would.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(handle, 0666 & ~mask);
    std::FILE* file = ::fdopen(handle, "wb");
    if (!file) {
        ::close(handle);
        std::remove(temporary.c_str());
        return fail("cannot write " + path);
    }
    std::string reason;
    bool ok = Compress(file, width, height, rgba.data(), quality, &reason);
    // fclose stands first so that it runs even after a failed Compress; buffered bytes may fail to
    // reach the disk only here.
    ok = std::fclose(file) == 0 && ok;
    if (ok)
        ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
        return fail("cannot write " + path + (reason.empty() ? "" : ": " + reason));
    }
    return true;
}

} // namespace kv::host
