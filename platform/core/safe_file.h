#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <sys/stat.h>
#include <vector>

// The outcome of a save. A failed one keeps the file being saved, as the caller
// named it (never a temp file the save went through), apart from its cause (the
// system's reason, or what stands in the way), so that each message words them
// its own way.
struct TSaveResult {
    bool Saved = true;
    std::string Path;
    std::string Cause;
    explicit operator bool() const { return Saved; }
    // "file: cause", the file shown as ShownPath shows it.
    std::string Told() const;
};

// Files the player keeps are never left half-written: they are written to a
// new file in the folder of the file they replace, flushed, and renamed over it;
// only a file mounted in place of its own, which no rename can replace, is
// written into instead.
// A symbolic link is written through to the file it names, and the new file
// takes the old one's permissions (and owner and group where the system allows).
// Only a plain file that this user may write, as an open for writing would allow,
// is replaced; one without any write bit is read-only even to root. A folder,
// FIFO, device or socket, or a file this user may not write, is refused and
// stays as it was.
[[nodiscard]] TSaveResult ReplaceFileContents(const std::string& FileName, std::span<const uint8_t> Bytes);

// Makes the written temp file Fd (named TempName) the file FileName, as
// ReplaceFileContents does, and closes Fd whatever happens. The temp file stays
// when the save fails.
[[nodiscard]] TSaveResult CommitTempFile(int Fd, const std::string& TempName, const std::string& FileName);

// Opens a plain file for reading without ever waiting: a FIFO, device or folder is
// refused before anything reads from it. The descriptor (close-on-exec, non-blocking,
// which changes nothing for a plain file), or -1 with Error naming the file and why;
// its size in Size where asked.
int OpenPlainFile(const std::string& FileName, std::string& Error, int64_t* Size = nullptr);

// Reads a whole plain file of at most MaxSize bytes. Error names the file and
// gives the system's reason, or what the file is when it is not a plain one.
bool ReadWholeFile(const std::string& FileName, int64_t MaxSize, std::vector<uint8_t>& Bytes, std::string& Error);

// Writes all of Bytes at Offset of an open file, going on after short writes and
// interrupted calls. False with errno set when the file takes no more.
bool WriteAt(int Fd, std::span<const uint8_t> Bytes, int64_t Offset);

// Creates a new empty temp file in Folder, open for reading and writing and locked
// (flock) while it is open: Prefix, the program's name, "-", four hex digits and
// ".TMP", so that the program can tell its own leftovers. Returns its descriptor,
// or -1 with Cause set to the system's reason.
int CreateUniqueFile(const std::string& Folder, const std::string& Prefix, std::string& Name, std::string& Cause,
                     mode_t Mode = 0666);

// Removes from Folder the temp files of this program that a run stopped during a
// save left behind: named as CreateUniqueFile names them, plain files of this
// user that nobody holds locked. Does nothing unless this process holds its
// single-instance lock (TSingleInstance), so that no other run of the program
// can be writing them. The number of files removed.
int RemoveLeftoverTempFiles(const std::string& Folder);

// Path for a message: one too long to read is cut in the middle.
std::string ShownPath(const std::string& Path);

// The folder part of a path with its trailing "/", or "./" when it has none.
std::string FolderOf(const std::string& FileName);
