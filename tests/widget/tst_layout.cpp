// SPDX-License-Identifier: GPL-3.0-or-later
// The window as it is created: geometry, stacking, texts and fonts, and that
// every text of the quiz fits its label in the font actually used.
#include "comicfont.h"
#include "designgeometry.h"
#include "designlook.h"
#include "designspots.h"
#include "formdriver.h"
#include "pixelcolours.h"
#include "problemcatalogue.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>

// Compares a freshly created window with the tables of DesignGeometry, DesignLook and
// ProblemCatalogue, so the expected values live there and not in the tests. Each test function
// builds its own FormDriver, and with it a new form, so texts set or screens reached in one run do
// not carry over to the next. Qt Test runs the slots in declaration order and calls a function's
// _data partner first, then the function once per row. Tests of the opening state read the form as
// built, while those of the quiz screen or the end banner first drive it there.
class tst_Layout : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void controls_data();
    void controls();
    void stacking_data();
    void stacking();
    void fontIsComic();
    void endBannerInTheBoldFace();
    void fonts_data();
    void fonts();
    void fontHasEveryCharacter();
    void textsFitTheirLabels_data();
    void textsFitTheirLabels();
    void labelsShowPlainText();
};

void tst_Layout::window()
{
    FormDriver d;
    QCOMPARE(d.form.windowTitle(), QString::fromUtf16(DesignLook::WindowTitle));
    QVERIFY(d.form.windowFlags() & Qt::FramelessWindowHint);
    // The three window types also contain the bit of Qt::Window, which a plain top-level window
    // has too. Together they make 0xf, and taking away Window's 0x1 leaves 0xe, so one bit that
    // marks a dialog, popup, tool or splash window is enough to fail.
    QCOMPARE(d.form.windowFlags() & (Qt::Tool | Qt::Popup | Qt::SplashScreen) & ~Qt::Window, 0);
    // pos() counts a window frame and size() does not, so the two describe one rectangle only
    // because the window is frameless, as checked above.
    const QRect shown(d.form.pos(), d.form.size());
    QVERIFY2(shown == DesignGeometry::window(),
             qPrintable(QStringLiteral("the window first shows at %1; the design's is %2")
                            .arg(DesignGeometry::describe(DesignGeometry::twipsOf(shown)),
                                 DesignGeometry::describe(DesignGeometry::WindowTwips))));
    // Equal limits are what fix the size: neither the user nor the window manager has a range to
    // resize within.
    QCOMPARE(d.form.minimumSize(), d.form.maximumSize());
    QCOMPARE(d.form.windowState(), Qt::WindowNoState);
}

// One row per control, with its geometry relative to its container. The visible and enabled
// columns are the control's own state, apart from that of its parent: Label2 counts as visible
// although Picture2, the toolbar it lies in, starts hidden.
void tst_Layout::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("text");

    auto row = [](const char *name, bool visible, bool enabled) {
        const DesignGeometry::Control &design = DesignGeometry::control(name);
        // Only names that start with L have a text in the design. Picture boxes get an empty
        // string, which controls() never compares.
        const bool isLabel = name[0] == 'L';
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(design.container)
                            << DesignGeometry::inContainer(name) << visible << enabled
                            << (isLabel ? DesignLook::text(name) : QString());
    };
    row("Picture2", false, true);
    row("Label2", true, true);
    row("Label7", true, false);
    row("Label10", true, true);
    row("Label11", true, true);
    row("Picture1", false, true);
    row("Label12", false, true);
    row("Label9", false, true);
    row("Label8", false, true);
    row("Label5", true, true);
    row("Label4", true, true);
    row("Label3", true, true);
    row("Label1", true, true);
    row("Label6", false, true);
}

