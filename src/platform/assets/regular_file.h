#pragma once
// Reading a whole file that must be a plain file on disk: a folder, a FIFO or a device is
// refused at once (opening a FIFO for reading would wait for a writer forever), and so is a file
// larger than the caller's limit, before any of it is read.
#include <cstddef>
#include <string>

namespace gu {

// True with the whole file in `out`; false with `why` saying what is wrong ("not a regular
// file", "larger than 1048576 bytes", "No such file or directory").
bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why);

}  // namespace gu
