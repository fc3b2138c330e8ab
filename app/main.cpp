// vellumark: the label designer.
//
//     vellumark [FILE.vlm]
//
// With VELLUMARK_EXIT_AFTER_FIRST_PAINT set the program quits as soon as the label view has
// painted for the first time: the whole run then measures start-up. With
// VELLUMARK_SCREENSHOT=FILE.png it also saves a picture of the main window first (the
// README's screenshot is made so).
#include "app/CMainFrame.h"
#include "app/CVellumarkApp.h"
#include "view/CVellumarkView.h"
#include "view/QtUi.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// Quits the application after the first paint of the view it watches, saving a picture of
// the window first when asked to.
class FirstPaintExit : public QObject {
public:
    FirstPaintExit(QWidget& window, QString screenshot)
        : window_(window), screenshot_(std::move(screenshot)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [this] { Finish(); });
        }
        return false;
    }

private:
    void Finish() {
        if (!screenshot_.isEmpty() && !window_.grab().save(screenshot_)) {
            std::fprintf(stderr, "vellumark: cannot write %s\n", qPrintable(screenshot_));
            QCoreApplication::exit(1);
            return;
        }
        QCoreApplication::quit();
    }

    QWidget& window_;
    QString screenshot_;
};

} // namespace

int main(int argc, char** argv) {
    // Without a display Qt would abort; say what is missing instead.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("vellumark: needs a display (DISPLAY or WAYLAND_DISPLAY is not set)\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vellumark"));
    QApplication::setApplicationName(QStringLiteral("Vellumark"));
    QtUi dialogs;
    const ui::ScopedUi scope(dialogs);
    CVellumarkApp app;
    if (!app.InitInstance(QApplication::arguments())) return 1;
    const QString screenshot = qEnvironmentVariable("VELLUMARK_SCREENSHOT");
    FirstPaintExit probe(*app.MainFrame(), screenshot);
    if (qEnvironmentVariableIsSet("VELLUMARK_EXIT_AFTER_FIRST_PAINT") || !screenshot.isEmpty()) {
        if (CVellumarkView* view = app.MainFrame()->ActiveView())
            view->viewport()->installEventFilter(&probe);
        else
            return 0;
    }
    return QApplication::exec();
}
