#pragma once
// Window chrome: where task windows live and how they are laid out.
//
// Every task window (core/forms/TaskWindow.h) is a fixed-size, borderless child of
// the main window's MDI area. Sizes and places are given in twips, 15 twips
// to the pixel, as the windows are designed: a task window is 11895 x 7815
// twips (taller where its frame needs it, FormHeightFor), placed beside the
// main window's side panel; its outer frames are centred on the main window;
// its title label is a teal band at the top of its frame.
//
// The main window registers its MDI area, its own size and the width of its
// side panel with Chrome::setHost(); the layout routines read them from there.

#include <QColor>
#include <QIcon>
#include <QPointer>

class QLabel;
class QMdiArea;
class QWidget;
class TaskWindow;

namespace Twips {

inline constexpr int PerPixel = 15;

// Pixels for a twips value, rounded to the nearest pixel (halves away from zero).
int toPixels(double twips);
// Twips for a pixel value.
constexpr int fromPixels(int pixels) { return pixels * PerPixel; }

// A widget's place and size in twips (its parent's coordinates). For a task
// window these are the place and size of its child window in the MDI area.
int left(const QWidget* w);
int top(const QWidget* w);
int width(const QWidget* w);
int height(const QWidget* w);
void setLeft(QWidget* w, double twips);
void setTop(QWidget* w, double twips);
void setWidth(QWidget* w, double twips);
void setHeight(QWidget* w, double twips);
void setGeometry(QWidget* w, double left, double top, double width, double height);

} // namespace Twips

namespace Chrome {

// The size of every task window and the place of its close image. The
// close and minimise images are ImageSize square, ImageTop below the
// window's top.
inline constexpr int FormWidth = 11895;
inline constexpr int FormHeight = 7815;
inline constexpr int CloseImageLeft = 11655;
inline constexpr int ImageTop = 60;
inline constexpr int ImageSize = 240;
// The main window's fixed outer size.
inline constexpr int MainWidth = 15360;
inline constexpr int MainHeight = 11240;

// The title label: white on teal (&H6A7C01), 570 high, 120 below the frame's top.
inline const QColor TitleBack = QColor(1, 124, 106);
inline const QColor TitleText = QColor(255, 255, 255);
inline constexpr int TitleHeight = 570;
inline constexpr int TitleTop = 120;

struct Host {
    QPointer<QMdiArea> area;                 // where task windows live
    int mainWidth = MainWidth;               // the main window's outer size, twips
    int mainHeight = MainHeight;
    int sidePanelWidth = 0;                  // the side panel beside the area, twips
};

// The program's small icon (no artwork: a teal square with a K), shown on
// minimised task windows and window frames.
QIcon programIcon();

// Registers the main window's MDI area. Task windows created later become
// its child windows; the area's activation runs their Form_Activate.
void setHost(QMdiArea* area, int sidePanelWidthTwips, int mainWidthTwips = MainWidth,
             int mainHeightTwips = MainHeight);
const Host& host();

} // namespace Chrome

// The shared layout routines every task window's load calls.
// Borderless, normal state, 11895 x 7815, the close image at left 11655,
// placed beside the side panel: top = (main height - height) / 2,
// left = (main width - width - side panel width) / 2 - 850.
void SetFormLayout(TaskWindow* form, QWidget* closeImage);
// The same without a close image.
void SetFormLayoutPlain(TaskWindow* form);
// Centres an outer frame: top = (main height - frame height) / 2 - 1725,
// left = (main width - frame width) / 2 - 1730. In a task window taller
// than FormHeight (FormHeightFor) the frame is lower by half the difference,
// so that it keeps its place on the main window.
void CenterFrame(QWidget* form, QWidget* frame);
// The height of a task window whose outer frame is `frameHeight` high:
// FormHeight, or more where a frame that tall, centred by CenterFrame, would
// come within a margin of the close and minimise images. The window then
// grows above and below its frame, which keeps its place.
int FormHeightFor(int frameHeight);
// Styles a title label in its frame: frame width - 100 wide, centred, 570
// high at top 120, white on teal.
void SetTitleLabel(QLabel* label, QWidget* frame);
// SetTitleLabel, then the two images in the frame's lower corners: the left
// one at left 200, the right one at frame width - 455, both at frame height - 455.
void SetTitleLabelWithIcons(QLabel* label, QWidget* frame, QWidget* leftImage, QWidget* rightImage);
