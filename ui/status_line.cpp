// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * status_line.cpp - the main window's status line (see status_line.h): the
 * points laid out over at most two lines, the "more" link and its dialog,
 * and the cursor's place on the right of the last line.
 *
 * relayout is the heart: it tries every point on as few lines as hold them,
 * broken between words, then fewer whole points with the link after them,
 * and at last the first point cut.  The lines use the whole width; while the
 * cursor's place is shown, the first line leaves room on its right for it,
 * as wide as the widest place shown since the message was set (at least
 * kCursorTemplate), so the lines stay put as the mouse moves.  The room is
 * given back a moment after the place goes (kRoomKeptMs), not at once: the
 * place goes whenever the mouse passes over a sample, whose readout shows on
 * the graph instead, and comes back beside it.
 */
#include "status_line.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "status_line_accessible.h"
#include "toolkit_p.h"

namespace {

const int kMaxLines = 2;
const int kMargin = 4;     // at the ends of the line, and between the text and the link
const int kPadding = 2;    // above and below the lines
/* About the widest place the graph writes ("x = 0.000112   y = -3.2e+08" and
 * the like): the first line leaves this much room for it. */
const QLatin1String kCursorTemplate("x = -0.0000000   y = -0.0000000");
/* How long the room stays after the cursor's place has gone. */
const int kRoomKeptMs = 800;

/* A line as drawn: without the blanks where it was broken. */
QString trimmedRight(const QString &text)
{
    int end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

}  // namespace

LinkButton::LinkButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize LinkButton::sizeHint() const
{
    const QString shown = QString(text()).remove('&');
    return QSize(fontMetrics().horizontalAdvance(shown) + 4, fontMetrics().height() + 2);
}

void LinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont underlined = font();
    underlined.setUnderline(true);
    painter.setFont(underlined);
    painter.setPen(palette().color(QPalette::Link));
    painter.drawText(rect(), Qt::AlignCenter, QString(text()).remove('&'));
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

StatusLine::StatusLine(QWidget *parent)
    : QWidget(parent), more_(new LinkButton(this)), giveRoomBack_(new QTimer(this))
{
    giveRoomBack_->setSingleShot(true);
    giveRoomBack_->setInterval(kRoomKeptMs);
    connect(giveRoomBack_, &QTimer::timeout, this, [this] {
        if (!cursor_.isEmpty() || cursorRoom_ == 0)
            return;
        cursorRoom_ = 0;
        relayout();
    });
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);  // a long message never widens the window
    more_->setToolTip(QStringLiteral("Show everything the status line says"));
    more_->hide();
    connect(more_, &QAbstractButton::clicked, this, &StatusLine::showWhole);
    relayout();
}

void StatusLine::setMessage(const QString &text)
{
    message_ = text;
    if (cursorRoom_ > 0)
        cursorRoom_ = roomFor(fontMetrics().horizontalAdvance(cursor_));  // follows the place now shown
    relayout();
}

void StatusLine::setSuggestions(const QString &text)
{
    if (text == suggestions_)
        return;
    suggestions_ = text;
    relayout();
}

void StatusLine::setNote(const QString &key, const QString &text)
{
    auto note = std::find_if(notes_.begin(), notes_.end(), [&key](const auto &n) { return n.first == key; });
    if (note == notes_.end())
        notes_.emplace_back(key, text);
    else if (note->second == text)
        return;
    else
        note->second = text;
    relayout();
}

/* Every part through composeStatus, whenever one changes. */
void StatusLine::recompose()
{
    StatusParts parts{message_, suggestions_, {}, cursor_};
    for (const auto &[key, text] : notes_)
        parts.notes << text;
    composed_ = composeStatus(parts);
}

void StatusLine::setCursorText(const QString &text)
{
    if (text == cursor_)
        return;
    cursor_ = text;
    recompose();
    if (composed_.cursor.isEmpty()) {
        giveRoomBack_->start();
    } else {
        giveRoomBack_->stop();
        const int room = roomFor(fontMetrics().horizontalAdvance(composed_.cursor));
        if (room > cursorRoom_) {
            cursorRoom_ = room;
            relayout();  // only when the cursor's place needs more room than it has
        }
    }
    update();
}

/* The room on the first line for a place `width` pixels wide. */
int StatusLine::roomFor(int width) const
{
    return width == 0 ? 0 : std::max(width, fontMetrics().horizontalAdvance(kCursorTemplate)) + 2 * kMargin;
}

int StatusLine::textWidth() const
{
    return std::max(0, width() - 2 * kMargin);
}

/* The room for text on line `index` of `lineCount`: the first leaves room
 * for the cursor's place, the last for the link. */
int StatusLine::lineWidth(int index, int lineCount, int linkReserve) const
{
    const int reserve = (index == 0 ? cursorRoom_ : 0) + (index == lineCount - 1 ? linkReserve : 0);
    return std::max(1, textWidth() - reserve);
}

