// Opening files named from outside (command line, scripts, data folder) without being stalled or fooled by
// what is in their place: a pipe blocks an open or a read for good, a device never ends or swallows every byte,
// a folder cannot be read. Each call checks after opening that it holds a regular file (so a swap between a
// check and the open is caught), opens without waiting, and gives a reason ready to follow "cannot ...: ".
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace base {

// Reads the whole of a regular file of at most inMaxBytes. False with the reason otherwise.
bool ReadRegularFile(const std::filesystem::path& inPath, size_t inMaxBytes, std::string& outBytes, std::string& outError);

// Opens a path that is absent (it is created) or a regular file, for writing from the start (the old content
// is dropped) or, with inAppend, at its end. nullptr with the reason otherwise; the caller closes the file.
std::FILE* OpenRegularFileForWriting(const std::filesystem::path& inPath, bool inAppend, std::string& outError);

// Writes inBytes to a new file beside inPath and renames it over inPath once every byte is written and on the
// disk, so a write that fails part way (full disk) leaves no half file and an older file as it was. inPath
// must be absent or a regular file; a link to one is written through, keeping the link.
bool WriteFileAtomically(const std::filesystem::path& inPath, std::string_view inBytes, std::string& outError);

} // namespace base
