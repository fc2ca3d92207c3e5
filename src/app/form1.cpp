// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"

#include "accessiblecontrol.h"
#include "artwork.h"
#include "comicfont.h"
#include "label.h"
#include "mouseargs.h"
#include "outline.h"
#include "picturebox.h"
#include "problemcatalogue.h"
#include "startplace.h"
#include "twips.h"
#include "windowmover.h"
#include "windowsystem.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTransform>

#include <cstdio>

namespace {

// &H00808000&, the pads' back colour; it never shows under their pictures.
const QColor Teal(0x00, 0x80, 0x80);

// The toolkit draws a window into an image of the screen's pixel format,
// and on a screen whose format it has none for, 8-bit colour among them,
// nothing can be drawn at all. A board that shows nothing, yet takes clicks,
// must not stay on the screen: say what the program needs, and end.
void endOnUndrawableScreen(const QWidget *window)
{
    static bool said = false;
    if (said)
        return;
    said = true;
    const int depth = window->screen() ? window->screen()->depth() : 0;
    std::fprintf(stderr,
                 "cifrelia: cannot draw on this screen (%d-bit colour): it needs a screen "
                 "of 16-bit colour or more\n",
                 depth);
    std::fflush(stderr);
    QCoreApplication::exit(1);
}

} // namespace

Form1::Form1(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Cifrelia"));

    if (const QScreen *screen = this->screen()) {
        m_twipsPerPixelX = Twips::perPixel(screen->logicalDotsPerInchX());
        m_twipsPerPixelY = Twips::perPixel(screen->logicalDotsPerInchY());
    }

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAttribute(Qt::WA_OpaquePaintEvent);

    setFixedSize(Twips::toPixels(ClientWidth, m_twipsPerPixelX),
                 Twips::toPixels(ClientHeight, m_twipsPerPixelY));
    // The designed place, unless that leaves part of the board off a small
    // screen (or one scaled up) where a child could not reach it. On Wayland
    // the compositor places the window whatever is asked here.
    const QRect designed(QPoint(Twips::toPixels(StartLeft, m_twipsPerPixelX),
                                Twips::toPixels(StartTop, m_twipsPerPixelY)),
                         size());
    const QScreen *screen = this->screen();
    move(screen ? StartPlace::fitted(designed, screen->availableGeometry()) : designed.topLeft());

    m_windowMover = new WindowMover(this);
    createControls();
    applyArtwork();
    Form_Load();
}

Form1::~Form1() = default;

QRect Form1::toPixels(int left, int top, int width, int height, double twipsPerPixelX,
                      double twipsPerPixelY)
{
    const int x = Twips::toPixels(left, twipsPerPixelX);
    const int y = Twips::toPixels(top, twipsPerPixelY);
    const int right = Twips::toPixels(left + width, twipsPerPixelX);
    const int bottom = Twips::toPixels(top + height, twipsPerPixelY);
    return QRect(x, y, right - x, bottom - y);
}

void Form1::placeTwips(QWidget *control, int left, int top, int width, int height) const
{
    control->setGeometry(toPixels(left, top, width, height, m_twipsPerPixelX, m_twipsPerPixelY));
}

void Form1::placeTwips(QWidget *control, const TextBox &box) const
{
    placeTwips(control, box.left, box.top, box.width, box.height);
}

void Form1::placeTwips(QWidget *control, const Place &place) const
{
    placeTwips(control, place.left, place.top, place.width, place.height);
}

