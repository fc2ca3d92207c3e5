// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QRgb>
#include <QWidget>

#include <cstdint>

class Label;
class PictureBox;
class QMouseEvent;
class WindowMover;
struct MouseArgs;

// The program's one window: a chalkboard on a wooden stand. It owns every
// control and every handler. The start screen and the quiz screen are the
// same controls with other visible and enabled flags; the quiz keeps its
// whole state in those flags and in the texts of Label6, Label8 and Label9.
//
// Names as on the form: the controls (Label1 to Label12, Picture1,
// Picture2), the handlers (Control_Event), the form-level variables
// OutlineRegion, LastX and LastY, and the procedures BuildOutlineRegion,
// OutlinePointX and OutlinePointY (in outline.h). The design values
// (ClientWidth to PenWidth), members named m_... and functions named in
// lower camel case are this program's own, its plumbing over Qt.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    // The window's design values, in twips where they are lengths on screen.
    // Client area: with no border, the whole window.
    static constexpr int ClientWidth = 10140;
    static constexpr int ClientHeight = 6300;
    // Where the window's top-left corner stands when it first shows.
    static constexpr int StartLeft = 930;
    static constexpr int StartTop = 1350;
    // The chalk on the pad: in pixels, whatever unit the coordinates use.
    static constexpr int PenWidth = 3;
    // The chalk's colour, and the colour of every label's text.
    static constexpr QRgb ChalkColour = qRgb(255, 255, 255);
    static constexpr QRgb TextColour = qRgb(255, 255, 255);

    // A control's place in its container, in twips.
    struct Place
    {
        int left;
        int top;
        int width;
        int height;
    };
    // Picture1, the pad, and Label4, the start screen's play label.
    static constexpr Place PadPlace{600, 1470, 9255, 3570};
    static constexpr Place PlayPlace{3720, 2620, 1365, 570};

    // A label that shows the quiz's texts: its place in its container in
    // twips, the size of its font, and the lines each of its texts is made
    // to fit in.
    struct TextBox
    {
        int left;
        int top;
        int width;
        int height;
        qreal pointSize;
        int lines;
    };
    // Label6, the problem, and Label9, the answer inside the pad.
    static constexpr TextBox ProblemBox{720, 240, 9015, 1215, 14.25, 3};
    static constexpr TextBox AnswerBox{120, 720, 9015, 1335, 18, 2};

    // A rectangle in twips as whole pixels. Both edges are rounded rather
    // than the size, so that neighbours meet exactly.
    static QRect toPixels(int left, int top, int width, int height, double twipsPerPixelX,
                          double twipsPerPixelY);

    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    double twipsPerPixelX() const { return m_twipsPerPixelX; }
    double twipsPerPixelY() const { return m_twipsPerPixelY; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The presses on the bare background, and the moves and releases that
    // follow one, which a move by the pointer follows.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void createControls();
    void placeTwips(QWidget *control, int left, int top, int width, int height) const;
    void placeTwips(QWidget *control, const TextBox &box) const;
    void placeTwips(QWidget *control, const Place &place) const;
    // The pictures, pointers and icon; the pictures again whenever the
    // window's device pixel ratio has changed.
    void applyArtwork();
    void applyPointers();
    void applyPictures();
    void applyBoxPictures();

    // The form's own events (form1.cpp).
    // Load: cuts the window to its outline, then puts problem 1 in Label6.
    void Form_Load();
    // A press on the bare background, any button, any keys: moves the
    // window. It reads nothing a control's handler is given (button mask,
    // keys, twips inside the form): the move starts from the press itself,
    // its button and its place on the screen, so it takes the press as the
    // toolkit hands it.
    void Form_MouseDown(const QMouseEvent &press);

    // Builds the silhouette for this screen. As the form's interface has it,
    // the region is both left in OutlineRegion, which the window keeps
    // painting through, and returned, for Form_Load to hand to the window.
    QRegion BuildOutlineRegion(float scaleX, float scaleY, std::int16_t offsetX,
                               std::int16_t offsetY);

    // The quiz flow (form1_quiz.cpp).
    void Label4_Click();  // start screen, play: shows the quiz screen
    void Label5_Click();  // start screen, exit: ends the program
    void Label7_Click();  // toolbar, next problem: counts up, next problem or the end
    void Label10_Click(); // toolbar, show the answer: wipes and locks the pad
    void Label11_Click(); // toolbar, exit: ends the program

    // The scratch pad (form1_scratchpad.cpp).
    void Picture1_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y); // pen down
    void Picture1_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y); // draw
    void Picture1_MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y);   // pen up
    void Label2_Click(); // toolbar, clear the pad

    // The form-level variables, named as on the form.
    // The window's silhouette in its own pixels, built once at load.
    QRegion OutlineRegion;
    // The pen position on the pad, in twips: (0, 0) until a press and after
    // every release.
    std::int32_t LastX = 0;
    std::int32_t LastY = 0;

    // This program's own state.
    double m_twipsPerPixelX = 15.0;
    double m_twipsPerPixelY = 15.0;
    // The board picture as drawn behind everything, already cut to the
    // outline and made at the screen's resolution: painting it is a copy.
    // Made at the first paint for each device pixel ratio, which it and the
    // two picture boxes' pictures were made for; a new one replaces it.
    QImage m_board;
    qreal m_artworkRatio = 0.0;
    // The pad and the toolbar are hidden on the start screen: their
    // pictures are made when they first show, not before the first frame.
    // On a screen of other twips per pixel that is an enlargement of some
    // milliseconds.
    bool m_boxPicturesPending = false;
    // The pointers are set once the first frame is on the screen.
    bool m_pointersPending = true;
    WindowMover *m_windowMover = nullptr;

    // Controls, named as on the form; children are owned by their parents.
    PictureBox *Picture2 = nullptr; // toolbar
    Label *Label2 = nullptr;        // toolbar: clear the pad
    Label *Label7 = nullptr;        // toolbar: next problem
    Label *Label10 = nullptr;       // toolbar: show the answer
    Label *Label11 = nullptr;       // toolbar: exit
    PictureBox *Picture1 = nullptr; // scratch pad
    Label *Label12 = nullptr;       // end banner
    Label *Label9 = nullptr;        // answer text
    Label *Label8 = nullptr;        // problem counter, never shown
    Label *Label5 = nullptr;        // start screen: exit
    Label *Label4 = nullptr;        // start screen: play
    Label *Label3 = nullptr;        // start screen: subtitle
    Label *Label1 = nullptr;        // start screen: title
    Label *Label6 = nullptr;        // problem text
};
