// The real game when it cannot start: its message box on a bare X server, the exit
// status, and the way it ends with no display at all.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <unistd.h>
#include <vector>

#include "tests/e2e/xvfb.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string FileText(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), {}};
}

// A row run of dark pixels: one line of text.
struct TInkLine {
    int32_t Top = 0, Bottom = 0, Left = 1 << 30, Right = -1, Ink = 0;
    int32_t Width() const { return Right - Left + 1; }
};

bool Dark(const TScreenshot& S, int32_t X, int32_t Y) {
    const uint32_t P = S.At(X, Y);
    return ((P >> 16) * 30 + ((P >> 8) & 0xFF) * 59 + (P & 0xFF) * 11) / 100 < 0x60;
}

std::vector<TInkLine> InkLines(const TScreenshot& S, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    std::vector<TInkLine> Lines;
    bool InLine = false;
    for (int32_t Y = Top; Y < Bottom; ++Y) {
        TInkLine Row;
        for (int32_t X = Left; X < Right; ++X)
            if (Dark(S, X, Y)) {
                ++Row.Ink;
                Row.Left = std::min(Row.Left, X);
                Row.Right = std::max(Row.Right, X);
            }
        if (Row.Ink == 0) {
            InLine = false;
            continue;
        }
        if (!InLine) Lines.push_back({Y, Y, Row.Left, Row.Right, 0});
        InLine = true;
        TInkLine& L = Lines.back();
        L.Bottom = Y;
        L.Ink += Row.Ink;
        L.Left = std::min(L.Left, Row.Left);
        L.Right = std::max(L.Right, Row.Right);
    }
    return Lines;
}

// The line drawn by ImageMagick in the font that fontconfig gives Japanese text.
std::optional<TInkLine> ReferenceLine(const std::string& Text, const std::string& Folder) {
    std::string Font = ProgramOutput({"fc-match", "-f", "%{file}", "sans-serif:lang=ja"});
    const std::string File = Folder + "/reference.ppm";
    if (RunProgram({"convert", "-background", "white", "-fill", "black", "-font", Font, "-density", "72",
                    "-pointsize", "16", "label:" + Text, "-depth", "8", File}) != 0)
        return std::nullopt;
    TScreenshot S;
    if (!ReadPpm(File, S)) return std::nullopt;
    const std::vector<TInkLine> Lines = InkLines(S, 0, 0, S.Width, S.Height);
    if (Lines.size() != 1) return std::nullopt;
    return Lines[0];
}

// The box of the dialog's face colour on the screen.
struct TBox {
    int32_t Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
    bool Found() const { return Right - Left > 100 && Bottom - Top > 60; }
};

TBox FindDialog(const TScreenshot& S) {
    TBox B;
    for (int32_t Y = 0; Y < S.Height; ++Y)
        for (int32_t X = 0; X < S.Width; ++X)
            if (S.At(X, Y) == 0xF0F0F0) {
                B.Left = std::min(B.Left, X);
                B.Top = std::min(B.Top, Y);
                B.Right = std::max(B.Right, X + 1);
                B.Bottom = std::max(B.Bottom, Y + 1);
            }
    return B;
}

// The environment that makes the game's flock calls fail with Fault (EBADF or ENOLCK):
// on folders only, as on a file system that locks no folder, or on every file.
std::vector<std::string> FlockFault(const std::string& Fault, bool EveryFile) {
    const char* Sanitizer = std::getenv("ASAN_OPTIONS");
    return {"SDL_AUDIODRIVER=dummy", std::string("LD_PRELOAD=") + FLOCK_FAULT, "MIRVO_FLOCK_FAULT=" + Fault,
            std::string("MIRVO_FLOCK_FAULT_ON=") + (EveryFile ? "all" : "folders"),
            // In a sanitized build the fault's library comes before the sanitizer's.
            "ASAN_OPTIONS=" + (Sanitizer ? std::string(Sanitizer) + ":" : std::string()) + "verify_asan_link_order=0"};
}

// The game copied with its archive and decoder module into a folder of its own, which
// is also its lock folder; what it writes to stderr is kept in a file.
struct GameStart : ::testing::Test {
    std::string Folder;
    pid_t Pid = -1;