void Form1::createControls()
{
    auto makeLabel = [this](QWidget *container, const char *name, const QString &text,
                            const QFont &font) {
        auto *label = new Label(container);
        label->setObjectName(QString::fromLatin1(name));
        label->setText(text);
        label->setFont(font);
        label->setForeColor(QColor(TextColour));
        return label;
    };
    const QFont hotspotFont = ComicFont::font(8.25);

    // Siblings created later lie above those created earlier, so each
    // container's controls are made bottom first.
    Label6 = makeLabel(this, "Label6", QString(), ComicFont::font(ProblemBox.pointSize));
    placeTwips(Label6, ProblemBox);
    Label6->hide();

    Label1 = makeLabel(this, "Label1", QStringLiteral(" Cifrelia "), ComicFont::font(26.25));
    placeTwips(Label1, 1080, 1000, 8295, 735);

    Label3 = makeLabel(this, "Label3", QStringLiteral("¡Piensa y calcula!"),
                       ComicFont::font(12, false, true));
    placeTwips(Label3, 4125, 1900, 2205, 345);

    Label4 = makeLabel(this, "Label4", QStringLiteral(" Jugar "), ComicFont::font(20.25));
    placeTwips(Label4, PlayPlace);

    Label5 = makeLabel(this, "Label5", QStringLiteral(" Salir "), ComicFont::font(20.25));
    placeTwips(Label5, 5520, 2620, 1155, 570);

    Label8 = makeLabel(this, "Label8", QStringLiteral("1"), font());
    Label8->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    placeTwips(Label8, 120, 120, 255, 255);
    Label8->hide();

    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    placeTwips(Picture1, PadPlace);
    Picture1->setBackColor(Teal);
    Picture1->setForeColor(QColor(ChalkColour));
    Picture1->setDrawWidth(PenWidth);
    Picture1->setTwipsPerPixel(m_twipsPerPixelX, m_twipsPerPixelY);
    Picture1->hide();

    Label9 = makeLabel(Picture1, "Label9", QString(), ComicFont::font(AnswerBox.pointSize));
    placeTwips(Label9, AnswerBox);
    Label9->hide();

    Label12 = makeLabel(Picture1, "Label12", QStringLiteral("F I N"), ComicFont::font(24, true));
    ComicFont::loadBoldWhenShown(Label12);
    placeTwips(Label12, 3240, 640, 2895, 675);
    Label12->hide();

    Picture2 = new PictureBox(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    placeTwips(Picture2, 7200, 4680, 2535, 390);
    Picture2->setBackColor(Teal);
    Picture2->setTwipsPerPixel(m_twipsPerPixelX, m_twipsPerPixelY);
    Picture2->hide();

    Label11 = makeLabel(Picture2, "Label11", QString(), hotspotFont);
    placeTwips(Label11, 790, 0, 300, 375);

    Label10 = makeLabel(Picture2, "Label10", QString(), hotspotFont);
    placeTwips(Label10, 1200, 0, 495, 375);

    Label7 = makeLabel(Picture2, "Label7", QString(), hotspotFont);
    placeTwips(Label7, 0, 0, 735, 375);
    Label7->setEnabled(false);

    // Reaches below the toolbar; the toolbar's edge cuts it off.
    Label2 = makeLabel(Picture2, "Label2", QString(), hotspotFont);
    placeTwips(Label2, 1800, 0, 735, 495);

    // What a screen reader says. The hotspots have no caption: they are
    // named by the words on the plaques the strip draws under them.
    AccessibleControl::describe(Label4, QAccessible::Button, QStringLiteral("Jugar"));
    AccessibleControl::describe(Label5, QAccessible::Button, QStringLiteral("Salir"));
    AccessibleControl::describe(Label7, QAccessible::Button, QStringLiteral("Siguiente"));
    AccessibleControl::describe(Label11, QAccessible::Button, QStringLiteral("Salir"));
    AccessibleControl::describe(Label10, QAccessible::Button, QStringLiteral("Solución"));
    AccessibleControl::describe(Label2, QAccessible::Button, QStringLiteral("Borrador"));
    AccessibleControl::describe(Picture1, QAccessible::Canvas, QStringLiteral("Pizarra"));
    Picture1->setAccessibleDescription(
        QStringLiteral("Dibuja aquí con el ratón para hacer la cuenta"));
    AccessibleControl::describe(Picture2, QAccessible::ToolBar, QStringLiteral("Herramientas"));
    Label1->setAccessibleName(QStringLiteral("Cifrelia"));
    Label6->setAccessibleDescription(QStringLiteral("Problema"));
    Label9->setAccessibleDescription(QStringLiteral("Solución"));
    Label12->setAccessibleName(QStringLiteral("Fin"));

    // Hotspots inside the hidden toolbar are visible in their own right and
    // show with it.
    connect(Label4, &Label::clicked, this, &Form1::Label4_Click);
    connect(Label5, &Label::clicked, this, &Form1::Label5_Click);
    connect(Label7, &Label::clicked, this, &Form1::Label7_Click);
    connect(Label10, &Label::clicked, this, &Form1::Label10_Click);
    connect(Label11, &Label::clicked, this, &Form1::Label11_Click);
    connect(Label2, &Label::clicked, this, &Form1::Label2_Click);
    connect(Picture1, &PictureBox::mouseDown, this,
            [this](const MouseArgs &a) { Picture1_MouseDown(a.Button, a.Shift, a.X, a.Y); });
    connect(Picture1, &PictureBox::mouseMove, this,
            [this](const MouseArgs &a) { Picture1_MouseMove(a.Button, a.Shift, a.X, a.Y); });
    connect(Picture1, &PictureBox::mouseUp, this,
            [this](const MouseArgs &a) { Picture1_MouseUp(a.Button, a.Shift, a.X, a.Y); });
}

void Form1::Form_Load()
{
    WindowSystem::setWindowRegion(this, BuildOutlineRegion(1.0f, 1.0f, 0, 0));
    Label6->setText(ProblemCatalogue::ProblemText(Label8->text()).value_or(QString()));
}

void Form1::applyArtwork()
{
    setWindowIcon(Artwork::windowIcon());
    applyPictures();
}

void Form1::applyPointers()
{
    const QCursor hand = Artwork::handCursor();
    for (Label *hotspot : {Label2, Label4, Label5, Label7, Label10, Label11})
        hotspot->setCursor(hand);
    // The labels inside the pad show the chalk as well: they are part of it.
    Picture1->setCursor(Artwork::chalkCursor());
}

void Form1::applyPictures()
{
    m_artworkRatio = devicePixelRatioF();
    // Made when it is first painted, once the outline is known; the one
    // made for the screen before is freed now.
    m_board = QImage();
    if (Picture1->isVisible() || Picture2->isVisible()) {
        applyBoxPictures();
        return;
    }
    m_boxPicturesPending = true;
    Picture1->installEventFilter(this);
    Picture2->installEventFilter(this);
}

void Form1::applyBoxPictures()
{
    // Every event of the boxes, each move on the pad among them, would pass
    // through the filter for nothing from now on.
    Picture1->removeEventFilter(this);
    Picture2->removeEventFilter(this);
    m_boxPicturesPending = false;
    const auto picture = [this](Artwork::Picture which) {
        return Artwork::picture(which, m_twipsPerPixelX, m_twipsPerPixelY, m_artworkRatio);
    };
    Picture1->setPicture(picture(Artwork::Picture::Pad));
    Picture2->setPicture(picture(Artwork::Picture::Toolbar));
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && m_boxPicturesPending &&
        (watched == Picture1 || watched == Picture2))
        applyBoxPictures();
    return QWidget::eventFilter(watched, event);
}

