#include "platform/core/safe_file.h"
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <dirent.h>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include "platform/core/single_instance.h"

namespace {

constexpr size_t UniqueDigits = 4;
constexpr int64_t MaxCopiedTempFile = int64_t(1) << 30;
constexpr std::string_view TempExtension = ".TMP";

std::string Reason(const std::string& FileName)
{
    const int Code = errno;
    return ShownPath(FileName) + ": " + std::strerror(Code);
}

// What a file that is not a plain one is, for a message.
const char* KindOf(mode_t Mode)
{
    if (S_ISDIR(Mode))
        return "a folder";
    if (S_ISFIFO(Mode))
        return "a FIFO (named pipe)";
    if (S_ISCHR(Mode))
        return "a character device";
    if (S_ISBLK(Mode))
        return "a block device";
    if (S_ISSOCK(Mode))
        return "a socket";
    return "an unknown kind of file";
}

std::string SystemCause(int Code) { return std::strerror(Code); }

// Why a save refuses a file of Mode that is not a plain one.
std::string NotPlainFile(mode_t Mode) { return std::string("is ") + KindOf(Mode) + "; a save replaces only a plain file"; }

TSaveResult Refused(const std::string& FileName, std::string Cause) { return {false, FileName, std::move(Cause)}; }

// Sets Cause to the system's reason for the call that just failed; false.
bool Failed(std::string& Cause)
{
    Cause = SystemCause(errno);
    return false;
}

// The file a save of FileName writes: FileName, or the end of its chain of links.
bool ResolveSaveTarget(const std::string& FileName, std::string& Target, std::string& Cause)
{
    std::string Path = FileName;
    for (int Hops = 0; Hops <= 40; ++Hops) {
        struct stat St;
        if (lstat(Path.c_str(), &St) != 0 || !S_ISLNK(St.st_mode)) {
            Target = Path;
            return true;
        }
        std::string Link(size_t(St.st_size > 0 ? St.st_size : 4095) + 1, '\0');
        const ssize_t N = readlink(Path.c_str(), Link.data(), Link.size());
        if (N <= 0 || size_t(N) >= Link.size()) {
            Cause = N < 0 ? SystemCause(errno) : "a link on its way changed while it was read";
            return false;
        }
        Link.resize(size_t(N));
        Path = Link.front() == '/' ? Link : FolderOf(Path) + Link;
    }
    Cause = SystemCause(ELOOP);
    return false;
}

// A save creates a missing file or replaces a plain one that this user may write,
// as an open for writing would allow. A file without any write bit is read-only
// even to root, whose open would succeed.
bool SavableTarget(const std::string& Target, std::string& Cause)
{
    struct stat St;
    if (lstat(Target.c_str(), &St) != 0) {
        if (errno == ENOENT)
            return true;
        Cause = SystemCause(errno);
        return false;
    }
    if (!S_ISREG(St.st_mode)) {
        Cause = NotPlainFile(St.st_mode);
        return false;
    }
    if ((St.st_mode & 0222) == 0) {
        Cause = SystemCause(EACCES);
        return false;
    }
    if (faccessat(AT_FDCWD, Target.c_str(), W_OK, AT_EACCESS) != 0) {
        Cause = SystemCause(errno);
        return false;
    }
    return true;
}

// The whole of an open file, for a copy where it cannot be renamed. False with errno set.
bool ReadAllOf(int Fd, std::vector<uint8_t>& Bytes)
{
    struct stat St;
    if (fstat(Fd, &St) != 0)
        return false;
    if (St.st_size > MaxCopiedTempFile) {
        errno = EFBIG;
        return false;
    }
    Bytes.resize(size_t(St.st_size));
    size_t Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t N = pread(Fd, Bytes.data() + Done, Bytes.size() - Done, off_t(Done));
        if (N < 0 && errno == EINTR)
            continue;
        if (N < 0)
            return false;
        if (N == 0)
            break;
        Done += size_t(N);
    }
    Bytes.resize(Done);
    return true;
}

// A byte inside a UTF-8 sequence, not its first.
bool InsideSequence(char C) { return (static_cast<unsigned char>(C) & 0xC0) == 0x80; }

// The name of the running program, which names its temp files.
const std::string& ProgramTag()
{
    static const std::string Tag = [] {
        char Path[4096];
        const ssize_t N = readlink("/proc/self/exe", Path, sizeof Path - 1);
        const std::string Exe = N > 0 ? std::string(Path, size_t(N)) : std::string("mirvo");
        return Exe.substr(Exe.find_last_of('/') + 1);
    }();
    return Tag;
}

// A name that CreateUniqueFile gives in this program: a prefix of at most two
// characters, the program's name, "-", the hex digits and ".TMP".
bool IsOurTempName(std::string_view Leaf)
{
    const std::string& Tag = ProgramTag();
    const size_t Tail = Tag.size() + 1 + UniqueDigits + TempExtension.size();
    if (Leaf.size() < Tail || Leaf.size() > Tail + 2 || !Leaf.ends_with(TempExtension))
        return false;
    const std::string_view Named = Leaf.substr(Leaf.size() - Tail);
    if (!Named.starts_with(Tag) || Named[Tag.size()] != '-')
        return false;
    for (char C : Named.substr(Tag.size() + 1, UniqueDigits))
        if (!std::isxdigit(static_cast<unsigned char>(C)))
            return false;
    return true;
}

