#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <optional>

namespace zarnith {

// The map image control: shows the 449 x 449 image at 1:1 and reports the
// mouse presses and releases on it. The image is painted by MapRenderer.
class MapWidget final : public QWidget {
    Q_OBJECT
public:
    explicit MapWidget(QWidget* parent = nullptr);

    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }

    // Points at a cell for a moment: a blinking frame around it, painted over
    // the image and gone after MarkEnd's two seconds. A new mark replaces the
    // one showing. Neither the image nor the scenario changes.
    void MarkCell(int cell);
    // The frame's rectangle in widget pixels; empty while nothing is marked.
    QRect MarkRect() const;
    bool MarkShowing() const { return marked_.has_value() && markOn_; }

    QTimer* MarkBlink;  // 250 ms, repeats: the frame on and off
    QTimer* MarkEnd;    // 2000 ms, once: the mark is taken away

public slots:
    void MarkBlinkTimer();
    void MarkEndTimer();

signals:
    void MouseDown(Qt::MouseButton button);
    void MouseUp(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect FrameRect(int cell) const;

    QImage image_;
    std::optional<int> marked_;
    bool markOn_ = false;
};

}  // namespace zarnith
