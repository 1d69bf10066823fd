/*
 * Drives the editor's Qt window on the offscreen platform as an author would, with clicks, keys,
 * input-method commits, pastes and file dialogs, and checks the form's controls, its Logic() state
 * and the files written. Modal dialogs and message boxes are answered by TDialogAnswer and
 * TBoxAnswer, whose 5 ms timers fire inside the modal loop the click starts, so each must exist
 * before that click. The fixture makes one QApplication for the whole suite. Each test installs
 * the TInputFilter on it, then builds and shows a fresh TMEditWindow with that filter, and
 * TearDown undoes both in reverse order. Tests that need a clean form for each case call TearDown
 * and SetUp themselves.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QContextMenuEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QEventLoop>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGlyphRun>
#include <QGroupBox>
#include <QTextLayout>
#include <QToolTip>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include "base/startup.h"
#include "editor/editor_base.h"
#include "editor/qt/input_filter.h"
#include "editor/qt/medit_window.h"
#include "editor/qt/qt_translations.h"
#include "platform/core/keys.h"
#include "stage/core/cell_codes.h"
#include "stage/core/stage_map.h"
#include "tests/base/scratch_dir.h"
#include "tests/stage/board_picture.h"

// Lets gtest print a QString in failure messages as quoted UTF-8 text.
void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }

// Fontconfig keeps its caches to the end of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// Reads every byte of File; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadAll(const std::string& File)
{
    std::ifstream In(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), {}};
}

// Answers every file dialog of that name that opens with Path (a file or a
// folder), and counts them.
class TDialogAnswer {
public:
    TDialogAnswer(const char* Name, const std::string& Path)
    {
        // The timer fires every 5 ms, also while a modal dialog runs its own loop. A dialog of
        // another name, or no dialog, is left alone, so answerers for several dialog names can run
        // together.
        Timer.callOnTimeout([this, Name, Path] {
            auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!Dialog || Dialog->objectName() != Name)
                return;
            ++Opened;
            // A folder becomes the dialog's directory, since a folder dialog returns the directory
            // it shows; a file is selected by name.
            if (std::filesystem::is_directory(Path))
                Dialog->setDirectory(QString::fromStdString(Path));
            else
                Dialog->selectFile(QString::fromStdString(Path));
            static_cast<QDialog*>(Dialog)->accept();
        });
        // Answering lasts only as long as this object, since the timer is a member.
        Timer.start(5);
    }
    // How many dialogs of this name were answered, so a test can check that exactly one opened.
    int Opened = 0;

private:
    QTimer Timer;
};

// Answers every question box with Button, and keeps its text and its buttons' texts.
class TBoxAnswer {
public:
    explicit TBoxAnswer(QMessageBox::StandardButton Button)
    {
        // Every modal message box is answered, whatever its text.
        Timer.callOnTimeout([this, Button] {
            auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!Box)
                return;
            // Texts grows with every box answered; Buttons holds only those of the latest box.
            Texts.push_back(Box->text());
            Buttons.clear();
            for (QAbstractButton* B : Box->buttons())
                Buttons << B->text();
            // The box must offer Button, since button() gives a null pointer for a button the box
            // lacks.
            Box->button(Button)->click();
        });
        Timer.start(5);
    }
    QStringList Texts, Buttons;

private:
    QTimer Timer;
};

// Posts a move to At, then a left click there.
void PostClick(QWidget* Target, QPoint At)
{
    // The events are posted, not sent: they wait in the queue and reach Target only when events
    // are next processed, for example inside a wait of a running batch.
    const QPoint Global = Target->mapToGlobal(At);
    QCoreApplication::postEvent(
        Target, new QMouseEvent(QEvent::MouseMove, At, Global, Qt::NoButton, Qt::NoButton, Qt::NoModifier));
    QCoreApplication::postEvent(Target, new QMouseEvent(QEvent::MouseButtonPress, At, Global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(Target, new QMouseEvent(QEvent::MouseButtonRelease, At, Global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

// The editor's window on Qt's offscreen platform.
class MEditWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The platform must be chosen before QApplication is made.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Qt keeps the argc reference and argv for the application's lifetime, so both are static.
        static int Argc = 1;
        static char Name[] = "editor_qt_tests";
        static char* Argv[] = {Name, nullptr};
        // Kept to the end: Qt's own exit handlers still use it.
        static QApplication* App = new QApplication(Argc, Argv);
        // Remembered so the Japanese-text test can say why it fails when Qt's translations are
        // missing.
        Translated = InstallQtTranslations(*App);
    }
    void SetUp() override
    {
        // Base state is started before the window is built and shut down only after the window is
        // gone.
        EditorBaseStartUp();
        KeyTable().Clear();
        // The filter is on the application before the window is built with it, so the key table
        // follows keys from the first event on.
        qApp->installEventFilter(&Input);
        Window = std::make_unique<TMEditWindow>(Input);
        Window->show();
        // A short wait lets the shown window settle before the test clicks.
        QTest::qWait(20);
    }
    void TearDown() override
    {
        // The window goes first, so it never runs with its filter removed or the base shut down.
        Window.reset();
        qApp->removeEventFilter(&Input);
        EditorBaseShutDown();
    }

    // Runs the application's event loop, which goes idle when it waits.
    static void RunEventLoop(int Ms)
    {
        // Unlike processEvents, a real event loop goes idle while it waits, which lets idle-time
        // work such as the status check run. The single-shot timer ends the loop after Ms.
        QEventLoop Loop;
        QTimer::singleShot(Ms, &Loop, &QEventLoop::quit);
        Loop.exec();
    }
    template <class T>
    T* Find(const QString& Text)
    {
        for (T* W : Window->findChildren<T*>())
            if (W->text() == Text)
                return W;
        ADD_FAILURE() << "no control " << Text.toStdString();
        return nullptr;
    }
    // Null when no child has that object name.
    QWidget* Named(const char* Name) { return Window->findChild<QWidget*>(Name); }
    // Writes File, a map whose author is Author (Shift-JIS bytes), and loads it
    // through Load; the bytes written.
    std::vector<uint8_t> LoadNamedMap(const std::string& File, const std::string& Author)
    {
        // A wall at (3,3), with Author as the map's name.
        TStageMap Map;
        Map.Cells[CellIndex(3, 3)] = ccWall;
        Map.Name = Author;
        const std::vector<uint8_t> Bytes = EncodeStageMap(Map);
        std::ofstream(File, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
        // The answerer exists before the click, so its timer answers the open dialog inside the
        // click.
        TDialogAnswer Open("OpenDialog1", File);
        QTest::mouseClick(Named("Load"), Qt::LeftButton);
        EXPECT_EQ(Open.Opened, 1);
        return Bytes;
    }
    // A cell of the form's edit map, in the map's own coordinates.
    uint8_t Cell(int X, int Y) { return Window->Logic().EditMap[CellIndex(X, Y)]; }

    TInputFilter Input;
    std::unique_ptr<TMEditWindow> Window;
    static inline bool Translated = false;
};

TEST_F(MEditWindowTest, EveryComponentHasItsName)
{
    static const char* const Names[] = {
        "Panel1",     "Vmap",       "Vmap2",      "PB",          "Chip",    "SelectedView", "FileNameLabel",
        "Load",       "Save",       "LetSave",    "Clear",       "Undo",    "ToPaste",      "ClearByFloor",
        "UpperShift", "LowerShift", "LeftShift",  "RightShift",  "Horizontal", "Vertical",  "RotateRight",
        "BitBtn1",    "SpeedButton1", "MINIOnly", "WriteLevel",  "test",    "BitBtn2",      "BitBtn3",
        "AllOver",    "Entrance",   "ExitQ",      "Key",         "NEH",     "Center",       "NonPerfect",
        "Edit1"};
    EXPECT_EQ(Window->objectName(), "MEdit");
    for (const char* Name : Names)
        EXPECT_EQ(Window->findChildren<QWidget*>(Name).size(), 1) << Name;
    // Vmap2 and PB exist but start hidden.
    EXPECT_FALSE(Named("Vmap2")->isVisible());
    EXPECT_FALSE(Named("PB")->isVisible());
    EXPECT_TRUE(Named("SelectedView")->isVisible());
}

TEST_F(MEditWindowTest, TheFormStartsWithItsTextsAndStates)
{
    EXPECT_EQ(Window->windowTitle(), "Mirvo!EditorＳ for７");
    EXPECT_EQ(Window->size(), QSize(450, 466));
    EXPECT_EQ(Find<QPushButton>("Load")->toolTip(), "既存のデータを読み込みます。");
    // SaveAnyway turns on after a load and Paste after a pick, as later tests show.
    EXPECT_FALSE(Find<QPushButton>("SaveAnyway")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("Paste")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("Make\nBMP")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("Test it")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("Test File")->isEnabled());  // no game beside the tests
    EXPECT_FALSE(Find<QPushButton>("Replay")->isEnabled());
    EXPECT_TRUE(Find<QLabel>("Default.NBP"));
    EXPECT_TRUE(Find<QCheckBox>("センタリング")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("余りＯＫ")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("Normal")->isChecked());
    // The default author name that the name-field tests edit.
    EXPECT_EQ(Window->findChild<QLineEdit*>()->text(), "Your name");
}

// Every glyph of Text in Font, fallbacks included, is a real one: no missing-glyph box.
bool HasEveryGlyph(const QString& Text, const QFont& Font)
{
    // Each line is laid out on its own, so Qt's font fallback picks a font for each run; glyph
    // index 0 is a font's missing-glyph box.
    for (const QString& Line : Text.split('\n')) {
        QTextLayout Layout(Line, Font);
        Layout.beginLayout();
        // Lines are created until the whole text is placed.
        while (Layout.createLine().isValid()) {
        }
        Layout.endLayout();
        for (const QGlyphRun& Run : Layout.glyphRuns())
            for (quint32 Glyph : Run.glyphIndexes())
                if (Glyph == 0)
                    return false;
    }
    return true;
}

int Widest(const QString& Text, const QFontMetrics& Metrics)
{
    // The width in pixels of the widest line, since each line of a caption is drawn on its own.
    int Width = 0;
    for (const QString& Line : Text.split('\n'))
        Width = std::max(Width, Metrics.horizontalAdvance(Line));
    return Width;
}

TEST_F(MEditWindowTest, EveryCaptionAndHintIsDrawnWithGlyphsAndFitsItsControl)
{
    int Japanese = 0;
    // Checks the glyphs of the caption and the tooltip and the control's size, and counts the
    // Japanese texts.
    const auto Check = [&](const QWidget* W, const QString& Caption, bool Fits) {
        SCOPED_TRACE(Caption.toStdString());
        EXPECT_TRUE(HasEveryGlyph(Caption, W->font()));
        EXPECT_TRUE(HasEveryGlyph(W->toolTip(), QToolTip::font())) << W->toolTip().toStdString();
        EXPECT_TRUE(Fits) << W->metaObject()->className() << " " << W->width() << "x" << W->height() << " wants " << W->sizeHint().width();
        for (const QString& T : {Caption, W->toolTip()})
            Japanese += std::any_of(T.begin(), T.end(), [](QChar C) { return C.unicode() >= 0x3000; });
    };
    for (const QAbstractButton* B : Window->findChildren<QAbstractButton*>()) {
        if (qobject_cast<const QPushButton*>(B))
            Check(B, B->text(), Widest(B->text(), B->fontMetrics()) + 4 <= B->width());
        else
            Check(B, B->text(), B->sizeHint().width() <= B->width());
    }
    for (const QLabel* L : Window->findChildren<QLabel*>()) {
        const int Room = L->contentsRect().width();
        // A wrapping label must be tall enough for its text at its width; any other label must be
        // wide enough for its size hint.
        Check(L, L->text(), L->wordWrap() ? L->heightForWidth(Room) <= L->height() : L->sizeHint().width() <= Room);
    }
    for (const QGroupBox* G : Window->findChildren<QGroupBox*>())
        Check(G, G->title(), G->fontMetrics().horizontalAdvance(G->title()) < G->width());
    // At least 25 captions and tooltips carry Japanese, so a form showing only ASCII fails here.
    EXPECT_GE(Japanese, 25);
    // The questions and the folder dialog's title use the application's font.
    for (const char* Text : {"Save してないけど、それでもいい？", "フォルダーを選択して下さい。", "確認"})
        EXPECT_TRUE(HasEveryGlyph(QString::fromUtf8(Text), QApplication::font())) << Text;
}

TEST_F(MEditWindowTest, ClicksDrawPickAndTheIdleHandlerChecksTheStatus)
{
    QWidget* Chip = Named("Chip");
    QWidget* Vmap = Named("Vmap");
    ASSERT_TRUE(Chip && Vmap);
    // Palette cells are 30 pixels wide, so x = 5*30+10 = 160 is the middle of the sixth cell in
    // the top row.
    QTest::mouseClick(Chip, Qt::LeftButton, {}, QPoint(5 * 30 + 10, 10));  // the start cell
    // Map cells are 20 pixels: (70, 50) is view column 3, row 2, which is edit-map cell (4,3),
    // since view cell (0,0) shows map cell (1,1).
    QTest::mouseClick(Vmap, Qt::LeftButton, {}, QPoint(3 * 20 + 10, 2 * 20 + 10));
    EXPECT_EQ(Cell(4, 3), ccStart);
    // The entrance and exit boxes change only when the idle handler runs, which needs a real loop.
    RunEventLoop(50);
    EXPECT_TRUE(Find<QCheckBox>("入口")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("出口")->isChecked());

    // A right click picks the cell's code and fills the clipboard.
    QTest::mouseClick(Chip, Qt::LeftButton, {}, QPoint(8 * 30 + 10, 10));
    EXPECT_EQ(Window->Logic().SelectedChip, ccWall);
    QTest::mouseClick(Vmap, Qt::RightButton, {}, QPoint(3 * 20 + 10, 2 * 20 + 10));
    EXPECT_EQ(Window->Logic().SelectedChip, ccStart);
    // The pick ends any selection, and the picked code enables Paste.
    EXPECT_FALSE(Window->Logic().Selecting);
    EXPECT_TRUE(Find<QPushButton>("Paste")->isEnabled());
}

TEST_F(MEditWindowTest, TheButtonsReachTheMap)
{
    Window->Logic().EditMap[CellIndex(1, 1)] = ccBomb;
    // The left-right flip takes (1,1) to (18,1): X becomes 19 - X over the 18 columns.
    QTest::mouseClick(Find<QPushButton>("左右反転"), Qt::LeftButton);
    EXPECT_EQ(Cell(18, 1), ccBomb);
    QTest::mouseClick(Find<QPushButton>("Undo"), Qt::LeftButton);
    EXPECT_EQ(Cell(1, 1), ccBomb);
    QTest::mouseClick(Find<QCheckBox>("余りＯＫ"), Qt::LeftButton);
    EXPECT_TRUE(Window->Logic().NonPerfectChecked);
    QTest::mouseClick(Find<QRadioButton>("Hyper"), Qt::LeftButton);
    // The Hyper radio button sets difficulty index 5.
    EXPECT_EQ(Window->Logic().NEHIndex, 5);
}

TEST_F(MEditWindowTest, KeyEventsFeedTheKeyTable)
{
    QTest::keyPress(Window.get(), Qt::Key_Shift);
    EXPECT_TRUE(KeyTable().IsDown(VK_SHIFT));
    QTest::keyRelease(Window.get(), Qt::Key_Shift);
    EXPECT_FALSE(KeyTable().IsDown(VK_SHIFT));
    // With the keypad flag, digits map to the numpad codes; letters map to their upper-case
    // character, and F5 gets 0.
    EXPECT_EQ(VirtualKeyOf(Qt::Key_4, true), VK_NUMPAD0 + 4);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_T, false), 'T');
    EXPECT_EQ(VirtualKeyOf(Qt::Key_F5, false), 0);
}

TEST_F(MEditWindowTest, FlushingDropsPendingClicks)
{
    QWidget* Vmap = Named("Vmap");
    // x = 4*30+10 = 130, the fifth palette cell.
    QTest::mouseClick(Named("Chip"), Qt::LeftButton, {}, QPoint(4 * 30 + 10, 10));  // floor
    // (30,30) is view cell (1,1), which is edit-map cell (2,2).
    const QPoint At(20 + 10, 20 + 10);
    auto PostClick = [&] {
        QCoreApplication::postEvent(Vmap, new QMouseEvent(QEvent::MouseButtonPress, At, Vmap->mapToGlobal(At),
                                                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(Vmap, new QMouseEvent(QEvent::MouseButtonRelease, At, Vmap->mapToGlobal(At),
                                                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    };
    PostClick();
    // FlushInput discards the press and release still queued, so the cell stays void.
    Window->FlushInput();
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(2, 2), ccVoid);
    // Posted again without a flush, the click draws floor.
    PostClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(2, 2), ccFloor);
}

// A map loaded, a batch run over a folder while the map view and the batch's own
// button are clicked, then SaveAnyway: the batch's pictures are those of a batch
// left alone, and the loaded file is written back as it was.
TEST_F(MEditWindowTest, ABatchTakesNoInputAndGivesTheLoadedMapBack)
{
    ScratchDir Dir;
    const std::string Maps = Dir.File("maps");
    std::filesystem::create_directory(Maps);
    TStageMap Map;
    // Floor over cells 1..18 by 1..12, with a start at (2,2), written as s00 to s05 in the maps
    // folder.
    for (int X = 1; X <= 18; ++X)
        for (int Y = 1; Y <= 12; ++Y)
            Map.Cells[CellIndex(X, Y)] = ccFloor;
    Map.Cells[CellIndex(2, 2)] = ccStart;
    for (int I = 0; I < 6; ++I) {
        const std::vector<uint8_t> Bytes = EncodeStageMap(Map);
        std::ofstream(Maps + "/s0" + std::to_string(I) + ".NBP", std::ios::binary)
            .write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
    }
    // The loaded map differs from them: an exit wall, a raw code 104, Hard difficulty and the name
    // below. Any round trip of cells, settings or name through the form would change the bytes
    // saved.
    Map.Cells[CellIndex(5, 5)] = ccExitWall;
    Map.Cells[CellIndex(6, 6)] = 104;
    Map.Header.Difficulty = dfHard;
    Map.Name = "\xFA\x4A\x80\xFF\x82";  // not all of it Shift-JIS
    const std::vector<uint8_t> Own = EncodeStageMap(Map);
    const std::string OwnFile = Dir.Write("hicodes.NBP", Own);

    TDialogAnswer Open("OpenDialog1", OwnFile);
    QTest::mouseClick(Named("Load"), Qt::LeftButton);
    ASSERT_EQ(Open.Opened, 1);
    ASSERT_EQ(Cell(5, 5), ccExitWall);
    ASSERT_TRUE(Named("LetSave")->isEnabled());

    // The first batch runs with no other input; its pictures are the reference.
    TDialogAnswer Folder("FolderDialog1", Maps);
    auto* Batch = static_cast<QPushButton*>(Named("SpeedButton1"));
    QTest::mouseClick(Batch, Qt::LeftButton);
    ASSERT_EQ(Folder.Opened, 1);
    std::vector<std::vector<uint8_t>> Alone;
    for (int I = 0; I < 6; ++I)
        Alone.push_back(ReadAll(Maps + "/s0" + std::to_string(I) + ".DIB"));
    ASSERT_FALSE(Alone[0].empty());

    // A palette cell is picked, so a click that reached the map would change it.
    QTest::mouseClick(Named("Chip"), Qt::LeftButton, {}, QPoint(6 * 30 + 10, 3 * 30 + 10));  // a bomb
    QWidget* Vmap = Named("Vmap");
    int Posted = 0;
    QTimer Clicker;
    // With 0 ms, the timer fires on each pass of event processing during the batch, posting one
    // map click and one batch click per pass.
    Clicker.callOnTimeout([&] {
        // A click posted in a wait reaches the form in the next one: none after the third file.
        if (!Window->Logic().Exporting || Posted >= 3)
            return;
        ++Posted;
        PostClick(Vmap, QPoint(4 * 20 + 10, 4 * 20 + 10));
        PostClick(Batch, Batch->rect().center());
    });
    Clicker.start(0);
    // This click starts the second batch, and the posted clicks arrive while it runs.
    QTest::mouseClick(Batch, Qt::LeftButton);
    Clicker.stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(Posted, 3);
    // Two folder dialogs, one for each real click: the posted batch clicks started none.
    EXPECT_EQ(Folder.Opened, 2);  // no batch started inside the batch
    for (int I = 0; I < 6; ++I)
        EXPECT_TRUE(ReadAll(Maps + "/s0" + std::to_string(I) + ".DIB") == Alone[size_t(I)]) << "s0" << I;

    // The loaded map is back, with its name: SaveAnyway writes it as it came.
    EXPECT_EQ(Cell(5, 5), ccExitWall);
    // The label showing the loaded file's name is the file name label.
    EXPECT_EQ(Find<QLabel>("hicodes.NBP"), Named("FileNameLabel"));
    EXPECT_TRUE(Find<QRadioButton>("Hard")->isChecked());
    QTest::mouseClick(Named("LetSave"), Qt::LeftButton);
    // SaveAnyway writes the loaded file again with the same bytes.
    EXPECT_EQ(ReadAll(OwnFile), Own);
}

// Each setting that Save writes, changed on the form, makes closing ask; No keeps
// the window and the change.
TEST_F(MEditWindowTest, ChangedSettingsAreAskedAboutOnClose)
{
    struct Case {
        const char* Name;
        std::function<void()> Change;
        std::function<bool()> Kept;
    };
    const Case Cases[] = {
        {"Hard", [&] { QTest::mouseClick(Find<QRadioButton>("Hard"), Qt::LeftButton); },
         [&] { return Find<QRadioButton>("Hard")->isChecked() && Window->Logic().NEHIndex == dfHard; }},
        {"余りＯＫ", [&] { QTest::mouseClick(Find<QCheckBox>("余りＯＫ"), Qt::LeftButton); },
         [&] { return Window->Logic().NonPerfectChecked; }},
        {"センタリング", [&] { QTest::mouseClick(Find<QCheckBox>("センタリング"), Qt::LeftButton); },
         [&] { return !Window->Logic().CenterChecked; }},
        {"Edit1", [&] { QTest::keyClicks(Named("Edit1"), "xy"); },
         [&] { return Window->Logic().Edit1Text == "Your namexy"; }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // A fresh window for each case, so only this case's change can make closing ask.
        TearDown();
        SetUp();
        C.Change();
        TBoxAnswer No(QMessageBox::No);
        // No keeps the window open, and close returns false; the unsaved-data question is asked
        // once.
        EXPECT_FALSE(Window->close());
        EXPECT_EQ(No.Texts, QStringList{"Save してないけど、それでもいい？"});
        EXPECT_TRUE(Window->isVisible());
        EXPECT_TRUE(C.Kept());
    }
}

TEST_F(MEditWindowTest, EscapeAndASecondPasteLeavePasteMode)
{
    QWidget* Vmap = Named("Vmap");
    auto* Paste = static_cast<QPushButton*>(Named("ToPaste"));
    // A right click at (30,30) picks the code of edit-map cell (2,2), which enables the paste
    // button.
    QTest::mouseClick(Vmap, Qt::RightButton, {}, QPoint(30, 30));
    // Escape must end paste mode both with the focus on the window and with it in the name field.
    for (QWidget* Focus : {static_cast<QWidget*>(Window.get()), Named("Edit1")}) {
        QTest::mouseClick(Paste, Qt::LeftButton);
        ASSERT_TRUE(Window->Logic().PasteMode);
        EXPECT_EQ(Paste->text(), "Pasting");
        Focus->setFocus();
        QTest::keyClick(Focus, Qt::Key_Escape);
        EXPECT_FALSE(Window->Logic().PasteMode) << Focus->objectName().toStdString();
        EXPECT_EQ(Paste->text(), "Paste");
    }
    QTest::mouseClick(Paste, Qt::LeftButton);
    // A second click on the paste button turns paste mode off.
    QTest::mouseClick(Paste, Qt::LeftButton);
    EXPECT_FALSE(Window->Logic().PasteMode);
    // Nothing was placed: closing asks nothing.
    TBoxAnswer No(QMessageBox::No);
    // Closing goes through without a question, since paste mode placed no cell.
    EXPECT_TRUE(Window->close());
    EXPECT_TRUE(No.Texts.isEmpty());
}

// Keys go where the focus is, as the window system sends them.
void Type(QWidget* Window, std::initializer_list<Qt::Key> Keys)
{
    for (const Qt::Key K : Keys)
        QTest::keyClick(Window->windowHandle(), K);
}

// A click anywhere on the form but in the name field takes the keys from it: a
// button, a check box, the difficulty, a disabled button, a status box, the map, the
// palette. Space and Return then press no button, and Escape still leaves paste mode.
TEST_F(MEditWindowTest, AfterAClickElsewhereKeysLeaveTheName)
{
    struct Case {
        const char* Name;
        std::function<QWidget*()> Target;
    };
    const Case Cases[] = {
        {"Vmap", [&] { return Named("Vmap"); }},
        {"Chip", [&] { return Named("Chip"); }},
        {"←", [&] { return Named("LeftShift"); }},
        {"左右反転", [&] { return Named("Horizontal"); }},
        {"余りＯＫ", [&] { return Named("NonPerfect"); }},
        {"Hard", [&] { return Find<QRadioButton>("Hard"); }},
        {"SaveAnyway, disabled", [&] { return Named("LetSave"); }},
        {"入口", [&] { return Named("Entrance"); }},
        {"FileNameLabel", [&] { return Named("FileNameLabel"); }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TearDown();
        SetUp();
        Window->Logic().EditMap[CellIndex(1, 1)] = ccBomb;
        // A right click on map cell (2,2) picks its code, giving paste mode something to place.
        QTest::mouseClick(Named("Vmap"), Qt::RightButton, {}, QPoint(30, 30));
        auto* Edit1 = static_cast<QLineEdit*>(Named("Edit1"));
        // A click in the field, End and Backspace leave "Your nam", which shows the keys reach the
        // field before the click elsewhere.
        QTest::mouseClick(Edit1, Qt::LeftButton, {}, Edit1->rect().center());
        QTest::keyClick(Edit1, Qt::Key_End);
        Type(Window.get(), {Qt::Key_Backspace});
        ASSERT_EQ(Edit1->text(), "Your nam");

        QWidget* Target = C.Target();
        // (5,5) lies inside every target, including a disabled button and a label.
        QTest::mouseClick(Target, Qt::LeftButton, {}, QPoint(5, 5));
        const auto Map = Window->Logic().EditMap;
        // Editing keys, a letter, and the keys that would press a focused button.
        Type(Window.get(), {Qt::Key_Backspace, Qt::Key_T, Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter});
        EXPECT_EQ(Edit1->text(), "Your nam");
        EXPECT_EQ(Window->Logic().Edit1Text, "Your nam");
        // Neither the name nor the map changed, and no button holds the focus, so Space and Return
        // had nothing to press.
        EXPECT_TRUE(Window->Logic().EditMap == Map);
        EXPECT_FALSE(QApplication::focusWidget() && QApplication::focusWidget()->inherits("QAbstractButton"));
        QTest::mouseClick(Named("ToPaste"), Qt::LeftButton);
        ASSERT_TRUE(Window->Logic().PasteMode);
        // Escape still leaves paste mode after the focus has left the name.
        Type(Window.get(), {Qt::Key_Escape});
        EXPECT_FALSE(Window->Logic().PasteMode);
    }
}

// The form starts with the keys: typed keys reach the name only once the author
// clicked into it or moved there with Tab.
TEST_F(MEditWindowTest, KeysReachTheNameOnlyOnceTheAuthorPutTheFocusThere)
{
    auto* Edit1 = static_cast<QLineEdit*>(Named("Edit1"));
    EXPECT_FALSE(Edit1->hasFocus());
    // Backspace and A change nothing at start, since the name field lacks the focus.
    Type(Window.get(), {Qt::Key_Backspace, Qt::Key_A});
    EXPECT_EQ(Edit1->text(), "Your name");
    // Tab moves the focus into the name field.
    Type(Window.get(), {Qt::Key_Tab, Qt::Key_End, Qt::Key_A});
    EXPECT_EQ(Edit1->text(), "Your namea");
    // A click on a button takes the focus away again; a click in the field brings it back.
    QTest::mouseClick(Named("Horizontal"), Qt::LeftButton);
    Type(Window.get(), {Qt::Key_B});
    EXPECT_EQ(Edit1->text(), "Your namea");
    QTest::mouseClick(Edit1, Qt::LeftButton, {}, Edit1->rect().center());
    Type(Window.get(), {Qt::Key_End, Qt::Key_B});
    EXPECT_EQ(Edit1->text(), "Your nameab");
}

// The key table follows the keys wherever the focus is: Shift is seen held.
TEST_F(MEditWindowTest, TheKeyTableWorksWithTheFocusAnywhere)
{
    for (const char* Place : {"Edit1", "Vmap", "Horizontal", "NEH"}) {
        SCOPED_TRACE(Place);
        // A click at (5,5) on each place moves the focus there first.
        QTest::mouseClick(Named(Place), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyPress(Window->windowHandle(), Qt::Key_Shift);
        EXPECT_TRUE(KeyTable().IsDown(VK_SHIFT));
        QTest::keyRelease(Window->windowHandle(), Qt::Key_Shift);
        EXPECT_FALSE(KeyTable().IsDown(VK_SHIFT));
    }
}

// The name field takes only characters 32..126, typed, entered through an input
// method or pasted, and says under it what it left out.
TEST_F(MEditWindowTest, TheNameFieldRefusesWhatTheGameCannotPrint)
{
    QLineEdit* Edit1 = nullptr;
    QLabel* Note = nullptr;
    // An input-method event whose commit string is Text, the way a composed word arrives.
    const auto Commit = [&](const QString& Text) {
        QInputMethodEvent Event;
        Event.setCommitString(Text);
        QCoreApplication::sendEvent(Edit1, &Event);
    };
    // Pasting goes through the clipboard and Ctrl+V in the field.
    const auto Paste = [&](const QString& Text) {
        QGuiApplication::clipboard()->setText(Text);
        QTest::keyClick(Edit1, Qt::Key_V, Qt::ControlModifier);
    };
    struct Case {
        const char* Name;
        std::function<void()> Enter;
        QString Note;
    };
    const QString Emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const Case Cases[] = {
        // A tab typed is no character: the field keeps it out, with nothing to say.
        {"typed tab", [&] { QTest::sendKeyEvent(QTest::Click, Edit1, Qt::Key_Tab, QString("\t"), {}); }, ""},
        {"typed 山", [&] { QTest::sendKeyEvent(QTest::Click, Edit1, Qt::Key_unknown, QString("山"), {}); },
         "「山」は半角ではありません"},
        {"山 from the input method", [&] { Commit("山"); }, "「山」は半角ではありません"},
        {"typed emoji", [&] { QTest::sendKeyEvent(QTest::Click, Edit1, Qt::Key_unknown, Emoji, {}); },
         "「" + Emoji + "」は半角ではありません"},
        {"pasted 山", [&] { Paste("山"); }, "「山」は半角ではありません"},
        {"pasted emoji", [&] { Paste(Emoji); }, "「" + Emoji + "」は半角ではありません"},
        {"pasted tab", [&] { Paste("\t"); }, "タブや改行などは使えません"},
        {"pasted zero-width space", [&] { Paste(QString(QChar(0x200B))); }, "U+200Bは半角ではありません"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TearDown();
        SetUp();
        Edit1 = static_cast<QLineEdit*>(Named("Edit1"));
        Note = Window->findChild<QLabel*>("Edit1Note");
        ASSERT_TRUE(Note);
        EXPECT_EQ(Note->text(), "");
        Edit1->setFocus();
        // Cursor at 4, so a refused entry can be seen to leave it still and an accepted paste to
        // insert after "Your".
        Edit1->setCursorPosition(4);
        C.Enter();
        // Each refused entry leaves the text, the cursor, the form's name and Modified as they
        // were; only the note reports it.
        EXPECT_EQ(Edit1->text(), "Your name");
        EXPECT_EQ(Edit1->cursorPosition(), 4);
        EXPECT_EQ(Note->text(), C.Note);
        EXPECT_EQ(Window->Logic().Edit1Text, "Your name");
        EXPECT_FALSE(Window->Logic().Modified);
    }
    // A paste keeps what the game prints, a no-break space as a blank, and the cursor
    // follows it; the note names all that was left out until the map is saved.
    Paste("A山b\tc");
    EXPECT_EQ(Edit1->text(), "YourAbc name");
    EXPECT_EQ(Edit1->cursorPosition(), 7);
    // The tooltip lists 山 from this paste with U+200B from the case before; the tab is not named.
    EXPECT_EQ(Note->toolTip(), "「山」、U+200Bは半角ではありません");
    // D goes in at 7; the no-break space of the next paste becomes a blank, giving "YourAbcdx y
    // name".
    QTest::keyClick(Edit1, Qt::Key_D);
    Paste(QString::fromUtf8("x\u00A0y"));
    EXPECT_EQ(Edit1->text(), "YourAbcdx y name");
    EXPECT_EQ(Note->toolTip(), "「山」、U+200Bは半角ではありません");
    EXPECT_EQ(Window->Logic().Edit1Text, "YourAbcdx y name");
    EXPECT_TRUE(Window->Logic().Modified);
    ScratchDir Dir;
    // Saving to a new file clears the note.
    TDialogAnswer Save("SaveDialog1", Dir.File("named.NBP"));
    QTest::mouseClick(Named("Save"), Qt::LeftButton);
    ASSERT_EQ(Save.Opened, 1);
    EXPECT_EQ(Note->text(), "");
}

// A loaded name keeps its bytes through clicks and keys on the map, and SaveAnyway
// writes the file as it was.
TEST_F(MEditWindowTest, ALoadedShiftJisNameIsSavedBackByteForByte)
{
    ScratchDir Dir;
    const std::string File = Dir.File("named.NBP");
    const std::vector<uint8_t> Bytes =
        LoadNamedMap(File, "\x8D\xEC\x8E\xD2 \xB1\x81\x60");  // 作者, a half-width kana and a wave dash
    auto* Edit1 = static_cast<QLineEdit*>(Named("Edit1"));
    EXPECT_EQ(Edit1->text(), QString::fromUtf8("作者 ｱ～"));
    // The focus is given to the name, then taken by the click on the map, so Backspace and A must
    // not edit the name.
    Edit1->setFocus();
    QTest::mouseClick(Named("Vmap"), Qt::LeftButton, {}, QPoint(2 * 20 + 10, 2 * 20 + 10));
    Type(Window.get(), {Qt::Key_Backspace, Qt::Key_A});
    // Nothing changed, so the form is not modified.
    EXPECT_FALSE(Window->Logic().Modified);
    QTest::mouseClick(Named("LetSave"), Qt::LeftButton);
    // The file written back is the file as loaded, byte for byte.
    EXPECT_EQ(ReadAll(File), Bytes);
}

// Typing into a loaded name the game cannot print drops it; one undo, by the key
// or the field's menu, gives it back as loaded, and SaveAnyway writes its bytes.
TEST_F(MEditWindowTest, OneUndoGivesBackTheLoadedName)
{
    ScratchDir Dir;
    const std::string File = Dir.File("named.NBP");
    const std::vector<uint8_t> Bytes = LoadNamedMap(File, "\x8E\x52\x93\x63\xC0\xDB\xB3");  // 山田ﾀﾛｳ
    auto* Edit1 = static_cast<QLineEdit*>(Named("Edit1"));
    auto* Note = Window->findChild<QLabel*>("Edit1Note");
    const QString Loaded = QString::fromUtf8("山田ﾀﾛｳ");
    ASSERT_EQ(Edit1->text(), Loaded);

    // Opens the field's context menu. The timer finds the popup while it runs, triggers the action
    // whose text starts with Qt's own Undo label, translated or not, and closes the menu.
    const auto UndoByMenu = [&] {
        QTimer Pick;
        Pick.callOnTimeout([&] {
            auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!Menu)
                return;
            for (QAction* Action : Menu->actions())
                if (Action->text().startsWith(QCoreApplication::translate("QLineEdit", "&Undo")))
                    Action->trigger();
            Menu->close();
        });
        Pick.start(5);
        // Sending the event runs the menu inside this call, so the timer must already be started.
        QContextMenuEvent Event(QContextMenuEvent::Mouse, Edit1->rect().center(),
                                Edit1->mapToGlobal(Edit1->rect().center()));
        QCoreApplication::sendEvent(Edit1, &Event);
    };
    // Undo by Ctrl+Z through the window and by the context menu; each must bring back the loaded
    // name.
    const std::function<void()> Undos[] = {
        [&] { QTest::keyClick(Window->windowHandle(), Qt::Key_Z, Qt::ControlModifier); },
        UndoByMenu,
    };
    for (const auto& Undo : Undos) {
        QTest::mouseClick(Edit1, Qt::LeftButton, {}, Edit1->rect().center());
        // End, space and x: the loaded name, which the game cannot print, is dropped, leaving "
        // x".
        Type(Window.get(), {Qt::Key_End, Qt::Key_Space, Qt::Key_X});
        EXPECT_EQ(Edit1->text(), " x");
        EXPECT_EQ(Note->toolTip(), "「山田ﾀﾛｳ」は半角ではありません");
        Undo();
        EXPECT_EQ(Edit1->text(), Loaded);
        // The form's name is the loaded text again, and the note still names it.
        EXPECT_EQ(Window->Logic().Edit1Text, "山田ﾀﾛｳ");
        EXPECT_EQ(Note->toolTip(), "「山田ﾀﾛｳ」は半角ではありません");
    }
    // Redo gives the edit back; undone again, the name saves as it came.
    const QKeyCombination Redo = QKeySequence(QKeySequence::Redo)[0];
    QTest::keyClick(Window->windowHandle(), Redo.key(), Redo.keyboardModifiers());
    EXPECT_EQ(Edit1->text(), " x");
    QTest::keyClick(Window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    // After a second undo, SaveAnyway writes the original bytes and clears the note.
    QTest::mouseClick(Named("LetSave"), Qt::LeftButton);
    EXPECT_EQ(ReadAll(File), Bytes);
    EXPECT_EQ(Note->text(), "");
}

TEST_F(MEditWindowTest, TheFolderDialogOpensAtTheCurrentMapsFolder)
{
    ScratchDir Dir;
    const std::string Map = Dir.Write("a.NBP", EncodeStageMap(TStageMap{}));
    TDialogAnswer Open("OpenDialog1", Map);
    QTest::mouseClick(Named("Load"), Qt::LeftButton);
    ASSERT_EQ(Open.Opened, 1);
    // The timer reads the start directory of the folder dialog, then rejects the dialog.
    QString StartedAt;
    QTimer Cancel;
    Cancel.callOnTimeout([&] {
        if (auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            StartedAt = Dialog->directory().absolutePath();
            Dialog->reject();
        }
    });
    Cancel.start(5);
    QTest::mouseClick(Named("SpeedButton1"), Qt::LeftButton);
    // The loaded map's folder, compared in canonical form.
    EXPECT_EQ(StartedAt.toStdString(), std::filesystem::canonical(Dir.Path).string());
}

// Qt's own dialogs and buttons read Japanese like the form around them.
TEST_F(MEditWindowTest, QtsDialogsAndButtonsSpeakJapanese)
{
    ASSERT_TRUE(Translated) << "Qt's Japanese translations (qt6-translations-l10n) are not installed";
    // A text counts as Japanese when it is not empty and has a character at U+3000 or above.
    const auto Japanese = [](const QString& T) {
        return !T.isEmpty() && std::any_of(T.begin(), T.end(), [](QChar C) { return C.unicode() >= 0x3000; });
    };
    // Modified makes closing ask, and No keeps the window.
    Window->Logic().Modified = true;
    TBoxAnswer No(QMessageBox::No);
    Window->close();
    ASSERT_EQ(No.Buttons.size(), 2);
    for (const QString& Button : No.Buttons)
        EXPECT_TRUE(Japanese(Button)) << Button.toStdString();

    // The file dialog's labels and buttons, for a file and for a folder.
    std::vector<QStringList> Shown;
    QTimer Look;
    Look.callOnTimeout([&] {
        auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!Dialog)
            return;
        QStringList Texts;
        // The labels of Qt's own file dialog, looked up by their object names.
        for (const char* Label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            Texts << Dialog->findChild<QLabel*>(Label)->text();
        for (QAbstractButton* B : Dialog->findChild<QDialogButtonBox*>()->buttons())
            Texts << B->text();
        Shown.push_back(Texts);
        Dialog->reject();
    });
    Look.start(5);
    // Cleared so Load opens its dialog without asking first.
    Window->Logic().Modified = false;
    QTest::mouseClick(Named("Load"), Qt::LeftButton);
    QTest::mouseClick(Named("SpeedButton1"), Qt::LeftButton);
    // One dialog from Load and one folder dialog from the batch button.
    ASSERT_EQ(Shown.size(), 2u);
    for (const QStringList& Texts : Shown) {
        // Three labels plus the two buttons of the button box.
        EXPECT_EQ(Texts.size(), 5);
        for (const QString& T : Texts)
            EXPECT_TRUE(Japanese(T)) << T.toStdString();
    }
}

}  // namespace

// Shift+Replay hands the replay to the shipped trace program, which saves one picture
// before the first step and one after each step in TraceBMP22; once the program is
// gone, the editor names it.
TEST_F(MEditWindowTest, ShiftReplayTracesWithTheShippedProgramAndNamesItWhenItIsGone)
{
    // Copies of the game, the trace program and MIRVO.SAF go into a fresh ed/ folder.
    ScratchDir Dir;
    const std::string Ed = Dir.File("ed") + "/";
    std::filesystem::create_directories(Ed);
    std::filesystem::copy_file(MIRVO_EXE, Ed + "mirvo");
    std::filesystem::copy_file(MIRVOTRACE, Ed + "mirvotrace");
    std::filesystem::copy_file(MIRVO_SAF_PATH, Ed + "MIRVO.SAF");
    // The window is destroyed before ExeDir changes and rebuilt after it, so it is built with the
    // new folder; Replay is then enabled.
    Window.reset();
    ExeDir = Ed;
    Window = std::make_unique<TMEditWindow>(Input);
    Window->show();
    ASSERT_TRUE(Find<QPushButton>("Replay")->isEnabled());

    // Three steps right: onto the key, the floor, the exit.
    Dir.Write("walk.NBP", EncodeStageMap(picture::Map({"######", "#@K.E#", "######"})));
    const std::string Did = Dir.Write("walk.DID", {0, 0, 0, 255, 255, 255, 255, 3, 0, 0, 0, 0, 0, 0, 0});

    // Answers the message boxes with OK and the open dialog with the replay file, and returns the
    // texts of the boxes shown.
    const auto ShiftReplay = [&] {
        TBoxAnswer Boxes(QMessageBox::Ok);
        TDialogAnswer Open("OpenDialog3", Did);
        // Shift is pressed as a key event so the key table sees it held, and the click itself
        // carries the modifier too.
        QTest::keyPress(Window.get(), Qt::Key_Shift);
        QTest::mouseClick(Find<QPushButton>("Replay"), Qt::LeftButton, Qt::ShiftModifier);
        QTest::keyRelease(Window.get(), Qt::Key_Shift);
        EXPECT_EQ(Open.Opened, 1);
        return Boxes.Texts;
    };
    EXPECT_EQ(ShiftReplay(), QStringList{"画面を保存しながらリプレイします"});
    const std::string Trace = Ed + "TraceBMP22/";
    // The trace program runs apart from the editor, so up to 1000 waits of 10 ms are allowed for
    // its fourth picture.
    for (int I = 0; I < 1000 && !std::filesystem::exists(Trace + "walk_0003.BMP"); ++I)
        QTest::qWait(10);
    std::vector<std::string> Pictures;
    for (const auto& E : std::filesystem::directory_iterator(Trace))
        Pictures.push_back(E.path().filename().string());
    std::sort(Pictures.begin(), Pictures.end());
    // One picture before the first step and one after each of the three steps, numbered 0000 to
    // 0003.
    EXPECT_EQ(Pictures, (std::vector<std::string>{"walk_0000.BMP", "walk_0001.BMP", "walk_0002.BMP", "walk_0003.BMP"}));

    // With the trace program gone, the announcement is followed by a box naming the program and
    // its path.
    std::filesystem::remove(Ed + "mirvotrace");
    EXPECT_EQ(ShiftReplay(), (QStringList{"画面を保存しながらリプレイします",
                                          QString::fromStdString("mirvotrace を起動できません。\n" + Ed + "mirvotrace")}));
}