// Gives the new file Fd the permissions, owner and group of the file it replaces.
// A group that cannot be kept gets no more access than everyone else.
void KeepOwnerAndMode(int Fd, const struct stat& Old)
{
    mode_t Mode = Old.st_mode & 0777;
    struct stat Now;
    if (fstat(Fd, &Now) == 0 && (Now.st_uid != Old.st_uid || Now.st_gid != Old.st_gid) &&
        fchown(Fd, Old.st_uid, Old.st_gid) != 0 && fchown(Fd, uid_t(-1), Old.st_gid) != 0)
        Mode = (Mode & ~mode_t(070)) | ((Mode & 07) << 3);
    fchmod(Fd, Mode);
}

// Writes the flushed temp file From into Target itself, and flushes it. Room for a
// longer file is taken first, so that a full disk leaves the old contents.
bool WriteInPlace(int From, const std::string& Target, std::string& Cause)
{
    std::vector<uint8_t> Bytes;
    if (!ReadAllOf(From, Bytes))
        return Failed(Cause);
    const int To = open(Target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (To < 0)
        return Failed(Cause);
    struct stat St;
    bool Done = fstat(To, &St) == 0;
    if (Done && !S_ISREG(St.st_mode)) {
        close(To);
        Cause = NotPlainFile(St.st_mode);
        return false;
    }
    if (Done && off_t(Bytes.size()) > St.st_size) {
        const int Code = posix_fallocate(To, 0, off_t(Bytes.size()));
        errno = Code;
        Done = Code == 0 || Code == EOPNOTSUPP;
    }
    Done = Done && WriteAt(To, Bytes, 0) && ftruncate(To, off_t(Bytes.size())) == 0 && fsync(To) == 0;
    if (!Done)
        Failed(Cause);
    if (close(To) != 0 && Done)
        Done = Failed(Cause);
    return Done;
}

// Makes the written temp file Fd the file FileName names, as CommitTempFile does.
bool PlaceTempFile(int Fd, const std::string& TempName, const std::string& FileName, std::string& Cause)
{
    std::string Target;
    if (!ResolveSaveTarget(FileName, Target, Cause) || !SavableTarget(Target, Cause))
        return false;
    struct stat Old;
    if (stat(Target.c_str(), &Old) == 0 && S_ISREG(Old.st_mode))
        KeepOwnerAndMode(Fd, Old);
    if (fsync(Fd) != 0)
        return Failed(Cause);
    // Once more after the flush, which takes a while: a change of mode or owner made
    // meanwhile is honoured.
    if (!SavableTarget(Target, Cause))
        return false;
    if (rename(TempName.c_str(), Target.c_str()) == 0)
        return true;
    // A file that is a mount point of its own (a single file bind-mounted into place,
    // as a container gives a volume) cannot be renamed over; it can only be written.
    if (errno == EBUSY) {
        if (!WriteInPlace(Fd, Target, Cause))
            return false;
        unlink(TempName.c_str());
        return true;
    }
    // A link may lead to another file system, where the temp file cannot be renamed.
    std::vector<uint8_t> Copy;
    if (errno != EXDEV || !ReadAllOf(Fd, Copy))
        return Failed(Cause);
    const TSaveResult Copied = ReplaceFileContents(Target, Copy);
    if (!Copied) {
        Cause = Copied.Cause;
        return false;
    }
    unlink(TempName.c_str());
    return true;
}

}  // namespace

bool WriteAt(int Fd, std::span<const uint8_t> Bytes, int64_t Offset)
{
    size_t Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t N = pwrite(Fd, Bytes.data() + Done, Bytes.size() - Done, off_t(Offset + int64_t(Done)));
        if (N < 0 && errno == EINTR)
            continue;
        if (N < 0)
            return false;
        if (N == 0) {
            errno = EIO;
            return false;
        }
        Done += size_t(N);
    }
    return true;
}

std::string ShownPath(const std::string& Path)
{
    constexpr size_t Longest = 240, Kept = 100;
    if (Path.size() <= Longest)
        return Path;
    size_t Head = Kept, Tail = Path.size() - Kept;
    while (Head > 0 && InsideSequence(Path[Head]))
        --Head;
    while (Tail < Path.size() && InsideSequence(Path[Tail]))
        ++Tail;
    return Path.substr(0, Head) + "…" + Path.substr(Tail);
}

std::string FolderOf(const std::string& FileName)
{
    const size_t Slash = FileName.find_last_of('/');
    return Slash == std::string::npos ? std::string("./") : FileName.substr(0, Slash + 1);
}

