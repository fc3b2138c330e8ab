#pragma once
// Shared by the program's tests.
#include "model/CVellumarkDoc.h"

#include <vector>

namespace appfixtures {

// The cover sides of the project's pages, in page order.
inline std::vector<int> SidesOf(const CVellumarkDoc& doc) {
    std::vector<int> sides;
    for (const auto& page : doc.Pages())
        sides.push_back(page->coverSide);
    return sides;
}

} // namespace appfixtures