void tst_Layout::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);
    QFETCH(bool, enabled);
    QFETCH(QString, text);

    FormDriver d;
    // A row may name a picture box or a label, so the control is fetched as a plain QWidget and
    // narrowed to its own type further down.
    QWidget *control = d.control<QWidget>(qPrintable(name));
    QCOMPARE(control->parentWidget()->objectName(), container);
    QVERIFY2(
        control->geometry() == geometry,
        qPrintable(
            QStringLiteral("%1 stands at %2; the design's is %3")
                .arg(name, DesignGeometry::describe(DesignGeometry::twipsOf(control->geometry())),
                     DesignGeometry::describe(DesignGeometry::control(qPrintable(name)).twips))));
    // isVisible() would be false for everything inside a hidden container. Asking relative to the
    // parent tells whether the control would show once its container does.
    QCOMPARE(control->isVisibleTo(control->parentWidget()), visible);
    QCOMPARE(control->isEnabledTo(control->parentWidget()), enabled);
    if (name == QLatin1String("Picture1")) {
        // The cast is unchecked, so it relies on Picture1 being created as a PictureBox.
        const QRgb chalk = static_cast<PictureBox *>(control)->foreColor().rgb();
        QVERIFY2(chalk == DesignLook::ChalkColour,
                 qPrintable(QStringLiteral("the pad draws in %1, not the chalk colour %2")
                                .arg(PixelColours::name(chalk),
                                     PixelColours::name(DesignLook::ChalkColour))));
    }
    // The cast gives null for picture boxes, so the checks of text, colour and alignment run for
    // labels alone.
    if (auto *label = qobject_cast<Label *>(control)) {
        // The problem text starts with the first problem, whatever it says.
        if (name == QLatin1String("Label6"))
            text = ProblemCatalogue::ProblemText(DesignLook::text("Label8")).value();
        // For Label6 the row's text has just been replaced by the problem looked up under Label8's
        // designed text, so the two labels must agree from the start.
        QCOMPARE(label->text(), text);
        // Qt paints a disabled label from the Disabled group, which a style usually greys. Label7
        // starts disabled, so checking the active colour alone would miss a change there.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const QRgb colour = label->palette().color(group, QPalette::WindowText).rgb();
            QVERIFY2(colour == DesignLook::TextColour,
                     qPrintable(QStringLiteral("%1's text is %2, not the text colour %3")
                                    .arg(name, PixelColours::name(colour),
                                         PixelColours::name(DesignLook::TextColour))));
        }
        QCOMPARE(label->autoFillBackground(), false);
        const Qt::Alignment horizontal =
            name == QLatin1String("Label8") ? Qt::AlignLeft : Qt::AlignHCenter;
        // The whole set of flags is compared, so a stray vertical or wrapping-related alignment
        // flag fails as well as a wrong side.
        QCOMPARE(label->alignment(), Qt::AlignTop | horizontal);
    }
}

// Points are in window coordinates, as childAt() expects, each with the object name of the widget
// that should be hit there.
void tst_Layout::stacking_data()
{
    QTest::addColumn<QPoint>("windowPos");
    QTest::addColumn<QString>("topmost");
    // On the quiz screen: the toolbar lies over the pad's lower-right corner,
    // and the eraser hotspot is cut off at the toolbar's bottom edge.
    using DesignGeometry::inContainer;
    // Geometry inside the toolbar is relative to Picture2, so this offset turns it into window
    // coordinates.
    const QPoint toolbar = DesignGeometry::inWindow("Picture2").topLeft();
    const QRect eraser = inContainer("Label2");
    QTest::newRow("toolbar over the pad")
        << toolbar + inContainer("Label7").center() << QStringLiteral("Label7");
    // Between two buttons the toolbar itself must be hit, neither a label nor the pad underneath.
    QTest::newRow("toolbar gap over the pad")
        << toolbar + DesignSpots::besideInContainer("Label7", "Label11")
        << QStringLiteral("Picture2");
    // The last pixel row inside the toolbar: with a height of 40 the rows run from 0 to 39. One
    // row further down a child of the toolbar is clipped away, so the form is expected there.
    const int toolbarBottom = inContainer("Picture2").height() - 1;
    QTest::newRow("eraser") << toolbar + QPoint(eraser.center().x(), toolbarBottom)
                            << QStringLiteral("Label2");
    QTest::newRow("below the toolbar")
        << toolbar + QPoint(eraser.center().x(), toolbarBottom + 1) << QStringLiteral("Form1");
    QTest::newRow("pad") << DesignGeometry::centre("Picture1") << QStringLiteral("Picture1");
    QTest::newRow("problem text") << DesignGeometry::centre("Label6") << QStringLiteral("Label6");
}

void tst_Layout::stacking()
{
    QFETCH(QPoint, windowPos);
    QFETCH(QString, topmost);
    FormDriver d;
    // The toolbar, the pad and the problem text start hidden, and childAt() passes over hidden
    // widgets, so the quiz has to be started first.
    d.play();
    // childAt() returns the innermost visible child at the point, or null where there is none,
    // which the check below reads as the form itself.
    QWidget *hit = d.form.childAt(windowPos);
    QVERIFY2(
        (hit ? hit->objectName() : d.form.objectName()) == topmost,
        qPrintable(QStringLiteral("the design puts %1 on top, yet the window shows ").arg(topmost) +
                   d.describeAt(windowPos)));
}

void tst_Layout::fontIsComic()
{
    FormDriver d;
    // QFont holds what was asked for, QFontInfo what was found. Only the latter reveals that
    // another family was silently put in place of a missing one.
    const QFontInfo resolved(d.control("Label6")->font());
    QCOMPARE(resolved.family(), ComicFont::family());
    QVERIFY2(resolved.family() == QLatin1String("Comic Sans MS") ||
                 resolved.family() == QLatin1String("Comic Neue"),
             qPrintable(resolved.family()));
    QVERIFY(QFontInfo(d.control("Label12")->font()).bold());
    QVERIFY(d.control("Label3")->font().underline());
}

