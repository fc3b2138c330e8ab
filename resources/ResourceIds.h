#pragma once
// The integer identities of the program's pictures, icons and cursors. Dialogs, bars and
// buttons name a picture by these ids; resources/README.md says what each one shows.
namespace resources {

// Compressed dialog backgrounds (":/ZLIBIMAGE/<id>").
inline constexpr int kBannerNewLabel = 281; // 360 x 170: new label, options, load paper, About
inline constexpr int kBannerPrint = 306;    // 413 x 250: print, label dimensions

// Compressed label diagrams, 105 x 65 (":/ZLIBIMAGE/<id>"): a sheet of label stock with the
// label that is meant filled in, and that label's kind drawn large beside the sheet.
inline constexpr int kDiagramTwoDiscsLower = 318;
inline constexpr int kDiagramTwoDiscsUpper = 319;
inline constexpr int kDiagramPrintableDisc = 320;
inline constexpr int kDiagramBackOverFrontUpper = 321; // the back cover
inline constexpr int kDiagramBackOverFrontLower = 322; // the front cover
inline constexpr int kDiagramCoverNoLower = 323;
inline constexpr int kDiagramDvdWrap = 324;
inline constexpr int kDiagramDvdWrapNoLower = 325;
inline constexpr int kDiagramSlimlineNoLower = 326;
inline constexpr int kDiagramSlimlineUpper = 327;
inline constexpr int kDiagramDiscOverFrontUpper = 328; // the disc
inline constexpr int kDiagramDiscOverFrontLower = 330; // the front cover
inline constexpr int kDiagramTwoFrontsUpper = 331;
inline constexpr int kDiagramTwoFrontsLower = 332;
inline constexpr int kDiagramTwoSlimlinesLower = 333;
inline constexpr int kDiagramOneDisc = 334;
inline constexpr int kDiagramOneDiscNoLower = 335;
inline constexpr int kDiagramTwoBacksUpper = 336;
inline constexpr int kDiagramTwoBacksLower = 337;
inline constexpr int kDiagramFrontOverBackUpper = 340; // the front cover
inline constexpr int kDiagramFrontOverBackLower = 341; // the back cover

// 24-bit bitmaps (":/bitmaps/<id>.bmp"). Magenta, RGB(255, 0, 255), marks the transparent
// pixels of every one of them.
inline constexpr int kToolbarImages = 171;         // 12 images of 24 x 24, normal and hot
inline constexpr int kToolbarDisabledImages = 185; // the same 12, greyed
inline constexpr int kColorSwatchFrame = 237;      // frame drawn over a colour swatch
inline constexpr int kLinkNormal = 294;
inline constexpr int kLinkHighlighted = 295;
inline constexpr int kRadioOff = 296;
inline constexpr int kRadioOn = 297; // also the hovered look
inline constexpr int kCheckOff = 307;
inline constexpr int kCheckOn = 308; // also the hovered look

// The images of the toolbar strips, left to right, each kToolbarImageWidth pixels wide.
inline constexpr int kToolbarImageWidth = 24;
enum class ToolbarImage : int {
    New,
    Open,
    Save,
    Print,
    Cut,
    Copy,
    Paste,
    ZoomIn,
    ZoomOut,
    RotateClockwise,        // a quarter turn of +90 degrees
    RotateCounterClockwise, // -90 degrees
    About,
    Count
};

// Icons (":/icons/<id>.png", with alpha).
inline constexpr int kAppIcon = 128;
inline constexpr int kIconPenHighlighted = 218;
inline constexpr int kIconPen = 220;
inline constexpr int kIconSelectHighlighted = 222;
inline constexpr int kIconSelect = 223;
inline constexpr int kIconLineHighlighted = 224;
inline constexpr int kIconLine = 225;
inline constexpr int kIconCircleHighlighted = 226;
inline constexpr int kIconCircle = 227;
inline constexpr int kIconEllipseHighlighted = 228;
inline constexpr int kIconEllipse = 229;
inline constexpr int kIconRectangleHighlighted = 230;
inline constexpr int kIconRectangle = 231;
inline constexpr int kIconTriangleHighlighted = 232;
inline constexpr int kIconTriangle = 233;
inline constexpr int kIconTextHighlighted = 238;
inline constexpr int kIconText = 239;
inline constexpr int kIconPictureHighlighted = 240;
inline constexpr int kIconPicture = 241;
inline constexpr int kIconFont = 242;
inline constexpr int kIconPageDiscHighlighted = 249;
inline constexpr int kIconPageDisc = 250;
inline constexpr int kIconPageBackCoverHighlighted = 251;
inline constexpr int kIconPageBackCover = 252;
inline constexpr int kIconPageFrontCoverHighlighted = 253;
inline constexpr int kIconPageFrontCover = 254;
inline constexpr int kIconPageDvdCaseHighlighted = 255;
inline constexpr int kIconPageDvdCase = 256;
inline constexpr int kIconPageSlimlineCaseHighlighted = 257;
inline constexpr int kIconPageSlimlineCase = 258;
inline constexpr int kIconIndicatorOff = 312;
inline constexpr int kIconIndicatorOn = 313;
inline constexpr int kIconEditTracks = 314;

// Cursors (":/cursors/<id>.png", with alpha; hot spots below).
inline constexpr int kCursorPen = 246;
inline constexpr int kCursorHand = 287;

// The hot spot of each cursor, in pixels from the image's top-left corner.
struct CursorHotSpotEntry {
    int id;
    int x;
    int y;
};
inline constexpr CursorHotSpotEntry kCursorHotSpots[] = {
    {kCursorPen, 1, 30},  // the nib's point
    {kCursorHand, 11, 2}, // the tip of the pointing finger
};

// The pixel sizes the application icon is made in (":/appicon/<size>.png").
inline constexpr int kAppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

} // namespace resources
