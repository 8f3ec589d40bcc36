// Whole-file reading with a size cap, and saving that never destroys the file already there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

constexpr uintmax_t kDefaultMaxFileSize = uintmax_t(1) << 31;  // 2 GiB

// Reads a regular file into bytes. False with a reason when it is missing, not a regular file,
// larger than maxSize or unreadable.
bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes, std::string& error,
                   uintmax_t maxSize = kDefaultMaxFileSize);

// Writes bytes to a temporary file in the target's folder, checks every write, flushes to disk,
// then renames it over the target. On any failure the old file stays as it was.
bool WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes, std::string& error);
