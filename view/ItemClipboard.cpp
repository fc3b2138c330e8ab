/*
 * Supplies the program's item clipboard. A desktop-backed ItemClipboard keeps one record under
 * kMimeType in the QGuiApplication clipboard. When the running application is not a
 * QGuiApplication, it keeps the record in a private MemoryClipboard instead. System() hands out
 * the one static instance, so every caller shares the same record.
 */
#include "view/ItemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

const QString ItemClipboard::kMimeType = QStringLiteral("application/x-vellumark");

namespace {

class DesktopClipboard : public ItemClipboard {
public:
    QByteArray Record() const override {
        const QClipboard* clipboard = Desktop();
        const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
        if (!clipboard) return fallback_.Record();
        return mime && mime->hasFormat(kMimeType) ? mime->data(kMimeType) : QByteArray();
    }
    void SetRecord(const QByteArray& record) override {
        QClipboard* clipboard = Desktop();
        if (!clipboard) return fallback_.SetRecord(record);
        auto* mime = new QMimeData;
        mime->setData(kMimeType, record);
        clipboard->setMimeData(mime);
    }

private:
    static QClipboard* Desktop() {
        // A plain QCoreApplication (a headless tool or test) fails this cast, and the fallback
        // record is used instead.
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                   ? QGuiApplication::clipboard()
                   : nullptr;
    }
    MemoryClipboard fallback_;
};

} // namespace

ItemClipboard& ItemClipboard::System() {
    static DesktopClipboard clipboard;
    return clipboard;
}