void tst_Layout::endBannerInTheBoldFace()
{
    // The start screen shows no bold text: the embedded bold face is
    // registered as the end banner shows, and the banner is drawn in it.
    FormDriver d;
    // With an installed Comic Sans MS the program has no bold face of its own to register, so
    // boldLoaded() must then stay false even after the banner shows.
    const bool embedded = ComicFont::family() == QLatin1String("Comic Neue");
    // This needs the bold face to be unregistered as the test begins, so a test that shows the end
    // banner and leaves the face loaded must not run before this one.
    QVERIFY(!ComicFont::boldLoaded());
    d.play();
    d.answerToTheEnd();
    QVERIFY(d.control("Label12")->isVisible());
    QCOMPARE(ComicFont::boldLoaded(), embedded);
    const QFont font = d.control("Label12")->font();
    QCOMPARE(QFontInfo(font).styleName(), QStringLiteral("Bold"));
    if (embedded) {
        // The very face the program carries: its own naming table.
        const QRawFont face(QStringLiteral(":/fonts/ComicNeue-Bold.otf"), 24);
        // An invalid raw font yields empty tables, and two empty tables would compare equal below.
        QVERIFY(face.isValid());
        // Family and style names could also match another copy of the font installed on the
        // system. The size of 24 given above does not matter, since a font's tables do not depend
        // on it.
        QCOMPARE(QRawFont::fromFont(font).fontTable("name"), face.fontTable("name"));
    }
}

// Rows carry just the name; fonts() looks the rest of the caption up by it.
void tst_Layout::fonts_data()
{
    QTest::addColumn<QString>("label");
    for (const DesignLook::Caption &caption : DesignLook::Captions)
        QTest::newRow(caption.name) << QString::fromLatin1(caption.name);
}

// Each label's font as designed: family, size, weight and underline, and the
// em's height in pixels that the size gives at the design resolution.
void tst_Layout::fonts()
{
    QFETCH(QString, label);
    const DesignLook::Caption &design = DesignLook::caption(qPrintable(label));
    FormDriver d;
    const QFont font = d.control(qPrintable(label))->font();
    if (design.pointSize == 0) {
        // The counter is never shown: it keeps the window's own font.
        QCOMPARE(font, d.form.font());
        return;
    }
    const QString family = QFontInfo(font).family();
    QVERIFY2(family == QLatin1String(DesignLook::FontFamily) ||
                 family == QLatin1String(DesignLook::FallbackFontFamily),
             qPrintable(QStringLiteral("%1 is set in %2, not %3 or %4")
                            .arg(label, family, QLatin1String(DesignLook::FontFamily),
                                 QLatin1String(DesignLook::FallbackFontFamily))));
    // The screen is at 96 dpi, as the design: its pixel sizes are the design's.
    QCOMPARE(d.form.logicalDpiY(), 96);
    // A point is 96/72 of a pixel at this resolution, so 26.25 points give an em of 35 pixels. The
    // em is read from the resolved font, the point size below from the requested one.
    const int em = QFontInfo(font).pixelSize();
    QVERIFY2(font.pointSizeF() == design.pointSize && em == DesignLook::emPixels(design.pointSize),
             qPrintable(QStringLiteral("%1 is %2 pt (an em of %3 px at 96 dpi); the design's "
                                       "%1 is %4 pt (%5 px)")
                            .arg(label)
                            .arg(font.pointSizeF())
                            .arg(em)
                            .arg(design.pointSize)
                            .arg(DesignLook::emPixels(design.pointSize))));
    // Both are checked because a bold request can still resolve to a face that is not bold.
    QVERIFY2(
        font.bold() == design.bold && QFontInfo(font).bold() == design.bold,
        qPrintable(
            QStringLiteral("%1 is %2bold").arg(label, QLatin1String(font.bold() ? "" : "not "))));
    // Underlining is drawn along with the text and is not a matter of which face was found, so the
    // request is enough.
    QVERIFY2(font.underline() == design.underline,
             qPrintable(QStringLiteral("%1 is %2underlined")
                            .arg(label, QLatin1String(font.underline() ? "" : "not "))));
}

