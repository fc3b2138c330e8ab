#pragma once
// The batch tool's print run: every page of a project printed, without dialogs or prompts,
// into one PDF file, one PDF page per sheet.
#include "platform/Result.h"
#include "printing/core/PrintJob.h"

#include <QString>

#include <vector>

class CVellumarkDoc;

// The selections the Print dialog shows ticked for a project of labelType: disc, front and
// back cover for a standard CD project, disc and case for the others.
PrintSelections AllPagesOf(int labelType);

// Prints every page of document into path at dpi dots per inch and returns the sheets in
// printing order (back cover or case, front cover, disc). The document's pages are shown
// and laid out as the print run does. The file is written whole or not at all: on failure
// nothing is left at path that was not there before.
Result<std::vector<PrintedSheet>> ExportPdf(CVellumarkDoc& document, const QString& path, int dpi);