int CreateUniqueFile(const std::string& Folder, const std::string& Prefix, std::string& Name, std::string& Cause,
                     mode_t Mode)
{
    RemoveLeftoverTempFiles(Folder);
    std::random_device Seed;
    std::mt19937 Random(Seed());
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        char Unique[16];
        std::snprintf(Unique, sizeof Unique, "%04X", unsigned(Random() & 0xFFFF));
        const std::string Candidate = Folder + Prefix + ProgramTag() + "-" + Unique + std::string(TempExtension);
        const int Fd = open(Candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, Mode);
        if (Fd >= 0) {
            flock(Fd, LOCK_EX | LOCK_NB);
            Name = Candidate;
            return Fd;
        }
        if (errno != EEXIST) {
            Cause = SystemCause(errno);
            return -1;
        }
    }
    Cause = "no free name for a temp file in its folder";
    return -1;
}

int RemoveLeftoverTempFiles(const std::string& Folder)
{
    if (!TSingleInstance::HeldByThisProcess())
        return 0;
    const int Dir = open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Dir < 0)
        return 0;
    DIR* List = fdopendir(Dir);
    if (!List) {
        close(Dir);
        return 0;
    }
    int Removed = 0;
    while (const dirent* Entry = readdir(List)) {
        if (!IsOurTempName(Entry->d_name))
            continue;
        const int Fd = openat(Dir, Entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (Fd < 0)
            continue;
        struct stat St;
        // A writer holds its temp file locked; a lock taken here keeps a new one out.
        if (fstat(Fd, &St) == 0 && S_ISREG(St.st_mode) && St.st_uid == getuid() &&
            flock(Fd, LOCK_EX | LOCK_NB) == 0 && unlinkat(Dir, Entry->d_name, 0) == 0)
            ++Removed;
        close(Fd);
    }
    closedir(List);
    return Removed;
}

TSaveResult CommitTempFile(int Fd, const std::string& TempName, const std::string& FileName)
{
    std::string Cause;
    bool Done = PlaceTempFile(Fd, TempName, FileName, Cause);
    if (close(Fd) != 0 && Done) {
        Cause = SystemCause(errno);
        Done = false;
    }
    return Done ? TSaveResult{} : Refused(FileName, Cause);
}

std::string TSaveResult::Told() const { return ShownPath(Path) + ": " + Cause; }

TSaveResult ReplaceFileContents(const std::string& FileName, std::span<const uint8_t> Bytes)
{
    std::string Target, Cause;
    if (!ResolveSaveTarget(FileName, Target, Cause) || !SavableTarget(Target, Cause))
        return Refused(FileName, Cause);
    struct stat Old;
    const bool HasOld = stat(Target.c_str(), &Old) == 0 && S_ISREG(Old.st_mode);
    std::string TempName;
    // Created private when it replaces a file, so that it never shows more than the old one did.
    const int Fd = CreateUniqueFile(FolderOf(Target), "~", TempName, Cause, HasOld ? 0600 : 0666);
    if (Fd < 0)
        return Refused(FileName, Cause);
    if (!WriteAt(Fd, Bytes, 0)) {
        Cause = SystemCause(errno);
        close(Fd);
        unlink(TempName.c_str());
        return Refused(FileName, Cause);
    }
    const TSaveResult Committed = CommitTempFile(Fd, TempName, Target);
    if (Committed)
        return Committed;
    unlink(TempName.c_str());
    return Refused(FileName, Committed.Cause);
}

int OpenPlainFile(const std::string& FileName, std::string& Error, int64_t* Size)
{
    const int Fd = open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (Fd < 0) {
        Error = Reason(FileName);
        return -1;
    }
    struct stat St;
    if (fstat(Fd, &St) != 0) {
        Error = Reason(FileName);
        close(Fd);
        return -1;
    }
    if (!S_ISREG(St.st_mode)) {
        Error = ShownPath(FileName) + ": is " + KindOf(St.st_mode) + ", not a plain file";
        close(Fd);
        return -1;
    }
    if (Size)
        *Size = St.st_size;
    return Fd;
}

bool ReadWholeFile(const std::string& FileName, int64_t MaxSize, std::vector<uint8_t>& Bytes, std::string& Error)
{
    int64_t Size = 0;
    const int Fd = OpenPlainFile(FileName, Error, &Size);
    if (Fd < 0)
        return false;
    if (Size > MaxSize) {
        Error = ShownPath(FileName) + ": too large";
        close(Fd);
        return false;
    }
    std::vector<uint8_t> Data(static_cast<size_t>(Size));
    size_t Done = 0;
    while (Done < Data.size()) {
        const ssize_t N = read(Fd, Data.data() + Done, Data.size() - Done);
        if (N < 0 && errno == EINTR)
            continue;
        if (N < 0) {
            Error = Reason(FileName);
            close(Fd);
            return false;
        }
        if (N == 0)
            break;
        Done += size_t(N);
    }
    close(Fd);
    Data.resize(Done);
    Bytes = std::move(Data);
    return true;
}
