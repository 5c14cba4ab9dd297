/*
 * Guards the files a command reads and writes. Reading runs the input check first, so a folder,
 * pipe, device or oversized file is refused before it is opened, and a refusal comes back as false
 * with a message ready to show. The output check only looks and changes nothing, so callers run it
 * before they write.
 */
#include "apps/txd-tool/txd_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

bool CheckTxdInput(const std::string& path, std::string& error) {
    std::error_code failure;
    // The status alone is asked: opening a pipe would wait for a writer.
    const fs::file_status status = fs::status(path, failure);
    // A missing path passes; the open in ReadTxdInput then fails and gives the message.
    if (failure || status.type() == fs::file_type::not_found) return true;
    if (status.type() == fs::file_type::directory) {
        error = path + " is a folder, not a file";
        return false;
    }
    if (status.type() != fs::file_type::regular) {
        error = path + " is not a regular file (a pipe or a device): nothing to read";
        return false;
    }
    const uintmax_t size = fs::file_size(path, failure);
    if (!failure && size > TxdMaxInputBytes) {
        // The limit is 128 << 20 bytes, so shifting it right by 20 prints 128.
        error = path + " holds " + std::to_string(size) + " bytes, more than the " +
                std::to_string(TxdMaxInputBytes >> 20) + " MB read at most";
        return false;
    }
    return true;
}

bool ReadTxdInput(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    if (!CheckTxdInput(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // A file that grew past the limit after it was looked at is refused too.
    if (file.bad() || bytes.size() > TxdMaxInputBytes) {
        bytes.clear();
        error = "cannot read " + path;
        return false;
    }
    return true;
}

bool CheckTxdOutput(const std::string& path, const std::vector<std::string>& inputs, bool force,
                    std::string& error) {
    std::error_code failure;
    if (!fs::exists(path, failure)) return true;
    // The files themselves are compared, not the spelling, so ./a.txd counts as a.txd. This comes
    // before the force test, so --force cannot lift it.
    for (const std::string& input : inputs) {
        if (fs::equivalent(path, input, failure)) {
            error = path + " is an input: it is never written over";
            return false;
        }
    }
    if (!force) {
        error = path + " exists: not written over (add --force to replace it)";
        return false;
    }
    return true;
}
