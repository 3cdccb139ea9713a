// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * status_line_accessible.cpp - the status line for a screen reader (see
 * status_line_accessible.h).
 *
 * Qt 6.4 has no announcement event (QAccessibleAnnouncementEvent came with
 * 6.8) and no live-region attribute, and its AT-SPI bridge passes an Alert
 * event on to no one.  What it does pass on is a change of an object's name
 * (object:property-change:accessible-name).  So the line is a label (role
 * StaticText) whose name is everything it says: a reader's "read the status
 * bar" command reads it, and each new report changes the name, which Qt
 * sends as NameChanged.  Only the points count: the cursor's place, which
 * follows the mouse, would make it chatter.
 *
 * Orca passes over name changes of labels, and speaks a change only of
 * what has the focus.  What it speaks unasked is a notification that
 * shows (object:state-changed:showing of role notification, which Qt's
 * bridge sends for ObjectShow).  So the line has a child of that role, its
 * notice, whose name is the last report, shown anew with each one: a moment
 * after the report, once the rest of what an Open changes has been told (a
 * reader that gets too many events at once drops some), and once for
 * reports that follow each other within that moment.
 */
#include "status_line_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "status_line.h"

namespace {

const QLatin1String kSilentName("Status line");

/* The "more" link: a link, named by its words without the ellipsis, that
 * a reader can press. */
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkButton *link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return link()->text().remove('&').remove(QChar(0x2026)).trimmed();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString &name) override
    {
        if (name == pressAction())
            link()->click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    LinkButton *link() const { return static_cast<LinkButton *>(widget()); }
};

/* The line's notice: a part without a widget, told to show with each new
 * report.  Qt's accessibility cache owns it once registered. */
class NoticeAccessible : public QAccessibleInterface {
public:
    explicit NoticeAccessible(StatusLine *line) : m_line(line) {}
    void setReport(const QString &report) { m_report = report; }

    bool isValid() const override { return !m_line.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_line ? m_line->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_line ? QAccessible::queryAccessibleInterface(m_line.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? m_report : QString(); }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        return m_line ? QRect(m_line->mapToGlobal(QPoint(0, 0)), m_line->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !m_line || !m_line->isVisible();
        return s;
    }

private:
    QPointer<StatusLine> m_line;
    QString m_report;
};

/* Keeps a line's notice registered while the line lives, and shows it. */
class Notice : public QObject {
    Q_OBJECT  /* found by findChild */
public:
    static constexpr int SettleMs = 200;

    explicit Notice(StatusLine *line) : QObject(line), m_part(new NoticeAccessible(line))
    {
        setObjectName(QStringLiteral("statusNotice"));
        m_id = QAccessible::registerAccessibleInterface(m_part);
        m_settle.setSingleShot(true);
        m_settle.setInterval(SettleMs);
        connect(&m_settle, &QTimer::timeout, this, &Notice::show);
    }
    ~Notice() override { QAccessible::deleteAccessibleInterface(m_id); }
    NoticeAccessible *part() const { return m_part; }

    void report(const QString &whole)
    {
        m_part->setReport(whole);
        if (!whole.isEmpty() && QAccessible::isActive()) m_settle.start();
    }

private:
    void show()
    {
        const QString now = m_part->text(QAccessible::Name);
        if (now.isEmpty() || now == m_shown || !QAccessible::isActive()) return;
        m_shown = now;
        QAccessibleEvent shown(m_part, QAccessible::ObjectShow);  // the reader speaks it unasked
        QAccessible::updateAccessibility(&shown);
    }

    NoticeAccessible *m_part;
    QAccessible::Id m_id;
    QTimer m_settle;
    QString m_shown;
};

Notice *noticeOf(StatusLine *line)
{
    auto *notice = line->findChild<Notice *>(QStringLiteral("statusNotice"), Qt::FindDirectChildrenOnly);
    return notice ? notice : new Notice(line);
}

/* The line: a label, with its link and its notice inside. */
class StatusAccessible : public QAccessibleWidget {
public:
    explicit StatusAccessible(StatusLine *line) : QAccessibleWidget(line, QAccessible::StaticText) {}

    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == QAccessibleWidget::childCount()) return noticeOf(line())->part();
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child == noticeOf(line())->part()) return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    StatusLine *line() const { return static_cast<StatusLine *>(widget()); }
};

QAccessibleInterface *statusFactory(const QString &key, QObject *object)
{
    if (key == QLatin1String("QWidget")) {
        if (auto *line = dynamic_cast<StatusLine *>(object))
            return new StatusAccessible(line);
    } else if (key == QLatin1String("QAbstractButton")) {
        if (auto *link = dynamic_cast<LinkButton *>(object))
            return new LinkAccessible(link);
    }
    return nullptr;
}

}  // namespace

void attachStatusAccessibility()
{
    static const bool installed = (QAccessible::installFactory(statusFactory), true);
    (void)installed;
}

void tellStatus(StatusLine *line, const QString &whole)
{
    const QString name = whole.isEmpty() ? QString(kSilentName) : whole;
    if (line->accessibleName() == name)
        return;  // a new layout of the same words is no news
    line->setAccessibleName(name);  // Qt tells NameChanged
    if (line->accessibleDescription() != kSilentName)
        line->setAccessibleDescription(kSilentName);
    noticeOf(line)->report(whole);
}

#include "status_line_accessible.moc"
