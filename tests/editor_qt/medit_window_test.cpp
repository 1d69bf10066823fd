#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include "base/startup.h"
#include "editor/editor_base.h"
#include "editor/qt/input_filter.h"
#include "editor/qt/medit_window.h"
#include "platform/core/keys.h"
#include "stage/core/cell_codes.h"

// Fontconfig keeps its caches to the end of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// The editor's window on Qt's offscreen platform.
class MEditWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int Argc = 1;
        static char Name[] = "editor_qt_tests";
        static char* Argv[] = {Name, nullptr};
        // Kept to the end: Qt's own exit handlers still use it.
        static QApplication* App = new QApplication(Argc, Argv);
        (void)App;
    }
    void SetUp() override
    {
        EditorBaseStartUp();
        KeyTable().Clear();
        qApp->installEventFilter(&Input);
        Window = std::make_unique<TMEditWindow>(Input);
        Window->show();
        QTest::qWait(20);
    }
    void TearDown() override
    {
        Window.reset();
        qApp->removeEventFilter(&Input);
        EditorBaseShutDown();
    }

    // Runs the application's event loop, which goes idle when it waits.
    static void RunEventLoop(int Ms)
    {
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
    QWidget* Named(const char* Name) { return Window->findChild<QWidget*>(Name); }
    uint8_t Cell(int X, int Y) { return Window->Logic().EditMap[CellIndex(X, Y)]; }

    TInputFilter Input;
    std::unique_ptr<TMEditWindow> Window;
};

TEST_F(MEditWindowTest, TheFormStartsWithItsTextsAndStates)
{
    EXPECT_EQ(Window->windowTitle(), "Mirvo!EditorＳ for７");
    EXPECT_EQ(Window->size(), QSize(450, 466));
    EXPECT_EQ(Find<QPushButton>("Load")->toolTip(), "既存のデータを読み込みます。");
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
    EXPECT_EQ(Window->findChild<QLineEdit*>()->text(), "Your name");
}

TEST_F(MEditWindowTest, ClicksDrawPickAndTheIdleHandlerChecksTheStatus)
{
    QWidget* Chip = Named("Chip");
    QWidget* Vmap = Named("Vmap");
    ASSERT_TRUE(Chip && Vmap);
    QTest::mouseClick(Chip, Qt::LeftButton, {}, QPoint(5 * 30 + 10, 10));  // the start cell
    QTest::mouseClick(Vmap, Qt::LeftButton, {}, QPoint(3 * 20 + 10, 2 * 20 + 10));
    EXPECT_EQ(Cell(4, 3), ccStart);
    RunEventLoop(50);
    EXPECT_TRUE(Find<QCheckBox>("入口")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("出口")->isChecked());

    // A right click picks the cell's code and fills the clipboard.
    QTest::mouseClick(Chip, Qt::LeftButton, {}, QPoint(8 * 30 + 10, 10));
    EXPECT_EQ(Window->Logic().SelectedChip, ccWall);
    QTest::mouseClick(Vmap, Qt::RightButton, {}, QPoint(3 * 20 + 10, 2 * 20 + 10));
    EXPECT_EQ(Window->Logic().SelectedChip, ccStart);
    EXPECT_FALSE(Window->Logic().Selecting);
    EXPECT_TRUE(Find<QPushButton>("Paste")->isEnabled());
}

TEST_F(MEditWindowTest, TheButtonsReachTheMap)
{
    Window->Logic().EditMap[CellIndex(1, 1)] = ccBomb;
    QTest::mouseClick(Find<QPushButton>("左右反転"), Qt::LeftButton);
    EXPECT_EQ(Cell(18, 1), ccBomb);
    QTest::mouseClick(Find<QPushButton>("Undo"), Qt::LeftButton);
    EXPECT_EQ(Cell(1, 1), ccBomb);
    QTest::mouseClick(Find<QCheckBox>("余りＯＫ"), Qt::LeftButton);
    EXPECT_TRUE(Window->Logic().NonPerfectChecked);
    QTest::mouseClick(Find<QRadioButton>("Hyper"), Qt::LeftButton);
    EXPECT_EQ(Window->Logic().NEHIndex, 5);
}

TEST_F(MEditWindowTest, KeyEventsFeedTheKeyTable)
{
    QTest::keyPress(Window.get(), Qt::Key_Shift);
    EXPECT_TRUE(KeyTable().IsDown(VK_SHIFT));
    QTest::keyRelease(Window.get(), Qt::Key_Shift);
    EXPECT_FALSE(KeyTable().IsDown(VK_SHIFT));
    EXPECT_EQ(VirtualKeyOf(Qt::Key_4, true), VK_NUMPAD0 + 4);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_T, false), 'T');
    EXPECT_EQ(VirtualKeyOf(Qt::Key_F5, false), 0);
}

TEST_F(MEditWindowTest, FlushingDropsPendingClicks)
{
    QWidget* Vmap = Named("Vmap");
    QTest::mouseClick(Named("Chip"), Qt::LeftButton, {}, QPoint(4 * 30 + 10, 10));  // floor
    const QPoint At(20 + 10, 20 + 10);
    auto PostClick = [&] {
        QCoreApplication::postEvent(Vmap, new QMouseEvent(QEvent::MouseButtonPress, At, Vmap->mapToGlobal(At),
                                                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(Vmap, new QMouseEvent(QEvent::MouseButtonRelease, At, Vmap->mapToGlobal(At),
                                                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    };
    PostClick();
    Window->FlushInput();
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(2, 2), ccVoid);
    PostClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(2, 2), ccFloor);
}

}  // namespace