    void SetUp() override { Prepare(); }
    void TearDown() override { Clean(); }
    void Prepare() {
        Folder = fs::temp_directory_path() / ("mirvo-start-" + std::to_string(getpid()));
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        fs::permissions(Folder, fs::perms::owner_all);
        fs::copy_file(MIRVO_EXE, Folder + "/mirvo");
        fs::copy_file(MIRVO_SAF, Folder + "/MIRVO.SAF");
        fs::copy_file(DECODER_MODULE, Folder + "/" + fs::path(DECODER_MODULE).filename().string());
    }
    void Clean() {
        if (Pid > 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
        fs::remove_all(Folder);
    }
    std::string Errors() const { return FileText(Folder + "/stderr.txt"); }

    // Starts the game with this environment less the names in Drop, SDL's drivers and
    // other variables as Set says (the lock folder is the game's own unless Set names one).
    void Start(const std::vector<std::string>& Args, const std::vector<std::string>& Drop = {},
               const std::vector<std::string>& Set = {"SDL_AUDIODRIVER=dummy"}) {
        std::vector<std::string> Argv{Folder + "/mirvo"};
        Argv.insert(Argv.end(), Args.begin(), Args.end());
        Pid = Spawn(Argv, Drop, Set, "stderr.txt");
        ASSERT_GT(Pid, 0);
    }
    // Starts Argv so; what it writes to stderr goes to the file Log in the folder. Its
    // process id, or -1.
    pid_t Spawn(std::vector<std::string> Argv, const std::vector<std::string>& Drop,
                const std::vector<std::string>& Set, const std::string& Log) {
        std::vector<std::string> Env = Set;
        auto Given = [&](const std::string& Name) {
            return std::any_of(Env.begin(), Env.end(), [&](const std::string& E) { return E.starts_with(Name + "="); });
        };
        const auto Dropped = [&](const std::string& Name) {
            return std::find(Drop.begin(), Drop.end(), Name) != Drop.end();
        };
        if (!Given("XDG_RUNTIME_DIR") && !Dropped("XDG_RUNTIME_DIR")) Env.push_back("XDG_RUNTIME_DIR=" + Folder);
        for (char** E = environ; *E; ++E) {
            const std::string Entry = *E, Name = Entry.substr(0, Entry.find('='));
            if (Given(Name) || Name == "SDL_AUDIODRIVER" || Name == "SDL_VIDEODRIVER") continue;
            if (!Dropped(Name)) Env.push_back(Entry);
        }
        std::vector<char*> A, E;
        for (std::string& S : Argv) A.push_back(S.data());
        for (std::string& S : Env) E.push_back(S.data());
        A.push_back(nullptr);
        E.push_back(nullptr);
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_addopen(&Actions, 2, (Folder + "/" + Log).c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t Started = -1;
        if (posix_spawn(&Started, A[0], &Actions, nullptr, A.data(), E.data()) != 0) Started = -1;
        posix_spawn_file_actions_destroy(&Actions);
        return Started;
    }
    // The exit status once the game has ended within Seconds, else -2.
    int Exit(int32_t Seconds) { return WaitExit(Pid, Seconds); }
};

TEST_F(GameStart, WithNoDisplayItEndsAtOnceWithOneLineAndTakesNoLock) {
    Start({}, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(Exit(10), 1);
    const std::string Said = Errors();
    EXPECT_NE(Said.find("DISPLAY"), std::string::npos) << Said;
    EXPECT_EQ(std::count(Said.begin(), Said.end(), '\n'), 1) << Said;
    EXPECT_FALSE(fs::exists(Folder + "/VELDRANE_2004_2.lock"));
    EXPECT_FALSE(fs::exists(Folder + "/MIRVO.LCK"));
}

// The editor without a display, or with one it cannot open, says so in one line
// and ends with status 1 rather than an abort.
TEST_F(GameStart, TheEditorWithoutADisplayEndsWithAFailureAndSaysWhy) {
    struct TCase {
        const char* Name;
        std::vector<std::string> Drop, Set;
        const char* Said;
    };
    const TCase Cases[] = {
        {"none", {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, {}, "Vantorel: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
        {"unreachable", {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, {"DISPLAY=:4242"}, "Vantorel: cannot open the display :4242\n"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Pid = Spawn({VANTOREL}, C.Drop, C.Set, "editor.txt");
        ASSERT_GT(Pid, 0);
        EXPECT_EQ(Exit(20), 1);
        Pid = -1;
        const std::string Said = FileText(Folder + "/editor.txt");
        EXPECT_NE(Said.find(C.Said), std::string::npos) << Said;
        EXPECT_EQ(Said.find("Reinstalling"), std::string::npos) << Said;
    }
}

// On a driver that shows nothing the message goes to stderr alone; ALSA's own
// complaints about a missing card stay out of it.
TEST_F(GameStart, UnseenItSaysWhyOnStderrInFewLines) {
    fs::remove(Folder + "/MIRVO.SAF");
    Start({}, {}, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=alsa"});
    EXPECT_EQ(Exit(20), 1);
    const std::string Said = Errors();
    EXPECT_NE(Said.find("mirvo: ゲームのデータファイルを開けません。\n" + Folder + "/MIRVO.SAF\nがないか、壊れています。\n"),
              std::string::npos)
        << Said;
    EXPECT_EQ(Said.find("ALSA lib"), std::string::npos) << Said;
    const size_t Silent = Said.find("the game runs silent");
    EXPECT_EQ(Said.find("the game runs silent", Silent == std::string::npos ? 0 : Silent + 1), std::string::npos);
}

// A failure at start-up shows its message in a box that a player can read, and the
// game ends with a failure status once the box is answered, the user's files as they were.
TEST_F(GameStart, RefusedDataIsToldInAReadableBoxAndEndsWithAFailure) {
    struct TCase {
        const char* Name;
        std::function<void(const std::string& Folder)> Prepare;
        std::vector<std::string> Args;
        std::string Kept;    // a file of the user that must stay as it was, or stay absent
        std::string Named;   // a text the message must hold
        bool ClickOk;
        std::vector<std::string> Set = {"SDL_AUDIODRIVER=dummy"};  // the game's environment
    };
    const std::string Folder0 = Folder;
    auto CutArchive = [](uintmax_t Length, bool WithSave = false) {
        return [Length, WithSave](const std::string& F) {
            fs::resize_file(F + "/MIRVO.SAF", Length);
            if (WithSave) std::ofstream(F + "/HIST.DAT", std::ios::binary) << std::string(600, '\7');
        };
    };
    const TCase Cases[] = {
        {"missing archive", [](const std::string& F) { fs::remove(F + "/MIRVO.SAF"); }, {}, "", Folder0 + "/MIRVO.SAF",
         false},
        // Cut inside the header, inside the directory, just after it (a save file beside
        // it), and inside the entries: refused before the save file is read or written.
        {"archive cut in its header", CutArchive(40), {}, "HIST.DAT", Folder0 + "/MIRVO.SAF", true},
        {"archive cut in its directory", CutArchive(3000), {}, "HIST.DAT", Folder0 + "/MIRVO.SAF", false},
        {"archive cut after its directory", CutArchive(4064, true), {}, "HIST.DAT", Folder0 + "/MIRVO.SAF", true},
        {"archive cut in half", CutArchive(fs::file_size(MIRVO_SAF) / 2, true), {}, "HIST.DAT",
         Folder0 + "/MIRVO.SAF", false},
        {"broken save file",
         [](const std::string& F) { std::ofstream(F + "/HIST.DAT", std::ios::binary) << std::string(500, 'x'); },
         {}, "HIST.DAT", "HIST.DAT", true},
        {"map of an old layout",
         [](const std::string& F) { std::ofstream(F + "/OLD.NBP", std::ios::binary) << std::string(280, '\4'); },
         {Folder0 + "/OLD.NBP"}, "OLD.NBP", "OLD.NBPは、Version４以前のファイルです。", false},
        // No lock at all in the game's folder: neither its lock file nor the folder.
        {"no lock in the game's folder", [](const std::string&) {}, {}, "HIST.DAT",
         "\n" + Folder0 + "/MIRVO.LCK: No locks available\n" + Folder0 + "/: No locks available\n", true,
         FlockFault("ENOLCK", true)},
    };
    TXvfb Server;
    ASSERT_TRUE(Server.Running()) << Server.Error;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Clean();
        Prepare();
        C.Prepare(Folder);
        const bool KeptExisted = !C.Kept.empty() && fs::exists(Folder + "/" + C.Kept);
        const std::string Kept = KeptExisted ? FileText(Folder + "/" + C.Kept) : "";
        Start(C.Args, {}, C.Set);

        TScreenshot Shot;
        TBox Box;
        for (int N = 0; N < 100 && !Box.Found(); ++N) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (TakeScreenshot(Server.Display, Folder + "/shot.ppm", Shot)) Box = FindDialog(Shot);
        }
        ASSERT_TRUE(Box.Found()) << "no message box on the screen; stderr: " << Errors();
        EXPECT_GE(Box.Left, 0);
        EXPECT_GE(Box.Top, 0);
        EXPECT_LE(Box.Right, Shot.Width);
        EXPECT_LE(Box.Bottom, Shot.Height);

        // stderr holds "Title: " and the message's lines.
        std::string Said = Errors();
        Said = Said.substr(Said.find(": ") + 2);
        std::vector<std::string> Lines;
        for (size_t At = 0, End; (End = Said.find('\n', At)) != std::string::npos; At = End + 1)
            Lines.push_back(Said.substr(At, End - At));
        ASSERT_GE(Lines.size(), 2u) << Errors();
        EXPECT_NE(Said.find(C.Named), std::string::npos) << Said;

        // One run of ink per line, then the button's label; each line has the width and
        // the ink of the same text drawn by ImageMagick, which missing-glyph boxes do not.
        const std::vector<TInkLine> Drawn = InkLines(Shot, Box.Left, Box.Top, Box.Right, Box.Bottom);
        ASSERT_EQ(Drawn.size(), Lines.size() + 1);
        for (size_t I = 0; I < Lines.size(); ++I) {
            SCOPED_TRACE(Lines[I]);
            const std::optional<TInkLine> Reference = ReferenceLine(Lines[I], Folder);
            ASSERT_TRUE(Reference.has_value());
            EXPECT_NEAR(double(Drawn[I].Width()) / Reference->Width(), 1.0, 0.1);
            EXPECT_NEAR(double(Drawn[I].Ink) / Reference->Ink, 1.0, 0.2);
        }

        if (C.ClickOk) {
            const TInkLine& Ok = Drawn.back();
            ASSERT_EQ(RunProgram({"xdotool", "mousemove", std::to_string((Ok.Left + Ok.Right) / 2),
                                  std::to_string((Ok.Top + Ok.Bottom) / 2), "click", "1"}),
                      0);
        } else {
            ASSERT_EQ(RunProgram({"xdotool", "key", "Return"}), 0);
        }
        EXPECT_EQ(Exit(20), 1);
        if (!C.Kept.empty()) {
            EXPECT_EQ(fs::exists(Folder + "/" + C.Kept), KeptExisted) << C.Kept;
            EXPECT_EQ(FileText(Folder + "/" + C.Kept), Kept);
        }
    }
}

// A program of the test's that is killed at the end of the test.
struct TKilledAtEnd {
    pid_t Pid;
    ~TKilledAtEnd() {
        if (Pid <= 0) return;
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
    }
};

// The number of shown windows whose name matches the pattern.
long ShownWindows(const std::string& Name) {
    const std::string Ids = ProgramOutput({"xdotool", "search", "--onlyvisible", "--name", Name});
    return std::count(Ids.begin(), Ids.end(), '\n');
}

// One game per folder, whatever the environment of each start. The first game starts
// with the lock folder missing: its lock lies in the temp folder. The editor started
// beside it shows its window, and Qt makes the missing lock folder. A game started
// then with that folder, with another lock folder or with none ends at once with
// status 0, and one game window is shown.
TEST_F(GameStart, OneGamePerFolderWhateverTheEnvironment) {
    TXvfb Server;
    ASSERT_TRUE(Server.Running()) << Server.Error;
    const std::string Runtime = Folder + "/run", Other = Folder + "/other", Temp = Folder + "/temp";
    fs::create_directories(Other);
    fs::create_directories(Temp);
    fs::permissions(Other, fs::perms::owner_all);
    const std::vector<std::string> Missing = {"SDL_AUDIODRIVER=dummy", "XDG_RUNTIME_DIR=" + Runtime, "TMPDIR=" + Folder};
    const std::string GameWindow = "^Mirvo! 8$";
    Start({}, {}, Missing);
    TKilledAtEnd First{std::exchange(Pid, -1)};
    for (int N = 0; N < 100 && ShownWindows(GameWindow) == 0; ++N)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(ShownWindows(GameWindow), 1);
    EXPECT_TRUE(fs::exists(Folder + "/VELDRANE_2004_2-" + std::to_string(geteuid()) + ".lock"));

    TKilledAtEnd Editor{Spawn({VANTOREL}, {"QT_QPA_PLATFORM"}, Missing, "editor.txt")};
    ASSERT_GT(Editor.Pid, 0);
    for (int N = 0; N < 100 && ShownWindows("^Mirvo!Editor") == 0; ++N)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(ShownWindows("^Mirvo!Editor"), 1) << FileText(Folder + "/editor.txt");
    ASSERT_TRUE(fs::is_directory(Runtime));

    struct TSecond {
        const char* Name;
        std::vector<std::string> Drop, Set;
    };
    const TSecond Seconds[] = {
        {"the lock folder the editor made", {}, Missing},
        {"another lock folder", {}, {"SDL_AUDIODRIVER=dummy", "XDG_RUNTIME_DIR=" + Other, "TMPDIR=" + Temp}},
        {"no lock folder", {"XDG_RUNTIME_DIR"}, {"SDL_AUDIODRIVER=dummy", "TMPDIR=" + Temp}},
    };
    for (const TSecond& S : Seconds) {
        SCOPED_TRACE(S.Name);
        Start({}, S.Drop, S.Set);
        EXPECT_EQ(Exit(20), 0) << Errors();
        EXPECT_EQ(ShownWindows(GameWindow), 1);
        TKilledAtEnd Second{std::exchange(Pid, -1)};
    }
    EXPECT_EQ(WaitExit(First.Pid, 1), -2) << "the first game runs on";
    EXPECT_EQ(WaitExit(Editor.Pid, 1), -2) << "the editor runs on";
}

// Where the folder's file system locks no folder (flock fails on it with EBADF, as on
// NFS, or ENOLCK), the game holds the lock file beside its save file: a second game on
// the folder with a lock folder of its own ends at once with status 0, one window shown.
TEST_F(GameStart, OneGamePerFolderWhereTheFolderLocksNot) {
    TXvfb Server;
    ASSERT_TRUE(Server.Running()) << Server.Error;
    const std::string GameWindow = "^Mirvo! 8$";
    for (const char* Fault : {"EBADF", "ENOLCK"}) {
        SCOPED_TRACE(Fault);
        for (int N = 0; N < 50 && ShownWindows(GameWindow) > 0; ++N)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<std::string> Env[2];
        for (int I = 0; I < 2; ++I) {
            const std::string Own = Folder + "/run" + std::to_string(I);
            fs::create_directories(Own);
            fs::permissions(Own, fs::perms::owner_all);
            Env[I] = FlockFault(Fault, false);
            Env[I].push_back("XDG_RUNTIME_DIR=" + Own);
            Env[I].push_back("TMPDIR=" + Own);
        }
        Start({}, {}, Env[0]);
        TKilledAtEnd First{std::exchange(Pid, -1)};
        for (int N = 0; N < 100 && ShownWindows(GameWindow) == 0; ++N)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(ShownWindows(GameWindow), 1) << Errors();
        EXPECT_TRUE(fs::is_regular_file(Folder + "/MIRVO.LCK"));

        Start({}, {}, Env[1]);
        EXPECT_EQ(Exit(20), 0) << Errors();
        TKilledAtEnd Second{std::exchange(Pid, -1)};
        EXPECT_EQ(ShownWindows(GameWindow), 1);
        EXPECT_EQ(WaitExit(First.Pid, 1), -2) << "the first game runs on";
    }
}

} // namespace
