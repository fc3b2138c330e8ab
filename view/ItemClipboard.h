#pragma once
// Where Copy puts one item record and Paste takes it from. The program uses the desktop's
// clipboard; tests and headless tools may give the editor one of their own.
#include <QByteArray>
#include <QString>

class ItemClipboard {
public:
    // The clipboard carries exactly one item record under this type.
    static const QString kMimeType;

    virtual ~ItemClipboard() = default;
    // The record held, or empty bytes when the clipboard holds none.
    virtual QByteArray Record() const = 0;
    virtual void SetRecord(const QByteArray& record) = 0;

    // The desktop's clipboard (through QGuiApplication); a clipboard of its own when the
    // application has none.
    static ItemClipboard& System();
};

// A clipboard private to its owner.
class MemoryClipboard : public ItemClipboard {
public:
    QByteArray Record() const override { return record_; }
    void SetRecord(const QByteArray& record) override { record_ = record; }

private:
    QByteArray record_;
};
