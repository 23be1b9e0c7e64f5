#pragma once
// Opens a file for reading only when it is a regular file. A FIFO, a device
// or a socket is refused by name before any byte is read: reading one could
// block for ever or never end.

#include <string>

namespace mail {

// A read-only descriptor of `path`; throws MailError when it cannot be opened
// or is not a regular file. The caller closes it.
int OpenRegularFile(const std::string& path);

// What kind of file `path` is when it is not a regular file ("a FIFO",
// "a device", "a socket", "a symbolic link"...), or empty. Does not follow
// a link.
std::string SpecialFileKind(const std::string& path);

// The whole of a regular file. Throws MailError on any failure.
std::string ReadRegularFile(const std::string& path);

}  // namespace mail