// Gathers the characters of all problems, answers and the listed captions, then looks for each in
// the fonts of four labels. Every one of those fonts must cover the whole set, not just its own
// label's text.
void tst_Layout::fontHasEveryCharacter()
{
    FormDriver d;
    QString all;
    for (const auto &row : ProblemCatalogue::rows())
        all += QString::fromUtf16(row.problem) + QString::fromUtf16(row.answer);
    for (const char *name : {"Label1", "Label3", "Label4", "Label5", "Label12"})
        all += d.text(name);
    // The font itself, not the fallbacks that QFontMetrics would also count.
    for (const char *name : {"Label6", "Label9", "Label12", "Label3"}) {
        // The test goes through the text by UTF-16 unit, so it suits characters of the basic
        // plane; one beyond it would be looked up as two separate halves.
        const QRawFont raw = QRawFont::fromFont(d.control(name)->font());
        QVERIFY(raw.isValid());
        for (const QChar c : std::as_const(all))
            QVERIFY2(raw.supportsCharacter(c),
                     qPrintable(QStringLiteral("%1 lacks '%2'").arg(QString::fromLatin1(name), c)));
    }
}

void tst_Layout::textsFitTheirLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    // Each in as many lines as the design gives its label.
    const int problemLines = DesignLook::caption("Label6").lines;
    const int answerLines = DesignLook::caption("Label9").lines;
    for (const auto &row : ProblemCatalogue::rows()) {
        const QString key = QString::fromUtf16(row.key);
        // The key in the row's name lets a failure point to the problem or answer at fault.
        QTest::newRow(qPrintable(QStringLiteral("problem ") + key))
            << QStringLiteral("Label6") << QString::fromUtf16(row.problem) << problemLines;
        QTest::newRow(qPrintable(QStringLiteral("answer ") + key))
            << QStringLiteral("Label9") << QString::fromUtf16(row.answer) << answerLines;
    }
    // Every caption that the window is created with.
    for (const DesignLook::Caption &caption : DesignLook::Captions)
        if (caption.text[0] != u'\0')
            QTest::newRow(caption.name)
                << QString::fromLatin1(caption.name) << QString() << caption.lines;
}

void tst_Layout::textsFitTheirLabels()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(int, lines);
    FormDriver d;
    Label *control = d.control(qPrintable(label));
    if (text.isEmpty())
        text = control->text();
    // An empty text in the row stands for the caption the label was created with, which has been
    // read back from the label by now.
    control->setText(text);
    QCOMPARE(control->text(), text);

    const QFontMetrics metrics(control->font());
    // The width is the label's own, so lines break where the label would break them, while a
    // height of 10000 leaves room for any overflow to be measured.
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, control->width(), 10000),
                             Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop, text);
    const auto twips = [](int pixels) { return pixels * DesignGeometry::TwipsPerPixel; };
    // With word wrap on, the text gets wider than the label when a single word does not fit on a
    // line.
    QVERIFY2(needed.width() <= control->width(),
             qPrintable(QStringLiteral("the text needs %1 twips (%2 px) of %3's width, which is "
                                       "%4 twips (%5 px)")
                            .arg(twips(needed.width()))
                            .arg(needed.width())
                            .arg(label)
                            .arg(twips(control->width()))
                            .arg(control->width())));
    QVERIFY2(needed.height() <= control->height(),
             qPrintable(QStringLiteral("the text needs %1 twips (%2 px) of %3's height, which is "
                                       "%4 twips (%5 px)")
                            .arg(twips(needed.height()))
                            .arg(needed.height())
                            .arg(label)
                            .arg(twips(control->height()))
                            .arg(control->height())));
    // The measured height leaves out the leading after the last line, so it is added back before
    // dividing. With a line spacing of 20 and a leading of 2, three lines measure 58: (58 + 2) /
    // 20 gives 3, where 58 / 20 would give 2.
    const int linesNeeded = (needed.height() + metrics.leading()) / metrics.lineSpacing();
    QVERIFY2(linesNeeded <= lines, qPrintable(QStringLiteral("the text needs %1 lines of %2, "
                                                             "which the design gives %3")
                                                  .arg(linesNeeded)
                                                  .arg(label)
                                                  .arg(lines)));
}

void tst_Layout::labelsShowPlainText()
{
    FormDriver d;
    Label *problem = d.control("Label6");
    QCOMPARE(problem->textFormat(), Qt::PlainText);
    // Holds both tags and an entity, so a label that interpreted markup would show the much
    // shorter "3 < 5".
    const QString markup = QStringLiteral("<b>3 &lt; 5</b>");
    problem->setText(markup);
    // Reading the text back unchanged does not tell how it is drawn, which is why the width is
    // compared next. The 20 pixels added there keep a label's small margins from passing for the
    // width of the tags.
    QCOMPARE(problem->text(), markup);
    // Plain text is as wide as its tags; rendered markup would be narrower.
    QCOMPARE(problem->sizeHint().width() >
                 QFontMetrics(problem->font()).horizontalAdvance(QStringLiteral("3 < 5")) + 20,
             true);
}

// Creates the QApplication that widgets and fonts need before running the tests. The moc file is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(tst_Layout)
#include "tst_layout.moc"
