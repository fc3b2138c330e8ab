#pragma once
// Folders of small pictures made on the spot, and waiting for the thumbnail worker.
#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace galleryfixtures {

// A width x height picture of one colour written by Qt's writer (format from the suffix).
void WritePicture(const QString& path, int width, int height, const QColor& color);
// A file with a few bytes that no decoder reads.
void WriteJunk(const QString& path);
void MakeFolder(const QString& path);
// The settings file text of a "gallery" section with the given lines.
void WriteSettings(const QString& path, const QStringList& lines);

// Runs the event loop until done() holds or timeoutMs have passed; returns done().
bool SpinUntil(const std::function<bool()>& done, int timeoutMs = 20000);
// Lets the event loop deliver what is queued now.
void Drain();

// The colour in the middle of an image, as 0xRRGGBB.
unsigned CentreColor(const QImage& image);

} // namespace galleryfixtures
