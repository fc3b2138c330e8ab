#pragma once
// A dialog's banner: one bitmap painted as the background of a window, unscaled, with its
// top-left corner at the window's, beneath every child control. The dialogs load it from a
// compressed picture resource when they initialise; the label diagrams of the template
// dialogs are painted the same way in their own small windows.
//
//     banner_.Install(this, 281);   // in the dialog's set-up; a failure shows no banner
//
// The banner watches the window's paint events; it never owns the window. Destroying the
// banner stops the painting.
#include "imaging/DibPicture.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QWidget>

class DialogBanner : public QObject {
    Q_OBJECT

public:
    explicit DialogBanner(QObject* parent = nullptr);
    ~DialogBanner() override;

    // The bitmap painted. Replacing it repaints nothing: update the window after.
    DibPicture& Picture() { return picture_; }
    const DibPicture& Picture() const { return picture_; }

    // Inflates the "ZLIBIMAGE" resource `resourceId` (or the bytes of one) and keeps its
    // bitmap without the 14-byte file header. Fails, keeping the old picture, when the
    // resource is missing or damaged or is not a bitmap file.
    Result<> Load(int resourceId);
    Result<> Load(const QByteArray& resourceBytes);

    // Paints the picture in `window` from now on. Fails when already attached to a window
    // that still exists (the first stays attached) or when `window` is null.
    Result<> Attach(QWidget* window);
    QWidget* Window() const { return window_; }

    // Load, then Attach: the banner of a dialog.
    Result<> Install(QWidget* window, int resourceId);
    Result<> Install(QWidget* window, const QByteArray& resourceBytes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DibPicture picture_;
    QPointer<QWidget> window_;
};
