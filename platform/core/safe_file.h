#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Files the player keeps are never left half-written: they are written to a
// new file in the same folder, flushed, and renamed over the old one.
bool ReplaceFileContents(const std::string& FileName, std::span<const uint8_t> Bytes, std::string& Error);

// Reads a whole plain file of at most MaxSize bytes.
bool ReadWholeFile(const std::string& FileName, int64_t MaxSize, std::vector<uint8_t>& Bytes, std::string& Error);

// Writes all of Bytes at Offset of an open file, going on after short writes and
// interrupted calls. False with errno set when the file takes no more.
bool WriteAt(int Fd, std::span<const uint8_t> Bytes, int64_t Offset);

// Creates a new empty file named Prefix, a unique part and ".TMP" in Folder, open
// for reading and writing. Returns its descriptor, or -1 with Error set.
int CreateUniqueFile(const std::string& Folder, const std::string& Prefix, std::string& Name, std::string& Error);

// The folder part of a path with its trailing "/", or "./" when it has none.
std::string FolderOf(const std::string& FileName);