void Form1::paintEvent(QPaintEvent *event)
{
    // Moved to a screen of another density: redraw the pictures for it
    // rather than let them be stretched.
    if (devicePixelRatioF() != m_artworkRatio)
        applyPictures();

    if (m_board.isNull()) {
        // Outside the silhouette the desktop must show where the mask alone
        // does not cut (a translucent window); the board picture's
        // see-through pixels inside it show the window's black.
        m_board = Artwork::cutPicture(Artwork::Picture::Board, m_twipsPerPixelX, m_twipsPerPixelY,
                                      m_artworkRatio, OutlineRegion,
                                      testAttribute(Qt::WA_TranslucentBackground));
        // Drawn pixel for pixel in the screen's own pixels (below).
        m_board.setDevicePixelRatio(1.0);
    }

    // Already cut and opaque where it shows: a copy of pixels, one area at a
    // time so that each is a plain rectangle to copy into, in the screen's
    // own pixels, so that no scaling is left for the painter to do.
    QPainter painter(this);
    if (!painter.isActive()) {
        endOnUndrawableScreen(this);
        return;
    }
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QTransform screenPixels =
        QTransform::fromScale(1.0 / m_artworkRatio, 1.0 / m_artworkRatio);
    for (const QRect &area : event->region()) {
        painter.resetTransform();
        painter.setClipRect(area);
        painter.setWorldTransform(screenPixels);
        painter.drawImage(0, 0, m_board);
    }

    // A pointer shows only over a window already on the screen: made
    // after the first frame has gone out, not before it.
    if (m_pointersPending) {
        m_pointersPending = false;
        QMetaObject::invokeMethod(this, &Form1::applyPointers, Qt::QueuedConnection);
    }
}

void Form1::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    Form_MouseDown(*event);
}

void Form1::mouseMoveEvent(QMouseEvent *event)
{
    if (m_windowMover->pointerMoved(*event))
        event->accept();
    else
        QWidget::mouseMoveEvent(event);
}

void Form1::mouseReleaseEvent(QMouseEvent *event)
{
    m_windowMover->buttonReleased(*event);
    QWidget::mouseReleaseEvent(event);
}

void Form1::Form_MouseDown(const QMouseEvent &press)
{
    // Whatever the button or the keys held: the press on the bare background
    // is the window system's to move the window with.
    m_windowMover->startMove(press);
}

QRegion Form1::BuildOutlineRegion(float scaleX, float scaleY, std::int16_t offsetX,
                                  std::int16_t offsetY)
{
    OutlineRegion = Outline::BuildOutlineRegion(scaleX, scaleY, offsetX, offsetY, m_twipsPerPixelX,
                                                m_twipsPerPixelY);
    return OutlineRegion;
}
