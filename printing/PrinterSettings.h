#pragma once
// The printer settings the program keeps for its print runs, as the print job changes them
// per label stock: which printer, the orientation (1 portrait, 2 landscape), the paper size
// as the Windows DMPAPER code (1 Letter, 9 A4, ...; QPageSize knows the codes), the paper
// source (tray) and the media type.
#include <QString>
#include <QStringList>

struct PrinterSettings {
    QString printerName;
    int orientation = 1;
    int paperSize = 9;
    int paperSource = 0;
    int mediaType = 0;

    friend bool operator==(const PrinterSettings&, const PrinterSettings&) = default;
};

// The installed printers as the program lists them: name, share name, location and port of
// each, in the order the printing system gives them.
struct PrinterList {
    QStringList names;
    QStringList shareNames;
    QStringList locations;
    QStringList portNames;

    int Count() const { return static_cast<int>(names.size()); }
};
