#pragma once

#include <QImage>
#include <QWidget>

namespace zarnith {

// The map image control: shows the 449 x 449 image at 1:1 and reports the
// mouse presses and releases on it. The image is painted by MapRenderer.
class MapWidget final : public QWidget {
    Q_OBJECT
public:
    explicit MapWidget(QWidget* parent = nullptr);

    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }

signals:
    void MouseDown(Qt::MouseButton button);
    void MouseUp(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage image_;
};

}  // namespace zarnith
