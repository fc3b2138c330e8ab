#pragma once
// One function per family of pictures; each adds its files to the list.
#include "resources/generator/Assets.h"

namespace resgen {

void AddBanners(AssetList& assets);       // dialog backgrounds 281, 306
void AddDiagrams(AssetList& assets);      // label diagrams 318 to 341
void AddToolbarStrips(AssetList& assets); // toolbar images 171, 185
void AddToolIcons(AssetList& assets);     // tools bar icons 218 to 242, 312 to 314
void AddPageIcons(AssetList& assets);     // page button icons 249 to 258
void AddSmallBitmaps(AssetList& assets);  // swatch frame, link, radio and check pictures
void AddCursors(AssetList& assets);       // pen and hand cursors
void AddAppIcon(AssetList& assets);       // icon 128, its sizes and the desktop icons

} // namespace resgen