/* Lays `text` out on `lineCount` lines at most, the last of them short by
 * `linkReserve`; true when it all fits. */
bool StatusLine::layOut(const QString &text, int linkReserve, int lineCount)
{
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    bool fits = true;
    for (int i = 0; i < lineCount; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        const int width = lineWidth(i, lineCount, linkReserve);
        line.setLineWidth(width);
        fits = fits && line.naturalTextWidth() <= width;  // a word longer than the line does not fit
        lines << trimmedRight(text.mid(line.textStart(), line.textLength()));
    }
    fits = fits && !layout.createLine().isValid();
    while (fits && linkReserve > 0 && lines.size() < lineCount)
        lines << QString();  // fewer lines did not leave the link its room: it goes on a line of its own
    layout.endLayout();
    if (fits)
        lines_ = lines;
    return fits;
}

/* Not even the first point fits: it fills the lines, cut with an ellipsis
 * before the link. */
void StatusLine::layOutFirstPointCut(const QString &text, int linkReserve)
{
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    lines_.clear();
    int used = 0;
    for (int i = 0; i < kMaxLines - 1; ++i) {
        QTextLine line = layout.createLine();
        line.setLineWidth(lineWidth(i, kMaxLines, linkReserve));
        lines_ << trimmedRight(text.mid(line.textStart(), line.textLength()));
        used = line.textStart() + line.textLength();
    }
    layout.endLayout();
    lines_ << fontMetrics().elidedText(text.mid(used), Qt::ElideRight, lineWidth(kMaxLines - 1, kMaxLines, linkReserve));
}

void StatusLine::placeMoreButton(int hidden)
{
    if (hidden == 0) {
        more_->hide();
        return;
    }
    const int top = kPadding + (lines_.size() - 1) * fontMetrics().lineSpacing();
    const int left = kMargin + fontMetrics().horizontalAdvance(lines_.last()) + kMargin;
    more_->resize(more_->sizeHint());
    more_->move(left, top - 1);
    more_->show();
}

void StatusLine::relayout()
{
    recompose();
    const QStringList all = composed_.points;
    const int oldLines = lines_.size();
    int shown = all.size();
    bool placed = false;
    for (int lines = 1; lines <= kMaxLines && !placed; ++lines)
        placed = layOut(all.join(kStatusJoint), 0, lines);
    while (!placed && --shown > 0) {
        more_->setText(QStringLiteral("%1 &more\u2026").arg(all.size() - shown));
        const QString text = all.mid(0, shown).join(kStatusJoint) + ';';
        for (int lines = 1; lines <= kMaxLines && !placed; ++lines)
            placed = layOut(text, kMargin + more_->sizeHint().width(), lines);
    }
    if (!placed) {
        more_->setText(QStringLiteral("&more\u2026"));
        layOutFirstPointCut(all.value(0), kMargin + more_->sizeHint().width());
    }
    if (lines_.isEmpty())
        lines_ << QString();
    shownPoints_ = shown;
    placeMoreButton(all.size() - shown);
    tellStatus(this, composed_.whole);
    if (lines_.size() != oldLines)
        updateGeometry();  // the status bar takes the new height
    update();
}

QSize StatusLine::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(wholeText()) + 2 * kMargin, minimumSizeHint().height());
}

QSize StatusLine::minimumSizeHint() const
{
    return QSize(0, int(lines_.size()) * fontMetrics().lineSpacing() + 2 * kPadding);
}

void StatusLine::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void StatusLine::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        relayout();
}

void StatusLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics = fontMetrics();
    int baseline = kPadding + metrics.ascent();
    for (const QString &line : lines_) {
        painter.drawText(kMargin, baseline, line);
        baseline += metrics.lineSpacing();
    }
    const QString &cursor = composed_.cursor;
    if (!cursor.isEmpty())
        painter.drawText(width() - kMargin - metrics.horizontalAdvance(cursor), kPadding + metrics.ascent(), cursor);
}

/* A small dialog, one point a line; its text may be selected and copied.
 * It runs in a DispatchScope, so a window discarded meanwhile stays until it
 * has returned; the dialog is still held by a guarded pointer. */
void StatusLine::showWhole()
{
    const DispatchScope scope;
    QPointer<QDialog> dialog = new QDialog(window());
    dialog->setWindowTitle(QStringLiteral("Status"));
    QString list;
    for (const QString &point : points())
        list += QStringLiteral("<li>%1</li>").arg(point.toHtmlEscaped());
    auto *text = new QLabel(QStringLiteral("<ul style=\"-qt-list-indent: 1;\">%1</ul>").arg(list), dialog);
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setMinimumWidth(fontMetrics().averageCharWidth() * 70);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Close)->setFocus();
    dialog->exec();
    delete dialog;
}
