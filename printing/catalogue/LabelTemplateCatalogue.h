#pragma once
// The catalogue of label stock, read from an initialisation file with one section per
// template (LABEL1, LABEL2, ... with no gaps). Only the User geometry is ever written back.
#include "platform/Result.h"
#include "printing/catalogue/LabelTemplate.h"

#include <QString>

#include <cstdint>
#include <vector>

class LabelTemplateCatalogue {
public:
    // An empty catalogue bound to no file.
    LabelTemplateCatalogue() = default;
    // Binds the catalogue to a file and loads it; a file that Load refuses leaves the
    // catalogue empty (Open says why).
    explicit LabelTemplateCatalogue(QString path);
    LabelTemplateCatalogue(const LabelTemplateCatalogue&) = default;
    LabelTemplateCatalogue& operator=(const LabelTemplateCatalogue&) = default;
    virtual ~LabelTemplateCatalogue() = default;

    // A catalogue bound to a file and loaded, or why the file was refused.
    static Result<LabelTemplateCatalogue> Open(QString path);

    // The per-user catalogue, seeded from the shipped copy on first use; stock that a newer
    // shipped catalogue adds is appended to it.
    static QString DefaultPath();

    // Adds to the target catalogue file every template of the source file whose id no
    // LABELn section of the target carries, each with all its keys as a new section after
    // the highest-numbered LABELn section of the target. Nothing already in the target is
    // changed. The number of templates added, or why the target could not be read or
    // written (it is then left as it was).
    static Result<int> AddMissingTemplates(const QString& targetPath, const QString& sourcePath);

    const QString& Path() const { return path_; }

    // Empties the list and reads the file again. A missing or unreadable file, or one
    // without LABEL1, gives an empty catalogue. A file too large for a settings file
    // (ProfileFile::kMaxFileBytes) is refused: the list stays as it was and the failure
    // says why.
    Result<> Load();

    const std::vector<LabelTemplate>& Templates() const { return templates_; }

    // A copy of the first template with this id, or the empty template.
    LabelTemplate FindById(std::int32_t id) const;

    // Templates one of whose labels is made for this surface, in catalogue order.
    std::vector<LabelTemplate> TemplatesForSide(std::int32_t side) const;

    // Writes the twelve User values into the first section whose id matches, then
    // reloads. Fails when no section has the id or the file could not be written; the file
    // is then unchanged.
    Result<> SaveUserDimensions(const LabelTemplate& t);

    // Sets the User values of the template with this id back to its factory values and
    // saves them. Fails as SaveUserDimensions does, or when the id is unknown.
    Result<> ResetUserDimensions(std::int32_t id);

    // How the file's values are read: C library integer and floating conversions,
    // independent of the user's locale.
    static std::int32_t ParseInt(const QString& value);
    static double ParseDouble(const QString& value);
    // Two decimals, "." as the decimal point.
    static QString FormatUserValue(double value);

private:
    // The User values into the template's section; the list is not reloaded.
    Result<> WriteUserDimensions(const LabelTemplate& t) const;

    QString path_;
    std::vector<LabelTemplate> templates_;
};
