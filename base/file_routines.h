#pragma once
#include <cstdint>
#include <string>

// Reads up to Count bytes at Offset of the file into Buffer and returns how many were
// read; 0 when the file cannot be opened, is not a plain file, or Offset is negative.
int64_t ReadFileAt(const std::string& FileName, void* Buffer, int64_t Count, int64_t Offset);

// Size of the file in bytes; -1 when it does not exist, is not a plain file or cannot be opened.
int64_t FileSizeOf(const std::string& FileName);

// Whether exactly this path names a plain file (folders and other special files are not).
bool PlainFileExists(const std::string& FileName);
