#pragma once
// Files the program reads or writes by name must be plain files on disk: a folder, a FIFO or a
// device is refused at once (opening a FIFO would wait for the other end forever), and so is a
// file to read that is larger than the caller's limit, before any of it is read.
#include <cstddef>
#include <string>

namespace gu {

// True with the whole file in `out`; false with `why` saying what is wrong ("not a regular
// file", "larger than 1048576 bytes", "No such file or directory").
bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why);

// Creates or truncates a plain file for writing and returns its descriptor; -1 with `why` for a
// folder, a FIFO (which would wait for a reader forever), a device or a path that cannot be made.
int openRegularFileForWriting(const std::string& path, std::string& why);

}  // namespace gu
