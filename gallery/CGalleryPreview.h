#pragma once
// The small borderless popup that follows the mouse while a gallery picture is dragged: it
// shows the picture fitted into a thumbnail as the gallery draws it, stretched over the
// popup. A picture that does not decode shows nothing.
#include <QImage>
#include <QString>
#include <QWidget>

class CGalleryPreview : public QWidget {
    Q_OBJECT

public:
    // 66 x 46 dialog units of the parent's font.
    explicit CGalleryPreview(QWidget* parent = nullptr);

    // Shows the picture at path. thumbnail: the gallery's thumbnail of it when the worker has
    // drawn it already; otherwise the picture is decoded here, once (not on every paint: a
    // large photo would stall the drag).
    void SetPicture(const QString& path, const QImage& thumbnail = QImage());
    const QString& PicturePath() const { return path_; }
    const QImage& Picture() const { return thumbnail_; }

    // Puts the popup's centre at a screen point (half sizes truncated), keeping its size.
    void CentreAt(QPoint global);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString path_;
    QImage thumbnail_; // null when the picture does not decode
};
