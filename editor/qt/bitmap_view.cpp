/*
 * A widget that paints a TBitmapX and passes mouse events to optional callbacks as a shift state
 * and a pixel position. It holds a reference to the owner's unique_ptr, so it shows whatever
 * bitmap that pointer holds when a paint happens.
 */
#include "editor/qt/bitmap_view.h"
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <cstring>

TBitmapView::TBitmapView(QWidget* Parent, const std::unique_ptr<TBitmapX>& Picture) : QWidget(Parent), Source(Picture)
{
    // Mouse tracking makes moves without a pressed button reach OnMouseMove.
    setMouseTracking(true);
    // Qt does not erase the background before paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBitmapView::paintEvent(QPaintEvent*)
{
    const TBitmapX& B = *Source;
    QImage Image(B.PixWidth, B.PixHeight, QImage::Format_BGR888);
    // QImage pads each scan line to a multiple of four bytes, so rows are copied one at a time,
    // three bytes per pixel in blue, green, red order.
    for (int32_t Y = 0; Y < B.PixHeight; ++Y)
        std::memcpy(Image.scanLine(Y), B.Row(Y), size_t(B.PixWidth) * 3);
    QPainter Painter(this);
    Painter.drawImage(0, 0, Image);
}

void TBitmapView::Report(const TMouseHandler& Handler, QMouseEvent* Event)
{
    if (!Handler)
        return;
    // On release, buttons() no longer includes the released button, so OnMouseUp sees only the
    // buttons still held.
    TShiftState Shift = 0;
    if (Event->modifiers() & Qt::ShiftModifier)
        Shift |= ssShift;
    if (Event->buttons() & Qt::LeftButton)
        Shift |= ssLeft;
    if (Event->buttons() & Qt::RightButton)
        Shift |= ssRight;
    if (Event->buttons() & Qt::MiddleButton)
        Shift |= ssMiddle;
    const QPoint At = Event->position().toPoint();
    Handler(Shift, At.x(), At.y());
}

void TBitmapView::mousePressEvent(QMouseEvent* Event) { Report(OnMouseDown, Event); }

void TBitmapView::mouseMoveEvent(QMouseEvent* Event) { Report(OnMouseMove, Event); }

void TBitmapView::mouseReleaseEvent(QMouseEvent* Event) { Report(OnMouseUp, Event); }
