#include "engine/scene/detail/text_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine::detail {

bool readTextFile(const std::string& path, std::string& out, std::string& error) {
    // A stream opens a folder without complaint and then reads nothing, which would pass for an empty
    // file; ask first.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        error = "there is no file '" + path + "'";
        return false;
    }
    if (status.type() == std::filesystem::file_type::directory) {
        error = "'" + path + "' is a folder, not a file";
        return false;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read '" + path + "'" + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace engine::detail
