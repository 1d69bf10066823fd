#pragma once
#include <QWidget>
#include <functional>
#include "editor/medit.h"

// Shows a picture of the form's logic and reports the mouse on it in its pixels.
class TBitmapView : public QWidget {
public:
    using TMouseHandler = std::function<void(TShiftState, int32_t, int32_t)>;
    TBitmapView(QWidget* Parent, const std::unique_ptr<TBitmapX>& Picture);

    TMouseHandler OnMouseDown, OnMouseMove, OnMouseUp;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    void Report(const TMouseHandler& Handler, QMouseEvent* Event);
    const std::unique_ptr<TBitmapX>& Source;
};
