#pragma once
// Item records: the factory that turns the bytes one item occupies in a label file (and on
// the clipboard) back into an item of the right class. The limits of records are in
// LabelItem.h, beside the record writer.
#include "model/LabelItem.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The item whose class the record's kind (its first int32) selects, read from the record's
// length bytes. Null when no class has that kind (8, above 9, negative) and when the record
// is shorter than the fixed part of every record (LabelItem::kFixedRecordSize), so it is
// not an item at all.
std::unique_ptr<LabelItem> CreateItemFromRecord(const std::uint8_t* record, std::size_t length);
