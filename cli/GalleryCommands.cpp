/*
 * Runs the gallery and thumbnail commands. RunGalleryCommand parses the same three valued options
 * for both. ListGallery then resolves the settings file and clipart root from the options or the
 * defaults, loads the folder list, filters pictures by the view mode and prints folders and
 * pictures as JSON. WriteThumbnail rejects every option, renders one picture and writes it as a
 * PNG whole or not at all, printing its size. Errors go to err as one line, with Usage for
 * command-line mistakes and Failed for the rest.
 */
#include "cli/GalleryCommands.h"

#include "cli/CliFiles.h"
#include "cli/CliOptions.h"
#include "cli/Exit.h"
#include "gallery/Gallery.h"
#include "gallery/GalleryFolders.h"
#include "gallery/GalleryListing.h"
#include "gallery/GalleryMarker.h"
#include "gallery/Thumbnail.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace cli {
namespace {

// Each optional records whether its option was given at all; words not starting with '-' land in
// positional.
struct GalleryOptions {
    std::optional<QString> config;
    std::optional<QString> clipart;
    std::optional<QString> view;
    QStringList positional;
};

// "--name VALUE" or "--name=VALUE" for the three options; an error text otherwise.
QString ParseGalleryOptions(const QStringList& args, GalleryOptions& opts) {
    static constexpr ValuedOption<GalleryOptions> kValued[] = {
        {"--config", &GalleryOptions::config, "a folder"},
        {"--clipart", &GalleryOptions::clipart, "a folder"},
        {"--view", &GalleryOptions::view, "a view mode"}};
    // No flags are passed, so any other word starting with '-' is an unknown option, and "--view"
    // as the last word fails with "--view needs a view mode".
    return ParseOptions<GalleryOptions>(args, kValued, {}, opts);
}

// A folder named on the command line must be one.
bool CheckFolder(const QString& what, const QString& path, QTextStream& err) {
    if (QFileInfo(path).isDir()) return true;
    err << "vellumark-cli: no such " << what << " folder: " << path << "\n";
    return false;
}

int ListGallery(const GalleryOptions& opts, QTextStream& out, QTextStream& err) {
    if (!opts.positional.isEmpty()) {
        err << "vellumark-cli: gallery takes no arguments\n";
        return Usage;
    }
    // Only the first bad folder is reported, since config is checked before clipart.
    if (opts.config && !CheckFolder(QStringLiteral("configuration"), *opts.config, err))
        return Failed;
    if (opts.clipart && !CheckFolder(QStringLiteral("clipart"), *opts.clipart, err)) return Failed;
    const QString settings =
        opts.config ? *opts.config + u'/' + gallery::kSettingsFile : Gallery::DefaultSettingsPath();
    // A settings file that does not exist passes this check; only something that exists and is not
    // a plain file fails.
    if (!CheckPlainFile(settings, err)) return Failed;
    const QString clipart = opts.clipart ? *opts.clipart : Gallery::DefaultClipartRoot();
    const gallery::GalleryFolders folders = gallery::GalleryFolders::LoadFolders(settings, clipart);

    gallery::ViewMode mode = gallery::ViewMode::All();
    if (opts.view) {
        bool ok = false;
        const int code = opts.view->toInt(&ok);
        const std::optional<gallery::ViewMode> parsed =
            ok ? gallery::ViewMode::FromCode(code) : std::nullopt;
        const auto count = static_cast<qsizetype>(folders.Folders().size());
        // The view must parse as an integer, be accepted by ViewMode::FromCode and stay below the
        // folder count plus two. Example: with 3 folders, codes up to 4 can pass, while 5 is
        // refused, as is "x" since toInt fails.
        if (!parsed || code >= count + 2) {
            err << "vellumark-cli: bad view mode: " << *opts.view
                << " (0 all, 1 the user's folders, k + 2 folder k of the " << count << " listed)\n";
            return Usage;
        }
        mode = *parsed;
    }

    QJsonArray folderList;
    for (const QString& stored : folders.Folders())
        folderList.append(QJsonObject{{QStringLiteral("stored"), stored},
                                      {QStringLiteral("name"), gallery::DisplayName(stored)}});
    QJsonArray pictures;
    for (const QString& path : gallery::ListPictures(folders.Folders(), mode))
        pictures.append(gallery::PicturePath(path));
    const QJsonObject result{{QStringLiteral("folders"), folderList},
                             {QStringLiteral("pictures"), pictures}};
    out << QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Indented));
    return Ok;
}

int WriteThumbnail(const GalleryOptions& opts, QTextStream& out, QTextStream& err) {
    // The parser accepts all three options for every command, so thumbnail turns them away here.
    if (opts.config || opts.clipart || opts.view) {
        err << "vellumark-cli: thumbnail takes no options\n";
        return Usage;
    }
    if (opts.positional.size() != 2) {
        err << "vellumark-cli: thumbnail needs a picture and the PNG to write\n";
        return Usage;
    }
    const QString& picture = opts.positional[0];
    const QString& target = opts.positional[1];
    if (!CheckPlainFile(picture, err)) return Failed;
    // Refuses writing the thumbnail over its own picture, which would destroy the source.
    if (RefuseOverwrite(target, {{picture, "the picture"}}, err)) return Failed;
    // Rendering comes before any write, so a picture that cannot be rendered leaves the target
    // untouched.
    const Result<QImage> thumbnail = gallery::RenderThumbnail(picture);
    if (!thumbnail) {
        err << "vellumark-cli: no thumbnail of " << picture << ": " << thumbnail.Error() << "\n";
        return Failed;
    }
    // Written whole or not at all: an existing file stays as it was on failure.
    if (const Result<> written = WritePngWhole(*thumbnail, target); !written) {
        err << "vellumark-cli: cannot write " << target << ": " << written.Error() << "\n";
        return Failed;
    }
    const QJsonObject result{{QStringLiteral("width"), thumbnail->width()},
                             {QStringLiteral("height"), thumbnail->height()}};
    out << QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Indented));
    return Ok;
}

} // namespace

bool IsGalleryCommand(const QString& command) {
    return command == QLatin1String("gallery") || command == QLatin1String("thumbnail");
}

int RunGalleryCommand(const QString& command, const QStringList& args, QTextStream& out,
                      QTextStream& err) {
    GalleryOptions opts;
    if (const QString error = ParseGalleryOptions(args, opts); !error.isEmpty()) {
        err << "vellumark-cli: " << error << "\n";
        return Usage;
    }
    // Any command word other than thumbnail, not only gallery, reaches the listing.
    if (command == QLatin1String("thumbnail")) return WriteThumbnail(opts, out, err);
    return ListGallery(opts, out, err);
}

} // namespace cli
